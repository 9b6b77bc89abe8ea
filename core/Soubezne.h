#pragma once

// Work split into pieces that run side by side: piece 0 on the calling thread, every other
// piece on a thread of its own (or on the calling thread too where no thread can be had).
// Returns when all pieces are done. A piece on a thread of its own must not throw: it keeps
// its error for the caller.

#include <cstddef>
#include <functional>

void SpustSoubezne(std::size_t aPocet, const std::function<void(std::size_t)>& aKus);
