// How long the window's event loop stalls while the real main window (offscreen) makes a first
// Webareal update of 400 orders from a loopback fake API that answers each request after 20 ms:
// a timer fires every 10 ms and the largest gap between two firings is the measure. The
// download ends with the orders loaded into the grid, which runs on the window's thread and
// counts too. The baseline of the same run is the same window idle for as long.
#include "app/DM_Main.h"
#include "app/Main.h"
#include "bench/BenchUtil.h"
#include "config/ConfigUtil.h"
#include "connectors/Registrace.h"
#include "connectors/WebarealUtil.h"
#include "support/TestUtil.h"
#include "support/http/TestHttpServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

constexpr int kZpozdeniMs = 20;
constexpr int kTikMs = 10;

QByteArray Json(const nlohmann::json& aData) {
    const std::string s = aData.dump();
    return QByteArray(s.data(), qsizetype(s.size()));
}

tTestHttpOdpoved Odpoved(const QByteArray& aTelo) {
    tTestHttpOdpoved o;
    o.fTelo = aTelo;
    o.fTypObsahu = "application/json";
    o.fZpozdeniMs = kZpozdeniMs;
    return o;
}

// The Webareal API as the connector uses it: the login, the paged order list and the records,
// every answer after 20 ms.
void NastavFalesneApi(tTestHttpServer& aServer, int aPocet) {
    aServer.Nastav("/login", Odpoved(R"({"token":"tok-bench"})"));
    aServer.Nastav("/orders", [aPocet](const tTestHttpPozadavek& p) {
        const QUrlQuery dotaz{QString::fromUtf8(p.fDotaz)};
        const int limit = dotaz.queryItemValue(QStringLiteral("limit")).toInt();
        const int offset = dotaz.queryItemValue(QStringLiteral("offset")).toInt();
        nlohmann::json stranka = nlohmann::json::array();
        for (int id = offset + 1; id <= std::min(aPocet, offset + limit); ++id)
            stranka.push_back({{"id", id},
                               {"recipientName", "Zákazník " + std::to_string(id)},
                               {"recipientEmail", "zakaznik" + std::to_string(id) + "@example.com"},
                               {"created", {{"date", "2026-03-14 15:25:07.000000"}}}});
        return Odpoved(Json(stranka));
    });
    for (int id = 1; id <= aPocet; ++id)
        aServer.Nastav(QStringLiteral("/order/%1").arg(id),
                       Odpoved(Json({{"id", id},
                                     {"recipientName", "Zákazník " + std::to_string(id)},
                                     {"city", "Mělník"},
                                     {"address", "Lipová 12"},
                                     {"postalCode", "27601"},
                                     {"email", "zakaznik" + std::to_string(id) + "@example.com"},
                                     {"state", "a"},
                                     {"products",
                                      {{{"id", 1},
                                        {"idProduct", "7"},
                                        {"name", "borovice kleč"},
                                        {"amount", 3},
                                        {"price", {{"value", 37.19}}},
                                        {"priceWithVat", {{"value", 45}}}}}}})));
}

// The largest gap between the firings of a 10 ms timer in the window's event loop, which runs
// until aHotovo (asked at each firing) says so.
double NejdelsiMezera(const std::function<bool()>& aHotovo) {
    QElapsedTimer hodiny;
    qint64 posledni = 0;
    qint64 nejdelsi = 0;
    QEventLoop smycka;
    QTimer casovac;
    casovac.setTimerType(Qt::PreciseTimer);
    QObject::connect(&casovac, &QTimer::timeout, [&] {
        const qint64 ted = hodiny.nsecsElapsed();
        nejdelsi = std::max(nejdelsi, ted - posledni);
        posledni = ted;
        if (aHotovo())
            smycka.quit();
    });
    hodiny.start();
    casovac.start(kTikMs);
    smycka.exec();
    return double(nejdelsi) / 1e9;
}

struct tOknoWebarealu {
    tTestDir fSlozka;
    tTestHttpServer fServer;
    std::unique_ptr<tConfig> fConfig;
    std::unique_ptr<TMainForm> fOkno;

    explicit tOknoWebarealu(int aPocet) {
        static const bool registrovano = [] {
            RegistrujEshopy(RegistrovaneEshopy());
            TdmMain::Instance();
            return true;
        }();
        (void)registrovano;
        NastavFalesneApi(fServer, aPocet);
        fSlozka.Zapis("Config.ini",
                      QStringLiteral("[Main]\nTypEshopu=%1\nApiServer=%2\nApiKey=klic\nUsername=skolka\n"
                                     "Password=heslo\nPocetObjednavek=%3\n")
                          .arg(tWebArealEshop::kId)
                          .arg(fServer.Adresa())
                          .arg(aPocet)
                          .toUtf8());
        QDir().mkpath(fSlozka.Soubor("Data"));
        fConfig = std::make_unique<tConfig>(fSlozka.Cesta());
        fConfig->NactiIniSoubor();
        fConfig->NactiSirkySloupcuZIni();
        tConfig::NastavGlobalni(fConfig.get());
        fOkno = std::make_unique<TMainForm>(*fConfig, RegistrovaneEshopy());
        fOkno->resize(1134, 553);
        fOkno->show();
        QApplication::processEvents();
    }
    ~tOknoWebarealu() {
        fOkno.reset();
        tConfig::NastavGlobalni(nullptr);
    }
};

void BM_Okno_ZastaveniPriStahovani(benchmark::State& state) {
    const int pocet = Bench::Maly() ? 20 : 400;
    tOknoWebarealu okno(pocet);
    TMainForm& w = *okno.fOkno;
    double celkem = 0;
    qsizetype nacteno = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(okno.fSlozka.Soubor("Data/Objednavky")).removeRecursively(); // a first update
        state.ResumeTiming();
        QElapsedTimer cas;
        cas.start();
        w.aObjednavkyAktualizovat->trigger();
        if (!w.StahovaniBezi()) {
            state.SkipWithError("the download did not start");
            break;
        }
        state.SetIterationTime(NejdelsiMezera([&] { return !w.StahovaniBezi(); }));
        celkem = double(cas.elapsed());
        nacteno = w.fObjednavkyVybrane.size();
    }
    if (nacteno != pocet)
        state.SkipWithError("the orders did not arrive");
    state.counters["objednavek"] = double(nacteno);
    state.counters["stahovani_ms"] = celkem;
}

// The same window, idle for about as long as the download takes.
void BM_Okno_ZastaveniNecinne(benchmark::State& state) {
    tOknoWebarealu okno(1);
    const int trvaniMs = Bench::Maly() ? 100 : 2000;
    for (auto _ : state) {
        QElapsedTimer cas;
        cas.start();
        state.SetIterationTime(NejdelsiMezera([&] { return cas.elapsed() >= trvaniMs; }));
    }
}

} // namespace

// One download a run (its time is the largest gap); repeated runs come from --benchmark_repetitions.
BENCHMARK(BM_Okno_ZastaveniPriStahovani)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Okno_ZastaveniNecinne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
