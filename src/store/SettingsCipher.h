#pragma once

#include <string>

namespace karvelo {

// The cipher of the settings file: Rijndael (AES-192: the SHA-1 digest of
// the pass phrase followed by four zero bytes) in CBC mode with the
// encryption of sixteen zero bytes as initial vector. A final partial block
// is XORed with the encryption of the previous cipher block, so the cipher
// text is exactly as long as the plain text.
std::string EncipherSettings(const std::string& plain, const std::string& passPhrase);
std::string DecipherSettings(const std::string& cipher, const std::string& passPhrase);

} // namespace karvelo
