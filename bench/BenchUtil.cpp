/*
 * Holds the benchmark programs' shared state and process plumbing. A global flag set by
 * --fyto_maly shrinks sizes through Velikost, and a registry maps names to work for child
 * processes. ZmerVDiteti restarts this same executable with --fyto_dite NAME ARGS. In the child,
 * Spust reaches SpustDiteZArgumentu before any benchmark setup and runs the work, which calls
 * OhlasPamet. The parent then reads the "fyto_pamet" line from the child's standard output.
 */
#include "bench/BenchUtil.h"

#include "core/Chyba.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <cstdio>

namespace Bench {

namespace {

bool gMaly = false;

// A function-local static, so registrations made from other files' static initialisers find the
// map already constructed whatever the order of initialisation.
QMap<QString, tPraceDitete>& Registr() {
    static QMap<QString, tPraceDitete> registr;
    return registr;
}

const char* const kPrepinacDitete = "--fyto_dite";

// One "Name:   1234 kB" line of /proc/self/status, in bytes.
qint64 PolozkaStavu(const QByteArray& aStav, const QByteArray& aNazev) {
    // Example: "VmHWM:\t  5120 kB" yields "5120 kB" after the name and colon; chopping "kB" leaves
    // 5120, times 1024 gives 5242880. A missing name returns 0.
    qsizetype od = aStav.indexOf(aNazev + ':');
    if (od < 0)
        return 0;
    od += aNazev.size() + 1;
    qsizetype konec = aStav.indexOf('\n', od);
    QByteArray hodnota = aStav.mid(od, konec - od).trimmed();
    hodnota.chop(2); // "kB"
    return hodnota.trimmed().toLongLong() * 1024;
}

} // namespace

bool Maly() {
    return gMaly;
}

void NastavMaly(bool aMaly) {
    gMaly = aMaly;
}

// Example: in the small run 500000 becomes 500, and 10000 becomes max(20, 10) = 20.
int Velikost(int aPlna) {
    return gMaly ? std::max(20, aPlna / 1000) : aPlna;
}

bool RegistrujDite(const QString& aJmeno, tPraceDitete aPrace) {
    Registr().insert(aJmeno, std::move(aPrace));
    return true;
}

int SpustDiteZArgumentu(int argc, char** argv) {
    // Only argv[1] equal to --fyto_dite together with a name counts as a child start; anything
    // else returns -1 and the caller goes on to the benchmarks.
    if (argc < 3 || qstrcmp(argv[1], kPrepinacDitete) != 0)
        return -1;
    const QString jmeno = QString::fromLocal8Bit(argv[2]);
    QStringList argumenty;
    for (int i = 3; i < argc; ++i)
        argumenty.append(QString::fromLocal8Bit(argv[i]));
    auto prace = Registr().constFind(jmeno);
    if (prace == Registr().constEnd()) {
        std::fprintf(stderr, "unknown child work %s\n", argv[2]);
        return 2;
    }
    try {
        return (*prace)(argumenty);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(TextChyby(e)));
        return 1;
    }
}

void OhlasPamet() {
    QFile stav(QStringLiteral("/proc/self/status"));
    QByteArray text;
    if (stav.open(QIODevice::ReadOnly))
        text = stav.readAll();
    // Where /proc/self/status cannot be read, the text stays empty and both figures are 0.
    std::printf("fyto_pamet %lld %lld\n", static_cast<long long>(PolozkaStavu(text, "VmHWM")),
                static_cast<long long>(PolozkaStavu(text, "VmRSS")));
    std::fflush(stdout);
}

tPametDitete ZmerVDiteti(const QString& aJmeno, const QStringList& aArgumenty) {
    QProcess dite;
    // Forwarding stderr lets the child's messages reach the terminal while stdout stays free for
    // parsing.
    dite.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dite.start(QCoreApplication::applicationFilePath(),
               QStringList{QString::fromLatin1(kPrepinacDitete), aJmeno} + aArgumenty);
    if (!dite.waitForFinished(-1) || dite.exitStatus() != QProcess::NormalExit || dite.exitCode() != 0)
        throw tChyba(QStringLiteral("Měření %1 v podřízeném procesu selhalo.").arg(aJmeno));
    tPametDitete pamet;
    const QList<QByteArray> radky = dite.readAllStandardOutput().split('\n');
    // Other lines are ignored; with no "fyto_pamet" line both figures stay 0, and with several the
    // last one wins.
    for (const QByteArray& radek : radky) {
        const QList<QByteArray> casti = radek.split(' ');
        if (casti.size() == 3 && casti[0] == "fyto_pamet") {
            pamet.fSpicka = casti[1].toLongLong();
            pamet.fPonechano = casti[2].toLongLong();
        }
    }
    return pamet;
}

} // namespace Bench

#include "core/Lokalizace.h"

#include <QCollator>
#include <algorithm>

#include <benchmark/benchmark.h>

void Bench::SeradJmenaCollatorem(benchmark::State& aState, const QStringList& aJmena) {
    const QCollator& collator = Lokalizace::Collator();
    for (auto _ : aState) {
        QStringList jmena = aJmena;
        std::sort(jmena.begin(), jmena.end(),
                  [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(jmena.data());
    }
}

int Bench::Spust(int argc, char** argv) {
    Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    int dite = SpustDiteZArgumentu(argc, argv);
    if (dite >= 0)
        return dite;
    // Our own option goes before the library sees the rest.
    int n = 1;
    // Removes --fyto_maly by compacting argv in place: "prog --fyto_maly --benchmark_filter=X"
    // becomes "prog --benchmark_filter=X" with argc 2.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--fyto_maly") == 0)
            NastavMaly(true);
        else
            argv[n++] = argv[i];
    }
    argc = n;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
