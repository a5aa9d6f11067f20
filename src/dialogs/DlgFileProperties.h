#pragma once

#include <QDialog>
#include <string>

namespace karvelo {

// The properties of a file or folder of the Local page, read only: name,
// folder, kind, size (for a folder, what it holds), last change, owner and
// access rights.
class TDlgFileProperties : public QDialog {
    Q_OBJECT
public:
    explicit TDlgFileProperties(const std::string& path, QWidget* parent = nullptr);
};

} // namespace karvelo
