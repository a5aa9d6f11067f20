#pragma once

namespace karvelo {

// Opens the shipped help page of a help context, help/<context>.html in the
// data folder (the program folder's copy first), in the desktop's viewer for
// web pages. Nothing happens when the page is not there.
void ShowHelpTopic(int context);

} // namespace karvelo
