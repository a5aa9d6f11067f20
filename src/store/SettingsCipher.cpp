/*
 * Enciphers and deciphers the settings text with AES-192 from OpenSSL, run one block at a time
 * through an ECB context so that the CBC chaining is done here by hand. Both directions build the
 * key from the pass phrase and start the chain with the encryption of an all-zero block. The bytes
 * after the last whole block are XORed with the encryption of the final chain value, so the output
 * is always exactly as long as the input. Deciphering needs an encrypting context as well, because
 * the starting chain value and the tail pad both come from encryption.
 */
#include "store/SettingsCipher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <stdexcept>

namespace karvelo {

namespace {

constexpr size_t kBlock = 16;
using Block = std::array<uint8_t, kBlock>;
using Key = std::array<uint8_t, 24>;

// The SHA-1 digest fills the first 20 of the 24 key bytes, and Key{} zeroes the rest beforehand,
// so one phrase always gives the same key.
Key KeyOf(const std::string& passPhrase) {
    Key key{};
    SHA1(reinterpret_cast<const unsigned char*>(passPhrase.data()), passPhrase.size(), key.data());
    return key; // the last four bytes stay zero
}

struct CipherContext {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx{EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free};

    // A context for the raw block function (ECB, no padding).
    CipherContext(const Key& key, bool encrypt) {
        if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_192_ecb(), nullptr, key.data(), nullptr,
                                      encrypt ? 1 : 0) != 1)
            throw std::runtime_error("cipher unavailable");
        // Padding is off so that each Run of a whole block yields that block at once; with padding
        // on, deciphering would hold back the last block until a final call that this code never
        // makes.
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    }

    void Run(const uint8_t* in, uint8_t* out, size_t length) {
        int written = 0;
        if (EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(length)) != 1)
            throw std::runtime_error("cipher failed");
    }
};

Block EncryptBlock(CipherContext& encrypt, const Block& in) {
    Block out{};
    encrypt.Run(in.data(), out.data(), kBlock);
    return out;
}

// The tail shorter than a block: XOR with the encryption of the last
// cipher block (or of the initial vector when there is none).
void XorTail(CipherContext& encrypt, const Block& chain, const uint8_t* in, uint8_t* out,
             size_t length) {
    // Example: a 20-byte text gives one whole block, then a 4-byte tail XORed with the first 4
    // bytes of the encryption of that cipher block; a text under 16 bytes is all tail, padded from
    // the initial chain value.
    const Block pad = EncryptBlock(encrypt, chain);
    for (size_t i = 0; i < length; ++i)
        out[i] = in[i] ^ pad[i];
}

} // namespace

std::string EncipherSettings(const std::string& plain, const std::string& passPhrase) {
    const Key key = KeyOf(passPhrase);
    CipherContext encrypt(key, true);
    Block chain = EncryptBlock(encrypt, Block{});
    std::string out(plain.size(), '\0');
    const auto* in = reinterpret_cast<const uint8_t*>(plain.data());
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    size_t pos = 0;
    for (; pos + kBlock <= plain.size(); pos += kBlock) {
        Block x;
        for (size_t i = 0; i < kBlock; ++i)
            x[i] = in[pos + i] ^ chain[i];
        chain = EncryptBlock(encrypt, x);
        std::copy(chain.begin(), chain.end(), dst + pos);
    }
    XorTail(encrypt, chain, in + pos, dst + pos, plain.size() - pos);
    return out;
}

std::string DecipherSettings(const std::string& cipher, const std::string& passPhrase) {
    const Key key = KeyOf(passPhrase);
    CipherContext encrypt(key, true);
    CipherContext decrypt(key, false);
    Block chain = EncryptBlock(encrypt, Block{});
    std::string out(cipher.size(), '\0');
    const auto* in = reinterpret_cast<const uint8_t*>(cipher.data());
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    size_t pos = 0;
    for (; pos + kBlock <= cipher.size(); pos += kBlock) {
        Block plainBlock{};
        decrypt.Run(in + pos, plainBlock.data(), kBlock);
        for (size_t i = 0; i < kBlock; ++i)
            dst[pos + i] = plainBlock[i] ^ chain[i];
        // The next chain value is the received cipher block, not the deciphered one, which matches
        // what enciphering chained on.
        std::copy(in + pos, in + pos + kBlock, chain.begin());
    }
    // XOR with the same pad restores the plain tail, and chain now holds the same last cipher
    // block that enciphering padded from.
    XorTail(encrypt, chain, in + pos, dst + pos, cipher.size() - pos);
    return out;
}

} // namespace karvelo
