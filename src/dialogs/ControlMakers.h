#pragma once

// Small makers of the dialogs' controls: each gets its objectName.

#include <QString>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace karvelo::controls {

QCheckBox* Check(const char* name, const QString& caption);
QRadioButton* Radio(const char* name, const QString& caption);
QSpinBox* Spin(const char* name, int min, int max, int step, int value);
QLineEdit* Edit(const char* name);
// A port field: digits 0..10000000, empty for no port.
QLineEdit* PortEdit(const char* name);
QComboBox* Combo(const char* name, const QStringList& items);
QPushButton* Button(const char* name, const QString& caption);
QGroupBox* Group(const char* name, const QString& caption);
// A label whose mnemonic focuses buddy (when there is one).
QLabel* Caption(const QString& text, QWidget* buddy = nullptr);
// Lays widgets out side by side, stretching the end.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretch = true);

} // namespace karvelo::controls
