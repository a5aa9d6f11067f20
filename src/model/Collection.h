#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace karvelo {

struct PropertyDesc;

// What the component stream needs of a collection: its items as untyped
// objects described by the item class's property table.
class TCollectionBase {
public:
    virtual ~TCollectionBase() = default;
    virtual int Count() const = 0;
    virtual const void* ItemAt(int index) const = 0;
    virtual void* AddItem() = 0;
    virtual void Clear() = 0;
    virtual std::span<const PropertyDesc> ItemProperties() const = 0;
};

// A collection that owns its items, in order. Copying a collection copies
// its items.
template <class Item> class TCollection : public TCollectionBase {
public:
    TCollection() = default;
    TCollection(const TCollection& other) { *this = other; }
    TCollection& operator=(const TCollection& other) {
        if (this != &other) {
            items_.clear();
            for (const auto& item : other.items_)
                items_.push_back(std::make_unique<Item>(*item));
        }
        return *this;
    }

    int Count() const override { return static_cast<int>(items_.size()); }
    Item& Items(int index) { return *items_.at(static_cast<size_t>(index)); }
    const Item& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    Item& Add() {
        items_.push_back(std::make_unique<Item>());
        return *items_.back();
    }
    Item& Insert(int index) {
        auto it = items_.insert(items_.begin() + index, std::make_unique<Item>());
        return **it;
    }
    void Delete(int index) { items_.erase(items_.begin() + index); }
    void Clear() override { items_.clear(); }
    // Moves an item within the collection.
    void Move(int from, int to) {
        auto item = std::move(items_[static_cast<size_t>(from)]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, std::move(item));
    }
    // Moves an item to the end of another collection.
    void MoveTo(int index, TCollection& other) {
        other.items_.push_back(std::move(items_[static_cast<size_t>(index)]));
        items_.erase(items_.begin() + index);
    }
    template <class Less> void Sort(Less less) {
        std::stable_sort(items_.begin(), items_.end(),
                         [&](const auto& a, const auto& b) { return less(*a, *b); });
    }

    const void* ItemAt(int index) const override { return &Items(index); }
    void* AddItem() override { return &Add(); }
    std::span<const PropertyDesc> ItemProperties() const override { return Item::Properties(); }

private:
    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace karvelo
