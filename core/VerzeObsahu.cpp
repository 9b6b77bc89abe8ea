/*
 * Hands out increasing marks from one unlocked static counter, so all callers must stay on a
 * single thread.
 */
#include "core/VerzeObsahu.h"

std::uint64_t tVerzeObsahu::Dalsi() {
    static std::uint64_t citac = 0; // one thread
    return ++citac;
}
