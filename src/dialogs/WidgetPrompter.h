#pragma once

#include "platform/Prompter.h"

#include <QStringList>

class QWidget;

namespace karvelo {

// The Prompter of the programs: real message boxes and file dialogs.
class WidgetPrompter : public Prompter {
public:
    explicit WidgetPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    MsgButton Message(const MessageRequest& request) override;
    std::optional<FileDialogResult> ChooseFile(const FileDialogRequest& request) override;

private:
    QWidget* parent_;
};

// Turns "Caption|*.a;*.b|Other|*.c" into Qt's name filters.
QStringList NameFiltersOf(const std::string& filter);

} // namespace karvelo
