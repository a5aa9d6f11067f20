/*
 * Paints a hex dump of caller-owned bytes, sixteen per line, drawing only the lines from topLine_
 * to the bottom of the viewport. The vertical scroll bar counts in units of ScrollUnit lines so
 * that line numbers beyond int range still fit; SyncScrollBar writes topLine_ into the bar under
 * the syncing_ flag, and the bar's valueChanged handler turns user moves back into topLine_.
 * Searches record a hit in hit_ and hitLength_, which paintEvent highlights in the hex and
 * character columns.
 */
#include "viewer/THexDump.h"

#include "viewer/PhraseSearch.h"
#include "viewer/ScrollUnit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace karvelo {

namespace {

constexpr int kMargin = 2;
constexpr char kHexDigits[] = "0123456789ABCDEF";

QChar Printable(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar('.');
}

} // namespace

THexDump::THexDump(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("HexDump1"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setBackgroundRole(QPalette::Base);
    QFont font(QStringLiteral("Courier"), 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (syncing_)
            return;
        topLine_ = value >= verticalScrollBar()->maximum()
                       ? MaxTopLine()
                       : int64_t(value) * ScrollUnit(MaxTopLine());
        viewport()->update();
    });
}

void THexDump::SetData(const char* data, int64_t size) {
    data_ = data;
    // With no data the size is forced to zero, so line counts and searches see an empty dump.
    size_ = data ? size : 0;
    topLine_ = 0;
    hit_ = -1;
    SyncScrollBar();
    viewport()->update();
}

void THexDump::SetShowAddress(bool show) {
    showAddress_ = show;
    viewport()->update();
}

void THexDump::SetShowHex(bool show) {
    showHex_ = show;
    viewport()->update();
}

void THexDump::SetShowCharacters(bool show) {
    showCharacters_ = show;
    viewport()->update();
}

int64_t THexDump::LineCount() const {
    // Rounds up so a final partial line counts: 17 bytes make 2 lines.
    return (size_ + kBytesPerLine - 1) / kBytesPerLine;
}

int THexDump::VisibleLines() const {
    // At least one line, so paging never becomes a zero step on a tiny viewport.
    return std::max(1, (viewport()->height() - kMargin) / fontMetrics().lineSpacing());
}

int64_t THexDump::MaxTopLine() const {
    return std::max<int64_t>(0, LineCount() - VisibleLines());
}

int THexDump::AddressDigits() const {
    // Eight hex digits cover offsets up to 4 GiB; larger data switch to sixteen.
    return size_ > (int64_t(1) << 32) ? 16 : 8;
}

void THexDump::ScrollToLine(int64_t line) {
    topLine_ = std::clamp<int64_t>(line, 0, MaxTopLine());
    SyncScrollBar();
    viewport()->update();
}

void THexDump::SyncScrollBar() {
    const int64_t unit = ScrollUnit(MaxTopLine());
    // The flag keeps the valueChanged handler from rounding topLine_ down to a multiple of the
    // unit while the bar is reset.
    syncing_ = true;
    verticalScrollBar()->setRange(0, int(MaxTopLine() / unit));
    verticalScrollBar()->setPageStep(std::max<int64_t>(1, VisibleLines() / unit));
    verticalScrollBar()->setValue(int(topLine_ / unit));
    syncing_ = false;
}

bool THexDump::FindFrom(const std::string& phrase, int64_t from) {
    const int64_t hit = FindPhrase(data_, size_, from, phrase, {});
    if (hit < 0)
        return false;
    hit_ = hit;
    hitLength_ = int64_t(phrase.size());
    ScrollToLine(hit / kBytesPerLine);
    return true;
}

bool THexDump::FindFirst(const std::string& phrase) {
    return FindFrom(phrase, 0);
}

bool THexDump::FindNext(const std::string& phrase) {
    // Starting one byte after the previous hit also finds a hit that overlaps it; with no previous
    // hit the search starts at byte 0.
    return FindFrom(phrase, hit_ < 0 ? 0 : hit_ + 1);
}

void THexDump::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (!data_)
        return;
    const QFontMetrics metrics = fontMetrics();
    const int cell = metrics.horizontalAdvance(QLatin1Char('0'));
    const int lineHeight = metrics.lineSpacing();
    const int digits = AddressDigits();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data_);
    const QColor hitBack = palette().color(QPalette::Active, QPalette::Highlight);
    // One line beyond the visible count paints the partly visible line at the bottom.
    const int64_t last = std::min(LineCount(), topLine_ + VisibleLines() + 1);
    for (int64_t line = topLine_; line < last; ++line) {
        const int y = kMargin + int(line - topLine_) * lineHeight;
        const int baseline = y + metrics.ascent();
        int x = kMargin;
        const int64_t offset = line * kBytesPerLine;
        if (showAddress_) {
            QString address(digits, QLatin1Char('0'));
            for (int i = 0; i < digits; ++i)
                address[digits - 1 - i] = QLatin1Char(kHexDigits[(offset >> (4 * i)) & 0xF]);
            painter.setPen(addressColor_);
            painter.drawText(x, baseline, address);
            // The address takes its digits plus two blank cells, 10 cells for 8 digits.
            x += (digits + 2) * cell;
        }
        const int count = int(std::min<int64_t>(kBytesPerLine, size_ - offset));
        auto isHit = [&](int i) {
            return hit_ >= 0 && offset + i >= hit_ && offset + i < hit_ + hitLength_;
        };
        if (showHex_) {
            painter.setPen(hexDataColor_);
            for (int i = 0; i < count; ++i) {
                const unsigned char b = bytes[offset + i];
                // Each byte takes three cells, with one extra cell after the eighth byte: byte 8
                // starts at cell 25, not 24.
                const int bx = x + i * 3 * cell + (i >= 8 ? cell : 0);
                if (isHit(i))
                    painter.fillRect(bx, y, 2 * cell, lineHeight, hitBack);
                const QChar digits[] = {QLatin1Char(kHexDigits[b >> 4]),
                                        QLatin1Char(kHexDigits[b & 0xF])};
                painter.drawText(bx, baseline, QString(digits, 2));
            }
            // Sixteen bytes of three cells plus the middle gap and one spare cell make 50 cells.
            x += (kBytesPerLine * 3 + 2) * cell;
        }
        if (showCharacters_) {
            painter.setPen(palette().color(QPalette::Text));
            QString text;
            for (int i = 0; i < count; ++i) {
                if (isHit(i))
                    painter.fillRect(x + i * cell, y, cell, lineHeight, hitBack);
                text.append(Printable(bytes[offset + i]));
            }
            painter.drawText(x, baseline, text);
        }
    }
}

void THexDump::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A taller viewport shows more lines and lowers MaxTopLine, so topLine_ is pulled back to keep
    // the last page full.
    topLine_ = std::min(topLine_, MaxTopLine());
    SyncScrollBar();
}

void THexDump::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        topLine_ = std::min(topLine_, MaxTopLine());
        SyncScrollBar();
        viewport()->update();
    }
}

void THexDump::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Down:
        ScrollToLine(topLine_ + 1);
        return;
    case Qt::Key_Up:
        ScrollToLine(topLine_ - 1);
        return;
    case Qt::Key_PageDown:
        // Moves a page less one line, keeping one line of overlap.
        ScrollToLine(topLine_ + VisibleLines() - 1);
        return;
    case Qt::Key_PageUp:
        ScrollToLine(topLine_ - VisibleLines() + 1);
        return;
    case Qt::Key_Home:
        // Home and End without Control are consumed and do nothing.
        if (control)
            ScrollToLine(0);
        return;
    case Qt::Key_End:
        if (control)
            ScrollToLine(MaxTopLine());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void THexDump::wheelEvent(QWheelEvent* event) {
    // A standard wheel notch of 120 moves three lines; turning the wheel away from the user gives
    // a positive delta and scrolls up.
    ScrollToLine(topLine_ - event->angleDelta().y() / 40);
}

} // namespace karvelo
