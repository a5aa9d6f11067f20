#pragma once

namespace karvelo {

class Prompter;

// Opens the shipped help page of a help context (dialogs/HelpContexts.h),
// help/<context>.html in the data folder (the program folder's copy first),
// in the desktop's viewer for web pages. Nothing happens when the page is
// not there; when no program can show it, the help prompter says so.
void ShowHelpTopic(int context);
// The help's contents and index of topics, help/index.html.
void ShowHelpIndex();
// Where the help tells the user that no program could show its page (the
// program's own prompter); without one nothing is said.
void SetHelpPrompter(Prompter* prompter);

} // namespace karvelo
