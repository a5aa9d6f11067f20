#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct GumboInternalOptions;

namespace karvelo {

// The memory of one parse: the HTML5 parser asks for many small blocks and
// frees each one by one, which costs more than the parse itself. Here each
// block is carved from large slabs and nothing is freed until the arena
// goes, all at once.
class ParseArena {
public:
    ParseArena() = default;
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    void* Allocate(size_t size);

    // Parser options that allocate from this arena and record no parse
    // errors (nobody reads them, and each one costs copies of the text).
    GumboInternalOptions Options();

private:
    static constexpr size_t kSlabSize = 1 << 20;

    std::vector<std::unique_ptr<std::byte[]>> slabs_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
};

} // namespace karvelo
