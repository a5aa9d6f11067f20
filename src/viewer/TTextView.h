#pragma once

#include "viewer/PhraseSearch.h"
#include "viewer/TextLines.h"
#include "viewer/TextRow.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace karvelo {

// A read-only text view that reads its text straight from the viewer's
// buffer or mapped file: it finds lines only around what it shows and
// scrolls by byte offset, so that a log of gigabytes opens at once. The
// text ends at the data's first zero byte. Selection with the mouse, copy,
// select all and search work on byte offsets. The rows of the lines on and
// near the screen are decoded and wrapped once and kept until the text, the
// font, the wrap or the width changes; a long row is measured and drawn
// only where it is on screen.
class TTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TTextView(QWidget* parent = nullptr);

    // Shows the bytes (kept by the caller) up to their first zero byte.
    void SetText(const char* data, int64_t size);
    void Clear() { SetText(nullptr, 0); }

    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);

    // The end of the text, after looking for its ending zero byte.
    int64_t TextEnd();
    int64_t SelectionStart() const { return std::min(anchor_, cursor_); }
    int64_t SelectionEnd() const { return std::max(anchor_, cursor_); }
    std::string SelectedBytes() const;

    void SelectAll();
    void Copy() const;
    // Searches from the end of the selection (from the start when nothing is
    // selected); a hit is selected and scrolled into view.
    bool Find(std::string_view phrase, SearchOptions options);
    // Selects a range and scrolls it into view.
    void Select(int64_t start, int64_t end);

signals:
    void zoomRequested(bool zoomIn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A place in the text: a line's start and a wrapped row inside it.
    struct Place {
        int64_t line = 0;
        int row = 0;
    };
    // The rows of one line, shared by the cache and the rows on screen.
    using LineRows = std::shared_ptr<const std::vector<TextRow>>;
    struct ShownRow {
        int y;
        LineRows rows;
        size_t index;
        const TextRow& row() const { return (*rows)[index]; }
    };

    LineRows RowsOf(int64_t lineStart) const;
    void ForgetLayout();
    // Whether the row is long enough to be measured on the character grid.
    bool OnGrid(const TextRow& row) const;
    // Where character i of the row starts, in pixels from the row's start.
    int XOf(const TextRow& row, qsizetype i) const;
    int RowWidth(const TextRow& row) const;
    int WrapWidth() const;
    int VisibleRows() const;
    int LineHeight() const;
    Place Step(Place place, int rows) const;
    Place LastPageTop() const;
    bool Before(Place a, Place b) const;
    void ScrollTo(Place place);
    void ScrollRows(int rows);
    void EnsureVisible(int64_t offset);
    void SyncScrollBars();
    void OnVerticalAction(int action);
    void OnVerticalMoved(int value);
    void ScanStep();
    void EndMoved();
    int64_t HitTest(const QPoint& point) const;

    TextLines lines_;
    bool wordWrap_ = false;
    int64_t top_ = 0;
    int topRow_ = 0;
    int64_t anchor_ = 0;
    int64_t cursor_ = 0;
    int widestRow_ = 0;
    bool syncing_ = false;
    std::vector<ShownRow> shown_;
    mutable std::unordered_map<int64_t, LineRows> layout_;
    QTimer scanTimer_;
};

} // namespace karvelo
