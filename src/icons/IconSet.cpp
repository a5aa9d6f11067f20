#include "icons/IconSet.h"

#include "icons/LayeredSvgEngine.h"

#include <QHash>
#include <QMap>

// The pictures sit in a static library, whose resources the linker drops
// unless something registers them.
static bool RegisterIconResources() {
    Q_INIT_RESOURCE(icons);
    return true;
}

namespace karvelo::icons {
namespace {

// Each icon is a stack of pictures (files under svg/, without the suffix),
// painted bottom first: a badge marks its base picture without a copy of it.
using Pictures = QStringList;

const QMap<int, Pictures>& RowPictures() {
    static const QMap<int, Pictures> pictures = {
        {0, {"download"}},
        {1, {"download", "badge-error"}},
        {2, {"upload"}},
        {3, {"upload", "badge-error"}},
        {10, {"file-search"}},
        {14, {"mp3-search"}},
        {15, {"sort-ascending"}},
        {16, {"sort-descending"}},
        {19, {"file-search", "badge-error"}},
        {20, {"mp3-search", "badge-error"}},
    };
    return pictures;
}

const QMap<int, Pictures>& StatePictures() {
    static const QMap<int, Pictures> pictures = {
        {0, {"disabled"}}, {1, {"play"}},  {2, {"clock-due"}}, {3, {"hourglass"}},
        {4, {"invalid"}},  {5, {"clock"}}, {6, {"power-on"}},  {7, {"sheets"}},
    };
    return pictures;
}

const QMap<QString, Pictures>& NamedPictures() {
    static const QMap<QString, Pictures> pictures = {
        {"app", {"app"}},
        {"new", {"sheet", "badge-add"}},
        {"run", {"play"}},
        {"stop", {"stop"}},
        {"disable", {"disabled"}},
        {"delete", {"delete"}},
        {"properties", {"properties"}},
        {"info", {"info"}},
        {"add-to-running", {"play", "badge-add"}},
        {"cut", {"cut"}},
        {"copy", {"sheets"}},
        {"paste", {"paste"}},
        {"sort-finish-time", {"sort-finish-time"}},
        {"open-folder", {"folder-open"}},
        {"save-tasks", {"save"}},
        {"load-tasks", {"load"}},
        {"schedule", {"calendar"}},
        {"exit", {"exit"}},
        {"repair-zip", {"repair-zip"}},
        {"view", {"view"}},
        {"favourites", {"star"}},
        {"auto-run", {"auto-run"}},
        {"start-with-system", {"start-with-system"}},
        {"turn-off", {"power-off"}},
        {"exit-program", {"exit"}},
        {"close-connection", {"hang-up"}},
        {"online", {"online"}},
        {"offline", {"offline"}},
        {"resume-yes", {"resume-yes"}},
        {"resume-no", {"resume-no"}},
        {"scheduled", {"clock"}},
        {"next-run", {"next-run"}},
        {"ping", {"ping"}},
        {"check", {"check"}},
    };
    return pictures;
}

// The icon of a stack of pictures, built once: entries that show the same
// pictures share one icon and its rendered pixmaps.
QIcon Stacked(const Pictures& pictures) {
    [[maybe_unused]] static const bool registered = RegisterIconResources();
    static QHash<QString, QIcon> cache;
    const QString key = pictures.join(u'+');
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        QStringList files;
        for (const QString& picture : pictures)
            files << QStringLiteral(":/icons/svg/%1.svg").arg(picture);
        found = cache.insert(key, QIcon(new LayeredSvgEngine(files)));
    }
    return *found;
}

template <typename Key> QIcon Lookup(const QMap<Key, Pictures>& table, const Key& key) {
    const auto found = table.constFind(key);
    return found == table.cend() ? QIcon() : Stacked(*found);
}

} // namespace

QIcon RowImage(int index) {
    return Lookup(RowPictures(), index);
}

QIcon StateImage(int index) {
    return Lookup(StatePictures(), index);
}

QIcon Named(const QString& name) {
    return Lookup(NamedPictures(), name);
}

QStringList Names() {
    return NamedPictures().keys();
}

} // namespace karvelo::icons
