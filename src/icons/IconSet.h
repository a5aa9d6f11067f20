#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The program's own icons, drawn as SVG and built into the program.
//
// Row images: the image list shared by the task rows and the column headers.
//   0 download, 1 download with error, 2 upload, 3 upload with error,
//   10 file search, 19 file search with error, 14 MP3 search,
//   20 MP3 search with error, 15 header arrow "ascending",
//   16 header arrow "descending".
// State images: the state column of the task rows.
//   0 disabled, 1 running, 2 scheduled and due, 3 waiting,
//   4 invalid properties, 5 scheduled for later, 6 runs at program start,
//   7 duplicate.
// Named icons: toolbar buttons, menu items, status bar indicators and the
//   information panel; Names() lists them.
//
// Unknown indexes and names give a null icon. Each icon is built on first
// use and shared after that.
namespace karvelo::icons {

QIcon RowImage(int index);
QIcon StateImage(int index);
QIcon Named(const QString& name);
QStringList Names();

} // namespace karvelo::icons
