#pragma once

// The Webareal shop (shop type 1): the platform's JSON web API with a token login. Every
// download logs in anew; lists come page by page into page files in the data folder, the
// full record of every order once into the order cache (the folder "Objednavky"). Loading
// rebuilds the catalogue and the orders from those files alone.

#include "connectors/JsonEshopUtil.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <optional>
#include <unordered_map>

class tHttpKlient;
struct tHttpOdpoved;

// The order ids of the summary pages, in page order and within a page in element order.
class tWebarealIdList : public QList<qint32> {
public:
    // When aData is an array, appends the "id" of every non-null element read as an integer
    // (0 when the element is no object or has none). An id outside the 32-bit range names no
    // order (the summary reads it as -1), so it is left out rather than cut to another number.
    void ReadDataFromJson(const nlohmann::json& aData);
};

// The API client shared by the catalogue and the orders. Every request carries the API key;
// every one after the login also the login token. The server address and the secrets come
// from the settings; the API key and the password never appear in a protocol line or an
// error text.
namespace Webareal {

// Both list endpoints are paged by 100 records; loading counts on it.
constexpr int kVelikostStranky = 100;

// The configured server address (blanks trimmed, trailing "/" dropped) followed by aCesta,
// which starts with "/": "https://api.example.cz/" and "/products" give ".../products".
QString DejAdresu(const QString& aCesta);
// The same with a server address given rather than configured.
QString DejAdresu(const QString& aServer, const QString& aCesta);

// A client for one operation: cookies, at most 30 s to connect and 30 s of silence while
// answering, and the headers Accept, Accept-Charset, X-Wa-api-token and, with a token,
// Authorization: Bearer <token>. Redirects are followed by Proved, not by the client.
std::unique_ptr<tHttpKlient> VytvorKlienta(const QString& aApiKey, const QString* aToken);

// One request with the redirects followed, but only to the same server (the API key, the token
// and the password never go elsewhere); a redirect elsewhere is the answer itself.
tHttpOdpoved Proved(tHttpKlient& aKlient, const QString& aUrl, const QByteArray* aTelo);

// The body of the login request: {"username": ..., "password": ...}.
QByteArray TeloPrihlaseni(const QString& aUsername, const QString& aPassword);

// Logs in and returns the login token; empty when the answer is no object or has no "token".
// A refusal, an empty answer or a failed request throws tChyba with
// "CHYBA při komunikaci se serverem!\r\n\r\n" and the reason.
QString Prihlas(const QString& aUsername, const QString& aPassword, const QString& aApiKey);
// The same over a client made by VytvorKlienta without a token, which may go on to the pages.
QString Prihlas(tHttpKlient& aKlient, const QString& aUsername, const QString& aPassword);

// Logs in with the configured account (a failure goes to the caller, aToken then empty) and
// downloads the list endpoint aCesta page by page: limit = min(page size, records still
// wanted), offset growing by the page size, each page into DejSouborStranky(aPredponaSouboru,
// offset), which is deleted before its request. It stops at a short page or at aMaxPocet
// records. A failure after the login ends the download with "CHYBA! ..." in the protocol and a
// Chyba outcome; the pages before it stay. aSeznamId, when given, collects the ids of every page.
[[nodiscard]] tVysledekUlohy StahniPoStrankach(const QString& aCesta, int aVelikostStranky, int aMaxPocet,
                                               QString& aToken, const tProtokolProc& Protokol,
                                               tWebarealIdList* aSeznamId, const QString& aPredponaSouboru);
// The same over aKlient (made by VytvorKlienta without a token): the login and the pages go over
// its kept-alive connection, and afterwards it carries the token for further requests. The pages
// are set aside until the paging ends, so a cancel leaves every page file as it was.
[[nodiscard]] tVysledekUlohy StahniPoStrankach(tHttpKlient& aKlient, const QString& aCesta,
                                               int aVelikostStranky, int aMaxPocet, QString& aToken,
                                               const tProtokolProc& Protokol, tWebarealIdList* aSeznamId,
                                               const QString& aPredponaSouboru);

// Fetches one record and appends its body to aCil. False (aCil untouched, the reason in aDuvod
// when given) for a status outside 200-299 or an empty body; a failed request throws tChyba, a
// cancel tZruseno. The first form asks over aKlient (a client of VytvorKlienta, kept alive
// between records), the second over a client of its own.
bool StahniDetail(tHttpKlient& aKlient, const QString& aUrl, QByteArray& aCil, QString* aDuvod = nullptr);
bool StahniDetail(const QString& aUrl, const QString& aApiKey, const QString& aToken, QByteArray& aCil,
                  QString* aDuvod = nullptr);

// DataDir + aPredpona + aOffset in decimal + ".json".
QString DejSouborStranky(const QString& aPredpona, qint64 aOffset);

} // namespace Webareal

// --- products ----------------------------------------------------------------------------

using tWebarealProdukt = tJsonProdukt;

class tWebarealProdukty : public tJsonProdukty {
public:
    // Downloads "/products" into "Produkty-0.json", "Produkty-100.json", ...; the catalogue
    // held does not change. A failed login throws.
    tVysledekUlohy StahniProdukty(const tProtokolProc& Protokol) override;
    // Rebuilds the catalogue from the page files, up to the first missing or short page.
    void NactiProdukty(const tProtokolProc& Protokol) override;
};

// --- orders ------------------------------------------------------------------------------

// The full records of the orders as downloaded: in memory by order id, on disk as
// "Objednavky/Obj-<id>.json" in the data folder. An entry is either the record's bytes or
// "none" (looked up, no usable file); files are read once and kept until the cache is emptied.
class tWebarealCacheObjednavek {
public:
    // The file of an order. Named from the integer id only, so no server text ever becomes a path.
    static QString DejNazevSouboru(int aPolozka);
    // Reads the order's file into an entry unless there is one already; an unreadable or
    // missing file gives "none".
    void NactiPolozku(int aPolozka);
    bool ExistujeZaznam(int aPolozka);
    // The full record's bytes, none for a "none" entry.
    std::optional<QByteArray> DejDataPolozky(int aPolozka);
    // Drops the entry; with data, writes the file (atomically, creating its folders). The next
    // look-up reads the new file.
    void ZapisNovouPolozku(int aPolozka, const QByteArray* aData);
    // Deletes the files "Obj-*.json" (any case) of the cache folder and returns how many; the
    // entries in memory stay.
    static int SmazStazeneSoubory();
    // Forgets every entry, the "none" ones too.
    void Vyprazdni() { fZaznamy.clear(); }
    int PocetZaznamu() const { return static_cast<int>(fZaznamy.size()); }

private:
    std::unordered_map<int, std::optional<QByteArray>> fZaznamy;
};

// An order line whose prices are objects: "price": {"value": n}.
class tWebarealRadekObjednavky : public tJsonRadekObjednavky {
protected:
    double CtiCenu(const nlohmann::json& aData, std::string_view aKlic) const override;
};
using tWebarealRadkyObjednavky = tJsonRadkyObjednavky;

// An order: the summary record of an "/orders" page joined with its full record from the cache.
class tWebarealObjednavka : public tJsonObjednavka {
public:
    // A summary record without a full record.
    void ReadDataFromJson(const nlohmann::json& aData) override { ReadDataFromJson(aData, nullptr); }
    // "id", "recipientEmail", "recipientName" and "created"."date" of the summary, then the full
    // record of that id from aCacheObjednavek. Without a full record the e-mail is empty and
    // there are no lines; a full record that is no JSON throws.
    void ReadDataFromJson(const nlohmann::json& aData, tWebarealCacheObjednavek* aCacheObjednavek);

protected:
    std::unique_ptr<tJsonRadekObjednavky> VytvorRadek() const override;
};

class tWebarealObjednavky : public tJsonObjednavky {
public:
    tWebarealObjednavky();

    // Downloads the summary pages ("Objednavky-0.json", ...; at most PocetObjednavek records)
    // and the full record of every listed order that the cache lacks, SoubezneDotazy of them at
    // once over kept-alive connections (the protocol lines and files as if one after the other).
    // With PriAktualizaciObjednavekMazatCache the cached records are dropped first, so all are
    // fetched again (a cancel puts them back). The orders held do not change. A failed login
    // throws; a failed page or record request ends the download as a Chyba outcome (the records
    // after it are not asked for); a record the server answers without success is skipped with a
    // warning line.
    tVysledekUlohy StahniObjednavky(const tProtokolProc& Protokol) override;
    // Rebuilds the orders from the summary pages and the cached full records.
    void NactiObjednavky(const tProtokolProc& Protokol) override;

    tWebarealCacheObjednavek& CacheObjednavek() const { return *fCacheObjednavek; }

protected:
    std::unique_ptr<tJsonObjednavka> NactiObjednavku(const nlohmann::json& aData) const override;

private:
    // The update after the cache was emptied: the summary pages, then the records missing.
    tVysledekUlohy StahniSeznamAZaznamy(const tProtokolProc& Protokol);

    std::unique_ptr<tWebarealCacheObjednavek> fCacheObjednavek;
};

// --- shop type -----------------------------------------------------------------------------

class tWebArealEshop : public tRegistrovanyEshop {
public:
    static constexpr int kId = 1;
    // The one descriptor of the shop type.
    static const tWebArealEshop& Popis();

    std::unique_ptr<tEshopObjekt> VytvorProdukty() const override;
    std::unique_ptr<tEshopObjekt> VytvorObjednavky() const override;
    // The platform's name in the form of its web domain.
    QString NazevEshopu() const override { return QStringLiteral("webareal.cz"); }
    bool PouzivatCislaFaktur() const override { return true; }
    bool PouzivatCislaObjednavek() const override { return false; }
    bool PouzivatStatus() const override { return false; }
    tUdajeEshopu PouzivaneUdaje() const override {
        return udApiServer | udApiKey | udUsername | udPassword | udPocetObjednavek | udMazatCacheObjednavek;
    }
};
