/*
 * Factory functions that create unparented controls and layouts, set their objectName and apply a
 * few shared settings. The caller takes ownership by adding the control to a layout or widget.
 * Only PortEdit and Button go beyond naming: PortEdit adds a validator and a width cap, and Button
 * turns off auto-default.
 */
#include "dialogs/ControlMakers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace karvelo::controls {

QCheckBox* Check(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

QRadioButton* Radio(const char* name, const QString& caption) {
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    return radio;
}

QSpinBox* Spin(const char* name, int min, int max, int step, int value) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setValue(value);
    return spin;
}

QLineEdit* Edit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

QLineEdit* PortEdit(const char* name) {
    QLineEdit* edit = Edit(name);
    // The validator's parent is the edit, so it is deleted together with the edit.
    edit->setValidator(new QIntValidator(0, 10000000, edit));
    edit->setMaximumWidth(90);
    return edit;
}

QComboBox* Combo(const char* name, const QStringList& items) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

QPushButton* Button(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // Turning off auto-default keeps a focused button from taking Enter away from the dialog's
    // default button.
    button->setAutoDefault(false);
    return button;
}

QGroupBox* Group(const char* name, const QString& caption) {
    auto* group = new QGroupBox(caption);
    group->setObjectName(name);
    return group;
}

QLabel* Caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, bool stretch) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    // With the stretch at the end, the widgets stay packed to the left when the row grows.
    if (stretch)
        row->addStretch(1);
    return row;
}

} // namespace karvelo::controls
