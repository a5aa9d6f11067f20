#include "store/MirrorList.h"

#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <algorithm>
#include <fstream>

namespace karvelo {
namespace fs = std::filesystem;

namespace {

fs::file_time_type DateOf(const std::string& path) {
    std::error_code ec;
    const auto date = fs::last_write_time(path, ec);
    return ec ? fs::file_time_type{} : date;
}

} // namespace

MirrorList::MirrorList(std::string programFolder) : folder_(std::move(programFolder)) {
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

bool MirrorList::Load() {
    const std::string stdFile = folder_ + "StdMirr.txt";
    const std::string usrFile = folder_ + "UsrMirr.txt";
    const auto stdDate = DateOf(stdFile);
    const auto usrDate = DateOf(usrFile);
    if (loaded_ && stdDate == stdDate_ && usrDate == usrDate_)
        return false;
    stdDate_ = stdDate;
    usrDate_ = usrDate;
    loaded_ = true;
    entries_.clear();
    AddFile(stdFile);
    AddFile(usrFile);
    return true;
}

void MirrorList::AddFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    insertAfter_ = -1;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.empty() || line.starts_with("//"))
            continue;
        if (line[0] != '.') {
            const auto space = line.find(' ');
            if (space == 0 || space == std::string::npos ||
                !LooksLikeUrl(Trimmed(line.substr(space + 1))))
                continue;
            while (!line.empty() && line.back() == '/')
                line.pop_back();
        }
        AddLine(line);
    }
}

// A header already present makes the following new entries go directly
// after it (so they end in reverse order); a new header and the entries
// after it are appended; an entry already present is not added again.
void MirrorList::AddLine(std::string line) {
    const std::string key = LowerCase(line);
    auto same = [&](const std::string& e) { return LowerCase(e) == key; };
    const auto found = std::find_if(entries_.begin(), entries_.end(), same);
    const bool known = found != entries_.end();
    if (line[0] == '.') {
        insertAfter_ = known ? static_cast<int>(found - entries_.begin()) : -1;
        if (!known)
            entries_.push_back(std::move(line));
        return;
    }
    if (known)
        return;
    if (insertAfter_ >= 0)
        entries_.insert(entries_.begin() + insertAfter_ + 1, std::move(line));
    else
        entries_.push_back(std::move(line));
}

} // namespace karvelo
