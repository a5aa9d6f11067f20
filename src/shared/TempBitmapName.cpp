#include "shared/TempBitmapName.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace karvelo {

std::string TempBitmapName() {
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {};
    // Created here, with its final name and only for this user, so that no
    // other program can take the name or put a link in its place before the
    // bitmap is written.
    std::string name = (folder / "karveloXXXXXX.bmp").string();
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return name;
}

} // namespace karvelo
