/*
 * A group box for one proxy server: the use box on the top row, server and port on row 1, user and
 * password on row 2. Every field reports changes as FieldChanged, with byUser true from textEdited
 * and false from textChanged. A typed change therefore emits it twice, once with each flag. The
 * rewriting_ flag silences both while SetQuietly writes a field. SplitServerField runs when
 * editing of the server field ends, and writes the parsed parts back quietly.
 */
#include "dialogs/OptionsProxyGroup.h"

#include "dialogs/ControlMakers.h"
#include "dialogs/OptionsRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace karvelo {

using namespace controls;

OptionsProxyGroup::OptionsProxyGroup(const char* groupName, const QString& caption,
                                     const char* fieldPrefix, const char* useName, QWidget* parent)
    : QGroupBox(caption, parent), use_(Check(useName, QStringLiteral("Use pro&xy server"))) {
    setObjectName(groupName);
    const std::string p(fieldPrefix);
    // The order matches the Field enum, and the server field is named by the bare prefix.
    fields_ = {Edit(p.c_str()), PortEdit((p + "Port").c_str()), Edit((p + "User").c_str()),
               Edit((p + "Password").c_str())};
    grid_ = new QGridLayout(this);
    grid_->addWidget(use_, 0, 0, 1, 4);
    grid_->addWidget(Caption(QStringLiteral("S&erver"), fields_[Server]), 1, 0);
    grid_->addWidget(fields_[Server], 1, 1);
    grid_->addWidget(Caption(QStringLiteral("P&ort"), fields_[Port]), 1, 2);
    grid_->addWidget(fields_[Port], 1, 3);
    grid_->addWidget(Caption(QStringLiteral("&User"), fields_[User]), 2, 0);
    grid_->addWidget(fields_[User], 2, 1);
    grid_->addWidget(Caption(QStringLiteral("Pass&word"), fields_[Password]), 2, 2);
    grid_->addWidget(fields_[Password], 2, 3);
    // Iterating from Server to Password relies on the enum values being 0 to 3 in array order.
    for (int field = Server; field <= Password; ++field) {
        QLineEdit* edit = fields_[static_cast<size_t>(field)];
        connect(edit, &QLineEdit::textEdited, this, [this, field] {
            if (!rewriting_)
                emit FieldChanged(field, true);
        });
        connect(edit, &QLineEdit::textChanged, this, [this, field] {
            if (!rewriting_)
                emit FieldChanged(field, false);
        });
    }
    connect(fields_[Server], &QLineEdit::editingFinished, this,
            &OptionsProxyGroup::SplitServerField);
}

void OptionsProxyGroup::SetQuietly(int field, const QString& text) {
    // Restores the earlier flag rather than clearing it, so a call made while already rewriting
    // keeps the outer silence.
    const bool wasRewriting = rewriting_;
    rewriting_ = true;
    FieldEdit(field)->setText(text);
    rewriting_ = wasRewriting;
}

void OptionsProxyGroup::SplitServerField() {
    const ProxyText split = SplitProxyText(fields_[Server]->text().toStdString());
    // The server field is always rewritten, even to an empty text. The other fields change only
    // when the text held their part, so a port typed earlier survives a server text without one.
    SetQuietly(Server, QString::fromStdString(split.server));
    if (split.port)
        SetQuietly(Port, QString::number(*split.port));
    if (split.user)
        SetQuietly(User, QString::fromStdString(*split.user));
    if (split.password)
        SetQuietly(Password, QString::fromStdString(*split.password));
    // An unusable server unchecks the box, but a usable one never checks it.
    if (!split.usable)
        use_->setChecked(false);
}

} // namespace karvelo
