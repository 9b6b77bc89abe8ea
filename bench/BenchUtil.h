#pragma once

// Shared by the benchmark programs: the quick run with tiny data (CI), and measurements
// that need a fresh process of their own (peak memory).

#include <QString>
#include <QStringList>
#include <functional>

namespace Bench {

// Set by the option --fyto_maly: every size shrinks so that CI only checks that each
// benchmark still runs.
bool Maly();
void NastavMaly(bool aMaly);
// The size to use for a measure meant at aPlna.
int Velikost(int aPlna);

// Work run in a child process of the same program ("--fyto_dite NAME ARGS..."), so that its
// peak memory is its own. It returns the exit code.
using tPraceDitete = std::function<int(const QStringList& aArgumenty)>;
// Registers work under a name; meant for static initialisers (returns true).
bool RegistrujDite(const QString& aJmeno, tPraceDitete aPrace);
// Runs the work named in argv when the program was started as a child; -1 when it was not.
int SpustDiteZArgumentu(int argc, char** argv);

// What a child process measured of itself, in bytes (0 where the system does not tell).
struct tPametDitete {
    qint64 fSpicka = 0;    // peak resident memory (VmHWM)
    qint64 fPonechano = 0; // resident memory at the end of the work (VmRSS)
};
// Runs registered work in a child process and returns what it measured; throws on failure.
tPametDitete ZmerVDiteti(const QString& aJmeno, const QStringList& aArgumenty);
// Called by the child at the end of its work: writes the two figures for the parent.
void OhlasPamet();

} // namespace Bench

namespace benchmark {
class State;
}

namespace Bench {
// The baseline of the orders' sorting: the names alone, sorted by the locale's collator.
void SeradJmenaCollatorem(benchmark::State& aState, const QStringList& aJmena);
} // namespace Bench

namespace Bench {
// The common main after the application object exists: Czech regional rules pinned, the
// child work or the benchmarks run. Returns the exit code.
int Spust(int argc, char** argv);
} // namespace Bench
