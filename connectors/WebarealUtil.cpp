#include "connectors/WebarealUtil.h"

#include "config/ConfigUtil.h"
#include "connectors/HttpUtil.h"
#include "connectors/MistniKopie.h"
#include "core/Chyba.h"
#include "core/Soubory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace {

const QString kPredponaProduktu = QStringLiteral("Produkty-");
const QString kPredponaObjednavek = QStringLiteral("Objednavky-");
const QString kSlozkaCache = QStringLiteral("Objednavky");

// Longest waits of one request; the program's general defaults are longer, tests shorten them.
constexpr int kLimitSpojeniMs = 30000;
constexpr int kLimitOdpovediMs = 30000;

void Zapis(const tProtokolProc& Protokol, const QString& aText) {
    if (Protokol)
        Protokol(aText);
}

QString NazevStranky(const QString& aPredpona, qint64 aOffset) {
    return aPredpona + QString::number(aOffset) + QStringLiteral(".json");
}

tChyba ChybaKomunikace(const QString& aDuvod) {
    return tChyba(QStringLiteral("CHYBA při komunikaci se serverem!\r\n\r\n") + aDuvod);
}

bool JePresmerovani(long aStatus) {
    return aStatus == 301 || aStatus == 302 || aStatus == 303 || aStatus == 307 || aStatus == 308;
}

int VychoziPort(const QString& aSchema) {
    return aSchema == QLatin1String("https") ? 443 : 80;
}

// The API key, the token and the password go only where the first request went: the same
// scheme, host and port, or the same host moved from http to https on the standard ports.
bool StejnyCil(const QUrl& aOd, const QUrl& aKam) {
    const QString od = aOd.scheme().toLower();
    const QString kam = aKam.scheme().toLower();
    if (kam != QLatin1String("http") && kam != QLatin1String("https"))
        return false;
    if (aOd.host().compare(aKam.host(), Qt::CaseInsensitive) != 0)
        return false;
    const int portOd = aOd.port(VychoziPort(od));
    const int portKam = aKam.port(VychoziPort(kam));
    if (od == kam)
        return portOd == portKam;
    return od == QLatin1String("http") && portOd == 80 && portKam == 443;
}

// One request with the redirects followed. The client itself does not follow them: it would
// send the API key along to any address a redirect names. A redirect elsewhere is not
// followed and its answer is the result, which the callers treat as a failed status.
tHttpOdpoved ProvedSPresmerovanim(tHttpKlient& aKlient, const QString& aUrl, const QByteArray* aTelo) {
    const QUrl puvodni(aUrl);
    QString url = aUrl;
    const QByteArray* telo = aTelo;
    for (long presmerovani = 0;; ++presmerovani) {
        tHttpOdpoved odpoved = telo ? aKlient.Post(url, *telo) : aKlient.Get(url);
        const QByteArray kam = odpoved.Hlavicka("Location").trimmed();
        if (!JePresmerovani(odpoved.fStatus) || kam.isEmpty())
            return odpoved;
        const QUrl dalsi = QUrl(url).resolved(QUrl::fromEncoded(kam, QUrl::TolerantMode));
        if (!dalsi.isValid() || !StejnyCil(puvodni, dalsi))
            return odpoved;
        if (presmerovani >= aKlient.Limity().fMaxPresmerovani)
            throw tChyba(QStringLiteral("Server přesměrovává příliš mnohokrát."));
        // As browsers do: 303 always, 301 and 302 after a POST continue with a GET.
        if (odpoved.fStatus != 307 && odpoved.fStatus != 308)
            telo = nullptr;
        url = dalsi.toString(QUrl::FullyEncoded);
    }
}

// Deletes a page file before its request, so that a failed page leaves no old file behind.
void SmazSoubor(const QString& aCesta) {
    QFile soubor(aCesta);
    if (soubor.exists() && !soubor.remove())
        throw tChyba(QStringLiteral("Soubor %1 nelze smazat: %2")
                         .arg(QDir::toNativeSeparators(aCesta), soubor.errorString()));
}

// The common frame of both loads: the opening line, the collection emptied, the page files
// from offset 0 on, each read while aCtiStranku wants the next, and the closing count line
// (also after a failure, which then goes on to the caller).
void NactiStranky(const tProtokolProc& Protokol, const QString& aUvodniText, const QString& aPredpona,
                  const tKolekceMistniKopie& aKolekce,
                  const std::function<bool(const nlohmann::json& aStranka)>& aCtiStranku) {
    Zapis(Protokol, aUvodniText);
    aKolekce.Vyprazdni();
    try {
        bool dalsi = true;
        for (qint64 m = 0; dalsi; m += Webareal::kVelikostStranky) {
            const bool existuje = CtiMistniKopii(NazevStranky(aPredpona, m), [&](QIODevice& aSoubor) {
                dalsi = aCtiStranku(NactiJsonSoubor(aSoubor, Protokol));
            });
            dalsi = dalsi && existuje;
        }
    } catch (...) {
        Zapis(Protokol, TextyProtokolu::Hotovo(aKolekce.Pocet()));
        throw;
    }
    Zapis(Protokol, TextyProtokolu::Hotovo(aKolekce.Pocet()));
}

bool JeSouborCache(const QString& aNazev) {
    return aNazev.startsWith(QLatin1String("OBJ-"), Qt::CaseInsensitive) &&
           aNazev.endsWith(QLatin1String(".JSON"), Qt::CaseInsensitive);
}

} // namespace

// --- API client ------------------------------------------------------------------------------

void tWebarealIdList::ReadDataFromJson(const nlohmann::json& aData) {
    if (!aData.is_array())
        return;
    for (const nlohmann::json& prvek : aData) {
        if (prvek.is_null())
            continue;
        const qint64 id = Json::DejCeleCislo(prvek, "id");
        if (id >= std::numeric_limits<qint32>::min() && id <= std::numeric_limits<qint32>::max())
            append(static_cast<qint32>(id));
    }
}

namespace Webareal {

QString DejAdresu(const QString& aCesta) {
    return DejAdresu(Config().ApiServer, aCesta);
}

QString DejAdresu(const QString& aServer, const QString& aCesta) {
    QString server = aServer.trimmed();
    while (server.endsWith(u'/'))
        server.chop(1);
    return server + aCesta;
}

tHttpOdpoved Proved(tHttpKlient& aKlient, const QString& aUrl, const QByteArray* aTelo) {
    return ProvedSPresmerovanim(aKlient, aUrl, aTelo);
}

QByteArray TeloPrihlaseni(const QString& aUsername, const QString& aPassword) {
    // Built by the JSON writer, so quotes or backslashes in the password cannot break the body.
    nlohmann::ordered_json pozadavek = nlohmann::ordered_json::object();
    pozadavek["username"] = aUsername.toStdString();
    pozadavek["password"] = aPassword.toStdString();
    const std::string text = pozadavek.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::unique_ptr<tHttpKlient> VytvorKlienta(const QString& aApiKey, const QString* aToken) {
    auto klient = std::make_unique<tHttpKlient>();
    klient->PovolitCookies(true);
    klient->SledovatPresmerovani(false); // Proved follows them
    tHttpLimity limity = klient->Limity();
    limity.fSpojeniMs = std::min(limity.fSpojeniMs, kLimitSpojeniMs);
    limity.fZastaveniMs = std::min(limity.fZastaveniMs, kLimitOdpovediMs);
    klient->NastavLimity(limity);
    klient->NastavHlavicku("Accept", "application/json");
    klient->NastavHlavicku("Accept-Charset", "utf-8");
    klient->NastavHlavicku("X-Wa-api-token", aApiKey.toUtf8());
    if (aToken)
        klient->NastavHlavicku("Authorization", "Bearer " + aToken->toUtf8());
    return klient;
}

QString Prihlas(const QString& aUsername, const QString& aPassword, const QString& aApiKey) {
    const QByteArray telo = TeloPrihlaseni(aUsername, aPassword);
    tHttpOdpoved odpoved;
    try {
        std::unique_ptr<tHttpKlient> klient = VytvorKlienta(aApiKey, nullptr);
        odpoved = Proved(*klient, DejAdresu(QStringLiteral("/login")), &telo);
    } catch (const tChyba& e) {
        throw ChybaKomunikace(e.Zprava());
    }
    if (!odpoved.JeUspech())
        throw ChybaKomunikace(QStringLiteral("%1: %2").arg(odpoved.fStatus).arg(odpoved.fStatusText));
    if (odpoved.fTelo.isEmpty())
        throw ChybaKomunikace(QStringLiteral("Odpověď od serveru je prázdná."));
    nlohmann::json koren;
    try {
        koren = Json::Nacti(odpoved.fTelo);
    } catch (const tChyba& e) {
        throw ChybaKomunikace(e.Zprava());
    }
    return Json::DejText(koren, "token");
}

void StahniPoStrankach(const QString& aCesta, int aVelikostStranky, int aMaxPocet, QString& aToken,
                       const tProtokolProc& Protokol, tWebarealIdList* aSeznamId,
                       const QString& aPredponaSouboru) {
    aToken.clear();
    const qint64 p = std::max(aVelikostStranky, 1);
    const tConfig& konfigurace = Config();
    Zapis(Protokol, QStringLiteral("Přihlašování..."));
    aToken = Prihlas(konfigurace.Username, konfigurace.Password, konfigurace.ApiKey);
    const QString adresa = DejAdresu(aCesta);
    Zapis(Protokol, TextyProtokolu::ZacinaStahovani(adresa));
    try {
        std::unique_ptr<tHttpKlient> klient = VytvorKlienta(konfigurace.ApiKey, &aToken);
        qint64 m = 0;
        qint64 s = 0;
        while (s < aMaxPocet) {
            const QString nazev = NazevStranky(aPredponaSouboru, m);
            SmazSoubor(DejSouborStranky(aPredponaSouboru, m));
            const qint64 limit = std::min(p, aMaxPocet - s);
            const tHttpOdpoved odpoved =
                Proved(*klient, adresa + QStringLiteral("?limit=%1&offset=%2").arg(limit).arg(m), nullptr);
            m += p;
            if (!odpoved.JeUspech())
                throw tChyba(QStringLiteral("Chyba %1: %2").arg(odpoved.fStatus).arg(odpoved.fStatusText));
            if (odpoved.fTelo.isEmpty())
                throw tChyba(QStringLiteral("Chyba - odpověď serveru je prázdná."));
            UlozDoDat(nazev, odpoved.fTelo);
            Zapis(Protokol, TextyProtokolu::StahovaniDokonceno(odpoved.fTelo.size()));
            const nlohmann::json koren = Json::Nacti(odpoved.fTelo);
            const qint64 c = koren.is_array() ? qint64(koren.size()) : 0;
            s += c;
            if (aSeznamId)
                aSeznamId->ReadDataFromJson(koren);
            if (c < p)
                break; // a short page is the last one
        }
    } catch (const tZruseno&) {
        throw;
    } catch (const std::exception& e) {
        Zapis(Protokol, TextyProtokolu::Chyba(TextChyby(e)));
    }
}

bool StahniDetail(const QString& aUrl, const QString& aApiKey, const QString& aToken, QByteArray& aCil) {
    std::unique_ptr<tHttpKlient> klient = VytvorKlienta(aApiKey, &aToken);
    const tHttpOdpoved odpoved = Proved(*klient, aUrl, nullptr);
    if (!odpoved.JeUspech() || odpoved.fTelo.isEmpty())
        return false;
    aCil.append(odpoved.fTelo);
    return true;
}

QString DejSouborStranky(const QString& aPredpona, qint64 aOffset) {
    return Config().DataDir + NazevStranky(aPredpona, aOffset);
}

} // namespace Webareal

// --- products ----------------------------------------------------------------------------

void tWebarealProdukty::StahniProdukty(const tProtokolProc& Protokol) {
    QString token; // lives for this download only
    Webareal::StahniPoStrankach(QStringLiteral("/products"), Webareal::kVelikostStranky, 999999999, token,
                                Protokol, nullptr, kPredponaProduktu);
}

void tWebarealProdukty::NactiProdukty(const tProtokolProc& Protokol) {
    NactiStranky(Protokol, TextyProtokolu::NacitaniProduktu(), kPredponaProduktu,
                 {[this] { Vyprazdni(); }, [this] { return qint64(Pocet()); }},
                 [this](const nlohmann::json& aStranka) {
                     return ReadDataFromJson(aStranka, false) >= Webareal::kVelikostStranky;
                 });
}

// --- order cache -----------------------------------------------------------------------------

QString tWebarealCacheObjednavek::DejNazevSouboru(int aPolozka) {
    return Config().DataDir + kSlozkaCache + u'/' + QStringLiteral("Obj-%1.json").arg(aPolozka);
}

void tWebarealCacheObjednavek::NactiPolozku(int aPolozka) {
    if (fZaznamy.count(aPolozka))
        return;
    std::optional<QByteArray> data;
    const QString cesta = DejNazevSouboru(aPolozka);
    if (QFileInfo(cesta).isFile()) {
        try {
            data = NactiSoubor(cesta);
        } catch (const tChyba&) {
            data.reset(); // an unreadable file is no record; a later update fetches it again
        }
    }
    fZaznamy.emplace(aPolozka, std::move(data));
}

bool tWebarealCacheObjednavek::ExistujeZaznam(int aPolozka) {
    return DejDataPolozky(aPolozka).has_value();
}

std::optional<QByteArray> tWebarealCacheObjednavek::DejDataPolozky(int aPolozka) {
    NactiPolozku(aPolozka);
    return fZaznamy.at(aPolozka);
}

void tWebarealCacheObjednavek::ZapisNovouPolozku(int aPolozka, const QByteArray* aData) {
    fZaznamy.erase(aPolozka);
    if (!aData)
        return;
    UlozSouborAtomicky(DejNazevSouboru(aPolozka), *aData);
}

int tWebarealCacheObjednavek::SmazStazeneSoubory() {
    const QDir slozka(Config().DataDir + kSlozkaCache);
    if (!slozka.exists())
        return 0;
    int smazano = 0;
    const QFileInfoList soubory =
        slozka.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& soubor : soubory)
        if (JeSouborCache(soubor.fileName()) && QFile::remove(soubor.filePath()))
            ++smazano;
    return smazano;
}

// --- orders ----------------------------------------------------------------------------------

double tWebarealRadekObjednavky::CtiCenu(const nlohmann::json& aData, std::string_view aKlic) const {
    return Json::DejCislo(aData, {aKlic, "value"});
}

void tWebarealObjednavka::ReadDataFromJson(const nlohmann::json& aData,
                                           tWebarealCacheObjednavek* aCacheObjednavek) {
    if (aData.is_null())
        return;
    fId = CtiId(aData);
    nlohmann::json uplny; // without a full record every key of it reads as no value
    if (aCacheObjednavek) {
        if (std::optional<QByteArray> data = aCacheObjednavek->DejDataPolozky(fId)) {
            try {
                uplny = Json::Nacti(*data);
            } catch (const tChyba& e) {
                throw tChyba(QStringLiteral("%1: %2").arg(
                    QDir::toNativeSeparators(tWebarealCacheObjednavek::DejNazevSouboru(fId)), e.Zprava()));
            }
        }
    }
    fEmail = Json::DejText(aData, "recipientEmail");
    fName = Json::DejText(aData, "recipientName");
    fCreated = CtiDatumCas(Json::DejText(aData, {"created", "date"}));
    ReadDetailFromJson(uplny);
}

std::unique_ptr<tJsonRadekObjednavky> tWebarealObjednavka::VytvorRadek() const {
    return std::make_unique<tWebarealRadekObjednavky>();
}

tWebarealObjednavky::tWebarealObjednavky() : fCacheObjednavek(std::make_unique<tWebarealCacheObjednavek>()) {}

std::unique_ptr<tJsonObjednavka> tWebarealObjednavky::NactiObjednavku(const nlohmann::json& aData) const {
    auto o = std::make_unique<tWebarealObjednavka>();
    o->ReadDataFromJson(aData, fCacheObjednavek.get());
    return o;
}

void tWebarealObjednavky::StahniObjednavky(const tProtokolProc& Protokol) {
    tWebarealIdList ids;
    fCacheObjednavek->Vyprazdni();
    const tConfig& konfigurace = Config();
    if (konfigurace.PriAktualizaciObjednavekMazatCache) {
        Zapis(Protokol, QStringLiteral("Začíná mazání cache..."));
        const int smazano = tWebarealCacheObjednavek::SmazStazeneSoubory();
        Zapis(Protokol, QStringLiteral("- cache smazána (počet položek: %1)").arg(smazano));
    }
    QString token;
    Webareal::StahniPoStrankach(QStringLiteral("/orders"), Webareal::kVelikostStranky,
                                konfigurace.PocetObjednavek, token, Protokol, &ids, kPredponaObjednavek);
    for (const qint32 id : std::as_const(ids)) {
        if (fCacheObjednavek->ExistujeZaznam(id))
            continue;
        const QString cesta = QStringLiteral("/order/%1").arg(id);
        Zapis(Protokol, TextyProtokolu::ZacinaStahovani(cesta));
        QByteArray data;
        if (Webareal::StahniDetail(Webareal::DejAdresu(cesta), konfigurace.ApiKey, token, data)) {
            fCacheObjednavek->ZapisNovouPolozku(id, &data);
            Zapis(Protokol, TextyProtokolu::StahovaniDokonceno(data.size()));
        }
    }
}

void tWebarealObjednavky::NactiObjednavky(const tProtokolProc& Protokol) {
    const qint64 maxPocet = Config().PocetObjednavek;
    qint64 s = 0;
    NactiStranky(Protokol, TextyProtokolu::NacitaniObjednavek(), kPredponaObjednavek,
                 {[this] { Vyprazdni(); }, [this] { return qint64(Pocet()); }},
                 [&](const nlohmann::json& aStranka) {
                     const int b = ReadDataFromJson(aStranka);
                     if (b < Webareal::kVelikostStranky)
                         return false;
                     s += b;
                     return s < maxPocet;
                 });
}

// --- shop type --------------------------------------------------------------------------------

const tWebArealEshop& tWebArealEshop::Popis() {
    static const tWebArealEshop popis;
    return popis;
}

std::unique_ptr<tEshopObjekt> tWebArealEshop::VytvorProdukty() const {
    return std::make_unique<tWebarealProdukty>();
}

std::unique_ptr<tEshopObjekt> tWebArealEshop::VytvorObjednavky() const {
    return std::make_unique<tWebarealObjednavky>();
}
