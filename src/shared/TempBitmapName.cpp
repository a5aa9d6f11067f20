#include "shared/TempBitmapName.h"

#include "shared/UniqueFileName.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace karvelo {

std::string TempBitmapName() {
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {};
    std::string name = (folder / "karveloXXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    ::close(fd);
    ::unlink(name.c_str());
    return UniqueFileName(std::filesystem::path(name).replace_extension(".bmp").string());
}

} // namespace karvelo
