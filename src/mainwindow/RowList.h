#pragma once

#include <QStringList>

class QTreeWidget;

namespace karvelo {

// Sets a list up as the window's lists of records are: one row a record,
// whole rows selected (several at once), nothing edited in place, no tree
// lines; one column a caption.
void SetUpRowList(QTreeWidget& list, const QStringList& captions);
// The task columns of the Running, Finished and Favourites lists: Name,
// Progress, Size, Web location, Location on disk and Comment, which takes
// what the others leave.
void SetUpTaskColumns(QTreeWidget& list);

} // namespace karvelo
