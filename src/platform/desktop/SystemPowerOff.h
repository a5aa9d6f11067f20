#pragma once

#include "platform/PowerOff.h"

namespace karvelo {

// Powers the machine off through systemd (`systemctl poweroff`).
class SystemPowerOff : public PowerOff {
public:
    void TurnOff() override;
};

} // namespace karvelo
