#include "shared/Metafile.h"

#include <QFile>
#include <QSvgRenderer>
#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace karvelo {

namespace {

constexpr qint64 kMaxMetafileBytes = 64 << 20;

// An EMF file starts with its header record (type 1) holding " EMF" at 40.
bool IsEnhancedMetafile(const QByteArray& bytes) {
    return bytes.size() >= 44 && bytes.startsWith(QByteArray("\x01\0\0\0", 4)) &&
           bytes.mid(40, 4) == " EMF";
}

QByteArray EmfToSvg(QByteArray bytes) {
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.svgDelimiter = true;
    options.emfplus = true;
    char* out = nullptr;
    size_t length = 0;
    QByteArray svg;
    if (emf2svg(bytes.data(), size_t(bytes.size()), &out, &length, &options) && out)
        svg = QByteArray(out, qsizetype(length));
    std::free(out);
    return svg;
}

QByteArray WmfToSvg(QByteArray bytes) {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray svg;
    wmfD_Rect bbox{};
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()) ==
            wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None &&
        wmf_display_size(api, &width, &height, 72, 72) == wmf_E_None) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = const_cast<char*>("Karvelo");
        device->bbox = bbox;
        device->width = width;
        device->height = height;
        if (device->out) {
            const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
            char* out = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &out, &length);
            if (played && out)
                svg = QByteArray(out, qsizetype(length));
            if (out)
                wmf_free(api, out);
        }
    }
    wmf_api_destroy(api);
    return svg;
}

} // namespace

bool LoadMetafile(const std::string& path, MetafileDrawing& drawing) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMetafileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    QByteArray svg = IsEnhancedMetafile(bytes) ? EmfToSvg(bytes) : WmfToSvg(bytes);
    if (svg.isEmpty())
        return false;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return false;
    drawing.svg = std::move(svg);
    drawing.size = renderer.defaultSize();
    return true;
}

} // namespace karvelo
