#include "terminal/KarveloGet.h"

int main(int argc, char** argv) {
    return karvelo::RunKarveloGet(std::vector<std::string>(argv + 1, argv + argc));
}
