/*
 * Answers a lone --version itself; any other arguments, without the program name, go to
 * RunKarveloGet, whose result becomes the exit status.
 */
#include "terminal/KarveloGet.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "karvelo-get (Karvelo) " KARVELO_VERSION "\n";
        return 0;
    }
    return karvelo::RunKarveloGet(std::vector<std::string>(argv + 1, argv + argc));
}
