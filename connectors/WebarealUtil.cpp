#include "connectors/WebarealUtil.h"

#include "config/ConfigUtil.h"
#include "connectors/HttpUtil.h"
#include "connectors/MistniKopie.h"
#include "core/Chyba.h"
#include "core/Soubory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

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

// The warning of an order record the server would not give; the order stays without its details.
QString TextPreskoceneObjednavky(qint32 aId, const QString& aDuvod) {
    return QStringLiteral("Objednávku %1 se nepodařilo stáhnout (%2), zůstává bez adresy a položek "
                          "do příští aktualizace.")
        .arg(aId)
        .arg(aDuvod);
}

std::filesystem::path CestaFs(const QString& aCesta) {
    return std::filesystem::path(QDir::toNativeSeparators(aCesta).toStdU16String());
}

// The pages of one paged download, kept aside in a temporary folder inside the data folder until
// the download ends. A cancel drops them with the folder, so every page file stays as it was and
// the pages on disk always come from one download; otherwise Potvrd moves them into place.
class tOdlozeneStranky {
public:
    void Pridej(const QString& aNazev, const QByteArray& aData) {
        if (!fSlozka) {
            OverSlozkuDat(aNazev);
            const QString dataDir = Config().DataDir;
            fSlozka = std::make_unique<QTemporaryDir>(dataDir + QStringLiteral(".stahovani-XXXXXX"));
            if (!fSlozka->isValid())
                throw tChyba(QStringLiteral("Soubor %1 nelze uložit: %2")
                                 .arg(QDir::toNativeSeparators(dataDir + aNazev), fSlozka->errorString()));
        }
        UlozSouborAtomicky(fSlozka->filePath(aNazev), aData);
        fNazvy.append(aNazev);
    }
    // Each page replaces its file in one step (the old one stays whole until then).
    void Potvrd() {
        while (!fNazvy.isEmpty()) {
            const QString nazev = fNazvy.takeFirst();
            const QString cil = Config().DataDir + nazev;
            std::error_code chyba;
            std::filesystem::rename(CestaFs(fSlozka->filePath(nazev)), CestaFs(cil), chyba);
            if (chyba)
                throw tChyba(
                    QStringLiteral("Soubor %1 nelze uložit: %2")
                        .arg(QDir::toNativeSeparators(cil), QString::fromStdString(chyba.message())));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> fSlozka;
    QStringList fNazvy;
};

// How the fetch of one order record ended.
struct tZaznamObjednavky {
    enum class tStav { Stazen, Preskocen, Chyba, Zrusen };
    tStav fStav = tStav::Chyba;
    QByteArray fData; // Stazen: the body
    QString fText;    // Preskocen: why; Chyba: the failure with the address
};

tZaznamObjednavky StahniZaznam(tHttpKlient& aKlient, const QString& aUrl) {
    tZaznamObjednavky z;
    try {
        z.fStav = Webareal::StahniDetail(aKlient, aUrl, z.fData, &z.fText)
                      ? tZaznamObjednavky::tStav::Stazen
                      : tZaznamObjednavky::tStav::Preskocen;
    } catch (const tZruseno&) {
        z.fStav = tZaznamObjednavky::tStav::Zrusen;
    } catch (const std::exception& e) {
        z.fText = TextSelhaniStahovani(aUrl, TextChyby(e));
    }
    return z;
}

// Several order records in flight at once: workers, each with a kept-alive client of its own,
// take the next record in the order of the ids; the caller takes the results in that same order,
// whatever order they arrive in. A failed or cancelled record stops the taking of further ones.
class tFrontaZaznamu {
public:
    explicit tFrontaZaznamu(QStringList aAdresy)
        : fAdresy(std::move(aAdresy)), fVysledky(std::size_t(fAdresy.size())), fKonec(int(fAdresy.size())) {}

    // A worker's loop on its own thread.
    void Pracuj(tHttpKlient& aKlient) {
        for (;;) {
            int i = 0;
            {
                std::lock_guard lock(fMutex);
                if (fDalsi >= fKonec)
                    return;
                i = fDalsi++;
            }
            tZaznamObjednavky z = StahniZaznam(aKlient, fAdresy[i]);
            {
                std::lock_guard lock(fMutex);
                if (z.fStav == tZaznamObjednavky::tStav::Chyba || z.fStav == tZaznamObjednavky::tStav::Zrusen)
                    fKonec = std::min(fKonec, i + 1);
                fVysledky[std::size_t(i)] = std::move(z);
            }
            fHotovo.notify_all();
        }
    }
    // The result of record i once it is in. Every record up to the first failed one is taken by
    // some worker, and each request ends by its time-outs or the cancel, so the wait is bounded.
    tZaznamObjednavky Vezmi(int i) {
        std::unique_lock lock(fMutex);
        fHotovo.wait(lock, [&] { return fVysledky[std::size_t(i)].has_value(); });
        return std::move(*fVysledky[std::size_t(i)]);
    }
    // No further record is taken.
    void Zastav() {
        std::lock_guard lock(fMutex);
        fKonec = std::min(fKonec, fDalsi);
    }

private:
    const QStringList fAdresy;
    std::mutex fMutex;
    std::condition_variable fHotovo;
    std::vector<std::optional<tZaznamObjednavky>> fVysledky;
    int fDalsi = 0;
    int fKonec;
};

// Fetches the records of aIds into the cache with up to aSoubezne requests in flight (aKlient
// first, more clients from aNovyKlient), writing the protocol lines and files in the order of the
// ids as one-by-one fetching would. A record answered without success is skipped with a warning;
// a failed one ends the fetching with "CHYBA! ..."; a cancel throws tZruseno once every worker has
// stopped (the files of records stored before stay, nothing is half written).
tVysledekUlohy StahniZaznamy(tHttpKlient& aKlient,
                             const std::function<std::unique_ptr<tHttpKlient>()>& aNovyKlient,
                             const QList<qint32>& aIds, int aSoubezne, tWebarealCacheObjednavek& aCache,
                             const tProtokolProc& Protokol) {
    tVysledekUlohy vysledek;
    const int pocet = int(aIds.size());
    if (pocet == 0)
        return vysledek;
    QStringList cesty;
    QStringList adresy;
    for (const qint32 id : aIds) {
        cesty.append(QStringLiteral("/order/%1").arg(id));
        adresy.append(Webareal::DejAdresu(cesty.last()));
    }
    // The workers' requests end at a cancel of the job, or when the fetching ends early.
    auto zastav = std::make_shared<tZruseni>();
    tZruseni::tOdber odber;
    if (const auto& zruseni = tKontextUlohy::Aktualni().fZruseni)
        odber = zruseni->PriZruseni([zastav] { zastav->Zrus(); });
    // Progress counts records here, not the bytes of each.
    const auto priprav = [&](tHttpKlient& aK) {
        aK.NastavZruseni(zastav);
        aK.NastavPrubeh({});
    };
    priprav(aKlient);

    // The lines and the file of record i; false ends the fetching.
    const auto zpracuj = [&](int i, tZaznamObjednavky& z) {
        const qint32 id = aIds[i];
        switch (z.fStav) {
        case tZaznamObjednavky::tStav::Zrusen:
            throw tZruseno();
        case tZaznamObjednavky::tStav::Chyba:
            Zapis(Protokol, TextyProtokolu::Chyba(z.fText));
            vysledek.Pridej(tVysledekUlohy::Selhani(z.fText));
            return false;
        case tZaznamObjednavky::tStav::Preskocen:
            Zapis(Protokol, TextyProtokolu::Upozorneni(TextPreskoceneObjednavky(id, z.fText)));
            vysledek.Varuj(QStringLiteral("objednávka %1: %2").arg(id).arg(z.fText));
            break;
        case tZaznamObjednavky::tStav::Stazen:
            OverZruseni(); // a cancel keeps the cache as it was, also for a record just in
            try {
                aCache.ZapisNovouPolozku(id, &z.fData);
            } catch (const tChyba& e) {
                Zapis(Protokol, TextyProtokolu::Chyba(e.Zprava()));
                vysledek.Pridej(tVysledekUlohy::Selhani(e.Zprava()));
                return false;
            }
            Zapis(Protokol, TextyProtokolu::StahovaniDokonceno(z.fData.size()));
            break;
        }
        HlasPrubeh(tPrubeh{QStringLiteral("objednávka %1 z %2").arg(i + 1).arg(pocet), i + 1, pocet, false});
        return true;
    };

    const int vlaken = std::clamp(aSoubezne, 1, pocet);
    if (vlaken == 1) {
        for (int i = 0; i < pocet; ++i) {
            Zapis(Protokol, TextyProtokolu::ZacinaStahovani(cesty[i]));
            tZaznamObjednavky z = StahniZaznam(aKlient, adresy[i]);
            if (!zpracuj(i, z))
                break;
        }
        return vysledek;
    }

    std::vector<std::unique_ptr<tHttpKlient>> klienti;
    for (int k = 1; k < vlaken; ++k) {
        klienti.push_back(aNovyKlient());
        priprav(*klienti.back());
    }
    tFrontaZaznamu fronta(adresy);
    std::vector<std::thread> vlakna;
    // However this ends, no worker outlives it: the rest is not taken, requests in flight stop.
    struct tUklid {
        tFrontaZaznamu& fFronta;
        tZruseni& fZastav;
        std::vector<std::thread>& fVlakna;
        ~tUklid() {
            fFronta.Zastav();
            fZastav.Zrus();
            for (std::thread& v : fVlakna)
                v.join();
        }
    } uklid{fronta, *zastav, vlakna};
    vlakna.emplace_back([&fronta, &aKlient] { fronta.Pracuj(aKlient); });
    for (const auto& k : klienti)
        vlakna.emplace_back([&fronta, k = k.get()] { fronta.Pracuj(*k); });
    for (int i = 0; i < pocet; ++i) {
        tZaznamObjednavky z = fronta.Vezmi(i);
        if (z.fStav != tZaznamObjednavky::tStav::Zrusen)
            Zapis(Protokol, TextyProtokolu::ZacinaStahovani(cesty[i]));
        if (!zpracuj(i, z))
            break;
    }
    return vysledek;
}

bool JeSouborCache(const QString& aNazev) {
    return aNazev.startsWith(QLatin1String("OBJ-"), Qt::CaseInsensitive) &&
           aNazev.endsWith(QLatin1String(".JSON"), Qt::CaseInsensitive);
}

QFileInfoList SouboryCache() {
    const QDir slozka(Config().DataDir + kSlozkaCache);
    QFileInfoList soubory;
    if (slozka.exists())
        for (const QFileInfo& soubor :
             slozka.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (JeSouborCache(soubor.fileName()))
                soubory.append(soubor);
    return soubory;
}

// The cache files an update drops when PriAktualizaciObjednavekMazatCache is on: moved aside at
// its start and deleted with their folder at its end, or put back when the update is cancelled,
// so that a cancel leaves the cache as it was.
class tOdlozenaCache {
public:
    // Returns how many files left the cache.
    int Odloz() {
        const QFileInfoList soubory = SouboryCache();
        if (soubory.isEmpty())
            return 0;
        fStranou = std::make_unique<QTemporaryDir>(Config().DataDir + QStringLiteral(".cache-XXXXXX"));
        int pocet = 0;
        for (const QFileInfo& soubor : soubory) {
            if (fStranou->isValid() &&
                QFile::rename(soubor.filePath(), fStranou->filePath(soubor.fileName())))
                fNazvy.append(soubor.fileName());
            else if (!QFile::remove(soubor.filePath()))
                continue; // as before: a file that cannot go stays and is not counted
            ++pocet;
        }
        return pocet;
    }
    // After a cancel: every file that was not written anew meanwhile goes back.
    void Vrat() {
        const QString slozka = Config().DataDir + kSlozkaCache + u'/';
        for (const QString& nazev : std::as_const(fNazvy))
            if (!QFileInfo::exists(slozka + nazev))
                QFile::rename(fStranou->filePath(nazev), slozka + nazev);
    }

private:
    std::unique_ptr<QTemporaryDir> fStranou;
    QStringList fNazvy;
};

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
    std::unique_ptr<tHttpKlient> klient;
    try {
        klient = VytvorKlienta(aApiKey, nullptr);
    } catch (const tChyba& e) {
        throw ChybaKomunikace(e.Zprava());
    }
    return Prihlas(*klient, aUsername, aPassword);
}

QString Prihlas(tHttpKlient& aKlient, const QString& aUsername, const QString& aPassword) {
    const QByteArray telo = TeloPrihlaseni(aUsername, aPassword);
    tHttpOdpoved odpoved;
    try {
        odpoved = Proved(aKlient, DejAdresu(QStringLiteral("/login")), &telo);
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

tVysledekUlohy StahniPoStrankach(const QString& aCesta, int aVelikostStranky, int aMaxPocet, QString& aToken,
                                 const tProtokolProc& Protokol, tWebarealIdList* aSeznamId,
                                 const QString& aPredponaSouboru) {
    aToken.clear();
    std::unique_ptr<tHttpKlient> klient = VytvorKlienta(Config().ApiKey, nullptr);
    return StahniPoStrankach(*klient, aCesta, aVelikostStranky, aMaxPocet, aToken, Protokol, aSeznamId,
                             aPredponaSouboru);
}

tVysledekUlohy StahniPoStrankach(tHttpKlient& aKlient, const QString& aCesta, int aVelikostStranky,
                                 int aMaxPocet, QString& aToken, const tProtokolProc& Protokol,
                                 tWebarealIdList* aSeznamId, const QString& aPredponaSouboru) {
    aToken.clear();
    const qint64 p = std::max(aVelikostStranky, 1);
    const tConfig& konfigurace = Config();
    Zapis(Protokol, QStringLiteral("Přihlašování..."));
    aToken = Prihlas(aKlient, konfigurace.Username, konfigurace.Password);
    // From here on every request of the client carries the token.
    aKlient.NastavHlavicku("Authorization", "Bearer " + aToken.toUtf8());
    const QString adresa = DejAdresu(aCesta);
    Zapis(Protokol, TextyProtokolu::ZacinaStahovani(adresa));
    tOdlozeneStranky stranky;
    QString selhanaStranka; // its old file goes: the load must stop before it
    QString chyba;
    try {
        qint64 m = 0;
        qint64 s = 0;
        QByteArray predchozi;
        while (s < aMaxPocet) {
            const QString nazev = NazevStranky(aPredponaSouboru, m);
            selhanaStranka = nazev;
            const qint64 limit = std::min(p, aMaxPocet - s);
            const tHttpOdpoved odpoved =
                Proved(aKlient, adresa + QStringLiteral("?limit=%1&offset=%2").arg(limit).arg(m), nullptr);
            m += p;
            if (!odpoved.JeUspech())
                throw tChyba(QStringLiteral("Chyba %1: %2").arg(odpoved.fStatus).arg(odpoved.fStatusText));
            if (odpoved.fTelo.isEmpty())
                throw tChyba(QStringLiteral("Chyba - odpověď serveru je prázdná."));
            // A server that ignores the offset would hand out its first page for ever.
            if (odpoved.fTelo == predchozi)
                throw tChyba(
                    QStringLiteral("Chyba - server vrátil tutéž stránku znovu, další stránky nedává."));
            stranky.Pridej(nazev, odpoved.fTelo);
            selhanaStranka.clear(); // stored as it came, even if it is no JSON
            Zapis(Protokol, TextyProtokolu::StahovaniDokonceno(odpoved.fTelo.size()));
            const nlohmann::json koren = Json::Nacti(odpoved.fTelo);
            const qint64 c = koren.is_array() ? qint64(koren.size()) : 0;
            s += c;
            if (aSeznamId)
                aSeznamId->ReadDataFromJson(koren);
            HlasPrubeh(
                tPrubeh{QStringLiteral("stránka %1 (záznamů: %2)").arg(m / p).arg(s), m / p, -1, false});
            if (c < p)
                break; // a short page is the last one
            predchozi = odpoved.fTelo;
        }
    } catch (const tZruseno&) {
        throw; // the pages set aside go with their folder
    } catch (const std::exception& e) {
        chyba = TextChyby(e);
    }
    OverZruseni();
    try {
        stranky.Potvrd();
        if (!chyba.isEmpty() && !selhanaStranka.isEmpty())
            SmazSoubor(konfigurace.DataDir + selhanaStranka);
    } catch (const std::exception& e) {
        if (chyba.isEmpty())
            chyba = TextChyby(e);
    }
    if (chyba.isEmpty())
        return {};
    Zapis(Protokol, TextyProtokolu::Chyba(chyba));
    return tVysledekUlohy::Selhani(TextSelhaniStahovani(adresa, chyba));
}

bool StahniDetail(tHttpKlient& aKlient, const QString& aUrl, QByteArray& aCil, QString* aDuvod) {
    const tHttpOdpoved odpoved = Proved(aKlient, aUrl, nullptr);
    if (!odpoved.JeUspech() || odpoved.fTelo.isEmpty()) {
        if (aDuvod)
            *aDuvod = odpoved.JeUspech() ? QStringLiteral("Odpověď serveru je prázdná.")
                                         : odpoved.PopisChybnehoStatusu();
        return false;
    }
    aCil.append(odpoved.fTelo);
    return true;
}

bool StahniDetail(const QString& aUrl, const QString& aApiKey, const QString& aToken, QByteArray& aCil,
                  QString* aDuvod) {
    return StahniDetail(*VytvorKlienta(aApiKey, &aToken), aUrl, aCil, aDuvod);
}

QString DejSouborStranky(const QString& aPredpona, qint64 aOffset) {
    return Config().DataDir + NazevStranky(aPredpona, aOffset);
}

} // namespace Webareal

// --- products ----------------------------------------------------------------------------

tVysledekUlohy tWebarealProdukty::StahniProdukty(const tProtokolProc& Protokol) {
    QString token; // lives for this download only
    return Webareal::StahniPoStrankach(QStringLiteral("/products"), Webareal::kVelikostStranky, 999999999,
                                       token, Protokol, nullptr, kPredponaProduktu);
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
    int smazano = 0;
    for (const QFileInfo& soubor : SouboryCache())
        if (QFile::remove(soubor.filePath()))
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

tVysledekUlohy tWebarealObjednavky::StahniObjednavky(const tProtokolProc& Protokol) {
    fCacheObjednavek->Vyprazdni();
    const tConfig& konfigurace = Config();
    tOdlozenaCache odlozena;
    if (konfigurace.PriAktualizaciObjednavekMazatCache) {
        Zapis(Protokol, QStringLiteral("Začíná mazání cache..."));
        const int smazano = odlozena.Odloz();
        Zapis(Protokol, QStringLiteral("- cache smazána (počet položek: %1)").arg(smazano));
    }
    try {
        return StahniSeznamAZaznamy(Protokol);
    } catch (const tZruseno&) {
        odlozena.Vrat();
        throw;
    }
}

tVysledekUlohy tWebarealObjednavky::StahniSeznamAZaznamy(const tProtokolProc& Protokol) {
    const tConfig& konfigurace = Config();
    tWebarealIdList ids;
    // One kept-alive connection for the login, the pages and the first records.
    QString token;
    std::unique_ptr<tHttpKlient> klient = Webareal::VytvorKlienta(konfigurace.ApiKey, nullptr);
    tVysledekUlohy vysledek =
        Webareal::StahniPoStrankach(*klient, QStringLiteral("/orders"), Webareal::kVelikostStranky,
                                    konfigurace.PocetObjednavek, token, Protokol, &ids, kPredponaObjednavek);
    // The records the cache lacks, each once.
    QList<qint32> chybi;
    std::unordered_set<qint32> videno;
    for (const qint32 id : std::as_const(ids))
        if (videno.insert(id).second && !fCacheObjednavek->ExistujeZaznam(id))
            chybi.append(id);
    const auto novyKlient = [&] { return Webareal::VytvorKlienta(konfigurace.ApiKey, &token); };
    vysledek.Pridej(
        StahniZaznamy(*klient, novyKlient, chybi, konfigurace.SoubezneDotazy, *fCacheObjednavek, Protokol));
    return vysledek;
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
