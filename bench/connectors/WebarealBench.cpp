// A first Webareal update of 400 orders (the summary pages and every order record, nothing
// cached yet) against the loopback fake API that answers each request after 20 ms, as users
// with a distant shop server see it. Ours: the default setting (records four at once over
// kept-alive connections). Baseline of the same run: one request at a time with a new connection
// for each (the server closes every connection after its answer), as the update used to go.
// Both report the TCP connections opened.
#include "bench/BenchUtil.h"
#include "connectors/WebarealUtil.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"

#include <QDir>
#include <QUrlQuery>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace {

constexpr int kOdpovedMs = 20;

QByteArray Bajty(const nlohmann::json& aData) {
    const std::string s = aData.dump();
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The API as far as an order update uses it, every answer after kOdpovedMs.
class tApi {
public:
    tApi(int aPocet, bool aZavritSpojeni) : fZavritSpojeni(aZavritSpojeni) {
        for (int id = 1; id <= aPocet; ++id) {
            fSouhrny.push_back({{"id", id},
                                {"recipientName", "Zákazník " + std::to_string(id)},
                                {"recipientEmail", "zakaznik" + std::to_string(id) + "@example.cz"},
                                {"created", {{"date", "2026-12-01 10:00:00.000000"}}}});
            nlohmann::json radky = nlohmann::json::array();
            for (int r = 0; r < 5; ++r)
                radky.push_back({{"id", r},
                                 {"idProduct", std::to_string(100 + r)},
                                 {"name", "Thuja occidentalis 'Smaragd' 80-100 cm"},
                                 {"amount", 2},
                                 {"price", {{"value", 199.0}}},
                                 {"priceWithVat", {{"value", 240.79}}}});
            fServer.Nastav(QStringLiteral("/order/%1").arg(id),
                           Odpoved(Bajty({{"id", id},
                                          {"city", "Mělník"},
                                          {"address", "Lipová 12"},
                                          {"postalCode", "27601"},
                                          {"email", "zakaznik" + std::to_string(id) + "@example.cz"},
                                          {"state", "a"},
                                          {"products", radky}})));
        }
        fServer.Nastav("/login", Odpoved(R"({"token":"tok"})"));
        fServer.Nastav("/orders", [this](const tTestHttpPozadavek& p) {
            const QUrlQuery dotaz(QString::fromUtf8(p.fDotaz));
            const int limit = dotaz.queryItemValue("limit").toInt();
            const int offset = dotaz.queryItemValue("offset").toInt();
            nlohmann::json stranka = nlohmann::json::array();
            for (int i = offset; i < offset + limit && i < int(fSouhrny.size()); ++i)
                stranka.push_back(fSouhrny[std::size_t(i)]);
            return Odpoved(Bajty(stranka));
        });
    }
    QString Adresa() const { return fServer.Adresa(); }
    // TCP connections the server saw since the last call.
    int Spojeni() {
        std::set<int> porty;
        for (const tTestHttpPozadavek& p : fServer.Pozadavky())
            porty.insert(p.fPortKlienta);
        fServer.SmazPozadavky();
        return int(porty.size());
    }

private:
    tTestHttpOdpoved Odpoved(const QByteArray& aTelo) const {
        tTestHttpOdpoved o;
        o.fTelo = aTelo;
        o.fTypObsahu = "application/json";
        o.fZpozdeniMs = kOdpovedMs;
        if (fZavritSpojeni)
            o.fHlavicky.append({QByteArray("Connection"), QByteArray("close")});
        return o;
    }

    bool fZavritSpojeni;
    nlohmann::json fSouhrny = nlohmann::json::array();
    tTestHttpServer fServer;
};

void PrvniAktualizace(benchmark::State& aState, int aSoubezne, bool aZavritSpojeni) {
    const int pocet = Bench::Velikost(400);
    tApi api(pocet, aZavritSpojeni);
    tTestDataDir data;
    tConfig& c = data.Konfigurace();
    c.ApiServer = api.Adresa();
    c.ApiKey = QStringLiteral("klic");
    c.Username = QStringLiteral("uzivatel");
    c.Password = QStringLiteral("heslo");
    c.PocetObjednavek = pocet;
    c.PriAktualizaciObjednavekMazatCache = false;
    c.SoubezneDotazy = aSoubezne;
    int spojeni = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        QDir(data.Soubor(QStringLiteral("Objednavky"))).removeRecursively(); // a first update
        api.Spojeni();
        aState.ResumeTiming();
        tWebarealObjednavky objednavky;
        const tVysledekUlohy v = objednavky.StahniObjednavky({});
        if (v.fStav != tVysledekUlohy::tStav::Uspech) {
            aState.SkipWithError(v.fChyba.toStdString().c_str());
            return;
        }
        aState.PauseTiming();
        spojeni = api.Spojeni();
        aState.ResumeTiming();
    }
    aState.counters["spojeni"] = spojeni;
    aState.counters["objednavek"] = pocet;
}

void BM_Webareal_PrvniAktualizace(benchmark::State& aState) {
    PrvniAktualizace(aState, int(aState.range(0)), false);
}
// 4 is the default of SoubezneDotazy.
BENCHMARK(BM_Webareal_PrvniAktualizace)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Webareal_ZakladPoJednomNovaSpojeni(benchmark::State& aState) {
    PrvniAktualizace(aState, 1, true);
}
BENCHMARK(BM_Webareal_ZakladPoJednomNovaSpojeni)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
