// The Webareal shop against a fake Webareal API on a loopback server: the login, the paged
// lists, the order records and their cache, and the loads from the files they leave.
#include "connectors/HttpUtil.h"
#include "connectors/Registrace.h"
#include "connectors/WebarealUtil.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "shop/ObjednavkyVybrane.h"
#include "support/TestUtil.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"
#include "support/http/TestLimityHttp.h"
#include "support/http/TestProtokol.h"

#include <QDir>
#include <QDirIterator>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

using nlohmann::json;

const QString kKlic = QStringLiteral("wa-KEY-93c1d2e4");
const QString kJmeno = QStringLiteral("zahradnictvi.novak");
// Quotes, a backslash, braces and a non-ASCII letter: none may break the login body.
const QString kHeslo = QString::fromUtf8(R"(Pa"ss\wörd{"x":1}')");
const QByteArray kToken = "tok-5b8e0c";

QByteArray Bajty(const json& aData) {
    const std::string s = aData.dump();
    return QByteArray(s.data(), qsizetype(s.size()));
}

tTestHttpOdpoved Odpoved(int aStatus, const QByteArray& aTelo = {}) {
    tTestHttpOdpoved o;
    o.fStatus = aStatus;
    o.fTelo = aTelo;
    o.fTypObsahu = "application/json";
    return o;
}

json Produkt(int aId) {
    return {{"id", aId},
            {"name", "Produkt " + std::to_string(aId)},
            {"secondName", "Planta " + std::to_string(aId)},
            {"price", {{"value", 100 + aId}}},
            {"vat", 15},
            {"categories", json::array({{{"names", {"Stromy"}}}})},
            {"available", true},
            {"hidden", false}};
}

json Souhrn(int aId, const std::string& aJmeno = "Jan Novák") {
    return {{"id", aId},
            {"recipientEmail", "souhrn" + std::to_string(aId) + "@example.com"},
            {"recipientName", aJmeno},
            {"created",
             {{"date", "2025-03-14 15:25:07.000000"}, {"timezone_type", 3}, {"timezone", "Europe/Prague"}}}};
}

json Detail(int aId, const std::string& aStav = "a") {
    return {{"id", aId},
            {"recipientName", "jiné jméno"},
            {"city", "Mělník"},
            {"address", "Lipová 12"},
            {"postalCode", "27601"},
            {"email", "objednavka" + std::to_string(aId) + "@example.com"},
            {"identificationNumber", "12345678"},
            {"vatNumber", "CZ12345678"},
            {"phone", "601234567"},
            {"companyName", "Zahradník s.r.o."},
            {"invoiceNumber", "2025 0012"},
            {"state", aStav},
            {"products",
             {{{"id", 1},
               {"idProduct", "7"},
               {"name", "borovice kleč"},
               {"number", "K-7"},
               {"amount", 3},
               {"price", {{"value", 37.19}}},
               {"priceWithVat", {{"value", 45}}}}}}};
}

// The Webareal API as far as the connector uses it. It checks the API key and the token of
// every request and answers the lists by their "limit" and "offset".
class tFalesneApi {
public:
    explicit tFalesneApi(tTestHttpServer& aServer) : fServer(aServer) {
        fServer.Nastav("/login", [this](const tTestHttpPozadavek& p) { return Prihlaseni(p); });
        fServer.Nastav("/products", [this](const tTestHttpPozadavek& p) { return Seznam(p, fProdukty); });
        fServer.Nastav("/orders", [this](const tTestHttpPozadavek& p) { return Seznam(p, fObjednavky); });
    }

    void NastavProdukty(int aPocet) {
        std::lock_guard lock(fMutex);
        fProdukty = json::array();
        for (int i = 1; i <= aPocet; ++i)
            fProdukty.push_back(Produkt(i));
    }
    // The summary on "/orders" and the full record on "/order/<id>" (none: 404).
    void PridejObjednavku(const json& aSouhrn, const json& aDetail) {
        const int id = aSouhrn["id"].get<int>();
        std::lock_guard lock(fMutex);
        fObjednavky.push_back(aSouhrn);
        fDetaily[id] = aDetail;
        fServer.Nastav(QStringLiteral("/order/%1").arg(id), [this, id](const tTestHttpPozadavek& p) {
            // How many records are asked for at once: each answer takes its time.
            const int bezi = ++fZaznamuBezi;
            for (int nejvic = fZaznamuNejviceNaraz; bezi > nejvic;)
                if (fZaznamuNejviceNaraz.compare_exchange_weak(nejvic, bezi))
                    break;
            std::this_thread::sleep_for(std::chrono::milliseconds(fZpozdeniZaznamuMs.load()));
            struct tKonec {
                std::atomic<int>& fBezi;
                ~tKonec() { --fBezi; }
            } konec{fZaznamuBezi};
            std::lock_guard lock(fMutex);
            if (!Povoleno(p))
                return Odpoved(401, R"({"message":"Unauthorized"})");
            const json& d = fDetaily[id];
            return d.is_null() ? Odpoved(404, R"({"message":"Not found"})") : Odpoved(200, Bajty(d));
        });
    }
    void PridejObjednavky(int aOd, int aDo) {
        for (int id = aOd; id <= aDo; ++id)
            PridejObjednavku(Souhrn(id), Detail(id));
    }
    void ZmenDetail(int aId, const json& aDetail) {
        std::lock_guard lock(fMutex);
        fDetaily[aId] = aDetail;
    }
    void NastavOdpovedPrihlaseni(std::optional<tTestHttpOdpoved> aOdpoved) {
        std::lock_guard lock(fMutex);
        fOdpovedPrihlaseni = std::move(aOdpoved);
    }

    // The page of aZaznamy that the request asks for, as the server sends it.
    static QByteArray Stranka(const json& aZaznamy, int aLimit, int aOffset) {
        json stranka = json::array();
        for (int i = aOffset; i < aOffset + aLimit && i < int(aZaznamy.size()); ++i)
            stranka.push_back(aZaznamy[std::size_t(i)]);
        return Bajty(stranka);
    }
    QByteArray StrankaProduktu(int aLimit, int aOffset) {
        std::lock_guard lock(fMutex);
        return Stranka(fProdukty, aLimit, aOffset);
    }
    QByteArray StrankaObjednavek(int aLimit, int aOffset) {
        std::lock_guard lock(fMutex);
        return Stranka(fObjednavky, aLimit, aOffset);
    }

    tTestHttpOdpoved SeznamProduktu(const tTestHttpPozadavek& p) { return Seznam(p, fProdukty); }
    tTestHttpOdpoved SeznamObjednavek(const tTestHttpPozadavek& p) { return Seznam(p, fObjednavky); }

    std::atomic<int> fZpozdeniZaznamuMs{0};
    std::atomic<int> fZaznamuBezi{0};
    std::atomic<int> fZaznamuNejviceNaraz{0};

private:
    tTestHttpOdpoved Seznam(const tTestHttpPozadavek& p, const json& aZaznamy) {
        std::lock_guard lock(fMutex);
        if (!Povoleno(p))
            return Odpoved(401, R"({"message":"Unauthorized"})");
        const QUrlQuery dotaz(QString::fromUtf8(p.fDotaz));
        return Odpoved(200, Stranka(aZaznamy, dotaz.queryItemValue("limit").toInt(),
                                    dotaz.queryItemValue("offset").toInt()));
    }

    bool Povoleno(const tTestHttpPozadavek& p) const {
        return p.Hlavicka("X-Wa-api-token") == kKlic.toUtf8() &&
               p.Hlavicka("Authorization") == "Bearer " + kToken;
    }
    tTestHttpOdpoved Prihlaseni(const tTestHttpPozadavek& p) {
        std::lock_guard lock(fMutex);
        if (fOdpovedPrihlaseni)
            return *fOdpovedPrihlaseni;
        const json telo = json::parse(p.fTelo.toStdString(), nullptr, false);
        if (p.Hlavicka("X-Wa-api-token") != kKlic.toUtf8() || !telo.is_object() ||
            telo.value("username", "") != kJmeno.toStdString() ||
            telo.value("password", "") != kHeslo.toStdString())
            return Odpoved(401, R"({"message":"Invalid credentials"})");
        return Odpoved(200, Bajty({{"token", kToken.toStdString()}, {"expires", 3600}}));
    }

    tTestHttpServer& fServer;
    std::mutex fMutex;
    json fProdukty = json::array();
    json fObjednavky = json::array();
    std::map<int, json> fDetaily;
    std::optional<tTestHttpOdpoved> fOdpovedPrihlaseni;
};

// "GET /products?limit=100&offset=0" for every request the server saw.
QStringList Cile(const tTestHttpServer& aServer) {
    QStringList cile;
    for (const auto& p : aServer.Pozadavky())
        cile.append(
            QString::fromUtf8(p.fMetoda + ' ' + p.fCesta + (p.fDotaz.isEmpty() ? "" : "?" + p.fDotaz)));
    return cile;
}

// The record requests go several at once, so they reach the server in any order.
QStringList Serazene(QStringList aCile) {
    aCile.sort();
    return aCile;
}

void OverHlavicky(const tTestHttpPozadavek& p, bool aSTokenem) {
    SCOPED_TRACE(p.fMetoda.toStdString() + " " + p.fCesta.toStdString());
    EXPECT_EQ(p.Hlavicka("Accept"), "application/json");
    EXPECT_EQ(p.Hlavicka("Accept-Charset"), "utf-8");
    EXPECT_EQ(p.Hlavicka("X-Wa-api-token"), kKlic.toUtf8());
    if (aSTokenem)
        EXPECT_EQ(p.Hlavicka("Authorization"), "Bearer " + kToken);
    else
        EXPECT_FALSE(p.MaHlavicku("Authorization"));
}

// A Webareal shop on the fake API with a temporary data folder and a pinned clock.
struct WebarealApi : ::testing::Test {
    const QDateTime fTed{QDate(2025, 6, 15), QTime(10, 30)};
    tTestDataDir fData;
    tTestHttpServer fServer;
    tFalesneApi fApi{fServer};
    tTestProtokol fProtokol;

    void SetUp() override {
        Hodiny::NastavZdroj([this] { return fTed; });
        tConfig& c = fData.Konfigurace();
        c.ApiServer = fServer.Adresa();
        c.ApiKey = kKlic;
        c.Username = kJmeno;
        c.Password = kHeslo;
        c.PocetObjednavek = 100;
        c.PriAktualizaciObjednavekMazatCache = false;
    }
    void TearDown() override {
        Hodiny::NastavZdroj({});
        // Whatever happened, the secrets never reach the protocol.
        for (const QString& radek : std::as_const(fProtokol.fRadky)) {
            EXPECT_FALSE(radek.contains(kHeslo)) << radek.toStdString();
            EXPECT_FALSE(radek.contains(kKlic)) << radek.toStdString();
        }
    }
    QString RadekCesty(const QString& aSoubor) const {
        return QStringLiteral("   ") + QDir::toNativeSeparators(fData.Soubor(aSoubor));
    }
    QString Stazeno(const QString& aSoubor) const {
        return QStringLiteral("- stahování dokončeno (%1 kB)").arg(fData.Precti(aSoubor).size() / 1000);
    }
    QString Cache(int aId) const { return QStringLiteral("Objednavky/Obj-%1.json").arg(aId); }
    tWebarealObjednavka& Objednavka(tWebarealObjednavky& aSeznam, int aId) {
        auto* o = dynamic_cast<tWebarealObjednavka*>(aSeznam.DejObjednavkaIface(aId));
        if (!o)
            throw std::runtime_error("no order " + std::to_string(aId));
        return *o;
    }
};

// The error text of aAkce, empty when it throws nothing.
template <class F> QString TextVyjimky(F aAkce) {
    try {
        aAkce();
    } catch (const std::exception& e) {
        return TextChyby(e);
    }
    return {};
}

TEST(Webareal, DescriptorRegisteredUnderOne) {
    tRegistrovaneEshopy registr;
    RegistrujEshopy(registr);
    tRegistrovanyEshopClass eshop = registr.Najdi(1);
    ASSERT_NE(eshop, nullptr);
    EXPECT_EQ(eshop->NazevEshopu(), "webareal.cz");
    EXPECT_TRUE(eshop->PouzivatCislaFaktur());
    EXPECT_FALSE(eshop->PouzivatCislaObjednavek());
    EXPECT_FALSE(eshop->PouzivatStatus());
    auto produkty = eshop->VytvorProdukty();
    auto objednavky = eshop->VytvorObjednavky();
    EXPECT_NE(dynamic_cast<tWebarealProdukty*>(produkty.get()), nullptr);
    EXPECT_NE(DejIface<IProdukty>(produkty.get()), nullptr);
    EXPECT_NE(dynamic_cast<tWebarealObjednavky*>(objednavky.get()), nullptr);
    EXPECT_NE(DejIface<IObjednavky>(objednavky.get()), nullptr);
}

TEST(Webareal, ClientsWaitAtMostThirtySeconds) {
    const tTestLimityHttp limity{tHttpLimity{}};
    auto klient = Webareal::VytvorKlienta(kKlic, nullptr);
    EXPECT_EQ(klient->Limity().fSpojeniMs, 30000);
    EXPECT_EQ(klient->Limity().fZastaveniMs, 30000);
}

TEST_F(WebarealApi, LoginSendsTheAccountAsJsonAndReadsTheToken) {
    EXPECT_EQ(Webareal::Prihlas(kJmeno, kHeslo, kKlic), QString::fromUtf8(kToken));
    const auto pozadavky = fServer.Pozadavky();
    ASSERT_EQ(pozadavky.size(), 1u);
    const tTestHttpPozadavek& p = pozadavky[0];
    EXPECT_EQ(p.fMetoda, "POST");
    EXPECT_EQ(p.fCesta, "/login");
    EXPECT_EQ(p.fDotaz, "");
    OverHlavicky(p, false);
    EXPECT_FALSE(p.MaHlavicku("Content-Type")) << p.Hlavicka("Content-Type").toStdString();
    const nlohmann::ordered_json telo = nlohmann::ordered_json::parse(p.fTelo.toStdString());
    ASSERT_TRUE(telo.is_object());
    ASSERT_EQ(telo.size(), 2u);
    EXPECT_EQ(telo.begin().key(), "username") << "username first, then password";
    EXPECT_EQ(telo["username"], kJmeno.toStdString());
    EXPECT_EQ(telo["password"], kHeslo.toStdString());
}

TEST_F(WebarealApi, LoginAnswers) {
    const QString kPredpona = QStringLiteral("CHYBA při komunikaci se serverem!\r\n\r\n");
    struct {
        const char* nazev;
        int status;
        QByteArray telo;
        QString token; // when it succeeds
        QString chyba; // the whole message, or its start after kPredpona when it ends with "..."
    } pripady[] = {
        {"refused", 401, R"({"message":"Invalid credentials"})", {}, kPredpona + "401: Unauthorized"},
        {"server error", 500, "", {}, kPredpona + "500: Internal Server Error"},
        {"empty answer", 200, "", {}, kPredpona + QString::fromUtf8("Odpověď od serveru je prázdná.")},
        {"not JSON", 200, "<html>", {}, kPredpona + QString::fromUtf8("Chyba v dokumentu JSON...")},
        {"no token", 200, R"({"message":"ok"})", "", {}},
        {"not an object", 200, R"(["tok"])", "", {}},
        {"number token", 200, R"({"token": 12345})", "12345", {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        fApi.NastavOdpovedPrihlaseni(Odpoved(p.status, p.telo));
        QString token;
        const QString chyba = TextVyjimky([&] { token = Webareal::Prihlas(kJmeno, kHeslo, kKlic); });
        if (p.chyba.endsWith(QStringLiteral("..."))) {
            EXPECT_TRUE(chyba.startsWith(p.chyba.chopped(3))) << chyba.toStdString();
        } else {
            EXPECT_EQ(chyba, p.chyba);
            EXPECT_EQ(token, p.token);
        }
        EXPECT_FALSE(chyba.contains(kHeslo));
        EXPECT_FALSE(chyba.contains(kKlic));
    }

    // A server that is not there fails the same way, with the client's own reason.
    QString adresa;
    {
        tTestHttpServer zavreny;
        adresa = zavreny.Adresa();
    }
    fData.Konfigurace().ApiServer = adresa;
    const QString chyba = TextVyjimky([&] { Webareal::Prihlas(kJmeno, kHeslo, kKlic); });
    EXPECT_TRUE(chyba.startsWith(kPredpona + QString::fromUtf8("K serveru se nepodařilo připojit")))
        << chyba.toStdString();
    EXPECT_FALSE(chyba.contains(kHeslo));
    EXPECT_FALSE(chyba.contains(kKlic));
}

TEST_F(WebarealApi, TwoHundredFiftyProductsComeInThreePages) {
    fApi.NastavProdukty(250);
    tWebarealProdukty produkty;
    EXPECT_EQ(produkty.StahniProdukty(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);

    EXPECT_EQ(Cile(fServer),
              QStringList({"POST /login", "GET /products?limit=100&offset=0",
                           "GET /products?limit=100&offset=100", "GET /products?limit=100&offset=200"}));
    const auto pozadavky = fServer.Pozadavky();
    for (std::size_t i = 1; i < pozadavky.size(); ++i)
        OverHlavicky(pozadavky[i], true);
    // Byte for byte as the server sent them.
    EXPECT_EQ(fData.Precti("Produkty-0.json"), fApi.StrankaProduktu(100, 0));
    EXPECT_EQ(fData.Precti("Produkty-100.json"), fApi.StrankaProduktu(100, 100));
    EXPECT_EQ(fData.Precti("Produkty-200.json"), fApi.StrankaProduktu(100, 200));
    EXPECT_EQ(fProtokol.fRadky,
              QStringList({QString::fromUtf8("Přihlašování..."),
                           QString::fromUtf8("Začíná stahování souboru %1/products...").arg(fServer.Adresa()),
                           Stazeno("Produkty-0.json"), Stazeno("Produkty-100.json"),
                           Stazeno("Produkty-200.json")}));
    EXPECT_EQ(produkty.Pocet(), 0) << "downloading leaves the catalogue held alone";

    fProtokol.fRadky.clear();
    produkty.NactiProdukty(fProtokol.Proc());
    EXPECT_EQ(produkty.Pocet(), 250);
    EXPECT_EQ(fProtokol.fRadky,
              QStringList({QString::fromUtf8("Začíná načítání produktů..."), RadekCesty("Produkty-0.json"),
                           RadekCesty("Produkty-100.json"), RadekCesty("Produkty-200.json"),
                           QString::fromUtf8("- hotovo (počet položek: 250)")}));
    IProdukt* p = produkty.DejProduktIface("250", {});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->DejNazev1Produktu(), "Produkt 250");
    EXPECT_EQ(p->DejNazevProPas(), "Planta 250");
    EXPECT_EQ(p->DejNazevKategorie(), "Stromy");
    tConfigSirkySloupcu sirky;
    produkty.DejSirkuSloupcu(sirky);
    EXPECT_EQ(sirky, tConfigSirkySloupcu({50, 250, 250, 200, 64, 50, 50}));
}

TEST_F(WebarealApi, ExactlyTwoHundredProductsEndWithAnEmptyPage) {
    fApi.NastavProdukty(200);
    tWebarealProdukty produkty;
    EXPECT_EQ(produkty.StahniProdukty(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    EXPECT_EQ(Cile(fServer).last(), "GET /products?limit=100&offset=200");
    EXPECT_EQ(fServer.Pozadavky().size(), 4u);
    EXPECT_EQ(fData.Precti("Produkty-200.json"), "[]");

    fProtokol.fRadky.clear();
    produkty.NactiProdukty(fProtokol.Proc());
    EXPECT_EQ(produkty.Pocet(), 200);
    EXPECT_EQ(fProtokol.fRadky.mid(3), QStringList({RadekCesty("Produkty-200.json"),
                                                    QString::fromUtf8("- hotovo (počet položek: 200)")}));
}

TEST_F(WebarealApi, ANullInAFullPageMakesItTheLastOne) {
    json stranka = json::array();
    for (int i = 1; i <= 100; ++i)
        stranka.push_back(i == 40 ? json() : Produkt(i));
    json dalsi = json::array();
    for (int i = 101; i <= 200; ++i)
        dalsi.push_back(Produkt(i));
    fData.Zapis("Produkty-0.json", Bajty(stranka));
    fData.Zapis("Produkty-100.json", Bajty(dalsi));

    tWebarealProdukty produkty;
    produkty.NactiProdukty(fProtokol.Proc());
    EXPECT_EQ(produkty.Pocet(), 99);
    EXPECT_EQ(fProtokol.fRadky,
              QStringList({QString::fromUtf8("Začíná načítání produktů..."), RadekCesty("Produkty-0.json"),
                           QString::fromUtf8("- hotovo (počet položek: 99)")}));
}

TEST_F(WebarealApi, AFailedPageEndsTheDownloadAndTheLoadBeforeIt) {
    fApi.NastavProdukty(250);
    struct {
        const char* nazev;
        tTestHttpOdpoved odpoved;
        QString chyba; // after "CHYBA! "; a trailing "..." compares the start only
        bool souborZustava;
    } pripady[] = {
        {"status 500", Odpoved(500, "oops"), "Chyba 500: Internal Server Error", false},
        {"empty body", Odpoved(200), QString::fromUtf8("Chyba - odpověď serveru je prázdná."), false},
        {"not JSON", Odpoved(200, "[{\"id\": 1"), "Chyba v dokumentu JSON...", true},
        // A server that ignores the offset: the paging stops instead of asking for ever.
        {"the first page again", Odpoved(200, fApi.StrankaProduktu(100, 0)),
         QString::fromUtf8("Chyba - server vrátil tutéž stránku znovu, další stránky nedává."), false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        fServer.SmazPozadavky();
        fProtokol.fRadky.clear();
        // Pages of an earlier, longer download.
        fData.Zapis("Produkty-100.json", fApi.StrankaProduktu(100, 100));
        fData.Zapis("Produkty-200.json", fApi.StrankaProduktu(100, 200));
        fServer.Nastav("/products", [this, selhani = p.odpoved](const tTestHttpPozadavek& aPozadavek) {
            return aPozadavek.fDotaz.endsWith("offset=0") ? fApi.SeznamProduktu(aPozadavek) : selhani;
        });
        tWebarealProdukty produkty;
        tVysledekUlohy v;
        EXPECT_NO_THROW(v = produkty.StahniProdukty(fProtokol.Proc()));
        EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Chyba);
        EXPECT_TRUE(v.fChyba.startsWith(
            QString::fromUtf8("Stahování z adresy %1/products se nepodařilo: ").arg(fServer.Adresa())))
            << v.fChyba.toStdString();
        EXPECT_EQ(Cile(fServer), QStringList({"POST /login", "GET /products?limit=100&offset=0",
                                              "GET /products?limit=100&offset=100"}));
        ASSERT_FALSE(fProtokol.fRadky.isEmpty());
        const QString posledni = fProtokol.fRadky.last();
        if (p.chyba.endsWith(QStringLiteral("...")))
            EXPECT_TRUE(posledni.startsWith("CHYBA! " + p.chyba.chopped(3))) << posledni.toStdString();
        else
            EXPECT_EQ(posledni, "CHYBA! " + p.chyba);
        EXPECT_EQ(fData.Existuje("Produkty-100.json"), p.souborZustava);
        EXPECT_TRUE(fData.Existuje("Produkty-200.json")) << "never asked for, so left alone";

        fProtokol.fRadky.clear();
        if (p.souborZustava) {
            // The broken page was kept as it came; the load fails on it after its count line.
            EXPECT_EQ(fData.Precti("Produkty-100.json"), p.odpoved.fTelo);
            EXPECT_THROW(produkty.NactiProdukty(fProtokol.Proc()), tChyba);
        } else {
            produkty.NactiProdukty(fProtokol.Proc());
        }
        EXPECT_EQ(produkty.Pocet(), 100);
        EXPECT_EQ(fProtokol.fRadky.last(), QString::fromUtf8("- hotovo (počet položek: 100)"));
    }
}

TEST_F(WebarealApi, ARefusedLoginLeavesTheFilesAlone) {
    fData.Zapis("Produkty-0.json", "[]");
    fData.Konfigurace().Password = QStringLiteral("spatne-heslo");
    tWebarealProdukty produkty;
    const QString chyba = TextVyjimky([&] { static_cast<void>(produkty.StahniProdukty(fProtokol.Proc())); });
    EXPECT_EQ(chyba, QString::fromUtf8("CHYBA při komunikaci se serverem!\r\n\r\n401: Unauthorized"));
    EXPECT_EQ(fProtokol.fRadky, QStringList({QString::fromUtf8("Přihlašování...")}));
    EXPECT_EQ(Cile(fServer), QStringList({"POST /login"}));
    EXPECT_EQ(fData.Precti("Produkty-0.json"), "[]");
}

TEST_F(WebarealApi, ALoginWithoutTokenShowsAsAPagingFailure) {
    fApi.NastavProdukty(10);
    fApi.NastavOdpovedPrihlaseni(Odpoved(200, R"({"message":"ok"})"));
    tWebarealProdukty produkty;
    EXPECT_EQ(produkty.StahniProdukty(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Chyba);
    const auto pozadavky = fServer.Pozadavky();
    ASSERT_EQ(pozadavky.size(), 2u);
    EXPECT_EQ(pozadavky[1].Hlavicka("Authorization").trimmed(), "Bearer");
    EXPECT_EQ(fProtokol.fRadky.last(), "CHYBA! Chyba 401: Unauthorized");
    EXPECT_FALSE(fData.Existuje("Produkty-0.json"));
}

TEST_F(WebarealApi, ServerAddressesWithTrailingSlashOrPath) {
    fApi.NastavProdukty(3);
    // The same API under a path, for an address that names one.
    fServer.Nastav("/api/v1/login", Odpoved(200, Bajty({{"token", kToken.toStdString()}})));
    fServer.Nastav("/api/v1/products", Odpoved(200, "[]"));
    struct {
        QString server;
        QString cesta; // where the paths go
    } pripady[] = {
        {fServer.Adresa() + "/", ""},
        {" " + fServer.Adresa() + "// ", ""},
        {fServer.Adresa() + "/api/v1/", "/api/v1"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.server.toStdString());
        fServer.SmazPozadavky();
        fProtokol.fRadky.clear();
        fData.Konfigurace().ApiServer = p.server;
        EXPECT_EQ(tWebarealProdukty().StahniProdukty(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
        EXPECT_EQ(Cile(fServer), QStringList({"POST " + p.cesta + "/login",
                                              "GET " + p.cesta + "/products?limit=100&offset=0"}));
        EXPECT_EQ(
            fProtokol.fRadky.value(1),
            QString::fromUtf8("Začíná stahování souboru %1%2/products...").arg(fServer.Adresa(), p.cesta));
    }
}

TEST_F(WebarealApi, RedirectsAreFollowedOnlyOnTheApiServer) {
    fApi.NastavProdukty(5);
    // Moved within the server: the login is posted again, the page asked for again.
    fServer.Nastav(
        "/login", [](const tTestHttpPozadavek&) { return tTestHttpOdpoved::Presmerovani("/v2/login", 307); });
    fServer.Nastav("/v2/login", [](const tTestHttpPozadavek& p) {
        return p.fTelo.contains("username") ? Odpoved(200, Bajty({{"token", kToken.toStdString()}}))
                                            : Odpoved(400);
    });
    fServer.Nastav("/products", [&](const tTestHttpPozadavek& p) {
        return tTestHttpOdpoved::Presmerovani(
            fServer.Url("/v2/products?" + QString::fromUtf8(p.fDotaz)).toUtf8());
    });
    fServer.Nastav("/v2/products", [&](const tTestHttpPozadavek& p) { return fApi.SeznamProduktu(p); });
    EXPECT_EQ(tWebarealProdukty().StahniProdukty(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    EXPECT_EQ(Cile(fServer), QStringList({"POST /login", "POST /v2/login", "GET /products?limit=100&offset=0",
                                          "GET /v2/products?limit=100&offset=0"}));
    for (const auto& p : fServer.Pozadavky())
        EXPECT_EQ(p.Hlavicka("X-Wa-api-token"), kKlic.toUtf8());
    EXPECT_EQ(fData.Precti("Produkty-0.json"), fApi.StrankaProduktu(100, 0));

    // Another host never gets the key or the password.
    fServer.SmazPozadavky();
    fProtokol.fRadky.clear();
    const QByteArray jinam = QStringLiteral("http://localhost:%1/v2/login").arg(fServer.Port()).toUtf8();
    fServer.Nastav("/login",
                   [&](const tTestHttpPozadavek&) { return tTestHttpOdpoved::Presmerovani(jinam, 307); });
    const QString chyba = TextVyjimky([&] { static_cast<void>(tWebarealProdukty().StahniProdukty(fProtokol.Proc())); });
    EXPECT_EQ(chyba, QString::fromUtf8("CHYBA při komunikaci se serverem!\r\n\r\n307: Temporary Redirect"));
    EXPECT_EQ(Cile(fServer), QStringList({"POST /login"}));
}

TEST_F(WebarealApi, OrdersCappedAtOneHundredAskForOnePage) {
    fApi.PridejObjednavky(1001, 1130);
    // A page of an earlier download with a larger cap.
    fData.Zapis("Objednavky-100.json", Bajty(json::array({Souhrn(5000)})));
    tWebarealObjednavky objednavky;
    EXPECT_EQ(objednavky.StahniObjednavky(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);

    QStringList cile = {"POST /login", "GET /orders?limit=100&offset=0"};
    QStringList radky = {QString::fromUtf8("Přihlašování..."),
                         QString::fromUtf8("Začíná stahování souboru %1/orders...").arg(fServer.Adresa()),
                         Stazeno("Objednavky-0.json")};
    for (int id = 1001; id <= 1100; ++id) {
        cile.append(QStringLiteral("GET /order/%1").arg(id));
        radky.append(QString::fromUtf8("Začíná stahování souboru /order/%1...").arg(id));
        radky.append(Stazeno(Cache(id)));
    }
    EXPECT_EQ(Cile(fServer).mid(0, 2), cile.mid(0, 2));
    EXPECT_EQ(Serazene(Cile(fServer).mid(2)), Serazene(cile.mid(2)));
    EXPECT_EQ(fProtokol.fRadky, radky) << "lines in the order of the ids, whatever order the answers came in";
    for (const auto& p : fServer.Pozadavky())
        OverHlavicky(p, p.fCesta != "/login");
    EXPECT_EQ(fData.Precti(Cache(1050)), Bajty(Detail(1050)));
    EXPECT_EQ(objednavky.Pocet(), 0) << "downloading leaves the orders held alone";

    fProtokol.fRadky.clear();
    objednavky.NactiObjednavky(fProtokol.Proc());
    EXPECT_EQ(objednavky.Pocet(), 100);
    EXPECT_FALSE(objednavky.ObjednavkaIdExistuje(5000));
    EXPECT_EQ(fProtokol.fRadky, QStringList({QString::fromUtf8("Začíná načítání objednávek..."),
                                             RadekCesty("Objednavky-0.json"),
                                             QString::fromUtf8("- hotovo (počet položek: 100)")}));
}

TEST_F(WebarealApi, OrdersCappedAtTwoHundredFiftyAskForTheRemainderLast) {
    fApi.PridejObjednavky(1, 300);
    fData.Konfigurace().PocetObjednavek = 250;
    tWebarealObjednavky objednavky;
    EXPECT_EQ(objednavky.StahniObjednavky(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    const QStringList cile = Cile(fServer);
    EXPECT_EQ(cile.mid(0, 4),
              QStringList({"POST /login", "GET /orders?limit=100&offset=0",
                           "GET /orders?limit=100&offset=100", "GET /orders?limit=50&offset=200"}));
    EXPECT_EQ(cile.size(), 4 + 250);
    EXPECT_TRUE(cile.contains("GET /order/250"));

    objednavky.NactiObjednavky(fProtokol.Proc());
    EXPECT_EQ(objednavky.Pocet(), 250);
    EXPECT_TRUE(objednavky.ObjednavkaIdExistuje(250));
    EXPECT_FALSE(objednavky.ObjednavkaIdExistuje(251));
}

TEST_F(WebarealApi, TheCacheIsReusedUnlessTheSettingDeletesIt) {
    fApi.PridejObjednavky(1, 3);
    tWebarealObjednavky objednavky;
    EXPECT_EQ(objednavky.StahniObjednavky(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    EXPECT_EQ(Serazene(Cile(fServer).mid(2)), QStringList({"GET /order/1", "GET /order/2", "GET /order/3"}));

    // The shop deletes order 2 and takes order 4.
    fApi.ZmenDetail(2, Detail(2, "e"));
    fApi.PridejObjednavku(Souhrn(4), Detail(4));
    fServer.SmazPozadavky();
    EXPECT_EQ(objednavky.StahniObjednavky(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    EXPECT_EQ(Cile(fServer), QStringList({"POST /login", "GET /orders?limit=100&offset=0", "GET /order/4"}));
    objednavky.NactiObjednavky(fProtokol.Proc());
    EXPECT_EQ(objednavky.Pocet(), 4);
    EXPECT_FALSE(Objednavka(objednavky, 2).DejJeSmazana()) << "the record kept from the first update";
    EXPECT_EQ(Objednavka(objednavky, 4).DejMesto(), QString::fromUtf8("Mělník"));

    // With the setting every record is fetched again.
    fData.Konfigurace().PriAktualizaciObjednavekMazatCache = true;
    fData.Zapis("Objednavky/Obj-77.txt", "kept");
    fServer.SmazPozadavky();
    fProtokol.fRadky.clear();
    EXPECT_EQ(objednavky.StahniObjednavky(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    EXPECT_EQ(fProtokol.fRadky.mid(0, 3),
              QStringList({QString::fromUtf8("Začíná mazání cache..."),
                           QString::fromUtf8("- cache smazána (počet položek: 4)"),
                           QString::fromUtf8("Přihlašování...")}));
    EXPECT_EQ(Serazene(Cile(fServer).mid(2)),
              QStringList({"GET /order/1", "GET /order/2", "GET /order/3", "GET /order/4"}));
    EXPECT_TRUE(fData.Existuje("Objednavky/Obj-77.txt"));
    objednavky.NactiObjednavky(fProtokol.Proc());
    EXPECT_TRUE(Objednavka(objednavky, 2).DejJeSmazana());
}

TEST_F(WebarealApi, AFailedLoginAfterTheCacheWasDeletedLeavesSummariesOnly) {
    fApi.PridejObjednavky(1, 2);
    tWebarealObjednavky objednavky;
    EXPECT_EQ(objednavky.StahniObjednavky(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    const QByteArray stranka = fData.Precti("Objednavky-0.json");

    fData.Konfigurace().PriAktualizaciObjednavekMazatCache = true;
    fData.Konfigurace().Password = QStringLiteral("spatne");
    const QString chyba = TextVyjimky([&] { static_cast<void>(objednavky.StahniObjednavky(fProtokol.Proc())); });
    EXPECT_EQ(chyba, QString::fromUtf8("CHYBA při komunikaci se serverem!\r\n\r\n401: Unauthorized"));
    EXPECT_FALSE(fData.Existuje(Cache(1)));
    EXPECT_EQ(fData.Precti("Objednavky-0.json"), stranka);

    objednavky.NactiObjednavky(fProtokol.Proc());
    ASSERT_EQ(objednavky.Pocet(), 2);
    const tWebarealObjednavka& o = Objednavka(objednavky, 1);
    EXPECT_EQ(o.DejJmenoOdberatele(), QString::fromUtf8("Jan Novák"));
    EXPECT_EQ(o.DejEmail(), "");
    EXPECT_EQ(o.DejUlici(), "");
    EXPECT_EQ(o.DejPocetRadku(), 0);
}

TEST_F(WebarealApi, OrdersJoinTheSummaryWithTheFullRecord) {
    json bezDic = Detail(2);
    bezDic["vatNumber"] = "";
    bezDic["taxId"] = "CZ87654321";
    json spatneDatum = Souhrn(3, "Eva Černá");
    spatneDatum["created"]["date"] = "14. března";
    fApi.PridejObjednavku(Souhrn(1), Detail(1));
    fApi.PridejObjednavku(Souhrn(2), bezDic);
    fApi.PridejObjednavku(spatneDatum, json()); // its full record is not found
    tWebarealObjednavky objednavky;
    const tVysledekUlohy v = objednavky.StahniObjednavky(fProtokol.Proc());
    // A record that is not found is skipped with a warning naming it; the update counts as done.
    EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Varovani);
    EXPECT_EQ(v.fVarovani, QStringList{QString::fromUtf8("objednávka 3: Server odpověděl chybou 404 Not Found.")});
    EXPECT_EQ(fProtokol.fRadky.mid(fProtokol.fRadky.size() - 2),
              QStringList({QString::fromUtf8("Začíná stahování souboru /order/3..."),
                           QString::fromUtf8("UPOZORNĚNÍ! Objednávku 3 se nepodařilo stáhnout (Server odpověděl "
                                             "chybou 404 Not Found.), zůstává bez adresy a položek do příští "
                                             "aktualizace.")}));
    EXPECT_FALSE(fData.Existuje(Cache(3)));

    objednavky.NactiObjednavky(fProtokol.Proc());
    ASSERT_EQ(objednavky.Pocet(), 3);
    const tWebarealObjednavka& o = Objednavka(objednavky, 1);
    EXPECT_EQ(o.DejJmenoOdberatele(), QString::fromUtf8("Jan Novák")) << "the summary's name";
    EXPECT_EQ(o.DejEmail(), "objednavka1@example.com") << "the full record's e-mail";
    EXPECT_EQ(o.DejUlici(), QString::fromUtf8("Lipová 12"));
    EXPECT_EQ(o.DejMesto(), QString::fromUtf8("Mělník"));
    EXPECT_EQ(o.DejPsc(), "27601");
    EXPECT_EQ(o.DejFirmu(), QString::fromUtf8("Zahradník s.r.o."));
    EXPECT_EQ(o.DejIco(), "12345678");
    EXPECT_EQ(o.DejDic(), "CZ12345678");
    EXPECT_EQ(o.fPhone, "601234567");
    EXPECT_EQ(o.DejCisloFaktury(), "2025 0012");
    EXPECT_TRUE(o.DejJeFakturovana());
    EXPECT_FALSE(o.DejJeSmazana());
    EXPECT_EQ(o.DejCisloObjednavky(), "");
    EXPECT_EQ(o.DejStatus(), "");
    EXPECT_EQ(o.DejDatumACasVytvoreni(), tDateTime::FromDateTime(QDate(2025, 3, 14), QTime(15, 25, 7)));
    ASSERT_EQ(o.DejPocetRadku(), 1);
    const IRadekObjednavky* r = o.DejRadek(0);
    EXPECT_EQ(r->DejIdProduktu(), "7");
    EXPECT_EQ(r->DejNazev1(), QString::fromUtf8("borovice kleč"));
    EXPECT_EQ(r->DejMnozstvi(), tCurrency::FromInt(3));
    EXPECT_EQ(r->DejCenuVelko(), tCurrency::FromDouble(37.19));
    EXPECT_EQ(r->DejCenuMalo(), tCurrency::FromInt(45));
    EXPECT_EQ(r->DejNazevProPas(nullptr), QString::fromUtf8("borovice kleč"));

    EXPECT_EQ(Objednavka(objednavky, 2).DejDic(), "CZ87654321");

    const tWebarealObjednavka& bez = Objednavka(objednavky, 3);
    EXPECT_EQ(bez.DejJmenoOdberatele(), QString::fromUtf8("Eva Černá"));
    EXPECT_EQ(bez.DejDatumACasVytvoreni(), tDateTime::FromQDateTime(fTed)) << "the time of loading";
    EXPECT_EQ(bez.DejEmail(), "");
    EXPECT_EQ(bez.DejPocetRadku(), 0);
}

TEST_F(WebarealApi, AFailedRecordRequestStopsTheUpdate) {
    const tTestLimityHttp limity({2000, 300, 10});
    fApi.PridejObjednavky(1, 3);
    tTestHttpOdpoved zaseknuta = Odpoved(200, Bajty(Detail(2)));
    zaseknuta.fZastaveniUprostredTelaMs = 5000;
    fServer.Nastav("/order/2", zaseknuta);
    tWebarealObjednavky objednavky;
    const tVysledekUlohy v = objednavky.StahniObjednavky(fProtokol.Proc());
    EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Chyba);
    EXPECT_TRUE(v.fChyba.startsWith(
        QString::fromUtf8("Stahování z adresy %1/order/2 se nepodařilo: Server neodpověděl včas (")
            .arg(fServer.Adresa())))
        << v.fChyba.toStdString();
    EXPECT_EQ(fProtokol.fRadky.mid(fProtokol.fRadky.size() - 4),
              QStringList({QString::fromUtf8("Začíná stahování souboru /order/1..."), Stazeno(Cache(1)),
                           QString::fromUtf8("Začíná stahování souboru /order/2..."), "CHYBA! " + v.fChyba}));
    EXPECT_TRUE(fData.Existuje(Cache(1)));
    EXPECT_FALSE(fData.Existuje(Cache(2)));
    EXPECT_FALSE(fData.Existuje(Cache(3))) << "the records after a failed one are not asked for";
}

// Every file under the data folder with its bytes.
std::map<QString, QByteArray> SouboryDat(const QString& aDataDir) {
    std::map<QString, QByteArray> soubory;
    QDirIterator it(aDataDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cesta = it.next();
        QFile f(cesta);
        if (f.open(QIODevice::ReadOnly))
            soubory[QDir(aDataDir).relativeFilePath(cesta)] = f.readAll();
    }
    return soubory;
}

// The records of a first update several at once over kept-alive connections: the same requests,
// files and protocol lines as one by one, a skipped record among them, and the token never sent
// to another host.
TEST_F(WebarealApi, ParallelFetchWritesWhatOneByOneWrites) {
    fApi.PridejObjednavky(1, 30);
    fApi.PridejObjednavku(Souhrn(31), json()); // not found
    fApi.PridejObjednavky(32, 40);
    fApi.fZpozdeniZaznamuMs = 20;
    // Order 12 has moved to another host: it is not followed there (nor the key, nor the token).
    tTestHttpServer jinyServer;
    jinyServer.Nastav("/order/12", Odpoved(200, Bajty(Detail(12))));
    fServer.Nastav("/order/12", tTestHttpOdpoved::Presmerovani(jinyServer.Url("/order/12").toUtf8()));

    std::optional<std::map<QString, QByteArray>> soubory;
    QStringList radky;
    for (const int soubezne : {1, 4, 8}) {
        SCOPED_TRACE(soubezne);
        ASSERT_TRUE(QDir(fData.DataDir()).removeRecursively() && QDir().mkpath(fData.DataDir()));
        fServer.SmazPozadavky();
        fProtokol.fRadky.clear();
        fApi.fZaznamuNejviceNaraz = 0;
        fData.Konfigurace().SoubezneDotazy = soubezne;
        tWebarealObjednavky objednavky;
        const tVysledekUlohy v = objednavky.StahniObjednavky(fProtokol.Proc());
        EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Varovani);
        EXPECT_EQ(v.fVarovani, QStringList({QString::fromUtf8("objednávka 12: Server odpověděl chybou 302 Found."),
                                            QString::fromUtf8("objednávka 31: Server odpověděl chybou 404 Not Found.")}));

        const int n = fData.Konfigurace().SoubezneDotazy;
        EXPECT_LE(fApi.fZaznamuNejviceNaraz, n);
        if (n > 1) {
            EXPECT_GT(fApi.fZaznamuNejviceNaraz, 1) << "records asked for at once";
        }
        // The login, the page and the records over at most n connections, kept alive.
        std::set<int> spojeni;
        for (const auto& p : fServer.Pozadavky()) {
            spojeni.insert(p.fPortKlienta);
            OverHlavicky(p, p.fCesta != "/login");
        }
        EXPECT_LE(int(spojeni.size()), n);
        EXPECT_EQ(Cile(fServer).size(), 2 + 40);
        EXPECT_TRUE(jinyServer.Pozadavky().empty());

        if (!soubory) {
            soubory = SouboryDat(fData.DataDir());
            radky = fProtokol.fRadky;
            EXPECT_EQ(soubory->size(), 1u + 38u) << "the page and every record found";
            EXPECT_EQ(radky.mid(3, 4), QStringList({QString::fromUtf8("Začíná stahování souboru /order/1..."),
                                                     Stazeno(Cache(1)),
                                                     QString::fromUtf8("Začíná stahování souboru /order/2..."),
                                                     Stazeno(Cache(2))}));
            EXPECT_EQ(radky.filter(QStringLiteral("UPOZORNĚNÍ! Objednávku ")).size(), 2);
        } else {
            EXPECT_EQ(SouboryDat(fData.DataDir()), *soubory);
            EXPECT_EQ(fProtokol.fRadky, radky);
        }
    }
}

// A cancel while the pages or the records come leaves every file of the earlier update as it was
// and nothing half written; the job says it was cancelled.
TEST_F(WebarealApi, CancelKeepsPagesAndCacheByteForByte) {
    fApi.PridejObjednavky(1, 150);
    fData.Konfigurace().PocetObjednavek = 200;
    fData.Konfigurace().SoubezneDotazy = 4;
    // An earlier update: its pages and records, with contents of their own.
    fData.Zapis("Objednavky-0.json", Bajty(json::array({Souhrn(1)})));
    fData.Zapis("Objednavky-100.json", "[]");
    fData.Zapis(Cache(1), "{\"city\": \"dříve\"}");
    const std::map<QString, QByteArray> predtim = SouboryDat(fData.DataDir());

    struct {
        const char* kdy;
        bool pomalaStranka;     // the second page stands still
        int zpozdeniZaznamuMs;  // each record takes this long
        bool mazatCache;        // the update drops the cached records first
    } pripady[] = {{"while the pages come", true, 0, false},
                   {"while the records come", false, 3000, false},
                   {"while the pages come, cache dropped first", true, 0, true},
                   {"while the records come, cache dropped first", false, 3000, true}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.kdy);
        fProtokol.fRadky.clear();
        fApi.fZpozdeniZaznamuMs = p.zpozdeniZaznamuMs;
        fData.Konfigurace().PriAktualizaciObjednavekMazatCache = p.mazatCache;
        fServer.Nastav("/orders", [&, pomala = p.pomalaStranka](const tTestHttpPozadavek& r) {
            tTestHttpOdpoved o = fApi.SeznamObjednavek(r);
            if (pomala && r.fDotaz.contains("offset=100"))
                o.fZastaveniUprostredTelaMs = 60000;
            return o;
        });
        auto zruseni = std::make_shared<tZruseni>();
        std::thread zrus([zruseni] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            zruseni->Zrus();
        });
        tWebarealObjednavky objednavky;
        const tVysledekUlohy v = ProvedUlohu(
            [&](const tProtokolProc& aProtokol) { return objednavky.StahniObjednavky(aProtokol); },
            fProtokol.Proc(), zruseni);
        zrus.join();
        EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Zruseno);
        EXPECT_EQ(fProtokol.fRadky.last(), QString::fromUtf8("Stahování bylo zrušeno."));
        EXPECT_EQ(fProtokol.fRadky.filter("CHYBA").size(), 0);
        std::map<QString, QByteArray> potom = SouboryDat(fData.DataDir());
        if (p.mazatCache) {
            EXPECT_EQ(fProtokol.fRadky.value(1), QString::fromUtf8("- cache smazána (počet položek: 1)"));
        }
        if (!p.pomalaStranka) {
            // The pages came whole before the cancel: they are the new ones now.
            EXPECT_EQ(potom["Objednavky-0.json"], fApi.StrankaObjednavek(100, 0));
            EXPECT_EQ(potom["Objednavky-100.json"], fApi.StrankaObjednavek(100, 100));
            potom["Objednavky-0.json"] = predtim.at("Objednavky-0.json");
            potom["Objednavky-100.json"] = predtim.at("Objednavky-100.json");
        }
        EXPECT_EQ(potom, predtim) << "no file changed, none added";
        // The pages of this update are the earlier ones again for the next case.
        fData.Zapis("Objednavky-0.json", predtim.at("Objednavky-0.json"));
        fData.Zapis("Objednavky-100.json", predtim.at("Objednavky-100.json"));
    }
    // The server's answers still under way need the fake API alive until they end.
    for (int i = 0; i < 1000 && fApi.fZaznamuBezi > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_F(WebarealApi, LoadFailures) {
    fData.Konfigurace().PocetObjednavek = 250;
    json prvni = json::array();
    for (int id = 1; id <= 100; ++id)
        prvni.push_back(Souhrn(id));
    fData.Zapis("Objednavky-0.json", Bajty(prvni));
    fData.Zapis("Objednavky-100.json", Bajty(json::array({Souhrn(101), Souhrn(50)})));
    tWebarealObjednavky objednavky;
    const QString chyba = TextVyjimky([&] { objednavky.NactiObjednavky(fProtokol.Proc()); });
    EXPECT_EQ(chyba, QString::fromUtf8("Objednávka s ID 50 je v seznamu dvakrát."));
    EXPECT_EQ(objednavky.Pocet(), 101);
    EXPECT_EQ(fProtokol.fRadky.last(), QString::fromUtf8("- hotovo (počet položek: 101)"));

    // A cached record that is no JSON names its file. (A fresh list: the first one holds
    // "none" for order 7 until its next update.)
    fData.Zapis("Objednavky-100.json", "[]");
    fData.Zapis(Cache(7), "{\"city\": ");
    fProtokol.fRadky.clear();
    tWebarealObjednavky objednavky2;
    const QString chyba2 = TextVyjimky([&] { objednavky2.NactiObjednavky(fProtokol.Proc()); });
    EXPECT_TRUE(
        chyba2.startsWith(QDir::toNativeSeparators(fData.Soubor(Cache(7))) + ": Chyba v dokumentu JSON"))
        << chyba2.toStdString();
    EXPECT_EQ(objednavky2.Pocet(), 6);
    EXPECT_EQ(fProtokol.fRadky.last(), QString::fromUtf8("- hotovo (počet položek: 6)"));
}

TEST_F(WebarealApi, ServerIdsNeverMakeAPath) {
    // Only integers name the files; other ids read as 0, and one beyond 32 bits names none.
    json stranka = json::array({{{"id", "../../Produkty-0"}},
                                {{"id", 12.9}},
                                json(),
                                {{"id", 99999999999LL}},
                                {{"id", "7"}},
                                {{"id", -3}}});
    fServer.Nastav("/orders", [&](const tTestHttpPozadavek&) { return Odpoved(200, Bajty(stranka)); });
    for (int id : {0, 12, 7, -3})
        fServer.Nastav(QStringLiteral("/order/%1").arg(id), Odpoved(200, Bajty(Detail(id))));
    tWebarealObjednavky objednavky;
    EXPECT_EQ(objednavky.StahniObjednavky(fProtokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    EXPECT_EQ(Serazene(Cile(fServer).mid(2)),
              Serazene({"GET /order/0", "GET /order/12", "GET /order/7", "GET /order/-3"}));
    QStringList soubory;
    QDirIterator it(fData.DataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        soubory.append(QDir(fData.DataDir()).relativeFilePath(it.next()));
    soubory.sort();
    EXPECT_EQ(soubory, QStringList({"Objednavky-0.json", "Objednavky/Obj--3.json", "Objednavky/Obj-0.json",
                                    "Objednavky/Obj-12.json", "Objednavky/Obj-7.json"}));
}

TEST_F(WebarealApi, CacheEntriesAndFiles) {
    EXPECT_EQ(tWebarealCacheObjednavek::DejNazevSouboru(42), fData.Soubor("Objednavky/Obj-42.json"));
    EXPECT_EQ(tWebarealCacheObjednavek::SmazStazeneSoubory(), 0) << "no folder yet";

    tWebarealCacheObjednavek cache;
    EXPECT_FALSE(cache.ExistujeZaznam(42));
    fData.Zapis(Cache(42), "{}");
    EXPECT_FALSE(cache.ExistujeZaznam(42)) << "a \"none\" entry stays until the cache is emptied";
    cache.Vyprazdni();
    EXPECT_EQ(cache.DejDataPolozky(42), QByteArray("{}"));

    // A new record replaces the entry; the next look-up reads the file.
    const QByteArray novy = R"({"state":"e"})";
    cache.ZapisNovouPolozku(42, &novy);
    EXPECT_EQ(fData.Precti(Cache(42)), novy);
    EXPECT_EQ(cache.PocetZaznamu(), 0);
    EXPECT_EQ(cache.DejDataPolozky(42), novy);
    cache.ZapisNovouPolozku(42, nullptr);
    EXPECT_EQ(cache.PocetZaznamu(), 0);
    EXPECT_EQ(fData.Precti(Cache(42)), novy) << "no data removes the entry only";

    // What cannot be read is no record.
    QDir().mkpath(fData.Soubor(Cache(9)));
    EXPECT_EQ(cache.DejDataPolozky(9), std::nullopt);

    for (const char* nazev : {"Obj-5.json", "obj-6.JSON", "OBJ-.Json", "Obj-7.txt", "Obj7.json",
                              "xObj-1.json", "Obj-5.json.bak", "Obj-8.json/uvnitr.json"})
        fData.Zapis(QStringLiteral("Objednavky/") + nazev, "{}");
    fData.Zapis("Objednavky-0.json", "[]");
    EXPECT_EQ(cache.DejDataPolozky(42), novy);
    EXPECT_EQ(tWebarealCacheObjednavek::SmazStazeneSoubory(), 4); // Obj-42, Obj-5, obj-6, OBJ-
    QStringList zbyle = QDir(fData.Soubor("Objednavky")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    zbyle.sort();
    EXPECT_EQ(zbyle, QStringList({"Obj-5.json.bak", "Obj-7.txt", "Obj-8.json", "Obj-9.json", "Obj7.json",
                                  "xObj-1.json"}));
    EXPECT_TRUE(fData.Existuje("Objednavky-0.json"));
    EXPECT_EQ(cache.DejDataPolozky(42), novy) << "the entries in memory stay";
}

TEST_F(WebarealApi, OrderFilterHasNoOrderNumberRule) {
    struct {
        int id;
        const char* jmeno;
        const char* mesto;
    } zaznamy[] = {
        {1234, "Petr Novák", "Kladno"}, {11234, "Eva Černá", "Mělník"}, {77, "Jana Dvořáková", "Nová Paka"}};
    json stranka = json::array();
    for (const auto& z : zaznamy) {
        stranka.push_back(Souhrn(z.id, z.jmeno));
        json d = Detail(z.id);
        d["city"] = z.mesto;
        d["email"] = "x@example.com";
        d["companyName"] = "";
        fData.Zapis(Cache(z.id), Bajty(d));
    }
    tWebarealObjednavky objednavky;
    ASSERT_EQ(objednavky.ReadDataFromJson(stranka), 3);
    struct {
        const char* filtr;
        QList<int> ids;
    } pripady[] = {
        {"", {77, 1234, 11234}}, {"1234", {1234}}, {"34", {}},
        {"nov", {77, 1234}},     {"PAKA", {77}},   {"27601", {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.filtr);
        tObjednavkyVybrane vybrane;
        objednavky.AplikujFiltr(QString::fromUtf8(p.filtr), &vybrane);
        QList<int> ids(vybrane.begin(), vybrane.end());
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, p.ids);
    }
}

} // namespace
