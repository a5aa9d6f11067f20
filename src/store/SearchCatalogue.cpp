/*
 * Converts a collection of search engines to and from a flat binary stream, and loads or saves
 * that stream as a file. Each engine is a fixed sequence of fields: the open-in-browser flag, the
 * server, the queries as one text, results per page, a server type byte, the last search date and
 * comments. The reader and the writer must keep this order. Queries are kept only for user
 * engines; other types write an empty text.
 */
#include "store/SearchCatalogue.h"

#include "engine/RemoveFile.h"
#include "model/ComponentStream.h"
#include "platform/StoreFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace karvelo {

namespace {

// The highest valid type byte: reading refuses larger values, so a type placed after seEuroseek
// would be rejected unless this changes.
constexpr int kLastServerType = static_cast<int>(TServerType::seEuroseek);

bool WriteFile(const std::string& path, const std::string& bytes, const std::string& bakPath) {
    StoreFileWriter writer(path);
    writer.Buffer() = bytes;
    return writer.Commit(bakPath);
}

} // namespace

TStringList QueryLines(const std::string& text) {
    TStringList lines;
    size_t start = 0;
    // Example: "a\r\nb\n" gives "a" and "b"; a final newline adds no empty line, but "a\n\nb"
    // keeps the empty line in the middle.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string QueryText(const TStringList& lines) {
    std::string text;
    // Every line, the last one too, ends with CRLF, which QueryLines strips off again.
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

void ReadSearchCatalogue(std::string_view bytes, TSearchCollection& engines) {
    StreamReader in(bytes);
    const int64_t count = ReadIntegerValue(in);
    if (count < 0)
        throw StreamError("Invalid stream format");
    for (int64_t i = 0; i < count; ++i) {
        TSearchItem engine;
        engine.SetOpenInBrowser(ReadBooleanValue(in));
        engine.SetServer(ReadStringValue(in));
        engine.Queries() = QueryLines(ReadStringValue(in));
        engine.SetResultsPerPage(static_cast<Integer>(ReadIntegerValue(in)));
        const uint8_t type = in.ReadByte();
        if (type > kLastServerType)
            throw StreamError("Invalid property value");
        engine.SetServerType(static_cast<TServerType>(type));
        engine.SetLastSearch(ReadDateValue(in));
        engine.SetComments(ReadStringValue(in));
        // Engines are appended, so earlier items stay; an exception partway through leaves in the
        // collection the engines read so far.
        engines.Add() = std::move(engine);
    }
}

std::string WriteSearchCatalogue(const TSearchCollection& engines) {
    std::string out;
    WriteIntegerValue(out, engines.Count());
    for (int i = 0; i < engines.Count(); ++i) {
        const TSearchItem& engine = engines.Items(i);
        WriteBooleanValue(out, engine.OpenInBrowser());
        WriteStringValue(out, engine.Server());
        WriteStringValue(out, engine.ServerType() == TServerType::seUser
                                  ? QueryText(engine.Queries())
                                  : std::string());
        WriteIntegerValue(out, engine.ResultsPerPage());
        // The type is written as one raw byte, not an integer value, to match in.ReadByte on
        // reading.
        out.push_back(static_cast<char>(engine.ServerType()));
        WriteDateValue(out, engine.LastSearch());
        WriteStringValue(out, engine.Comments());
    }
    return out;
}

CatalogueLoad LoadSearchCatalogue(const std::string& path, TSearchCollection& engines) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return CatalogueLoad::Missing;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return CatalogueLoad::Failed;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Only bad() counts as failure, since reaching the end of the file is expected.
    if (file.bad())
        return CatalogueLoad::Failed;
    try {
        ReadSearchCatalogue(bytes, engines);
    } catch (const StreamError&) {
        return CatalogueLoad::Failed;
    }
    return CatalogueLoad::Read;
}

bool SaveSearchCatalogue(const std::string& path, const TSearchCollection& engines) {
    std::error_code ec;
    // The old file is removed first and no backup is kept; if the removal fails, nothing is
    // written.
    if (std::filesystem::exists(path, ec) && !RemoveFile(path))
        return false;
    return WriteFile(path, WriteSearchCatalogue(engines), "");
}

bool SaveSearchCatalogueWithBackup(const std::string& path, const TSearchCollection& engines) {
    const std::string bak = path + ".bak";
    // The result of RemoveFileForGood is ignored, and the save goes on either way.
    RemoveFileForGood(bak);
    return WriteFile(path, WriteSearchCatalogue(engines), bak);
}

} // namespace karvelo
