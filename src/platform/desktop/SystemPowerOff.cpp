/*
 * Asks systemd to power off by starting systemctl detached; the result is ignored.
 */
#include "platform/desktop/SystemPowerOff.h"

#include <QProcess>

namespace karvelo {

void SystemPowerOff::TurnOff() {
    QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}

} // namespace karvelo
