#pragma once

#include <QStringList>

class QTreeView;
class QTreeWidget;

namespace karvelo {

// Sets a list up as the window's lists of records are: one row a record,
// whole rows selected (several at once), nothing edited in place, no tree
// lines.
void SetUpRowView(QTreeView& list);
// The same for a list that holds its rows; one column a caption.
void SetUpRowList(QTreeWidget& list, const QStringList& captions);
// The captions of the task columns: Name, Progress, Size, Web location,
// Location on disk, Comment and Status.
QStringList TaskColumnCaptions();
// The task columns of the Running, Finished and Favourites lists; Comment
// takes what the others leave, and Status stands beside Progress, hidden
// until a list shows it. The view's columns exist already.
void SetUpTaskColumns(QTreeView& list);
void SetUpTaskColumns(QTreeWidget& list);

} // namespace karvelo
