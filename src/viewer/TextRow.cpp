/*
 * Turns a line's bytes into screen rows. DecodeLine decodes UTF-8 into a QString, showing bad
 * bytes and control characters as U+FFFD and tabs as spaces, and records for each UTF-16 unit the
 * byte offset it came from. WrapLine cuts that row into rows that fit a pixel width and slices the
 * offsets along with them, so each row keeps one more offset than it has characters.
 */
#include "viewer/TextRow.h"

namespace karvelo {

namespace {

constexpr int kTabWidth = 8;

// Length and code point of the UTF-8 sequence at p; length 0 when invalid.
int DecodeSequence(const unsigned char* p, int64_t left, char32_t& code) {
    const unsigned char lead = p[0];
    int length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms count as invalid: C0 80 gives 0, which is below the 0x80 minimum. So do
    // values past U+10FFFF and surrogate halves.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

TextRow DecodeLine(const char* data, int64_t start, int64_t end) {
    TextRow row;
    row.text.reserve(qsizetype(end - start));
    row.offsets.reserve(size_t(end - start) + 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (int64_t pos = start; pos < end;) {
        char32_t code = 0;
        int length = DecodeSequence(bytes + pos, end - pos, code);
        if (length == 0) {
            code = 0xFFFD;
            // An invalid byte shows as one U+FFFD and is skipped alone, so decoding goes on at the
            // next byte.
            length = 1;
        }
        if (code == '\t') {
            // A tab at column 3 adds 5 spaces to reach column 8, and each space keeps the tab's
            // offset. Columns count the UTF-16 units of the whole row.
            do {
                row.text.append(QLatin1Char(' '));
                row.offsets.push_back(pos);
            } while (row.text.size() % kTabWidth != 0);
        } else {
            if (code < 0x20 || code == 0x7F)
                code = 0xFFFD;
            // A code point above U+FFFF becomes two UTF-16 units, and both carry the sequence's
            // start offset.
            for (const QChar unit : QChar::fromUcs4(code)) {
                row.text.append(unit);
                row.offsets.push_back(pos);
            }
        }
        pos += length;
    }
    row.offsets.push_back(end);
    return row;
}

std::vector<TextRow> WrapLine(const TextRow& line, const QFontMetrics& metrics, int width) {
    // A short line is measured whole; a long one (up to 64 KiB of
    // characters) only character by character below, where the measuring
    // stops at each row's end.
    constexpr qsizetype kMeasuredWhole = 1024;
    if (width <= 0 ||
        (line.text.size() <= kMeasuredWhole && metrics.horizontalAdvance(line.text) <= width))
        return {line};
    std::vector<TextRow> rows;
    const qsizetype n = line.text.size();
    qsizetype rowStart = 0;
    while (rowStart < n) {
        int used = 0;
        qsizetype end = rowStart;
        qsizetype afterBlank = -1;
        while (end < n) {
            const int advance = metrics.horizontalAdvance(line.text[end]);
            // Each row takes at least one character, even one wider than width, so the outer loop
            // always moves on.
            if (used + advance > width && end > rowStart)
                break;
            used += advance;
            if (line.text[end] == QLatin1Char(' '))
                afterBlank = end + 1;
            ++end;
        }
        // At 10 pixels a character and a width of 50, "aaa bbb" first fits "aaa b". The row is
        // then cut back to "aaa " after the blank, and the next row starts at "bbb".
        if (end < n && afterBlank > rowStart)
            end = afterBlank;
        if (end < n && line.text[end].isLowSurrogate())
            ++end; // keep a surrogate pair together
        TextRow row;
        row.text = line.text.mid(rowStart, end - rowStart);
        // This takes end - rowStart + 1 offsets; the last is where the next row begins.
        row.offsets.assign(line.offsets.begin() + rowStart, line.offsets.begin() + end + 1);
        rows.push_back(std::move(row));
        rowStart = end;
    }
    return rows;
}

} // namespace karvelo
