#include "links/ParseArena.h"

#include <algorithm>
#include <gumbo.h>

namespace karvelo {

namespace {

constexpr size_t kAlignment = alignof(std::max_align_t);

void* AllocateFromArena(void* arena, size_t size) {
    return static_cast<ParseArena*>(arena)->Allocate(size);
}

// Blocks go back with the whole arena.
void KeepUntilArenaGoes(void*, void*) {}

} // namespace

void* ParseArena::Allocate(size_t size) {
    // Each block, even an empty one, has an address of its own.
    size = (std::max<size_t>(size, 1) + kAlignment - 1) & ~(kAlignment - 1);
    if (size > kSlabSize / 4) {
        // A large block (the text of a long page) gets a slab of its own, so
        // the current slab's rest is not wasted.
        slabs_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        return slabs_.back().get();
    }
    if (size > left_) {
        slabs_.push_back(std::make_unique_for_overwrite<std::byte[]>(kSlabSize));
        next_ = slabs_.back().get();
        left_ = kSlabSize;
    }
    void* block = next_;
    next_ += size;
    left_ -= size;
    return block;
}

GumboOptions ParseArena::Options() {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &AllocateFromArena;
    options.deallocator = &KeepUntilArenaGoes;
    options.userdata = this;
    options.max_errors = 0;
    return options;
}

} // namespace karvelo
