#pragma once

#include <string>

class QWidget;

namespace karvelo {

class TaskInfoPanel;
class TaskListView;
class TOptions;

// The pages in the order of the window's tabs.
enum PageIndex : int { kRunning = 0, kFinished = 1, kFavourites = 2, kLocal = 3 };

// The commands the window's menus and keys share between the pages; each
// goes to the page shown.
enum class SharedCommand { New, Delete, Properties, CopyUrl, Paste, AddToRunning };

// A page of the window's tabs: whether a shared command applies to it and
// what it does there, what entering and leaving it shows or hides, and what
// the window's other parts ask of it.
class Page {
public:
    virtual ~Page() = default;

    virtual bool Applies(SharedCommand command) const = 0;
    virtual void Run(SharedCommand command) = 0;
    // Its toolbar and menu show only while it is the page shown.
    virtual void Entered(bool entered) = 0;
    // Its commands follow its selection.
    virtual void EnableCommands() {}
    // Its information panel shows its selection again.
    virtual void ShowSelection() {}
    // The task list of the page; none on the others.
    virtual TaskListView* List() const { return nullptr; }
    // The index of its information panel; -1 for a page without one.
    virtual int InfoPanel() const { return -1; }
    // Whether its information panel is open; opening or closing it.
    virtual bool InfoShown() const { return false; }
    virtual void SetInfoShown(bool) {}
    // The help page that tells of it.
    virtual int HelpContext() const = 0;
    // Its information panel; none on a page without one.
    virtual TaskInfoPanel* Panel() const { return nullptr; }
    // The task of its first selected row; none without a selection.
    virtual TOptions* SelectedTask() const { return nullptr; }
    // The file selected on a page of files, which "&View..." shows; empty
    // when none is (and on the pages of tasks).
    virtual std::string SelectedFile() const { return {}; }
};

} // namespace karvelo
