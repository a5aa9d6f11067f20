#pragma once

// The colours of the settings records as the widgets paint them.

#include "model/Types.h"

#include <QColor>

namespace karvelo {

// A stored colour: red in the low byte, then green and blue. A negative
// value is a system colour whose low byte names its role; it takes the
// colour of that role in the application's palette (the highlight for a
// role the palette has no counterpart for).
QColor ColorOf(TColor color);

// The stored value of a colour the user picked.
TColor TColorOf(const QColor& color);

} // namespace karvelo
