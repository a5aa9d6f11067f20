/*
 * Displays a large byte buffer as text through TextLines, whose end is found incrementally:
 * SetText scans the first 8 MiB, a zero-interval timer scans further steps whenever the event loop
 * is idle, and EndMoved clamps the view and selection when the end changes. RowsOf lays lines out
 * into rows on demand, cached by line start; a scroll position is a Place, a line start plus a row
 * within it, moved row by row by Step. The vertical bar counts byte offsets in ScrollUnit steps,
 * and paintEvent records drawn rows in shown_ for HitTest.
 */
#include "viewer/TTextView.h"

#include "viewer/ScrollUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace karvelo {

namespace {

constexpr int kMargin = 2;
// Lines whose rows are kept; far more than a screen shows.
constexpr size_t kLaidOutLines = 512;
// Rows longer than this are measured on the font's character grid (when the
// font has a fixed pitch, as the view's own does) rather than glyph by
// glyph, so that a row of 64 KiB costs no more than the part on screen.
constexpr qsizetype kMeasuredRow = 1024;
// Bytes searched for the text's ending zero byte per idle step.
constexpr int64_t kScanStep = 8 << 20;

} // namespace

TTextView::TTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("Memo1"));
    QFont font(QStringLiteral("Courier"), 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TTextView::OnVerticalAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TTextView::OnVerticalMoved);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    scanTimer_.setInterval(0);
    connect(&scanTimer_, &QTimer::timeout, this, &TTextView::ScanStep);
}

void TTextView::SetText(const char* data, int64_t size) {
    ForgetLayout();
    lines_.SetData(data, size);
    top_ = 0;
    topRow_ = 0;
    anchor_ = cursor_ = 0;
    widestRow_ = 0;
    // Only the first step is scanned here; if the end is not yet known, the timer carries on.
    lines_.ScanTo(kScanStep);
    if (lines_.FullyScanned())
        scanTimer_.stop();
    else
        scanTimer_.start();
    horizontalScrollBar()->setValue(0);
    SyncScrollBars();
    viewport()->update();
}

void TTextView::SetWordWrap(bool wrap) {
    ForgetLayout();
    wordWrap_ = wrap;
    topRow_ = 0;
    widestRow_ = 0;
    horizontalScrollBar()->setValue(0);
    SyncScrollBars();
    viewport()->update();
}

int64_t TTextView::TextEnd() {
    // Scans to the very end, so callers needing the exact end pay for the full scan once, after
    // which the timer has nothing left to do.
    if (lines_.ScanTo(INT64_MAX))
        EndMoved();
    scanTimer_.stop();
    return lines_.End();
}

void TTextView::ScanStep() {
    // A true result from ScanTo is taken as the end having moved.
    if (lines_.ScanTo(lines_.Scanned() + kScanStep))
        EndMoved();
    if (lines_.FullyScanned())
        scanTimer_.stop();
}

void TTextView::EndMoved() {
    const int64_t end = lines_.End();
    anchor_ = std::min(anchor_, end);
    cursor_ = std::min(cursor_, end);
    if (top_ > end) {
        // If the top lies past the new end, the view jumps to the start of the last line.
        top_ = end == 0 ? 0 : lines_.LineStart(end - 1);
        topRow_ = 0;
    }
    SyncScrollBars();
    viewport()->update();
}

std::string TTextView::SelectedBytes() const {
    const int64_t start = SelectionStart();
    // Clamped to the end because the selection may reach past an end that scanning has since
    // moved.
    const int64_t end = std::min(SelectionEnd(), lines_.End());
    return end > start ? std::string(lines_.data() + start, size_t(end - start)) : std::string();
}

void TTextView::SelectAll() {
    anchor_ = 0;
    cursor_ = TextEnd();
    viewport()->update();
}

void TTextView::Copy() const {
    const std::string bytes = SelectedBytes();
    if (!bytes.empty())
        QApplication::clipboard()->setText(
            QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
}

bool TTextView::Find(std::string_view phrase, SearchOptions options) {
    // The whole text is searched, so the scan is finished first.
    const int64_t end = TextEnd();
    // With a selection, the search starts at its end, so repeating Find after a hit moves on to
    // the next; otherwise it starts at 0.
    const int64_t from = SelectionEnd() > SelectionStart() ? SelectionEnd() : 0;
    const int64_t hit = FindPhrase(lines_.data(), end, from, phrase, options);
    if (hit < 0)
        return false;
    Select(hit, hit + int64_t(phrase.size()));
    return true;
}

void TTextView::Select(int64_t start, int64_t end) {
    anchor_ = start;
    cursor_ = end;
    EnsureVisible(start);
    viewport()->update();
}

int TTextView::LineHeight() const {
    return fontMetrics().lineSpacing();
}

int TTextView::VisibleRows() const {
    return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

int TTextView::WrapWidth() const {
    // Zero is passed to WrapLine when wrapping is off.
    return wordWrap_ ? viewport()->width() - 2 * kMargin : 0;
}

TTextView::LineRows TTextView::RowsOf(int64_t lineStart) const {
    auto found = layout_.find(lineStart);
    if (found != layout_.end())
        return found->second;
    // The cache is dropped whole once it holds 512 lines; rows already handed out, such as those
    // in shown_, live on through their shared pointers.
    if (layout_.size() >= kLaidOutLines)
        layout_.clear();
    auto rows = std::make_shared<const std::vector<TextRow>>(
        WrapLine(DecodeLine(lines_.data(), lineStart, lines_.ContentEnd(lineStart)), fontMetrics(),
                 WrapWidth()));
    layout_.emplace(lineStart, rows);
    return rows;
}

void TTextView::ForgetLayout() {
    layout_.clear();
    shown_.clear();
}

bool TTextView::OnGrid(const TextRow& row) const {
    // Only long rows in a fixed-pitch font use the grid; short rows are measured exactly.
    return row.text.size() > kMeasuredRow && QFontInfo(font()).fixedPitch();
}

int TTextView::XOf(const TextRow& row, qsizetype i) const {
    const QFontMetrics metrics = fontMetrics();
    if (OnGrid(row))
        return int(std::min<int64_t>(int64_t(i) * metrics.averageCharWidth(), INT_MAX));
    return metrics.horizontalAdvance(row.text.left(i));
}

int TTextView::RowWidth(const TextRow& row) const {
    return XOf(row, row.text.size());
}

bool TTextView::Before(Place a, Place b) const {
    return a.line < b.line || (a.line == b.line && a.row < b.row);
}

// Moves a place by rows across line boundaries: from row 1 of a two-row line, one step forward
// reaches row 0 of the next line. Forward it stops on the last row of the last line, backward on
// row 0 of the first line.
TTextView::Place TTextView::Step(Place place, int rows) const {
    const int64_t end = lines_.End();
    for (; rows > 0; --rows) {
        if (place.row + 1 < int(RowsOf(place.line)->size())) {
            ++place.row;
            continue;
        }
        const int64_t next = lines_.NextLineStart(place.line);
        if (next >= end)
            break;
        place = {next, 0};
    }
    for (; rows < 0; ++rows) {
        if (place.row > 0) {
            --place.row;
        } else if (place.line > 0) {
            // The line start of the byte before this line is the previous line, entered at its
            // last row.
            place.line = lines_.LineStart(place.line - 1);
            place.row = int(RowsOf(place.line)->size()) - 1;
        } else {
            break;
        }
    }
    return place;
}

// The top place that puts the text's last row on the bottom row of the viewport; empty text gives
// the default place.
TTextView::Place TTextView::LastPageTop() const {
    const int64_t end = lines_.End();
    if (end == 0)
        return {};
    const int64_t lastLine = lines_.LineStart(end - 1);
    const Place last{lastLine, int(RowsOf(lastLine)->size()) - 1};
    return Step(last, -(VisibleRows() - 1));
}

void TTextView::ScrollTo(Place place) {
    const Place last = LastPageTop();
    // Scrolls never pass the last page, so the final row stays at the bottom.
    if (Before(last, place))
        place = last;
    top_ = place.line;
    topRow_ = place.row;
    SyncScrollBars();
    viewport()->update();
}

void TTextView::ScrollRows(int rows) {
    ScrollTo(Step({top_, topRow_}, rows));
}

void TTextView::EnsureVisible(int64_t offset) {
    // Scans a long line past the offset so that its line and rows can be found.
    lines_.ScanTo(offset + TextLines::kLongLine);
    const int64_t line = lines_.LineStart(std::min(offset, lines_.End()));
    const LineRows rows = RowsOf(line);
    int row = 0;
    // Picks the last row whose first offset is not past the offset.
    while (row + 1 < int(rows->size()) && (*rows)[size_t(row) + 1].offsets.front() <= offset)
        ++row;
    const Place target{line, row};
    const Place top{top_, topRow_};
    // Scrolls only when the target is above the top or at or below the first row past the screen.
    if (Before(target, top) || !Before(target, Step(top, VisibleRows())))
        ScrollTo(target);
}

void TTextView::SyncScrollBars() {
    // The vertical bar ranges over byte offsets of line starts, up to the top of the last page,
    // divided by the unit.
    const int64_t maxTop = LastPageTop().line;
    const int64_t unit = ScrollUnit(maxTop);
    syncing_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, int(maxTop / unit));
    // A page step counts 80 bytes per visible row, in units.
    bar->setPageStep(std::max<int64_t>(1, int64_t(VisibleRows()) * 80 / unit));
    bar->setValue(int(top_ / unit));
    syncing_ = false;
    QScrollBar* across = horizontalScrollBar();
    // Without wrapping, the widest row seen so far can scroll until its end reaches mid-viewport:
    // a 1000-pixel row in a 600-pixel view gives range 700.
    across->setRange(0, wordWrap_ ? 0 : std::max(0, widestRow_ - viewport()->width() / 2));
    across->setPageStep(viewport()->width());
    across->setSingleStep(fontMetrics().averageCharWidth() * 4);
}

// Handles arrow and page clicks on the bar by rows rather than by offsets; drags and other actions
// reach OnVerticalMoved through the value.
void TTextView::OnVerticalAction(int action) {
    int rows = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        rows = 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        rows = -1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        rows = VisibleRows() - 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        rows = 1 - VisibleRows();
        break;
    default:
        return;
    }
    ScrollRows(rows);
    // Sets the slider to the position of the new top under the flag, so the step lands where the
    // row scroll put the top.
    syncing_ = true;
    verticalScrollBar()->setSliderPosition(int(top_ / ScrollUnit(LastPageTop().line)));
    syncing_ = false;
}

void TTextView::OnVerticalMoved(int value) {
    if (syncing_)
        return;
    QScrollBar* bar = verticalScrollBar();
    // At the maximum the view goes to the last page exactly, since value times unit can fall short
    // of it.
    if (value >= bar->maximum()) {
        ScrollTo(LastPageTop());
        return;
    }
    // Other values are taken as a byte offset; the view tops at the start of the line holding it,
    // clamped to the last page.
    const int64_t offset = int64_t(value) * ScrollUnit(LastPageTop().line);
    lines_.ScanTo(offset + TextLines::kLongLine);
    const Place last = LastPageTop();
    const Place place{lines_.LineStart(std::min(offset, lines_.End())), 0};
    const Place top = Before(last, place) ? last : place;
    top_ = top.line;
    topRow_ = top.row;
    viewport()->update();
}

void TTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    // shown_ is rebuilt on each paint, so HitTest maps points against what was last drawn.
    shown_.clear();
    if (!lines_.data())
        return;
    const QFontMetrics metrics = fontMetrics();
    const int height = viewport()->height();
    const int left = kMargin - horizontalScrollBar()->value();
    const int64_t selStart = SelectionStart();
    const int64_t selEnd = SelectionEnd();
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = palette().color(QPalette::Active, QPalette::HighlightedText);
    int widest = widestRow_;
    Place place{top_, topRow_};
    lines_.ScanTo(top_ + 4 * TextLines::kLongLine);
    const int right = viewport()->width();
    for (int y = kMargin; y < height && place.line < lines_.End(); y += LineHeight()) {
        LineRows rows = RowsOf(place.line);
        // The row index is clamped to the line's last row.
        const size_t index = size_t(std::min<int>(place.row, int(rows->size()) - 1));
        const TextRow& row = (*rows)[index];
        widest = std::max(widest, RowWidth(row));
        // Only the characters on screen are drawn: a row of 64 KiB is cut to
        // the part between the left and right edges.
        qsizetype first = 0;
        qsizetype last = row.text.size();
        if (OnGrid(row)) {
            const int cell = std::max(1, metrics.averageCharWidth());
            // With a 6-pixel cell, scrolled 600 pixels in an 800-pixel view, left is -598, so
            // characters 99 to 235 are drawn, one spare before and two after.
            first = std::clamp<qsizetype>((kMargin - left) / cell - 1, 0, row.text.size());
            last = std::clamp<qsizetype>((right - left) / cell + 2, first, row.text.size());
            // The start is moved back one so that a surrogate pair is not split.
            if (first > 0 && row.text[first].isLowSurrogate())
                --first;
        }
        auto draw = [&](qsizetype a, qsizetype b) {
            a = std::max(a, first);
            b = std::min(b, last);
            if (b > a)
                painter.drawText(left + XOf(row, a), y + metrics.ascent(), row.text.mid(a, b - a));
        };
        painter.setPen(palette().color(QPalette::Text));
        draw(0, row.text.size());
        if (selEnd > selStart && row.offsets.back() > selStart && row.offsets.front() < selEnd) {
            qsizetype a = 0;
            while (a < row.text.size() && row.offsets[size_t(a)] < selStart)
                ++a;
            qsizetype b = a;
            while (b < row.text.size() && row.offsets[size_t(b)] < selEnd)
                ++b;
            const int x0 = left + XOf(row, a);
            const int x1 = left + XOf(row, b);
            // The band is at least 3 pixels wide, so a selection that covers no character of the
            // row still shows a mark.
            const QRect band(x0, y, std::max(x1 - x0, 3), LineHeight());
            painter.fillRect(band, highlight);
            painter.setPen(highlighted);
            draw(a, b);
        }
        shown_.push_back({y, std::move(rows), index});
        const Place next = Step(place, 1);
        // Stops after the last row, where Step can no longer advance.
        if (!Before(place, next))
            break;
        place = next;
    }
    // A wider row than before widens the horizontal scroll range.
    if (widest != widestRow_) {
        widestRow_ = widest;
        SyncScrollBars();
    }
}

int64_t TTextView::HitTest(const QPoint& point) const {
    // With nothing drawn, every point maps to offset 0.
    if (shown_.empty())
        return 0;
    const ShownRow* hit = &shown_.front();
    // Takes the last drawn row whose top is at or above the point; points above the first row fall
    // on the first.
    for (const auto& shown : shown_)
        if (shown.y <= point.y())
            hit = &shown;
    const int x = point.x() - kMargin + horizontalScrollBar()->value();
    const TextRow& row = hit->row();
    qsizetype i = 0;
    if (OnGrid(row)) {
        const int cell = std::max(1, fontMetrics().averageCharWidth());
        // On the grid the point rounds to the nearest character boundary; offsets is read up to
        // index text.size(), the row's end.
        i = std::clamp<qsizetype>((x + cell / 2) / cell, 0, row.text.size());
        return row.offsets[size_t(i)];
    }
    const QFontMetrics metrics = fontMetrics();
    // Advances past each character whose midpoint lies at or left of x: with 6-pixel characters
    // and x 10, boundary 2 is chosen.
    while (i < row.text.size() && metrics.horizontalAdvance(row.text.left(i + 1)) -
                                          metrics.horizontalAdvance(row.text[i]) / 2 <=
                                      x)
        ++i;
    return row.offsets[size_t(i)];
}

void TTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Wrapped rows depend on the width, so the layout is dropped and the top returns to its line's
    // first row.
    if (wordWrap_) {
        ForgetLayout();
        topRow_ = 0;
    }
    SyncScrollBars();
}

void TTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes every row's width and wrap, so the layout and widest row start over.
        ForgetLayout();
        widestRow_ = 0;
        topRow_ = 0;
        SyncScrollBars();
        viewport()->update();
    }
}

void TTextView::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    // Plus (or "=", plus without Shift) and minus zoom, on the keypad or not.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        emit zoomRequested(true);
        return;
    case Qt::Key_Minus:
        emit zoomRequested(false);
        return;
    case Qt::Key_Down:
        ScrollRows(1);
        return;
    case Qt::Key_Up:
        ScrollRows(-1);
        return;
    case Qt::Key_PageDown:
        ScrollRows(VisibleRows() - 1);
        return;
    case Qt::Key_PageUp:
        ScrollRows(1 - VisibleRows());
        return;
    case Qt::Key_Home:
        // Control+Home goes to the top; Home alone scrolls back to the left edge.
        if (control)
            ScrollTo({});
        else
            horizontalScrollBar()->setValue(0);
        return;
    case Qt::Key_End:
        if (control)
            ScrollTo(LastPageTop());
        return;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    cursor_ = HitTest(event->position().toPoint());
    // Shift+click keeps the old anchor and extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = cursor_;
    viewport()->update();
}

void TTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // Dragging above or below the viewport scrolls one row per move event.
    if (point.y() < 0)
        ScrollRows(-1);
    else if (point.y() > viewport()->height())
        ScrollRows(1);
    cursor_ = HitTest(point);
    viewport()->update();
}

void TTextView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 40;
    // A delta under 40, such as a small touchpad movement, goes to the base class.
    if (steps != 0)
        ScrollRows(-steps);
    else
        QAbstractScrollArea::wheelEvent(event);
}

} // namespace karvelo
