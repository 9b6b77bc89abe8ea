/*
 * A replaceable clock and a single shared mt19937, which uses the fixed seed 5489 until
 * Inicializuj or InicializujZHodin reseeds it.
 */
#include "core/Hodiny.h"

#include <chrono>

namespace {
std::function<QDateTime()>& Zdroj() {
    static std::function<QDateTime()> zdroj;
    return zdroj;
}
} // namespace

QDateTime Hodiny::Ted() {
    auto& z = Zdroj();
    return z ? z() : QDateTime::currentDateTime();
}

void Hodiny::NastavZdroj(std::function<QDateTime()> aZdroj) {
    Zdroj() = std::move(aZdroj);
}

std::mt19937& Nahoda::Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}

void Nahoda::Inicializuj(std::uint32_t aZaklad) {
    Generator() = std::mt19937(aZaklad);
}

void Nahoda::InicializujZHodin() {
    auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folds the high half of the tick count into the 32-bit seed so that both halves affect it.
    Inicializuj(static_cast<std::uint32_t>(t ^ (t >> 32)));
}

int Nahoda::Random(int aRozsah) {
    if (aRozsah <= 0)
        return 0;
    // Both bounds are inclusive, so the results are 0 to aRozsah - 1.
    std::uniform_int_distribution<int> d(0, aRozsah - 1);
    return d(Generator());
}
