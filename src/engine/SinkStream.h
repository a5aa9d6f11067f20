#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <streambuf>

namespace karvelo {

// An output stream that hands every write to a function, unbuffered, so a
// client that writes into a std::ostream feeds the worker's own staging.
// It only ever appends: seeking succeeds only to where it already stands.
class SinkStream : public std::ostream {
public:
    // Takes the bytes; false when they could not be kept (the stream fails).
    using Sink = std::function<bool(const char* data, size_t size)>;

    explicit SinkStream(Sink sink) : std::ostream(nullptr), buffer_(std::move(sink)) {
        rdbuf(&buffer_);
    }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(Sink sink) : sink_(std::move(sink)) {}

    protected:
        std::streamsize xsputn(const char* data, std::streamsize size) override {
            if (size <= 0 || !sink_(data, static_cast<size_t>(size)))
                return 0;
            written_ += size;
            return size;
        }
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof()))
                return traits_type::not_eof(c);
            const char byte = traits_type::to_char_type(c);
            return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
        }
        pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                         std::ios_base::openmode) override {
            const std::streamoff from = dir == std::ios_base::beg ? 0 : written_;
            return seekpos(pos_type(from + offset), std::ios_base::out);
        }
        pos_type seekpos(pos_type position, std::ios_base::openmode) override {
            return static_cast<std::streamoff>(position) == written_ ? position
                                                                     : pos_type(off_type(-1));
        }

    private:
        Sink sink_;
        std::streamoff written_ = 0;
    };

    Buffer buffer_;
};

} // namespace karvelo
