#pragma once

#include <QFontMetrics>
#include <QString>
#include <cstdint>
#include <vector>

namespace karvelo {

// One row of text on screen: the characters of a line (or of a wrapped
// part of it) with the byte offset of each character and of the row's end.
struct TextRow {
    QString text;
    std::vector<int64_t> offsets; // text.size() + 1 entries
};

// Decodes the bytes of a line as UTF-8 (a byte that starts no valid
// sequence shows as U+FFFD), expanding tabs to the next multiple of 8
// columns.
TextRow DecodeLine(const char* data, int64_t start, int64_t end);

// Splits a line into rows no wider than width pixels, breaking after a
// blank where one is in the row. A width of 0 or less keeps the line whole.
std::vector<TextRow> WrapLine(const TextRow& line, const QFontMetrics& metrics, int width);

} // namespace karvelo
