#pragma once

#include "model/Types.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace karvelo {

class TOptions;

// A failure to read a stream; what() is the message shown to the user
// ("Invalid stream format", "Stream read error", "Error reading ...").
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Value tags of the component stream.
enum ValueTag : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// Reads a byte buffer from a position on; every read is checked against the
// bytes left and fails with "Stream read error" when they run out.
class StreamReader {
public:
    explicit StreamReader(std::string_view bytes) : bytes_(bytes) {}
    // The reader only views the bytes: a temporary string would be gone
    // before the first read.
    explicit StreamReader(std::string&&) = delete;

    size_t Position() const { return pos_; }
    size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ >= bytes_.size(); }

    uint8_t ReadByte();
    uint8_t PeekByte() const;
    std::string_view ReadBytes(size_t count);
    template <class T> T ReadLittle() {
        std::string_view raw = ReadBytes(sizeof(T));
        T value{};
        for (size_t i = sizeof(T); i-- > 0;)
            value =
                static_cast<T>((static_cast<uint64_t>(value) << 8) | static_cast<uint8_t>(raw[i]));
        return value;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// A whole record: signature, class and component name, properties, end
// tags. The settings record (TaskType tskNothing) also carries the
// settings-only properties.
void WriteRecord(std::string& out, const TOptions& record);
// Reads one record into an existing record; properties absent from the
// stream keep their values. Leaves the reader right after the record.
void ReadRecord(StreamReader& in, TOptions& record);

// Single values with the same tags, for counters, names and catalogues.
void WriteIntegerValue(std::string& out, int64_t value);
void WriteBooleanValue(std::string& out, bool value);
void WriteStringValue(std::string& out, const std::string& value);
void WriteDateValue(std::string& out, TDateTime value);
void WriteShortString(std::string& out, const std::string& value);
int64_t ReadIntegerValue(StreamReader& in);
bool ReadBooleanValue(StreamReader& in);
std::string ReadStringValue(StreamReader& in);
TDateTime ReadDateValue(StreamReader& in);
std::string ReadShortString(StreamReader& in);

} // namespace karvelo
