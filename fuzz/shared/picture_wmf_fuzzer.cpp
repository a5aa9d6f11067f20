#include "PictureFuzzInput.h"

#include <cstring>

// Draws arbitrary bytes as a Windows metafile. Inputs carrying the enhanced
// metafile's signature are left to the EMF target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 44 && std::memcmp(data + 40, " EMF", 4) == 0)
        return 0;
    karvelo::fuzz::LoadPictureBytes(data, size, karvelo::ftEmf, ".wmf");
    return 0;
}
