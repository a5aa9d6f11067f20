#include "PictureFuzzInput.h"

// Draws arbitrary bytes as an enhanced metafile.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    karvelo::fuzz::LoadPictureBytes(data, size, karvelo::ftEmf, ".emf");
    return 0;
}
