#pragma once

namespace karvelo {

// Whether the machine is online: an interface that is up has an address
// other than a loopback one.
bool MachineOnline();

} // namespace karvelo
