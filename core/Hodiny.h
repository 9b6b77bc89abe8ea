#pragma once

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <random>

// The program's clock and random numbers. Both are replaceable so that tests
// can pin the time and the sequence of invented data.
namespace Hodiny {
// Current local date and time (the system clock unless a test set another).
QDateTime Ted();
void NastavZdroj(std::function<QDateTime()> aZdroj); // empty function = system clock
} // namespace Hodiny

namespace Nahoda {
// The one generator of the program, seeded once per run.
std::mt19937& Generator();
void Inicializuj(std::uint32_t aZaklad);
void InicializujZHodin();
// Uniform integer in [0, aRozsah), like the classic Random(n); 0 for aRozsah <= 0.
int Random(int aRozsah);
} // namespace Nahoda
