/*
 * Declares each persisted property of a class once, in a property list P(Name, Type, Stored,
 * Style), and expands that list three ways: into fields, into accessors chosen by style, and into
 * a table of PropertyDesc entries. KindOf maps the field's C++ type to a PropKind. Describe then
 * fills the matching untyped function pointers from two captureless lambdas, so code holding only
 * a void* to an owner can read and write any property. A class using it defines a static
 * Properties() with a local alias Self naming the class, which the descriptor macro needs.
 */
#pragma once

#include "model/Collection.h"
#include "model/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace karvelo {

// The kind decides which accessor pointers of PropertyDesc are filled; KindOf derives it from the
// field type alone.
enum class PropKind {
    String,
    Integer,
    Int64,
    Word,
    Cardinal,
    Boolean,
    // Every double field gets this kind, since KindOf maps double to DateTime.
    DateTime,
    Enum,
    // List and collection kinds are reached through a pointer to the owned object and filled in
    // place, not through a setter.
    StringList,
    Collection
};

// Which records carry a property in their streams: every record, only the
// settings record, or none.
enum class Stored { Yes, Settings, No };

// One persisted property of a record or collection item: its name, type,
// stored class and untyped accessors. One table of these per class drives
// the stream writer and reader (and so the copying of records).
struct PropertyDesc {
    // The stringized name from the property list, for example "Enabled".
    std::string_view name;
    PropKind kind;
    Stored stored;
    bool falseIsDefault; // a Boolean not written while False
    // Empty except for Enum kinds, where it holds EnumNames<T>::names in ordinal order.
    std::span<const std::string_view> enumNames;

    // Only the pointers that match kind are set; the others stay nullptr, so a user must dispatch
    // on kind first.
    std::string (*getString)(const void*) = nullptr;
    void (*setString)(void*, const std::string&) = nullptr;
    int64_t (*getOrdinal)(const void*) = nullptr; // integers, Booleans, enumerations
    void (*setOrdinal)(void*, int64_t) = nullptr;
    double (*getFloat)(const void*) = nullptr;
    void (*setFloat)(void*, double) = nullptr;
    // Return a pointer into the owner, so the list or collection is filled where it lives.
    TStringList* (*stringList)(void*) = nullptr;
    TCollectionBase* (*collection)(void*) = nullptr;
};

// How a property's accessors behave; chosen per property in the class's
// property list.
namespace style {
constexpr unsigned Plain = 0;        // plain field
constexpr unsigned FalseDefault = 1; // plain Boolean whose declared default is False
// Only getters are generated, with no setter: the object is changed in place.
constexpr unsigned Object = 2;       // owned collection or string list
// The getter expands the short form with AbsolutePath, and the setter shortens with RelativePath.
constexpr unsigned Path = 3;         // path kept in short form; streams carry that form
constexpr unsigned Secret = 4;       // scrambled in memory, plain in streams
// The class itself defines Set##Name, as TServerItem::SetServer does.
constexpr unsigned Rule = 5;         // written through a rule of the class
// The class itself defines the getter; only the setter is generated.
constexpr unsigned Computed = 6;     // read through a rule of the class
} // namespace style

// Tested top-down: bool comes before the integer types, double is taken as DateTime, and an enum
// only after all scalars. Example: TColor, an int32_t, yields Integer.
template <class T> constexpr PropKind KindOf() {
    if constexpr (std::is_same_v<T, std::string>)
        return PropKind::String;
    else if constexpr (std::is_same_v<T, bool>)
        return PropKind::Boolean;
    else if constexpr (std::is_same_v<T, int32_t>)
        return PropKind::Integer;
    else if constexpr (std::is_same_v<T, int64_t>)
        return PropKind::Int64;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return PropKind::Word;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return PropKind::Cardinal;
    else if constexpr (std::is_same_v<T, double>)
        return PropKind::DateTime;
    else if constexpr (std::is_enum_v<T>)
        return PropKind::Enum;
    else if constexpr (std::is_same_v<T, TStringList>)
        return PropKind::StringList;
    else {
        // Any remaining type that does not derive from TCollectionBase stops compilation here.
        static_assert(std::is_base_of_v<TCollectionBase, T>, "unsupported property type");
        return PropKind::Collection;
    }
}

// Builds the descriptor of one property from two captureless lambdas: Get
// reads the value the stream carries, Set stores a value read from a
// stream through the property's write accessor.
template <class Owner, class T, class Get, class Set>
constexpr PropertyDesc Describe(std::string_view name, Stored stored, unsigned styleOf, Get, Set) {
    // enumNames starts empty; falseIsDefault is true only for the FalseDefault style.
    PropertyDesc d{name, KindOf<T>(), stored, styleOf == style::FalseDefault, {}};
    // A constexpr kind lets the if constexpr chain discard branches whose lambdas would not
    // compile for T.
    constexpr PropKind kind = KindOf<T>();
    if constexpr (kind == PropKind::String) {
        d.getString = [](const void* o) -> std::string {
            // Get{} default-constructs the lambda type, which C++20 allows only for captureless
            // lambdas; that lets a plain function pointer still reach Get.
            return Get{}(*static_cast<const Owner*>(o));
        };
        d.setString = [](void* o, const std::string& v) { Set{}(*static_cast<Owner*>(o), v); };
    } else if constexpr (kind == PropKind::DateTime) {
        d.getFloat = [](const void* o) -> double { return Get{}(*static_cast<const Owner*>(o)); };
        d.setFloat = [](void* o, double v) { Set{}(*static_cast<Owner*>(o), v); };
    } else if constexpr (kind == PropKind::StringList) {
        d.stringList = [](void* o) {
            // The owner is cast to non-const and the const reference Get returns is cast back,
            // because the reader changes the pointed object.
            return &const_cast<TStringList&>(Get{}(*static_cast<Owner*>(o)));
        };
    } else if constexpr (kind == PropKind::Collection) {
        d.collection = [](void* o) -> TCollectionBase* {
            return &const_cast<T&>(Get{}(*static_cast<Owner*>(o)));
        };
    } else {
        if constexpr (kind == PropKind::Enum)
            d.enumNames = EnumNames<T>::names;
        d.getOrdinal = [](const void* o) -> int64_t {
            // Enums, Booleans and integers all travel as int64_t: tskSearch becomes 3 and true
            // becomes 1.
            return static_cast<int64_t>(Get{}(*static_cast<const Owner*>(o)));
        };
        d.setOrdinal = [](void* o, int64_t v) {
            // Casting back to T restores the field type before the write accessor runs.
            Set{}(*static_cast<Owner*>(o), static_cast<T>(v));
        };
    }
    return d;
}

} // namespace karvelo

// Declaring a class's properties from its property list
// P(Name, Type, Stored, Style): fields, accessors and the descriptor table.

#define KARVELO_PROPERTY_FIELD(Name, Type, StoredClass, Style) Type m_##Name{};

// The setter takes its value by copy and moves it in, so a temporary is passed without a second
// copy.
#define KARVELO_ACCESSORS_Plain(Type, Name)                                                        \
    const Type& Name() const {                                                                     \
        return m_##Name;                                                                           \
    }                                                                                              \
    void Set##Name(Type v) {                                                                       \
        m_##Name = std::move(v);                                                                   \
    }
// Same accessors as Plain; the style only sets falseIsDefault in the descriptor.
#define KARVELO_ACCESSORS_FalseDefault(Type, Name) KARVELO_ACCESSORS_Plain(Type, Name)
#define KARVELO_ACCESSORS_Object(Type, Name)                                                       \
    Type& Name() {                                                                                 \
        return m_##Name;                                                                           \
    }                                                                                              \
    const Type& Name() const {                                                                     \
        return m_##Name;                                                                           \
    }
#define KARVELO_ACCESSORS_Path(Type, Name)                                                         \
    Type Name() const {                                                                            \
        return ::karvelo::AbsolutePath(m_##Name);                                                  \
    }                                                                                              \
    void Set##Name(const Type& v) {                                                                \
        m_##Name = ::karvelo::RelativePath(v);                                                     \
    }
// The field holds the ScrambleText form; each read unscrambles a fresh copy, which is why the
// getter returns by value.
#define KARVELO_ACCESSORS_Secret(Type, Name)                                                       \
    Type Name() const {                                                                            \
        return ::karvelo::UnscrambleText(m_##Name);                                                \
    }                                                                                              \
    void Set##Name(const Type& v) {                                                                \
        m_##Name = ::karvelo::ScrambleText(v);                                                     \
    }
#define KARVELO_ACCESSORS_Rule(Type, Name)                                                         \
    const Type& Name() const {                                                                     \
        return m_##Name;                                                                           \
    }                                                                                              \
    void Set##Name(const Type& v);
// Only the setter is generated; the class must define the getter, as TOptions::Size does.
#define KARVELO_ACCESSORS_Computed(Type, Name)                                                     \
    Type Name() const;                                                                             \
    void Set##Name(Type v) {                                                                       \
        m_##Name = v;                                                                              \
    }

// Token-pasting the Style argument picks one of the accessor macros above, so Style must be one of
// their suffixes.
#define KARVELO_PROPERTY_ACCESSORS(Name, Type, StoredClass, Style)                                 \
    KARVELO_ACCESSORS_##Style(Type, Name)

// Path alone reads the field itself, bypassing AbsolutePath, so streams carry the short form;
// every other style goes through the public getter.
#define KARVELO_STREAM_GET_Path(Name) o.m_##Name
#define KARVELO_STREAM_GET_Plain(Name) o.Name()
#define KARVELO_STREAM_GET_FalseDefault(Name) o.Name()
#define KARVELO_STREAM_GET_Object(Name) o.Name()
#define KARVELO_STREAM_GET_Secret(Name) o.Name()
#define KARVELO_STREAM_GET_Rule(Name) o.Name()
#define KARVELO_STREAM_GET_Computed(Name) o.Name()

// Object properties are filled through the collection or stringList pointer, so the stream setter
// does nothing.
#define KARVELO_STREAM_SET_Object(Name)                                                            \
    (void)o;                                                                                       \
    (void)v;
#define KARVELO_STREAM_SET_Plain(Name) o.Set##Name(v);
#define KARVELO_STREAM_SET_FalseDefault(Name) o.Set##Name(v);
// A path read from a stream goes through Set##Name, and so through RelativePath.
#define KARVELO_STREAM_SET_Path(Name) o.Set##Name(v);
#define KARVELO_STREAM_SET_Secret(Name) o.Set##Name(v);
#define KARVELO_STREAM_SET_Rule(Name) o.Set##Name(v);
#define KARVELO_STREAM_SET_Computed(Name) o.Set##Name(v);

// Needs an alias Self in scope. The parenthesized return with decltype(auto) yields a reference to
// a field or to a getter's reference result instead of a copy, and the trailing comma lets the
// list expand into an array initializer.
#define KARVELO_PROPERTY_DESC(Name, Type, StoredClass, Style)                                      \
    ::karvelo::Describe<Self, Type>(                                                               \
        #Name, ::karvelo::Stored::StoredClass, ::karvelo::style::Style,                            \
        [](const Self& o) -> decltype(auto) { return (KARVELO_STREAM_GET_##Style(Name)); },        \
        [](Self& o, const auto& v) { KARVELO_STREAM_SET_##Style(Name) }),
