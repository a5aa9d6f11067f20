#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;

namespace karvelo {

// The tips of the shipped tips file: one tip a line; empty lines and lines
// that begin with '#' are skipped. Nothing when the file cannot be read.
std::vector<std::string> ReadTips(const std::string& path);

// The tip of the day: one tip at a time, "&Next Tip" shows the next one
// (after the last comes the first again), "Show tips at &startup" tells
// whether the tips show when the program starts.
class TDlgTipOfTheDay : public QDialog {
    Q_OBJECT
public:
    // tips must not be empty; first is the index of the tip shown first.
    TDlgTipOfTheDay(std::vector<std::string> tips, int first, bool showAtStartup,
                    QWidget* parent = nullptr);

    int Shown() const { return shown_; }
    void NextTip();
    bool ShowAtStartup() const;

private:
    void ShowTip(int index);

    std::vector<std::string> tips_;
    int shown_ = 0;
    QLabel* tip_;
    QCheckBox* showAtStartup_;
};

} // namespace karvelo
