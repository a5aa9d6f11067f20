#pragma once

#include <string>

namespace karvelo {

// Picture types the programs can show, chosen by file extension.
enum TMyFileType { ftPng, ftJpg, ftGif, ftZip, ftJpg2000, ftBmp, ftEmf, ftNone };

// The picture type of a file from its extension (compared in lower case):
// emf and wmf give ftEmf, png ftPng, jpg ftJpg, gif ftGif, j2k and jp2
// ftJpg2000, bmp ftBmp; a name without extension gives ftZip; anything else
// (jpeg included) ftNone.
TMyFileType ImageTypeOf(const std::string& path);

// The extension of the file name in lower case, without the dot; empty when
// the name has none.
std::string LowerExtensionOf(const std::string& path);

} // namespace karvelo
