#pragma once

namespace karvelo {

// Opens the shipped help page of a help context (dialogs/HelpContexts.h),
// help/<context>.html in the data folder (the program folder's copy first),
// in the desktop's viewer for web pages. Nothing happens when the page is
// not there.
void ShowHelpTopic(int context);
// The help's contents and index of topics, help/index.html.
void ShowHelpIndex();

} // namespace karvelo
