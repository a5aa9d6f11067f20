#pragma once

#include <QByteArray>
#include <QSize>
#include <string>

namespace karvelo {

// A Windows metafile turned into an SVG drawing with its natural size.
struct MetafileDrawing {
    QByteArray svg;
    QSize size;
};

// Reads an enhanced metafile (EMF, told by its signature) or a Windows
// metafile (WMF) and renders it as SVG. Returns false for a file that is
// neither or that the SVG renderer cannot draw.
bool LoadMetafile(const std::string& path, MetafileDrawing& drawing);

} // namespace karvelo
