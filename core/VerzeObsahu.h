#pragma once

// A mark of the state of an object's content for the caches of others: it changes with every
// change of the content, never repeats within a run, and a copy or a move gives new marks to
// both sides. So the object's address and its mark together tell a cache whether what it
// computed from the object still holds.

#include <cstdint>

class tVerzeObsahu {
public:
    tVerzeObsahu() : fCislo(Dalsi()) {}
    tVerzeObsahu(const tVerzeObsahu&) : fCislo(Dalsi()) {}
    tVerzeObsahu(tVerzeObsahu&& aJina) noexcept : fCislo(Dalsi()) { aJina.Zmena(); }
    tVerzeObsahu& operator=(const tVerzeObsahu&) {
        Zmena();
        return *this;
    }
    tVerzeObsahu& operator=(tVerzeObsahu&& aJina) noexcept {
        Zmena();
        aJina.Zmena();
        return *this;
    }

    // To be called by the owner at every change of its content.
    void Zmena() { fCislo = Dalsi(); }
    std::uint64_t Cislo() const { return fCislo; }

private:
    static std::uint64_t Dalsi();
    std::uint64_t fCislo;
};
