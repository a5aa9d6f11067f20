#pragma once

#include "model/SearchItem.h"

#include <string>
#include <string_view>

namespace karvelo {

// Search engine catalogues ("*.se"): a count, then per engine its
// open-in-browser flag, server, query text (every line followed by CR LF,
// empty for engines that are not the user's own), results per page, the
// type as one raw byte, the last search and the comments, all in the
// component stream's value encoding. Enabled and NoResultsLevel are not
// kept: engines read from a catalogue start as fresh items.

// The query lines of a text (CR LF or LF between them), and back: every
// line followed by CR LF.
TStringList QueryLines(const std::string& text);
std::string QueryText(const TStringList& lines);

// Appends the engines of bytes to engines; what was read before a failure
// stays appended. Throws StreamError for a damaged catalogue.
void ReadSearchCatalogue(std::string_view bytes, TSearchCollection& engines);
std::string WriteSearchCatalogue(const TSearchCollection& engines);

enum class CatalogueLoad { Read, Missing, Failed };
// Reads a catalogue file into engines (appending). A missing file reads as
// empty; a damaged one keeps what was read before the damage.
CatalogueLoad LoadSearchCatalogue(const std::string& path, TSearchCollection& engines);
// Writes engines to path; an existing file there is deleted first (to the
// trash when the settings ask for it). False when the file could not be
// written.
bool SaveSearchCatalogue(const std::string& path, const TSearchCollection& engines);
// Writes the user catalogue: its old backup (path + ".bak") is deleted for
// good, the present file becomes the backup, and engines are written.
bool SaveSearchCatalogueWithBackup(const std::string& path, const TSearchCollection& engines);

} // namespace karvelo
