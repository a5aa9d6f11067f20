#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <cstdint>
#include <string>

namespace karvelo {

// A hex dump of bytes that the caller keeps (a buffer or a mapped file):
// per line of 16 bytes an address column, a column of two-digit hex values
// and a column of the bytes as characters. It paints only the lines on
// screen, straight from the bytes.
class THexDump : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kBytesPerLine = 16;

    explicit THexDump(QWidget* parent = nullptr);

    // The bytes stay the caller's; nullptr clears the dump.
    void SetData(const char* data, int64_t size);
    const char* data() const { return data_; }
    int64_t DataSize() const { return size_; }

    bool ShowAddress() const { return showAddress_; }
    void SetShowAddress(bool show);
    bool ShowHex() const { return showHex_; }
    void SetShowHex(bool show);
    bool ShowCharacters() const { return showCharacters_; }
    void SetShowCharacters(bool show);

    // Case-insensitive search for the phrase from the first byte, or after
    // the previous hit; a hit is marked and its line scrolled to the top.
    bool FindFirst(const std::string& phrase);
    bool FindNext(const std::string& phrase);

    // The offset of the last hit, -1 when none.
    int64_t HitOffset() const { return hit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int64_t LineCount() const;
    int64_t MaxTopLine() const;
    int VisibleLines() const;
    int AddressDigits() const;
    void ScrollToLine(int64_t line);
    void SyncScrollBar();
    bool FindFrom(const std::string& phrase, int64_t from);

    const char* data_ = nullptr;
    int64_t size_ = 0;
    int64_t topLine_ = 0;
    int64_t hit_ = -1;
    int64_t hitLength_ = 0;
    bool showAddress_ = true;
    bool showHex_ = true;
    bool showCharacters_ = true;
    bool syncing_ = false;
    const QColor addressColor_ = Qt::red;
    const QColor hexDataColor_ = Qt::darkGreen;
};

} // namespace karvelo
