#pragma once

namespace karvelo {

// Turns the computer off (a forced shut-down with power-off). A refusal by
// the system leaves the program running and is not reported.
class PowerOff {
public:
    virtual ~PowerOff() = default;
    virtual void TurnOff() = 0;
};

} // namespace karvelo
