/*
 * Runs a connection test for the configured shop type and collects named checks (products, orders,
 * login) into a tVysledekTestuSpojeni. For feed shops, the product feed and the order export are
 * streamed chunk by chunk from the HTTP client into counters: tPocitadloXml on a QXmlStreamReader,
 * and tPocitadloJsonObjednavek, a byte-level scanner. A large answer is therefore judged after its
 * first bytes. Webareal is tested by logging in for a token and asking each list for one record.
 * Every message passes through tTajemstvi, which masks the passwords, the key and the URL queries.
 * tKontroly hands each check to the caller's callback as soon as it is added.
 */
#include "connectors/TestSpojeni.h"

#include "connectors/DemoEshopUtil.h"
#include "connectors/EshopRychleUtil.h"
#include "connectors/HttpUtil.h"
#include "connectors/JsonUtil.h"
#include "connectors/ShoptetUtil.h"
#include "connectors/WebarealUtil.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "core/Cp1250.h"
#include "core/Hodiny.h"
#include "core/Lokalizace.h"
#include "core/Uloha.h"
#include "shop/UNI.h"

#include <QUrl>
#include <algorithm>

namespace TestSpojeni {

namespace {

// The check ids; tKontrolaSpojeni::Radek compares fCo against these same literals to choose the
// label.
const QString kProdukty = QStringLiteral("products");
const QString kObjednavky = QStringLiteral("orders");
const QString kPrihlaseni = QStringLiteral("login");

// A test waits less for a silent server than a download does; tests shorten both.
constexpr int kLimitSpojeniMs = 15000;
constexpr int kLimitTichaMs = 20000;

bool StejneAscii(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Czech plural: 1 položka, 2-4 položky, otherwise položek.
QString Pocet(qint64 aPocet, const char* aJedna, const char* aDveAzCtyri, const char* aPet) {
    // Only 1 and 2..4 get the other forms: 3 gives "3 položky", while 0, 5 and 21 give "položek".
    // The number is written with the program's locale.
    const char* tvar = aPocet == 1 ? aJedna : (aPocet >= 2 && aPocet <= 4) ? aDveAzCtyri : aPet;
    return Lokalizace::Locale().toString(aPocet) + u' ' + QString::fromUtf8(tvar);
}

// Integer division, so 1536 bytes shows as "1 kB", 1023 bytes as "0 kB" and 5.9 MB as "5 MB".
QString Velikost(qint64 aBajtu) {
    if (aBajtu >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(aBajtu / (1024 * 1024));
    return QStringLiteral("%1 kB").arg(aBajtu / 1024);
}

// Values that must never appear in a result: the passwords, the key, the secret parts of the
// addresses (their queries often carry an export key, their user info a password).
class tTajemstvi {
public:
    // The API key and password are added raw. For each of the three addresses, the password and
    // the query are added in both encoded and decoded form, because a message may quote either.
    // Addresses are trimmed as Adresa does.
    explicit tTajemstvi(const tConfig& aNastaveni) {
        for (const QString& t : {aNastaveni.ApiKey, aNastaveni.Password})
            Pridej(t);
        for (const QString& adresa :
             {aNastaveni.ProduktyUrl, aNastaveni.ObjednavkyUrl, aNastaveni.ApiServer}) {
            const QUrl url(adresa.trimmed());
            Pridej(url.password(QUrl::FullyDecoded));
            Pridej(url.password(QUrl::FullyEncoded));
            Pridej(url.query(QUrl::FullyEncoded));
            Pridej(url.query(QUrl::FullyDecoded));
        }
    }
    void Pridej(const QString& aTajemstvi) {
        // A secret of one or two characters would blank out ordinary words of a message.
        if (aTajemstvi.trimmed().size() >= 3)
            fTajne.append(aTajemstvi);
    }
    // Plain case-sensitive replacement in the order the secrets were added: a message quoting
    // "?key=abc123" shows "?***" where the query was.
    QString Skryj(QString aText) const {
        for (const QString& t : fTajne)
            aText.replace(t, QStringLiteral("***"));
        return aText;
    }

private:
    QStringList fTajne;
};

// One check in the making: its result goes to the caller as soon as it is known.
class tKontroly {
public:
    // Only references are kept: the result, the secrets and the callback have to outlive this
    // object, and in VyzkousejSpojeni all three are its locals.
    tKontroly(tVysledekTestuSpojeni& aVysledek, const tTajemstvi& aTajemstvi,
              const std::function<void(const tKontrolaSpojeni&)>& aPriKontrole)
        : fVysledek(aVysledek), fTajemstvi(aTajemstvi), fPriKontrole(aPriKontrole) {}

    // The message is masked before it is stored or passed on. The count is kept only for a passed
    // check, and returning aOk lets a caller return the result directly.
    bool Pridej(const QString& aCo, bool aOk, const QString& aZprava, std::optional<qint64> aPocet = {}) {
        tKontrolaSpojeni k{aCo, aOk, fTajemstvi.Skryj(aZprava), aOk ? aPocet : std::nullopt};
        fVysledek.fKontroly.push_back(k);
        if (fPriKontrole)
            fPriKontrole(k);
        return aOk;
    }

private:
    tVysledekTestuSpojeni& fVysledek;
    const tTajemstvi& fTajemstvi;
    const std::function<void(const tKontrolaSpojeni&)>& fPriKontrole;
};

// A fresh client for each request. The connect and stall limits are capped at 15 s and 20 s but
// never raised, so a shorter limit already set on the client still applies.
std::unique_ptr<tHttpKlient> Klient() {
    auto klient = std::make_unique<tHttpKlient>();
    tHttpLimity limity = klient->Limity();
    limity.fSpojeniMs = std::min(limity.fSpojeniMs, kLimitSpojeniMs);
    limity.fZastaveniMs = std::min(limity.fZastaveniMs, kLimitTichaMs);
    klient->NastavLimity(limity);
    return klient;
}

// The answer of aUrl streamed into a counter until it needs no more or aMaxBajtu were read after
// the format became clear. A failed transfer throws tChyba; the status is in the response.
template <class TPocitadlo>
tHttpOdpoved Spocitej(tHttpKlient& aKlient, const QString& aUrl, TPocitadlo& aPocitadlo,
                      const std::function<bool()>& aFormatJasny, qint64 aMaxBajtu, bool& aNedocteno) {
    qint64 bajtu = 0;
    aNedocteno = false;
    // Returning false from the receiver stops the transfer. That happens when the counter needs no
    // more data or the byte limit is hit, and only the second case sets aNedocteno.
    aKlient.NastavPrijemTela([&](QByteArrayView aKus) {
        bajtu += aKus.size();
        if (!aPocitadlo.Pridej(aKus))
            return false;
        // Past the limit once the format is clear; a document that stays unclear for long is
        // cut off as well.
        if ((bajtu > aMaxBajtu && aFormatJasny()) || bajtu > 4 * aMaxBajtu) {
            aNedocteno = true;
            return false;
        }
        return true;
    });
    tHttpOdpoved odpoved = aKlient.Get(aUrl);
    // The receiver captures locals by reference, so it is removed before they go out of scope.
    aKlient.NastavPrijemTela({});
    // Konec judges an ended document, so it runs only for a whole, successful body; a body cut
    // here or by the client would otherwise be reported as truncated.
    if (odpoved.JeUspech() && !aNedocteno && !odpoved.fTeloPreruseno)
        aPocitadlo.Konec();
    return odpoved;
}

// Streams the answer of aAdresa into a counter: empty when it answered (the counter then tells
// what), else the failed transfer or status in words.
template <class TPocitadlo>
QString Precti(const QString& aAdresa, TPocitadlo& aPocitadlo, const std::function<bool()>& aFormatJasny,
               qint64 aMaxBajtu, bool& aNedocteno) {
    // An empty return means the server answered with a success status and the counter's state says
    // what came; a thrown tChyba or a failed status becomes the message.
    try {
        auto klient = Klient();
        const tHttpOdpoved odpoved =
            Spocitej(*klient, aAdresa, aPocitadlo, aFormatJasny, aMaxBajtu, aNedocteno);
        if (!odpoved.JeUspech())
            return odpoved.PopisChybnehoStatusu();
    } catch (const tChyba& e) {
        return e.Zprava();
    }
    return {};
}

// A failed transfer or status in words, else empty.
QString SelhaniDotazu(const std::function<tHttpOdpoved()>& aDotaz, tHttpOdpoved& aOdpoved) {
    // aOdpoved is filled even when the status failed, so a caller can still look at fStatus; after
    // a throw it keeps the value it had before.
    try {
        aOdpoved = aDotaz();
    } catch (const tChyba& e) {
        return e.Zprava();
    }
    if (!aOdpoved.JeUspech())
        return aOdpoved.PopisChybnehoStatusu();
    return {};
}

QString Adresa(const QString& aAdresa) {
    return aAdresa.trimmed();
}

// --- feed shops ----------------------------------------------------------------------------------

bool JeHtml(const tPocitadloXml& p) {
    return StejneAscii(p.fKoren, u"html");
}

// Maps the counter's fVada to a message; an unexpected document whose root is html gets its own
// wording, and Zadna returns empty.
QString VadaXml(const tPocitadloXml& p, const QString& aCo, const QString& aOcekavano) {
    switch (p.fVada) {
    case tVada::Zadna:
        break;
    case tVada::Prazdna:
        return QStringLiteral("Server vrátil prázdnou odpověď, %1 v ní není.").arg(aCo);
    case tVada::JinyFormat:
        return QStringLiteral("Odpověď není dokument XML, %1 to není.").arg(aCo);
    case tVada::Poskozena:
        return QStringLiteral("Dokument XML je poškozený nebo neúplný (řádek %1).").arg(p.fRadekChyby);
    case tVada::JinyDokument:
        if (JeHtml(p))
            return QStringLiteral("Na adrese je webová stránka (HTML), ne %1.").arg(aCo);
        return QStringLiteral("Nečekaný obsah: kořenový prvek <%1>%2, %3 má %4.")
            .arg(p.fKoren,
                 p.fPrvniPolozka.isEmpty() ? QString() : QStringLiteral(" s prvky <%1>").arg(p.fPrvniPolozka),
                 aCo, aOcekavano);
    }
    return {};
}

// An XML document the test expects: its root and items, and the words of its messages.
struct tDruhXml {
    QString fKoren, fPolozka;
    QString fCiziPolozka; // the items of the other document (the two addresses swapped)
    QString fNazev;       // "feed produktů"
    QString fPrehozeno;   // what the swapped document is called
    QString fOcekavano;   // the expected shape in words
    QString fNicNenalezeno;
};

// Streams aAdresa into a counter and adds the check: aUspech words a good answer.
bool ZkusXml(tKontroly& aKontroly, const QString& aCo, const QString& aAdresa, const tDruhXml& aDruh,
             qint64 aMaxBajtu, const std::function<QString(const tPocitadloXml&, bool aNedocteno)>& aUspech) {
    tPocitadloXml pocitadlo(aDruh.fKoren, aDruh.fPolozka);
    bool nedocteno = false;
    const QString selhani = Precti(
        aAdresa, pocitadlo, [&] { return pocitadlo.fPocet > 0; }, aMaxBajtu, nedocteno);
    if (!selhani.isEmpty())
        return aKontroly.Pridej(aCo, false, selhani);
    // Checked before JeChyba: a first item of the other document also marks the counter
    // JinyDokument, but the user is better served by being told that the two addresses are
    // swapped.
    if (StejneAscii(pocitadlo.fPrvniPolozka, aDruh.fCiziPolozka))
        return aKontroly.Pridej(aCo, false, aDruh.fPrehozeno);
    if (pocitadlo.JeChyba())
        return aKontroly.Pridej(aCo, false, VadaXml(pocitadlo, aDruh.fNazev, aDruh.fOcekavano));
    // Only the 4× cut-off can leave zero items, because the plain limit needs an item first, so
    // the message quotes 4 × aMaxBajtu.
    if (nedocteno && pocitadlo.fPocet == 0)
        return aKontroly.Pridej(aCo, false, aDruh.fNicNenalezeno.arg(Velikost(4 * aMaxBajtu)));
    return aKontroly.Pridej(aCo, true, aUspech(pocitadlo, nedocteno), pocitadlo.fPocet);
}

// For a cut-off read the count is a lower bound, e.g. "nejméně 120 položek (feed je větší než 5
// MB, dál se nečetl)".
QString NejmeneNeboVse(const QString& aPocet, bool aNedocteno, const QString& aCo, qint64 aMaxBajtu) {
    if (aNedocteno)
        return QStringLiteral("nejméně %1 (%2 je větší než %3, dál se nečetl)")
            .arg(aPocet, aCo, Velikost(aMaxBajtu));
    return aPocet;
}

bool ZkusFeed(tKontroly& aKontroly, const tConfig& aNastaveni, qint64 aMaxBajtu) {
    const QString adresa = Adresa(aNastaveni.ProduktyUrl);
    if (adresa.isEmpty())
        return aKontroly.Pridej(kProdukty, false,
                                QStringLiteral("Adresa feedu produktů (URL produktů) není vyplněná."));
    const tDruhXml feed{QStringLiteral("SHOP"),
                        QStringLiteral("SHOPITEM"),
                        QStringLiteral("ORDER"),
                        QStringLiteral("feed produktů"),
                        QStringLiteral("Na adrese produktů je export objednávek, ne feed produktů."),
                        QStringLiteral("kořen SHOP s položkami SHOPITEM"),
                        QStringLiteral("V prvních %1 odpovědi není žádná položka SHOPITEM.")};
    return ZkusXml(aKontroly, kProdukty, adresa, feed, aMaxBajtu,
                   [&](const tPocitadloXml& p, bool aNedocteno) {
                       // fHeureka means the first SHOPITEM had an ITEM_ID child; with zero items
                       // no format is named.
                       const QString format =
                           p.fPocet == 0 ? QString()
                           : p.fHeureka  ? QStringLiteral("formát Heureka, ")
                                         : QStringLiteral("formát exportu katalogu (položky podle CODE), ");
                       return QStringLiteral("Feed produktů odpovídá: %1%2.")
                           .arg(format, NejmeneNeboVse(Pocet(p.fPocet, "položka", "položky", "položek"),
                                                       aNedocteno, QStringLiteral("feed"), aMaxBajtu));
                   });
}

QString PocetObjednavekText(qint64 aPocet, bool aNedocteno, qint64 aMaxBajtu) {
    return NejmeneNeboVse(Pocet(aPocet, "objednávka", "objednávky", "objednávek"), aNedocteno,
                          QStringLiteral("export"), aMaxBajtu);
}

// Only the trimmed setting is tested for emptiness; the request goes to AdresaObjednavek's
// address, which asks for the last StahovatPocetDni days.
bool ZkusExportShoptet(tKontroly& aKontroly, const tConfig& aNastaveni, qint64 aMaxBajtu) {
    if (Adresa(aNastaveni.ObjednavkyUrl).isEmpty())
        return aKontroly.Pridej(kObjednavky, false,
                                QStringLiteral("Adresa exportu objednávek (URL objednávek) není vyplněná."));
    const tDruhXml export_{QStringLiteral("ORDERS"),
                           QStringLiteral("ORDER"),
                           QStringLiteral("SHOPITEM"),
                           QStringLiteral("export objednávek"),
                           QStringLiteral("Na adrese objednávek je feed produktů, ne export objednávek."),
                           QStringLiteral("kořen ORDERS s prvky ORDER"),
                           QStringLiteral("V prvních %1 odpovědi není žádná objednávka.")};
    // The day count in the success message is the same StahovatPocetDni that built the address.
    return ZkusXml(aKontroly, kObjednavky,
                   AdresaObjednavek(aNastaveni.ObjednavkyUrl, aNastaveni.StahovatPocetDni, Hodiny::Ted()),
                   export_, aMaxBajtu, [&](const tPocitadloXml& p, bool aNedocteno) {
                       return QStringLiteral(
                                  "Export objednávek odpovídá: XML Shoptet, za posledních %1 dní %2.")
                           .arg(aNastaveni.StahovatPocetDni)
                           .arg(PocetObjednavekText(p.fPocet, aNedocteno, aMaxBajtu));
                   });
}

bool ZkusExportEshopRychle(tKontroly& aKontroly, const tConfig& aNastaveni, qint64 aMaxBajtu) {
    const QString adresa = Adresa(aNastaveni.ObjednavkyUrl);
    if (adresa.isEmpty())
        return aKontroly.Pridej(kObjednavky, false,
                                QStringLiteral("Adresa exportu objednávek (URL objednávek) není vyplněná."));
    tPocitadloJsonObjednavek pocitadlo;
    bool nedocteno = false;
    const QString selhani = Precti(
        adresa, pocitadlo, [&] { return pocitadlo.fMaSeznam; }, aMaxBajtu, nedocteno);
    if (!selhani.isEmpty())
        return aKontroly.Pridej(kObjednavky, false, selhani);
    // JinyDokument falls through to the next check, which words it as a missing orderList.
    switch (pocitadlo.fVada) {
    case tVada::Zadna:
        break;
    case tVada::Prazdna:
        return aKontroly.Pridej(
            kObjednavky, false,
            QStringLiteral("Server vrátil prázdnou odpověď, export objednávek v ní není."));
    case tVada::JinyFormat:
        return aKontroly.Pridej(kObjednavky, false,
                                QStringLiteral("Odpověď není dokument JSON, export objednávek to není."));
    case tVada::Poskozena:
        return aKontroly.Pridej(kObjednavky, false,
                                QStringLiteral("Dokument JSON je poškozený nebo neúplný."));
    case tVada::JinyDokument:
        break;
    }
    if (pocitadlo.JeChyba() || !pocitadlo.fJeObjekt || !pocitadlo.fMaSeznam)
        return aKontroly.Pridej(kObjednavky, false,
                                QStringLiteral("Nečekaný obsah: v dokumentu JSON chybí seznam objednávek "
                                               "(„params“ → „orderList“)."));
    // "success" is required only when the whole document was read, since in a cut-off read it may
    // come after the list. A missing success counts as false.
    if (!nedocteno && !pocitadlo.fSuccess.value_or(false))
        return aKontroly.Pridej(
            kObjednavky, false,
            QStringLiteral("Export objednávek neohlásil úspěch („success“ není true), program "
                           "by z něj nenačetl žádnou objednávku."));
    return aKontroly.Pridej(kObjednavky, true,
                            QStringLiteral("Export objednávek odpovídá: JSON eshop-rychle.cz, %1.")
                                .arg(PocetObjednavekText(pocitadlo.fPocet, nedocteno, aMaxBajtu)),
                            pocitadlo.fPocet);
}

// --- Webareal ------------------------------------------------------------------------------------

bool ZkusWebareal(tKontroly& aKontroly, const tConfig& aNastaveni) {
    // All four settings are needed; the missing ones are named together in one message rather than
    // failing on the first.
    QStringList chybi;
    if (aNastaveni.ApiServer.trimmed().isEmpty())
        chybi << QStringLiteral("API server");
    if (aNastaveni.ApiKey.isEmpty())
        chybi << QStringLiteral("API klíč");
    if (aNastaveni.Username.isEmpty())
        chybi << QStringLiteral("přihlašovací jméno");
    if (aNastaveni.Password.isEmpty())
        chybi << QStringLiteral("heslo");
    QString token;
    bool prihlaseno = false;
    if (!chybi.isEmpty()) {
        aKontroly.Pridej(kPrihlaseni, false,
                         QStringLiteral("Není vyplněno: %1.").arg(chybi.join(QStringLiteral(", "))));
    } else {
        tHttpOdpoved odpoved;
        const QByteArray telo = Webareal::TeloPrihlaseni(aNastaveni.Username, aNastaveni.Password);
        std::unique_ptr<tHttpKlient> klient = Webareal::VytvorKlienta(aNastaveni.ApiKey, nullptr);
        QString selhani = SelhaniDotazu(
            [&] {
                return Webareal::Proved(
                    *klient, Webareal::DejAdresu(aNastaveni.ApiServer, QStringLiteral("/login")), &telo);
            },
            odpoved);
        // A 401 or 403 replaces the generic status text with advice on the credentials, appending
        // the server's status text when it has one.
        if (!selhani.isEmpty() && (odpoved.fStatus == 401 || odpoved.fStatus == 403))
            selhani =
                QStringLiteral("Server přihlášení odmítl (%1%2): zkontrolujte přihlašovací jméno, heslo a "
                               "API klíč.")
                    .arg(odpoved.fStatus)
                    .arg(odpoved.fStatusText.isEmpty() ? QString() : u' ' + odpoved.fStatusText);
        if (selhani.isEmpty() && odpoved.fTelo.isEmpty())
            selhani = QStringLiteral("Server na přihlášení odpověděl prázdně.");
        if (selhani.isEmpty()) {
            try {
                // The login passes only with a non-empty "token" text in a JSON body; a parse
                // failure becomes the "not JSON" message.
                token = Json::DejText(Json::Nacti(odpoved.fTelo), "token");
                if (token.isEmpty())
                    selhani = QStringLiteral("Odpověď na přihlášení neobsahuje přihlašovací token.");
            } catch (const tChyba&) {
                selhani = QStringLiteral("Odpověď na přihlášení není dokument JSON.");
            }
        }
        prihlaseno =
            aKontroly.Pridej(kPrihlaseni, selhani.isEmpty(),
                             selhani.isEmpty() ? QStringLiteral("Přihlášení proběhlo v pořádku.") : selhani);
    }
    // The two lists answer when a page of one record is a JSON array.
    const std::pair<QString, QString> seznamy[] = {{kProdukty, QStringLiteral("/products")},
                                                   {kObjednavky, QStringLiteral("/orders")}};
    // vse starts as the login result and each list check is ANDed in, with the Pridej call placed
    // first so that every check is always recorded.
    bool vse = prihlaseno;
    for (const auto& [co, cesta] : seznamy) {
        const QString nazev = co == kProdukty ? QStringLiteral("produktů") : QStringLiteral("objednávek");
        if (!prihlaseno) {
            aKontroly.Pridej(co, false,
                             QStringLiteral("Seznam %1 se nezkoušel, přihlášení se nepodařilo.").arg(nazev));
            continue;
        }
        OverZruseni();
        tHttpOdpoved odpoved;
        std::unique_ptr<tHttpKlient> klient = Webareal::VytvorKlienta(aNastaveni.ApiKey, &token);
        // A copy for the lambda: clang does not capture a structured binding.
        const QString dotaz = cesta + QStringLiteral("?limit=1&offset=0");
        QString selhani = SelhaniDotazu(
            [&] {
                return Webareal::Proved(*klient, Webareal::DejAdresu(aNastaveni.ApiServer, dotaz), nullptr);
            },
            odpoved);
        if (selhani.isEmpty()) {
            try {
                // A success status is not enough: the body has to parse as JSON and be an array.
                if (!Json::Nacti(odpoved.fTelo).is_array())
                    selhani = QStringLiteral("Odpověď seznamu %1 není pole JSON.").arg(nazev);
            } catch (const tChyba&) {
                selhani = QStringLiteral("Odpověď seznamu %1 není dokument JSON.").arg(nazev);
            }
        }
        vse = aKontroly.Pridej(co, selhani.isEmpty(),
                               selhani.isEmpty() ? QStringLiteral("Seznam %1 odpovídá.").arg(nazev)
                                                 : selhani) &&
              vse;
    }
    return vse;
}

} // namespace

// --- the XML counter ------------------------------------------------------------------------------

tPocitadloXml::tPocitadloXml(QString aKoren, QString aPolozka)
    : fOcekavanyKoren(std::move(aKoren)), fOcekavanaPolozka(std::move(aPolozka)) {
    // The counter needs element names only; no DTD or entity is looked at.
    fXml.setNamespaceProcessing(false);
}

// Returns false once the counter is whole or faulty. Until the encoding is known, bytes collect in
// fZacatek for as long as they could still be an unfinished XML declaration, at most 1024 bytes.
// After that, every chunk goes straight to Podej, decoded or raw.
bool tPocitadloXml::Pridej(QByteArrayView aKus) {
    if (JeChyba() || fCely)
        return false;
    fBajtu += aKus.size();
    if (fCp1250) {
        Podej(aKus);
        return Cti();
    }
    // The declaration says how the bytes are read: windows-1250, which Qt's reader knows only
    // where Qt has ICU, is turned into text here.
    fZacatek += aKus.toByteArray();
    // True while the bytes so far match the start of "<?xml", comparing up to five of them: "<?"
    // keeps waiting, while "<SHOP" or a leading byte-order mark decides at once.
    const bool muzeBytDeklarace = QByteArrayView("<?xml").startsWith(
        QByteArrayView(fZacatek).first(std::min<qsizetype>(fZacatek.size(), 5)));
    if (muzeBytDeklarace && !fZacatek.contains("?>") && fZacatek.size() < 1024)
        return true;
    // An undeclared encoding or any other declared one counts as not windows-1250, and fZacatek is
    // then fed to the reader as raw bytes.
    fCp1250 = Cp1250::JeNazev(DeklarovaneKodovani(fZacatek));
    Podej(std::exchange(fZacatek, {}));
    return Cti();
}

void tPocitadloXml::Podej(QByteArrayView aKus) {
    if (*fCp1250)
        fXml.addData(Cp1250::Dekoduj(aKus)); // text: the declaration's encoding no longer applies
    else
        fXml.addData(aKus.toByteArray());
}

// Reads every token the data so far allows. The depth-1 name is the root; the first depth-2 child
// has to have the expected item name, or the document is JinyDokument. Every depth-2 child with
// that name is counted, and ITEM_ID directly inside the first item marks the Heureka format.
// Returns true to ask for more bytes.
bool tPocitadloXml::Cti() {
    while (!fXml.atEnd()) {
        const QXmlStreamReader::TokenType token = fXml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++fHloubka;
            // The local name: a prefix (sh:SHOPITEM) is not part of it.
            QStringView jmeno = fXml.qualifiedName();
            if (const qsizetype dvojtecka = jmeno.indexOf(u':'); dvojtecka >= 0)
                jmeno = jmeno.mid(dvojtecka + 1);
            if (fHloubka == 1) {
                fKoren = jmeno.toString();
            } else if (fHloubka == 2) {
                if (fPrvniPolozka.isEmpty()) {
                    fPrvniPolozka = jmeno.toString();
                    if (!StejneAscii(jmeno, fOcekavanaPolozka)) {
                        fVada = tVada::JinyDokument;
                        return false;
                    }
                    fVPrvniPolozce = true;
                }
                if (StejneAscii(jmeno, fOcekavanaPolozka))
                    ++fPocet;
            } else if (fHloubka == 3 && fVPrvniPolozce && jmeno == u"ITEM_ID") {
                fHeureka = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (fHloubka == 2)
                fVPrvniPolozce = false;
            // Closing the root makes the document whole. Only a root without children is checked
            // against the expected root name, so an empty "<SHOP/>" passes and "<FOO/>" is
            // JinyDokument.
            if (--fHloubka == 0) {
                fCely = true;
                if (fPrvniPolozka.isEmpty() && !StejneAscii(fKoren, fOcekavanyKoren))
                    fVada = tVada::JinyDokument;
                return false;
            }
        }
    }
    // The reader reports a premature end when the chunk stops mid-document, which here only means
    // that more bytes are needed.
    if (fXml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return true; // more bytes are needed
    if (fXml.hasError()) {
        // An error before any root means the answer is not XML; an error after it means a damaged
        // document, with the line recorded.
        fVada = fKoren.isEmpty() ? tVada::JinyFormat : tVada::Poskozena;
        fRadekChyby = fXml.lineNumber();
        return false;
    }
    return !fCely;
}

// A short body can end while still held in fZacatek (an unclosed "<?xml" under 1024 bytes), so it
// is handed to the reader here first.
void tPocitadloXml::Konec() {
    if (!fCp1250 && !fZacatek.isEmpty() && !JeChyba()) {
        fCp1250 = Cp1250::JeNazev(DeklarovaneKodovani(fZacatek));
        Podej(std::exchange(fZacatek, {}));
        Cti();
    }
    if (JeChyba() || fCely)
        return;
    // A document that never closed is empty at 0 bytes, not XML without a root, and damaged
    // otherwise.
    fVada = fBajtu == 0 ? tVada::Prazdna : fKoren.isEmpty() ? tVada::JinyFormat : tVada::Poskozena;
    fRadekChyby = fXml.lineNumber();
}

// --- the JSON counter -----------------------------------------------------------------------------

bool tPocitadloJsonObjednavek::Pridej(QByteArrayView aKus) {
    if (JeChyba() || fCely)
        return false;
    // Bytes are counted one by one so that Znak can tell a byte-order mark among the first three
    // bytes from the same bytes later on.
    for (char c : aKus) {
        ++fBajtu;
        if (!Znak(c))
            return false;
    }
    return true;
}

void tPocitadloJsonObjednavek::Konec() {
    if (JeChyba() || fCely)
        return;
    // With no '{' or '[' seen (e.g. a body of blanks only), the answer is not JSON; a document
    // that began but never closed is damaged.
    Vada(fBajtu == 0 ? tVada::Prazdna : !fZacato ? tVada::JinyFormat : tVada::Poskozena);
}

// Called whenever a value starts in the current container. In an object it must follow ':', and in
// an array every value after the first needs a comma. A value starting right in the array at
// params.orderList is counted, so {"params":{"orderList":[{},{}]}} gives 2.
void tPocitadloJsonObjednavek::ZacatekHodnoty() {
    if (fZasobnik.empty())
        return;
    tUroven& u = fZasobnik.back();
    if (u.fDruh == tKontejner::Objekt && u.fCekaKlic) {
        Vada(tVada::Poskozena);
        return;
    }
    if (u.fDruh == tKontejner::Pole && u.fMaPolozku && !u.fPoCarce) {
        Vada(tVada::Poskozena);
        return;
    }
    u.fMaPolozku = true;
    u.fPoCarce = false;
    // An element of "params"."orderList".
    if (fZasobnik.size() == 3 && u.fDruh == tKontejner::Pole && fZasobnik[0].fKlic == "params" &&
        fZasobnik[1].fKlic == "orderList")
        ++fPocet;
}

// Called when a number or literal ends. Only a root-level value under the key success sets
// fSuccess: "true" or a non-zero number is true, while "false", "null" and "0" are false.
void tPocitadloJsonObjednavek::KonecSkalaru() {
    if (fSkalar.isEmpty())
        return;
    if (fZasobnik.size() == 1 && fZasobnik[0].fKlic == "success") {
        // As the reader takes a boolean: true and false, a number other than 0.
        bool cislo = false;
        const double hodnota = fSkalar.toDouble(&cislo);
        fSuccess = fSkalar == "true" || (cislo && hodnota != 0);
    }
    fSkalar.clear();
}

bool tPocitadloJsonObjednavek::Znak(char c) {
    // Inside a string an escape skips the next byte, so \" does not end it. Key bytes are
    // collected into fRetezec and value strings are not stored.
    if (fVRetezci) {
        if (fEscape)
            fEscape = false;
        else if (c == '\\')
            fEscape = true;
        else if (c == '"') {
            fVRetezci = false;
            if (fRetezecJeKlic)
                fZasobnik.back().fKlic = fRetezec;
            else if (fZasobnik.size() == 1 && fZasobnik[0].fKlic == "success")
                fSuccess = false; // a text is no boolean to the reader
            return true;
        }
        // Keys are kept only as long as the ones looked for.
        if (fRetezecJeKlic && fRetezec.size() < 16)
            fRetezec.append(c);
        return true;
    }
    const bool mezera = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    // Before the document begins, blanks and byte-order-mark bytes within the first three bytes
    // are skipped; the first other byte must be '{' or '[', and '[' ends the read.
    if (!fZacato) {
        if (mezera || (fBajtu <= 3 && (c == '\xEF' || c == '\xBB' || c == '\xBF')))
            return true; // blanks and a byte-order mark before the document
        if (c != '{' && c != '[') {
            Vada(tVada::JinyFormat);
            return false;
        }
        fZacato = true;
        fJeObjekt = c == '{';
        if (!fJeObjekt) {
            Vada(tVada::JinyDokument); // an array holds no "params"
            return false;
        }
    }
    if (mezera) {
        KonecSkalaru();
        return true;
    }
    // Any non-blank byte after the closed root counts as damage.
    if (fPoKoreni) {
        Vada(tVada::Poskozena);
        return false;
    }
    switch (c) {
    case '{':
    case '[': {
        KonecSkalaru();
        ZacatekHodnoty();
        if (JeChyba())
            return false;
        // A new level: an object starts out waiting for its first key, with no key read and no
        // member or comma yet.
        fZasobnik.push_back({c == '{' ? tKontejner::Objekt : tKontejner::Pole, {}, c == '{', false, false});
        // The list exists once an array opens as the value of orderList inside the root's params
        // object.
        if (fZasobnik.size() == 3 && c == '[' && fZasobnik[0].fKlic == "params" &&
            fZasobnik[1].fKlic == "orderList")
            fMaSeznam = true;
        break;
    }
    case '}':
    case ']': {
        KonecSkalaru();
        // A closer has to match the kind of the open container and may not follow a comma, so
        // "[1,]" is damaged.
        if (fZasobnik.empty() || (fZasobnik.back().fDruh == tKontejner::Objekt) != (c == '}') ||
            fZasobnik.back().fPoCarce) {
            Vada(tVada::Poskozena);
            return false;
        }
        fZasobnik.pop_back();
        if (fZasobnik.empty()) {
            fPoKoreni = true;
            fCely = true;
            return false; // the document is whole: nothing more is needed
        }
        break;
    }
    case ':': {
        KonecSkalaru();
        // A colon is valid only in an object, after a key string has been read while a key was
        // awaited; the member's value may then start.
        if (fZasobnik.empty() || fZasobnik.back().fDruh != tKontejner::Objekt ||
            !fZasobnik.back().fCekaKlic || fZasobnik.back().fKlic.isNull()) {
            Vada(tVada::Poskozena);
            return false;
        }
        fZasobnik.back().fCekaKlic = false;
        fZasobnik.back().fMaPolozku = false;
        break;
    }
    case ',': {
        KonecSkalaru();
        // A comma needs a member before it. In an object it returns to waiting for a key with the
        // key cleared; in an array it lets the next value start.
        if (fZasobnik.empty() || !fZasobnik.back().fMaPolozku) {
            Vada(tVada::Poskozena);
            return false;
        }
        tUroven& u = fZasobnik.back();
        u.fPoCarce = true;
        if (u.fDruh == tKontejner::Objekt) {
            u.fCekaKlic = true;
            u.fKlic = QByteArray();
        }
        u.fMaPolozku = u.fDruh == tKontejner::Pole;
        break;
    }
    case '"': {
        KonecSkalaru();
        if (fZasobnik.empty()) {
            Vada(tVada::Poskozena);
            return false;
        }
        tUroven& u = fZasobnik.back();
        // A string is a key when its object awaits one. A second key, or a key following a member
        // without a comma, is damage. fRetezec starts as "" (not null), so even an empty key
        // satisfies the colon check.
        fRetezecJeKlic = u.fDruh == tKontejner::Objekt && u.fCekaKlic;
        if (fRetezecJeKlic) {
            if (!u.fKlic.isNull() || (u.fMaPolozku && !u.fPoCarce)) {
                Vada(tVada::Poskozena);
                return false;
            }
            u.fPoCarce = false;
            fRetezec = QByteArray("");
        } else {
            ZacatekHodnoty();
            if (JeChyba())
                return false;
        }
        fVRetezci = true;
        break;
    }
    default:
        // A number or a literal (true, false, null): only its start is checked.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.' ||
              (c >= 'A' && c <= 'Z'))) {
            Vada(tVada::Poskozena);
            return false;
        }
        if (fSkalar.isEmpty()) {
            if (fZasobnik.empty()) {
                Vada(tVada::Poskozena);
                return false;
            }
            ZacatekHodnoty();
            if (JeChyba())
                return false;
        }
        // Only the first 32 characters of a scalar are kept, enough to recognise true or a number
        // for success.
        if (fSkalar.size() < 32)
            fSkalar.append(c);
        break;
    }
    return !JeChyba();
}

// --- the test -------------------------------------------------------------------------------------

tVysledekTestuSpojeni VyzkousejSpojeni(const tConfig& aNastaveni, const tRegistrovaneEshopy& aRegistr,
                                       const std::function<void(const tKontrolaSpojeni&)>& aPriKontrole,
                                       qint64 aMaxBajtu) {
    // An unknown shop type gives an error note and no checks. For feed shops, the feed and then
    // the export are tested, with a cancel check between them; Webareal has its own test. Any
    // other type gets a note that is not an error, so the result counts as a success.
    tVysledekTestuSpojeni v;
    v.fTypEshopu = aNastaveni.TypEshopu;
    tRegistrovanyEshopClass eshop = aRegistr.Najdi(aNastaveni.TypEshopu);
    if (!eshop) {
        v.fPoznamka =
            QStringLiteral("Typ e-shopu %1 program nezná; vyberte druh e-shopu.").arg(aNastaveni.TypEshopu);
        v.fPoznamkaJeChyba = true;
        return v;
    }
    const tTajemstvi tajemstvi(aNastaveni);
    tKontroly kontroly(v, tajemstvi, aPriKontrole);
    switch (aNastaveni.TypEshopu) {
    case tEshopRychleEshop::kId:
        ZkusFeed(kontroly, aNastaveni, aMaxBajtu);
        OverZruseni();
        ZkusExportEshopRychle(kontroly, aNastaveni, aMaxBajtu);
        break;
    case tShoptetEshop::kId:
        ZkusFeed(kontroly, aNastaveni, aMaxBajtu);
        OverZruseni();
        ZkusExportShoptet(kontroly, aNastaveni, aMaxBajtu);
        break;
    case tWebArealEshop::kId:
        ZkusWebareal(kontroly, aNastaveni);
        break;
    default:
        // PouzivaneUdaje() == 0 means the shop type uses no connection settings at all.
        v.fPoznamka = eshop->PouzivaneUdaje() == 0
                          ? QStringLiteral("%1 pracuje bez připojení k e-shopu, není co zkoušet.")
                                .arg(eshop->NazevEshopu())
                          : QStringLiteral("Pro %1 zkouška spojení není.").arg(eshop->NazevEshopu());
        break;
    }
    return v;
}

} // namespace TestSpojeni

QString tKontrolaSpojeni::Radek() const {
    // Any fCo other than products or orders gets the login label.
    const QString co = fCo == QLatin1String("products") ? QStringLiteral("Produkty")
                       : fCo == QLatin1String("orders") ? QStringLiteral("Objednávky")
                                                        : QStringLiteral("Přihlášení");
    return co + QStringLiteral(": ") + fZprava;
}

bool tVysledekTestuSpojeni::JeUspech() const {
    // Success needs no error note and every check passed; a result without checks and with a plain
    // note is a success too.
    return !fPoznamkaJeChyba &&
           std::all_of(fKontroly.begin(), fKontroly.end(), [](const tKontrolaSpojeni& k) { return k.fOk; });
}

QStringList tVysledekTestuSpojeni::Radky() const {
    QStringList r;
    // The note, when there is one, comes first, then one line per check in the order the checks
    // were added.
    if (!fPoznamka.isEmpty())
        r << fPoznamka;
    for (const tKontrolaSpojeni& k : fKontroly)
        r << k.Radek();
    return r;
}
