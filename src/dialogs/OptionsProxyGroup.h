#pragma once

#include <QGroupBox>
#include <array>

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace karvelo {

// A proxy server's group: its "Use pro&xy server" box and its four fields
// (server, port, user, password). The dialog hears of each change of a
// field except the group's own rewriting of them.
class OptionsProxyGroup : public QGroupBox {
    Q_OBJECT
public:
    enum Field { Server, Port, User, Password };

    // The group's objectName and caption, the fields' prefix of
    // objectNames (the server field's own name) and the box's objectName.
    OptionsProxyGroup(const char* groupName, const QString& caption, const char* fieldPrefix,
                      const char* useName, QWidget* parent = nullptr);

    QCheckBox* Use() const { return use_; }
    QLineEdit* FieldEdit(int field) const { return fields_[static_cast<size_t>(field)]; }
    // Rows 3 and below are free for a protocol's own controls.
    QGridLayout* Grid() const { return grid_; }

    // Sets a field without announcing it.
    void SetQuietly(int field, const QString& text);
    // Splits "user:password@server:port" typed into the server field into
    // the fields; an unusable server turns the box off.
    void SplitServerField();

signals:
    // byUser: typed by the user, else any other change of the text.
    void FieldChanged(int field, bool byUser);

private:
    QCheckBox* use_;
    std::array<QLineEdit*, 4> fields_;
    QGridLayout* grid_;
    bool rewriting_ = false;
};

} // namespace karvelo
