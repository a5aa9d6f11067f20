#pragma once

#include "model/Options.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace karvelo {

// What a line of a text list becomes.
enum class ImportKind { Upload, Download, Unknown, InvalidProtocol, Search, Mp3Search };

// One row of the text import: the kind, the trimmed line, the row's image
// and whether it starts ticked.
struct ImportRow {
    ImportKind kind;
    std::string line;
    int image;
    bool ticked;
};

// The kind's caption in the import dialog ("upload", "download", "???",
// "invalid protocol", "search", "MP3 search").
const char* ImportKindText(ImportKind kind);

// The rows of a text list: one for each trimmed line that is not empty and
// not equal, ignoring case, to an earlier one.
std::vector<ImportRow> ClassifyImportText(const std::string& text);

// A new Running task for a ticked row: a copy of settings of the row's
// kind. serverPathNames names downloads after server, path and file;
// random(n) gives a number below n for the prefixes that keep names apart.
// Nothing for a row of unknown kind or an invalid protocol.
using RandomBelow = std::function<int(int)>;
std::unique_ptr<TOptions> ImportedTask(const ImportRow& row, const TOptions& settings,
                                       bool serverPathNames, const RandomBelow& random);

} // namespace karvelo
