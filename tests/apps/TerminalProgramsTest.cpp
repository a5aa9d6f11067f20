// The terminal programs are built without Qt, so that they run on machines
// without a desktop.
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// What ldd prints for the program: the libraries it loads.
std::string LibrariesOf(const std::string& program) {
    std::string text;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("ldd '" + program + "'").c_str(), "r"),
                                                     pclose);
    std::array<char, 512> line{};
    while (pipe && fgets(line.data(), line.size(), pipe.get()))
        text += line.data();
    return text;
}

TEST(TerminalPrograms, LinkNoQtLibrary) {
    for (const char* program : {"karvelo-get", "karvelo-zipfix"}) {
        const std::string libraries =
            LibrariesOf(std::string(KARVELO_BINARY_DIR "/src/apps/") + program + "/" + program);
        EXPECT_NE(libraries.find("libc.so"), std::string::npos) << program << ":\n" << libraries;
        EXPECT_EQ(libraries.find("libQt"), std::string::npos) << program << ":\n" << libraries;
    }
}

} // namespace
