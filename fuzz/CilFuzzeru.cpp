// One libFuzzer program per target; FYTO_FUZZ_CIL names the target (see CMakeLists.txt).
#include "fuzz/Cile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Set once in LLVMFuzzerInitialize; every input runs the target it points to.
const tCilFuzzeru* gCil = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    PripravFuzzer(argc, argv);
    // Picks the entry whose name equals FYTO_FUZZ_CIL; if names repeat, the last one wins.
    for (const tCilFuzzeru& c : CileFuzzeru())
        if (std::strcmp(c.fNazev, FYTO_FUZZ_CIL) == 0)
            gCil = &c;
    // With no match the process aborts before any input runs, so gCil is never null below.
    if (!gCil) {
        std::fprintf(stderr, "no fuzz target %s\n", FYTO_FUZZ_CIL);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aVelikost) {
    gCil->fTelo(aData, aVelikost);
    return 0;
}
