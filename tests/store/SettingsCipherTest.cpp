#include "store/SettingsCipher.h"

#include "store/PassPhrase.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace karvelo {
namespace {

std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Expected values computed with the openssl command line, pass phrase
// "test phrase", plain text "Karvelo settings plain text! 0123456789":
//   KEY=$(printf 'test phrase' | openssl sha1 -binary | xxd -p)00000000
//   IV=$(head -c16 /dev/zero | openssl enc -aes-192-ecb -K $KEY -nopad | xxd -p)
//   head -c32 plain | openssl enc -aes-192-cbc -K $KEY -iv $IV -nopad | xxd -p
// and for the 7-byte tail, the pad is the last cipher block enciphered:
//   printf <last block> | openssl enc -aes-192-ecb -K $KEY -nopad | xxd -p
TEST(SettingsCipher, MatchesTheReferenceCipher) {
    const std::string plain = "Karvelo settings plain text! 0123456789";
    const std::string whole =
        FromHex("4ed9b638eb3bb04fc6c0213f07ae6ff2af7148e3c0c91256c2eb49236c34ff47");
    const std::string pad = FromHex("8cde8df891f3e3d5edc1e0189694ce7d");
    std::string tail = plain.substr(32);
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<char>(tail[i] ^ pad[i]);

    const std::string cipher = EncipherSettings(plain, "test phrase");
    EXPECT_EQ(cipher, whole + tail);
    EXPECT_EQ(DecipherSettings(cipher, "test phrase"), plain);
}

TEST(SettingsCipher, RoundTripsEveryLengthAcrossPieces) {
    std::string plain;
    for (size_t n : {0, 1, 15, 16, 17, 8191, 8192, 8193, 20000}) {
        plain.resize(n);
        for (size_t i = 0; i < n; ++i)
            plain[i] = static_cast<char>(i * 31 + 7);
        const std::string cipher = EncipherSettings(plain, "phrase");
        EXPECT_EQ(cipher.size(), n);
        EXPECT_EQ(DecipherSettings(cipher, "phrase"), plain) << n;
        if (n > 0) {
            EXPECT_NE(DecipherSettings(cipher, "other"), plain);
        }
    }
}

TEST(SettingsCipher, PassPhraseComesFromTheEnvironmentWhenSet) {
    unsetenv("KARVELO_SETTINGS_KEY");
    const std::string builtIn = BuildPassPhrase();
    EXPECT_EQ(builtIn.size(), 23u);
    setenv("KARVELO_SETTINGS_KEY", "my own key", 1);
    EXPECT_EQ(BuildPassPhrase(), "my own key");
    unsetenv("KARVELO_SETTINGS_KEY");
    EXPECT_EQ(BuildPassPhrase(), builtIn);
}

} // namespace
} // namespace karvelo
