/*
 * Turns a TOptions record into a tagged byte stream and back. Writing walks a property descriptor
 * table in order, leaves out some default values, and recurses into collections using each item's
 * own table. Reading parses name and value pairs, matches each name case-insensitively against the
 * same tables, and stores values through the descriptors. A failure inside one property is thrown
 * as PropertyFailure and rethrown as a StreamError that names the record and property, while
 * running past the buffer's end throws StreamError directly. The stand-alone value functions share
 * the same tag encoding for other data.
 */
#include "model/ComponentStream.h"

#include "model/DateTime.h"
#include "model/Extended80.h"
#include "model/Options.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace karvelo {

namespace {

// The first four bytes of every record; ReadRecord refuses any stream that does not start with
// them.
constexpr std::string_view kSignature = "TPF0";
constexpr std::string_view kClassName = "TOptions";
constexpr std::string_view kInvalidValue = "Invalid property value";
constexpr std::string_view kNoProperty = "Property does not exist";
constexpr std::string_view kInvalidPath = "Invalid property path";
constexpr std::string_view kStringsStep = "Strings";
// Caps how deeply SkipValue follows nested lists and collections; anything deeper fails with the
// invalid value message instead of recursing further.
constexpr int kMaxSkipDepth = 64;

// A failure while reading one property; the record reader wraps it into the
// "Error reading ..." message naming the property.
struct PropertyFailure {
    // Always one of the constant messages above, which live for the whole program, so a view is
    // enough.
    std::string_view inner;
};

// Emits the low sizeof(T) bytes, lowest first. A negative signed value sign-extends into the
// 64-bit pattern, so int16_t -2 becomes the bytes FE FF.
template <class T> void PutLittle(std::string& out, T value) {
    const auto bits = static_cast<uint64_t>(value);
    char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>(bits >> (8 * i));
    out.append(bytes, sizeof(T));
}

// Folds only ASCII A to Z, so "strings" equals "STRINGS", while every other byte must match
// exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// ---- writing ----

void WriteProperties(std::string& out, const void* owner, std::span<const PropertyDesc> props,
                     bool settingsRecord);

// A single length byte counts the name and suffix together: a property Text with ".Strings" writes
// 12, then "Text.Strings".
void WriteName(std::string& out, std::string_view name, std::string_view suffix = {}) {
    out.push_back(static_cast<char>(name.size() + suffix.size()));
    out.append(name);
    out.append(suffix);
}

// Ten bytes follow the tag, the same number that SkipValue skips for this tag.
void WriteExtended(std::string& out, double value) {
    out.push_back(static_cast<char>(vaExtended));
    const Extended80 bytes = ToExtended(value);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Each item becomes vaList followed by its properties and their closing vaNull, and a final vaNull
// ends the collection. No item index is written, and settings-only properties of items are never
// written.
void WriteCollection(std::string& out, const TCollectionBase& collection) {
    out.push_back(static_cast<char>(vaCollection));
    for (int i = 0; i < collection.Count(); ++i) {
        out.push_back(static_cast<char>(vaList));
        WriteProperties(out, collection.ItemAt(i), collection.ItemProperties(), false);
    }
    out.push_back(static_cast<char>(vaNull));
}

// The value an ordinal property streams: its 32-bit signed pattern (a
// Cardinal above 2147483647 becomes negative), or the whole 64-bit value
// for sizes that do not fit 32 bits.
int64_t StreamedOrdinal(const PropertyDesc& p, const void* owner) {
    const int64_t v = p.getOrdinal(owner);
    // Example: a Cardinal of 4294967295 becomes uint32 0xFFFFFFFF, then int32 -1, and is written
    // as vaInt8 FF; ReadOrdinal casts -1 back to 4294967295.
    if (p.kind == PropKind::Cardinal)
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    return v;
}

// Some kinds skip their default value. Because ReadRecord leaves absent properties untouched, a
// skipped value only comes back if the target record already holds it.
void WriteProperty(std::string& out, const PropertyDesc& p, const void* owner) {
    switch (p.kind) {
    case PropKind::String: {
        const std::string v = p.getString(owner);
        if (v.empty())
            return;
        WriteName(out, p.name);
        WriteStringValue(out, v);
        return;
    }
    case PropKind::DateTime: {
        const double v = p.getFloat(owner);
        // Zero is the unset date. ReadDateTime also stores zero for unusable dates, so those are
        // never written back out.
        if (v == 0.0)
            return;
        WriteName(out, p.name);
        WriteExtended(out, v);
        return;
    }
    case PropKind::Boolean: {
        const bool v = p.getOrdinal(owner) != 0;
        // False is written as vaFalse unless the descriptor marks false as the default.
        if (!v && p.falseIsDefault)
            return;
        WriteName(out, p.name);
        WriteBooleanValue(out, v);
        return;
    }
    case PropKind::Enum:
        WriteName(out, p.name);
        out.push_back(static_cast<char>(vaIdent));
        // The ordinal indexes enumNames directly, so it must lie inside the table; ReadOrdinal
        // maps the name back to its index.
        WriteShortString(out, std::string(p.enumNames[static_cast<size_t>(p.getOrdinal(owner))]));
        return;
    case PropKind::Integer:
    case PropKind::Int64:
    case PropKind::Word:
    case PropKind::Cardinal:
        // Integer kinds are written even when zero, using the smallest tag that holds the value.
        WriteName(out, p.name);
        WriteIntegerValue(out, StreamedOrdinal(p, owner));
        return;
    case PropKind::StringList: {
        // The descriptor's accessor takes a mutable owner; the list is only read here.
        const TStringList& lines = *p.stringList(const_cast<void*>(owner));
        if (lines.empty())
            return;
        // The suffix makes the path Name.Strings, the only dotted path that ReadProperty accepts.
        WriteName(out, p.name, ".Strings");
        out.push_back(static_cast<char>(vaList));
        for (const std::string& line : lines)
            WriteStringValue(out, line);
        out.push_back(static_cast<char>(vaNull));
        return;
    }
    case PropKind::Collection:
        // Written even when empty, as vaCollection followed by vaNull.
        WriteName(out, p.name);
        WriteCollection(out, *p.collection(const_cast<void*>(owner)));
        return;
    }
}

void WriteProperties(std::string& out, const void* owner, std::span<const PropertyDesc> props,
                     bool settingsRecord) {
    for (const PropertyDesc& p : props) {
        // Stored::No is never written, and Stored::Settings only in the settings record, which
        // WriteRecord decides.
        if (p.stored == Stored::No || (p.stored == Stored::Settings && !settingsRecord))
            continue;
        WriteProperty(out, p, owner);
    }
    // Closes the property list; readers loop until they meet this byte.
    out.push_back(static_cast<char>(vaNull));
}

// ---- reading ----

int64_t ReadTaggedInteger(StreamReader& in, uint8_t tag) {
    // Reads 1, 2, 4 or 8 bytes, each sign-extended to 64 bits, so vaInt8 FF reads as -1.
    switch (tag) {
    case vaInt8:
        return static_cast<int8_t>(in.ReadByte());
    case vaInt16:
        return in.ReadLittle<int16_t>();
    case vaInt32:
        return in.ReadLittle<int32_t>();
    case vaInt64:
        return in.ReadLittle<int64_t>();
    default:
        throw PropertyFailure{kInvalidValue};
    }
}

bool IsIntegerTag(uint8_t tag) {
    return tag == vaInt8 || tag == vaInt16 || tag == vaInt32 || tag == vaInt64;
}

std::string ReadTaggedString(StreamReader& in, uint8_t tag) {
    // vaString has a one-byte length and vaLString a four-byte one. A length past the buffer's end
    // fails in ReadBytes with "Stream read error", which the per-property wrapping does not catch.
    if (tag == vaString)
        return std::string(in.ReadBytes(in.ReadByte()));
    if (tag == vaLString)
        return std::string(in.ReadBytes(in.ReadLittle<uint32_t>()));
    throw PropertyFailure{kInvalidValue};
}

// The identifier of a Boolean or enumeration value.
std::string ReadIdentifier(StreamReader& in) {
    switch (in.ReadByte()) {
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaIdent:
        return ReadShortString(in);
    default:
        throw PropertyFailure{kInvalidValue};
    }
}

// A short string read in place: it stays valid as long as the buffer.
std::string_view ReadShortView(StreamReader& in) {
    return in.ReadBytes(in.ReadByte());
}

void SkipValue(StreamReader& in, int depth = 0);

// Skips name and value pairs up to the closing vaNull and consumes it; each value is skipped at
// the list's own depth.
void SkipPropertyList(StreamReader& in, int depth) {
    while (in.PeekByte() != vaNull) {
        ReadShortView(in);
        SkipValue(in, depth);
    }
    in.ReadByte();
}

void SkipValue(StreamReader& in, int depth) {
    // The depth is checked before the tag is read, so the first value that is too deep fails at
    // once.
    if (depth > kMaxSkipDepth)
        throw PropertyFailure{kInvalidValue};
    const uint8_t tag = in.ReadByte();
    switch (tag) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList:
        // List elements are skipped one level deeper until vaNull, which is then consumed.
        while (in.PeekByte() != vaNull)
            SkipValue(in, depth + 1);
        in.ReadByte();
        return;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        ReadTaggedInteger(in, tag);
        return;
    case vaExtended:
        in.ReadBytes(10);
        return;
    case vaString:
    case vaLString:
        ReadTaggedString(in, tag);
        return;
    case vaIdent:
        ReadShortView(in);
        return;
    case vaBinary:
    case vaUTF8String:
        in.ReadBytes(in.ReadLittle<uint32_t>());
        return;
    case vaWString:
        in.ReadBytes(2 * static_cast<size_t>(in.ReadLittle<uint32_t>()));
        return;
    case vaSet:
        // A set is a run of short strings ended by an empty one.
        while (!ReadShortView(in).empty()) {
        }
        return;
    case vaSingle:
        in.ReadBytes(4);
        return;
    case vaCurrency:
    case vaDate:
    case vaDouble:
        in.ReadBytes(8);
        return;
    case vaCollection:
        while (in.PeekByte() != vaNull) {
            // An optional integer before each item, the same one ReadCollection accepts, is read
            // and dropped.
            if (IsIntegerTag(in.PeekByte()))
                ReadTaggedInteger(in, in.ReadByte());
            if (in.ReadByte() != vaList)
                throw PropertyFailure{kInvalidValue};
            SkipPropertyList(in, depth + 1);
        }
        in.ReadByte();
        return;
    default:
        throw PropertyFailure{kInvalidValue};
    }
}

void ReadProperties(StreamReader& in, void* owner, std::span<const PropertyDesc> props,
                    const std::string& context);

// Streams carry properties in table order, so the next one is usually at
// or shortly after the previous match.
const PropertyDesc* FindProperty(std::span<const PropertyDesc> props, std::string_view name,
                                 size_t& hint) {
    // The search starts at hint and wraps around once: with 13 entries and hint 5, it checks 5 to
    // 12, then 0 to 4. A hint equal to the size wraps to 0 through the modulo, and an empty table
    // finds nothing without dividing.
    for (size_t n = 0; n < props.size(); ++n) {
        const size_t i = (hint + n) % props.size();
        if (EqualsNoCase(props[i].name, name)) {
            hint = i + 1;
            return &props[i];
        }
    }
    return nullptr;
}

void ReadCollection(StreamReader& in, TCollectionBase& collection, const std::string& context) {
    if (in.ReadByte() != vaCollection)
        throw PropertyFailure{kInvalidValue};
    // Existing items are cleared only when at least one item follows, so an empty collection in
    // the stream, as WriteCollection writes one, leaves the target's items in place.
    if (in.PeekByte() != vaNull)
        collection.Clear();
    while (in.PeekByte() != vaNull) {
        if (IsIntegerTag(in.PeekByte()))
            ReadTaggedInteger(in, in.ReadByte());
        // The new item starts default-constructed, so properties absent from the stream keep their
        // defaults; it is appended before its vaList tag is checked.
        void* item = collection.AddItem();
        if (in.ReadByte() != vaList)
            throw PropertyFailure{kInvalidValue};
        // An error inside an item names the record's context and the item's property, not the
        // collection.
        ReadProperties(in, item, collection.ItemProperties(), context);
    }
    in.ReadByte();
}

void ReadStringList(StreamReader& in, TStringList& lines) {
    if (in.ReadByte() != vaList)
        throw PropertyFailure{kInvalidValue};
    // The old lines are dropped only after the vaList tag is accepted; each new line may be a
    // short or a long string.
    lines.clear();
    while (in.PeekByte() != vaNull)
        lines.push_back(ReadTaggedString(in, in.ReadByte()));
    in.ReadByte();
}

void ReadOrdinal(StreamReader& in, const PropertyDesc& p, void* owner) {
    if (p.kind == PropKind::Boolean || p.kind == PropKind::Enum) {
        const std::string ident = ReadIdentifier(in);
        std::span<const std::string_view> names = p.enumNames;
        // Booleans match the names False and True, which give ordinals 0 and 1.
        static constexpr std::string_view kBooleanNames[] = {"False", "True"};
        if (p.kind == PropKind::Boolean)
            names = kBooleanNames;
        for (size_t i = 0; i < names.size(); ++i)
            if (EqualsNoCase(names[i], ident)) {
                p.setOrdinal(owner, static_cast<int64_t>(i));
                return;
            }
        throw PropertyFailure{kInvalidValue};
    }
    const int64_t v = ReadTaggedInteger(in, in.ReadByte());
    switch (p.kind) {
    case PropKind::Integer:
        // Integer accepts only the int32 range.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw PropertyFailure{kInvalidValue};
        break;
    case PropKind::Cardinal:
        // Cardinal also accepts negative int32 values, because the writer streams values above
        // 2147483647 as negative: -1 is stored as 4294967295.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<uint32_t>::max())
            throw PropertyFailure{kInvalidValue};
        p.setOrdinal(owner, static_cast<uint32_t>(v));
        return;
    case PropKind::Word:
        // Word has no range check and keeps only the low 16 bits: 70000 becomes 4464.
        p.setOrdinal(owner, static_cast<uint16_t>(v));
        return;
    default:
        break;
    }
    // Int64, and Integer after its range check, are stored as read.
    p.setOrdinal(owner, v);
}

// A date that is no date (NaN, an infinity, before the year 1 or after
// 9999) is read as not set, so that no timer or conversion ever gets it.
void ReadDateTime(StreamReader& in, const PropertyDesc& p, void* owner) {
    // Accepts the ten-byte extended form, a raw double, or a whole number of days.
    const uint8_t tag = in.ReadByte();
    double value = 0;
    if (tag == vaExtended) {
        Extended80 bytes{};
        std::memcpy(bytes.data(), in.ReadBytes(bytes.size()).data(), bytes.size());
        value = FromExtended(bytes);
    } else if (tag == vaDate) {
        value = std::bit_cast<double>(in.ReadLittle<uint64_t>());
    } else if (IsIntegerTag(tag)) {
        value = static_cast<double>(ReadTaggedInteger(in, tag));
    } else {
        throw PropertyFailure{kInvalidValue};
    }
    p.setFloat(owner, IsUsableDate(value) ? value : 0);
}

void ReadProperty(StreamReader& in, void* owner, std::span<const PropertyDesc> props,
                  std::string_view path, size_t& hint, const std::string& context) {
    // Only the first dot splits the path; everything after it is the step.
    const auto dot = path.find('.');
    const PropertyDesc* p = FindProperty(props, path.substr(0, dot), hint);
    if (!p) {
        SkipValue(in);
        throw PropertyFailure{kNoProperty};
    }
    if (dot != std::string_view::npos) {
        const std::string_view step = path.substr(dot + 1);
        if (p->kind == PropKind::StringList && EqualsNoCase(step, kStringsStep)) {
            ReadStringList(in, *p->stringList(owner));
            return;
        }
        SkipValue(in);
        // A list or collection property with another step reports a missing property, while a
        // simple property with any step reports an invalid path.
        const bool isObject = p->kind == PropKind::StringList || p->kind == PropKind::Collection;
        throw PropertyFailure{isObject ? kNoProperty : kInvalidPath};
    }
    switch (p->kind) {
    case PropKind::String:
        p->setString(owner, ReadTaggedString(in, in.ReadByte()));
        return;
    case PropKind::DateTime:
        ReadDateTime(in, *p, owner);
        return;
    case PropKind::Collection:
        ReadCollection(in, *p->collection(owner), context);
        return;
    case PropKind::StringList:
        // A string list is only read through its .Strings path; its bare name has no value form
        // here.
        throw PropertyFailure{kInvalidValue};
    default:
        ReadOrdinal(in, *p, owner);
        return;
    }
}

void ReadProperties(StreamReader& in, void* owner, std::span<const PropertyDesc> props,
                    const std::string& context) {
    // Each property list, including each collection item's, starts its hint at the first
    // descriptor.
    size_t hint = 0;
    while (in.PeekByte() != vaNull) {
        const std::string_view name = ReadShortView(in);
        try {
            ReadProperty(in, owner, props, name, hint, context);
        } catch (const PropertyFailure& failure) {
            // For example, an unknown property Foo in a record with no component name gives "Error
            // reading TOptions.Foo: Property does not exist". The name view still points into the
            // reader's buffer here.
            throw StreamError("Error reading " + context + "." + std::string(name) + ": " +
                              std::string(failure.inner));
        }
    }
    in.ReadByte();
}

[[noreturn]] void ReadFailure() {
    throw StreamError("Stream read error");
}

} // namespace

// Advances by one byte, and throws instead of reading past the end.
uint8_t StreamReader::ReadByte() {
    if (pos_ >= bytes_.size())
        ReadFailure();
    return static_cast<uint8_t>(bytes_[pos_++]);
}

// Like ReadByte, but leaves the position unchanged, which lets list loops spot their closing
// vaNull.
uint8_t StreamReader::PeekByte() const {
    if (pos_ >= bytes_.size())
        ReadFailure();
    return static_cast<uint8_t>(bytes_[pos_]);
}

std::string_view StreamReader::ReadBytes(size_t count) {
    // Comparing count with what is left, rather than pos_ + count with the size, cannot overflow
    // even for a huge count.
    if (count > Remaining())
        ReadFailure();
    std::string_view view = bytes_.substr(pos_, count);
    pos_ += count;
    return view;
}

void WriteRecord(std::string& out, const TOptions& record) {
    constexpr size_t kTypicalRecordSize = 4096;
    // When less than 4096 bytes are spare, capacity at least doubles: capacity 5000 with size 2000
    // reserves 10000, so writing many records into one string does not reallocate for each record.
    if (out.capacity() - out.size() < kTypicalRecordSize)
        out.reserve(std::max(out.capacity() * 2, out.size() + kTypicalRecordSize));
    out.append(kSignature);
    WriteName(out, kClassName);
    WriteShortString(out, record.ComponentName());
    WriteProperties(out, &record, TOptions::Properties(),
                    record.TaskType() == TTaskType::tskNothing);
    out.push_back(static_cast<char>(vaNull)); // no child components
}

void ReadRecord(StreamReader& in, TOptions& record) {
    if (in.ReadBytes(kSignature.size()) != kSignature)
        throw StreamError("Invalid stream format");
    if ((in.PeekByte() & 0xF0) == 0xF0) // a flag byte: records never carry one
        throw StreamError("Invalid stream format");
    // The stored class name is not compared with TOptions, so any class name is accepted.
    ReadShortString(in); // class name
    record.SetComponentName(ReadShortString(in));
    // Error messages name the component, or TOptions when the component name is empty.
    const std::string context =
        record.ComponentName().empty() ? std::string(kClassName) : record.ComponentName();
    ReadProperties(in, &record, TOptions::Properties(), context);
    if (in.ReadByte() != vaNull) // records have no child components
        throw StreamError("Invalid stream format");
}

void WriteIntegerValue(std::string& out, int64_t value) {
    // Picks the smallest tag: 127 is vaInt8 7F, 200 is vaInt16 C8 00, 40000 is vaInt32, and only
    // values outside int32 use vaInt64.
    if (value >= -128 && value <= 127) {
        out.push_back(static_cast<char>(vaInt8));
        PutLittle<int8_t>(out, static_cast<int8_t>(value));
    } else if (value >= -32768 && value <= 32767) {
        out.push_back(static_cast<char>(vaInt16));
        PutLittle<int16_t>(out, static_cast<int16_t>(value));
    } else if (value >= std::numeric_limits<int32_t>::min() &&
               value <= std::numeric_limits<int32_t>::max()) {
        out.push_back(static_cast<char>(vaInt32));
        PutLittle<int32_t>(out, static_cast<int32_t>(value));
    } else {
        out.push_back(static_cast<char>(vaInt64));
        PutLittle<int64_t>(out, value);
    }
}

void WriteBooleanValue(std::string& out, bool value) {
    out.push_back(static_cast<char>(value ? vaTrue : vaFalse));
}

void WriteStringValue(std::string& out, const std::string& value) {
    // Up to 255 bytes fit the one-byte length of vaString; 256 or more use vaLString with a
    // four-byte length.
    if (value.size() < 256) {
        out.push_back(static_cast<char>(vaString));
        out.push_back(static_cast<char>(value.size()));
    } else {
        out.push_back(static_cast<char>(vaLString));
        PutLittle<uint32_t>(out, static_cast<uint32_t>(value.size()));
    }
    out.append(value);
}

void WriteDateValue(std::string& out, TDateTime value) {
    out.push_back(static_cast<char>(vaDate));
    // Writes the double's bit pattern, lowest byte first, which ReadDateValue turns back into the
    // same double.
    PutLittle<uint64_t>(out, std::bit_cast<uint64_t>(value));
}

void WriteShortString(std::string& out, const std::string& value) {
    // Cut to 255 bytes so the length fits in one byte; anything longer loses its tail.
    WriteName(out, std::string_view(value).substr(0, 255));
}

namespace {
// The stand-alone reads report a wrong tag as the stream reader does.
template <class F> auto StandAlone(F read) {
    // The message is the bare inner text, with no record or property name.
    try {
        return read();
    } catch (const PropertyFailure& failure) {
        throw StreamError(std::string(failure.inner));
    }
}
} // namespace

int64_t ReadIntegerValue(StreamReader& in) {
    return StandAlone([&] { return ReadTaggedInteger(in, in.ReadByte()); });
}

bool ReadBooleanValue(StreamReader& in) {
    return StandAlone([&] {
        // Only vaFalse and vaTrue are accepted here, not identifiers.
        const uint8_t tag = in.ReadByte();
        if (tag != vaFalse && tag != vaTrue)
            throw PropertyFailure{kInvalidValue};
        return tag == vaTrue;
    });
}

std::string ReadStringValue(StreamReader& in) {
    return StandAlone([&] { return ReadTaggedString(in, in.ReadByte()); });
}

TDateTime ReadDateValue(StreamReader& in) {
    return StandAlone([&] {
        const uint8_t tag = in.ReadByte();
        // Unlike ReadDateTime, this accepts no extended form and does not check whether the date
        // is usable.
        if (tag == vaDate)
            return std::bit_cast<double>(in.ReadLittle<uint64_t>());
        return static_cast<double>(ReadTaggedInteger(in, tag));
    });
}

std::string ReadShortString(StreamReader& in) {
    // A length byte from 0 to 255, then that many bytes copied into the result.
    const uint8_t length = in.ReadByte();
    return std::string(in.ReadBytes(length));
}

} // namespace karvelo
