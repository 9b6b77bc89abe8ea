// Build step: draws the two EU flag pictures into the given folder (the program's folder).
#include "core/Chyba.h"
#include "printing/VlajkaEU.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fytovlajky <folder>\n");
        return 2;
    }
    try {
        UlozVlajkyEU(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fytovlajky: %s\n", e.what());
        return 1;
    }
    return 0;
}
