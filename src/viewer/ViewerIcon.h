#pragma once

#include <QIcon>

namespace karvelo {

// The viewer's icon (window and notification area): the desktop theme's
// image viewer icon, else a drawn one.
QIcon ViewerIcon();

} // namespace karvelo
