#include "PictureFuzzInput.h"

// Decodes arbitrary bytes as a PNG file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    karvelo::fuzz::LoadPictureBytes(data, size, karvelo::ftPng, ".png");
    return 0;
}
