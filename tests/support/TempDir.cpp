/*
 * Creates a uniquely named folder under the system temporary folder for each object, removes it
 * with all its content on destruction, and writes or reads whole files as raw bytes.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace karvelo::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "karvelo-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place; when it fails, path_ stays empty.
    if (char* made = mkdtemp(pattern.data()))
        path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path TempDir::Write(const std::string& name, const std::string& bytes) const {
    fs::path p = path_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace karvelo::test
