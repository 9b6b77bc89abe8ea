#pragma once

// The fuzz targets' bodies: each feeds one input to one reader of outside data the way the
// program does, and checks what must hold for any input. libFuzzer drives them in the fuzz
// build (fuzz_<name>); the normal tests feed them the kept corpus and every input that once
// failed (fuzz/corpus/<name>, fuzz/regrese/<name>).

#include <cstddef>
#include <cstdint>
#include <vector>

struct tCilFuzzeru {
    const char* fNazev;
    void (*fTelo)(const std::uint8_t* aData, std::size_t aVelikost);
};

// Every target, by name.
const std::vector<tCilFuzzeru>& CileFuzzeru();

// Once per process, before the first input: no session bus (the credential store is never
// asked for real), a Qt application object, Czech regional rules.
void PripravFuzzer(int* argc, char*** argv);

// Aborts with the message when a property of the reader does not hold (a finding).
void Porucha(const char* aZprava);
