#pragma once

#include "shared/LoadPicture.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace karvelo::fuzz {

// Loads the bytes as a picture file of the type, through a file of this
// process in the temporary folder (the loader reads files by name).
inline void LoadPictureBytes(const uint8_t* data, size_t size, TMyFileType type,
                             const char* extension) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("karvelo-fuzz-" + std::to_string(::getpid()) + extension))
                                        .string();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    TPicture picture;
    std::unique_ptr<QMovie> gif;
    LoadPicture(path, type, picture, gif);
    std::filesystem::remove(path);
}

} // namespace karvelo::fuzz
