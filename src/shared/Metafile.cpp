#include "shared/Metafile.h"

#include <QFile>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdint>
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

uint32_t Le32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return uint16_t(p[0] | p[1] << 8);
}

// Whether the EMF header's byte and record counts fit the file: the
// converter sizes its work by them.
bool EmfHeaderFits(const QByteArray& bytes) {
    constexpr qsizetype kBytesField = 48, kRecordsField = 52, kHeaderEnd = 60;
    if (bytes.size() < kHeaderEnd)
        return false;
    const uint64_t size = uint64_t(bytes.size());
    return Le32(bytes, kBytesField) <= size && Le32(bytes, kRecordsField) <= size / 8;
}

// Whether a Windows metafile's header (after the optional placeable
// header) describes a file of this size: the library allocates by its
// largest-record field and reads by its size field, both counted in
// 16-bit words, before it looks at the records.
bool WmfHeaderFits(const QByteArray& bytes) {
    constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
    constexpr qsizetype kPlaceableBytes = 22, kHeaderBytes = 18;
    const qsizetype base =
        bytes.size() >= 4 && Le32(bytes, 0) == kPlaceableKey ? kPlaceableBytes : 0;
    if (bytes.size() < base + kHeaderBytes)
        return false;
    const uint16_t type = Le16(bytes, base);
    const uint16_t headerWords = Le16(bytes, base + 2);
    const uint64_t fileWords = Le32(bytes, base + 6);
    const uint64_t largestRecordWords = Le32(bytes, base + 12);
    const uint64_t words = uint64_t(bytes.size() - base) / 2;
    return (type == 1 || type == 2) && headerWords == kHeaderBytes / 2 && fileWords <= words &&
           largestRecordWords <= words;
}

// Whether the records follow one another within the file up to the end
// record, each at least 8 bytes long and a multiple of 4; the converter
// trusts their sizes.
bool EmfRecordsFit(const QByteArray& bytes) {
    constexpr uint32_t kEndOfFile = 14;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const uint32_t type = Le32(bytes, at);
        const uint32_t size = Le32(bytes, at + 4);
        if (size < 8 || size % 4 != 0 || size > uint64_t(bytes.size() - at))
            return false;
        if (type == kEndOfFile)
            return true;
        at += qsizetype(size);
    }
    return false;
}

// The header's description text (offDescription, nDescription) is read by
// the converter without checking it against the file, even where its
// length is zero (then up to a terminating zero that may not be there). It
// is shown nowhere, so it is dropped.
void DropDescription(QByteArray& bytes) {
    constexpr qsizetype kDescriptionFields = 60; // nDescription, offDescription
    if (Le32(bytes, 4) >= kDescriptionFields + 8)
        std::fill_n(bytes.data() + kDescriptionFields, 8, '\0');
}

QByteArray EmfToSvg(QByteArray bytes) {
    if (!EmfHeaderFits(bytes) || !EmfRecordsFit(bytes))
        return {};
    DropDescription(bytes);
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
    if (!WmfHeaderFits(bytes))
        return {};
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
