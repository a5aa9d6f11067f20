#include "PictureFuzzInput.h"

// Decodes arbitrary bytes as a JPEG 2000 file (a JP2 file or a code stream).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    karvelo::fuzz::LoadPictureBytes(data, size, karvelo::ftJpg2000, ".j2k");
    return 0;
}
