#include "fuzz/Cile.h"

#include "config/ConfigUtil.h"
#include "connectors/DemoEshopUtil.h"
#include "connectors/EshopRychleUtil.h"
#include "connectors/FormatDatEshopu.h"
#include "connectors/HeurekaUtil.h"
#include "connectors/JsonEshopUtil.h"
#include "connectors/JsonUtil.h"
#include "connectors/ShoptetUtil.h"
#include "connectors/WebarealUtil.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "passport/KategorieUtil.h"
#include "passport/ProduktyUtil.h"
#include "passport/TextUtil.h"
#include "shop/ObjednavkyVybrane.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

// Only tChyba may leave a reader: any other exception escapes the targets and counts as a finding.

namespace {

QByteArray Vstup(const std::uint8_t* aData, std::size_t aVelikost) {
    return QByteArray(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aVelikost));
}

// A file in one temporary folder per process, for the readers that take a path. In memory
// where the system offers it: rewriting a file on ext4 waits for the disk every time.
QString ZapisDoSouboru(const QString& aJmeno, const QByteArray& aData) {
    static QTemporaryDir slozka(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm/fytolist-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fytolist-fuzz-XXXXXX"));
    const QString cesta = slozka.filePath(aJmeno);
    QFile f(cesta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(aData) != aData.size())
        Porucha("cannot write the input file");
    return cesta;
}

// The first line of an input (a filter text, a path) and the rest (the document).
std::pair<QString, QByteArray> RadekAZbytek(const QByteArray& aVstup) {
    const qsizetype konec = aVstup.indexOf('\n');
    if (konec < 0)
        return {QString(), aVstup};
    return {QString::fromUtf8(aVstup.left(konec)), aVstup.mid(konec + 1)};
}

const char* LokalniJmeno(const char* aJmeno) {
    const char* dvojtecka = std::strchr(aJmeno, ':');
    return dvojtecka ? dvojtecka + 1 : aJmeno;
}

// The first line is a path for the lookup, the rest the document. Every element must be found
// from its parent by its own local name, and reading values fails only with tChyba.
void Xml(const std::uint8_t* aData, std::size_t aVelikost) {
    const auto [cesta, data] = RadekAZbytek(Vstup(aData, aVelikost));
    pugi::xml_document dokument;
    try {
        NactiXmlDokument(data, dokument);
    } catch (const tChyba&) {
        return;
    }
    pugi::xml_node nalezeny = NajdiUzel(dokument, cesta);
    if (nalezeny && nalezeny.type() != pugi::node_element)
        Porucha("NajdiUzel gave a node that is no element");
    try {
        DejHodnotuUzlu(dokument, cesta, QStringLiteral("výchozí"));
    } catch (const tChyba&) {
    }

    // Depth-first without recursion: deep documents must not need a deep stack here either.
    int navstiveno = 0;
    pugi::xml_node uzel = dokument.first_child();
    while (uzel && navstiveno++ < 20000) {
        if (uzel.type() == pugi::node_element) {
            // A name that is no valid UTF-8 (a document in another encoding than it says)
            // cannot be asked for by its text; the readers only ask for ASCII names.
            const QByteArray bajty(LokalniJmeno(uzel.name()));
            const QString jmeno = QString::fromUtf8(bajty);
            if (!jmeno.isEmpty() && !jmeno.contains(QLatin1Char('\\')) && jmeno.toUtf8() == bajty) {
                if (!NajdiUzel(uzel.parent(), jmeno))
                    Porucha("an element is not found by its own name");
                try {
                    DejHodnotuUzlu(uzel.parent(), jmeno, QString());
                } catch (const tChyba&) {
                }
            }
        }
        if (uzel.first_child()) {
            uzel = uzel.first_child();
            continue;
        }
        while (uzel && !uzel.next_sibling())
            uzel = uzel.parent();
        if (uzel)
            uzel = uzel.next_sibling();
    }
}

// A feed read in parts must read exactly as the whole document: the same children of the root
// in the same order, or the same error. The first byte sets the part size (1 to 64 bytes), so
// that cuts fall everywhere: inside comments, CDATA, attributes, nested items, broken markup.
void XmlPoCastech(const std::uint8_t* aData, std::size_t aVelikost) {
    if (aVelikost == 0)
        return;
    const size_t cast = 1 + aData[0] % 64;
    const QByteArray xml = Vstup(aData + 1, aVelikost - 1);
    auto deti = [](pugi::xml_node aRodic) {
        std::ostringstream text;
        for (pugi::xml_node n = aRodic.first_child(); n; n = n.next_sibling())
            n.print(text, "", pugi::format_raw);
        return text.str();
    };
    // Read whole (it is small) and in parts, through the same stream reading.
    auto cti = [&](size_t aCast, int aVlaken, std::string& aDeti, QString& aChyba) {
        std::vector<std::string> casti;
        std::mutex zamek;
        NastavDeleniXml(aCast, aVlaken);
        try {
            QBuffer proud;
            proud.setData(xml);
            proud.open(QIODevice::ReadOnly);
            CtiXmlPoCastech(
                proud, "</SHOPITEM>", [&] { casti.clear(); },
                [&](size_t aIndex, pugi::xml_node aRodic) {
                    std::string text = deti(aRodic);
                    std::lock_guard<std::mutex> zamceno(zamek);
                    if (casti.size() <= aIndex)
                        casti.resize(aIndex + 1);
                    casti[aIndex] = std::move(text);
                });
        } catch (const tChyba& e) {
            aChyba = e.Zprava();
        }
        NastavDeleniXml();
        for (const std::string& c : casti)
            aDeti += c;
    };
    std::string celek, poCastech;
    QString chybaCelku, chyba;
    cti(size_t(1) << 30, 1, celek, chybaCelku);
    cti(cast, 2, poCastech, chyba);
    if (chyba != chybaCelku)
        Porucha("a document read in parts fails unlike the whole document");
    if (chyba.isEmpty() && poCastech != celek)
        Porucha("a document read in parts reads unlike the whole document");
}

// Every value through every conversion; a key finds its own non-null value.
void JsonHodnoty(const std::uint8_t* aData, std::size_t aVelikost) {
    nlohmann::json dokument;
    try {
        dokument = Json::Nacti(Vstup(aData, aVelikost));
    } catch (const tChyba&) {
        return;
    }
    std::vector<const nlohmann::json*> zasobnik{&dokument};
    while (!zasobnik.empty()) {
        const nlohmann::json* h = zasobnik.back();
        zasobnik.pop_back();
        Json::JakoText(h);
        Json::JakoCislo(h);
        Json::JakoCeleCislo(h);
        Json::JakoBoolean(h);
        Json::JakoCurrency(h);
        if (h->is_object()) {
            for (auto it = h->begin(); it != h->end(); ++it) {
                const nlohmann::json* podle = Json::DejHodnotu(*h, it.key());
                if (podle != (it->is_null() ? nullptr : &*it))
                    Porucha("DejHodnotu does not find a key's value");
                zasobnik.push_back(&*it);
            }
        } else if (h->is_array()) {
            for (const nlohmann::json& prvek : *h)
                zasobnik.push_back(&prvek);
        }
    }
}

// Whatever the file holds, the settings stay within their bounds.
void ConfigIni(const std::uint8_t* aData, std::size_t aVelikost) {
    const QString cesta = ZapisDoSouboru(QStringLiteral("Config.ini"), Vstup(aData, aVelikost));
    tConfig c(QFileInfo(cesta).path());
    try {
        c.NactiIniSoubor();
        c.NactiSirkySloupcuZIni();
    } catch (const tChyba&) {
        return;
    }
    if (c.PocetObjednavek < 1 || c.PocetObjednavek > 100000 || c.StahovatPocetDni < 1 ||
        c.StahovatPocetDni > 10000)
        Porucha("a number outside its bounds");
    if (c.SirkySloupcu.size() > 100)
        Porucha("too many column widths");
    for (auto s : c.SirkySloupcu)
        if (s < 0 || s > 1000)
            Porucha("a column width outside its bounds");
    if (!c.ArchivPasuDir.endsWith(QLatin1Char('/')))
        Porucha("the archive folder without a separator");
}

// Every record read is one line of the file again: writing and reading it gives the same record.
void VlastnostiProduktu(const std::uint8_t* aData, std::size_t aVelikost) {
    const QString cesta = ZapisDoSouboru(QStringLiteral("VlastnostiProduktu.txt"), Vstup(aData, aVelikost));
    tProduktyVlastnosti vlastnosti;
    try {
        vlastnosti.NactiZeSouboru(cesta);
    } catch (const tChyba&) {
        return;
    }
    for (const tProduktVlastnosti* v : vlastnosti.DejVse()) {
        if (vlastnosti.DejVlastnosti(v->ProduktId()) != v)
            Porucha("a record is not found by its id");
        const QString radek = v->Put();
        if (RozdelNaRadky(radek).size() > 1)
            Porucha("a record does not fit on one line");
        tProduktVlastnosti znovu;
        znovu.Get(radek);
        if (!(znovu == *v))
            Porucha("a record changes when written and read again");
    }
}

// Every category of the file is then known as one.
void KategorieBezPasu(const std::uint8_t* aData, std::size_t aVelikost) {
    const QString cesta = ZapisDoSouboru(QStringLiteral("KategorieBezPasu.txt"), Vstup(aData, aVelikost));
    tKategorie kategorie;
    QStringList radky;
    try {
        kategorie.NactiZeSouboru(cesta);
        radky = NactiRadkySouboru(cesta);
    } catch (const tChyba&) {
        return;
    }
    for (const QString& radek : radky)
        if (!OrizniText(radek).isEmpty() && !kategorie.ObsahujeKategorii(radek))
            Porucha("a category of the file is not known");
}

// A date-time read is written by the same format and reads back the same, to the second.
void DatumCasEshopu(const std::uint8_t* aData, std::size_t aVelikost) {
    const QString text = QString::fromUtf8(Vstup(aData, aVelikost));
    const std::optional<tDateTime> hodnota = FormatDatEshopu().PrevedNaDatumCas(text);
    if (!hodnota)
        return;
    const QString zapsano = FormatDatEshopu().PrevedNaText(*hodnota);
    const std::optional<tDateTime> znovu = FormatDatEshopu().PrevedNaDatumCas(zapsano);
    if (!znovu)
        Porucha("a written date-time does not read back");
    QDateTime puvodni = hodnota->ToQDateTime();
    puvodni.setTime(QTime(puvodni.time().hour(), puvodni.time().minute(), puvodni.time().second()));
    if (znovu->ToQDateTime() != puvodni)
        Porucha("a written date-time reads back as another one");
}

// What must hold for any catalogue, whatever it was read from: the empty filter lists every
// product, each is found by its id and can be shown in every column, the filter picks exactly the
// products the shop's own match accepts (in display order), and sorting the display order
// (aSerad may shuffle it first) gives it back.
void ProverProdukty(IProdukty& aKatalog, qsizetype aPocet, const QString& aFiltr,
                    const std::function<bool(const IProdukt&, const tFiltrProduktu&)>& aVyhovuje,
                    const std::function<void(tProduktyVybrane&)>& aSerad) {
    tProduktyVybrane vse, vybrane, ocekavane;
    aKatalog.AplikujFiltr(QString(), &vse);
    if (vse.size() != aPocet)
        Porucha("the empty filter does not list every product");
    tConfigSirkySloupcu sloupce;
    aKatalog.DejSirkuSloupcu(sloupce);
    const tFiltrProduktu rozebrany = RozeberFiltrProduktu(aFiltr);
    for (const QString& id : std::as_const(vse)) {
        const IProdukt* p = aKatalog.DejProduktIface(id, QString());
        if (!p)
            Porucha("a listed product is not found by its id");
        if (aVyhovuje(*p, rozebrany))
            ocekavane.append(id);
        for (qsizetype sloupec = 0; sloupec < sloupce.size(); ++sloupec)
            aKatalog.ZobrazeniVProduktech(int(sloupec), 1, id, nullptr, false, false);
    }
    aKatalog.AplikujFiltr(aFiltr, &vybrane);
    if (vybrane != ocekavane)
        Porucha("the filter and the product match disagree");
    tProduktyVybrane serazene = vse;
    aSerad(serazene);
    if (serazene != vse)
        Porucha("sorting does not give the display order");
}

// The product feed: the first line is a filter text. The prepared search of the catalogue must
// pick exactly the products the plain product match picks, in display order.
void FeedHeureka(const std::uint8_t* aData, std::size_t aVelikost) {
    const auto [filtr, data] = RadekAZbytek(Vstup(aData, aVelikost));
    QByteArray kopie = data;
    QBuffer proud(&kopie);
    proud.open(QIODevice::ReadOnly);
    tHeurekaProdukty katalog(QStringLiteral("Latinský název"));
    try {
        katalog.ReadDataFromXmlStream(&proud);
    } catch (const tChyba&) {
        // The products before the bad one stay and must behave like any others.
    }
    ProverProdukty(
        katalog, katalog.Pocet(), filtr,
        [](const IProdukt& p, const tFiltrProduktu& f) {
            return static_cast<const tHeurekaProdukt&>(p).MeetsFilter(f);
        },
        [&](tProduktyVybrane& s) {
            std::reverse(s.begin(), s.end());
            katalog.SortList(s);
        });
}

// What must hold for the orders of any shop, whatever they were read from: the empty filter
// lists every order, each is found by its id, the filter picks exactly the orders the shop's own
// match (aVyhovuje) accepts, every line can be shown, and the list sorts by every column.
void ProverObjednavky(IObjednavky& aObjednavky, int aPocet, const QString& aFiltr,
                      const std::function<bool(IObjednavka&)>& aVyhovuje) {
    tObjednavkyVybrane vybrane;
    aObjednavky.AplikujFiltr(QString(), &vybrane);
    if (vybrane.size() != aPocet)
        Porucha("the empty filter does not list every order");
    int vyhovuje = 0;
    for (std::int32_t id : std::as_const(vybrane)) {
        IObjednavka* o = aObjednavky.DejObjednavkaIface(id);
        if (!o || o->DejIdObjednavky() != id || !aObjednavky.ObjednavkaIdExistuje(id))
            Porucha("a listed order is not found by its id");
        vyhovuje += aVyhovuje(*o);
        for (int r = 0; r < o->DejPocetRadku(); ++r) {
            IRadekObjednavky* radek = o->DejRadek(r);
            radek->DejCenuMalo();
            radek->DejCenuVelko();
            radek->DejNazevProPas(nullptr);
        }
    }
    aObjednavky.AplikujFiltr(aFiltr, &vybrane);
    if (vybrane.size() != vyhovuje)
        Porucha("the filter and the order match disagree");
    aObjednavky.AplikujFiltr(QString(), &vybrane);
    for (int razeni = orZadne; razeni <= orStatus; ++razeni) {
        vybrane.NastavNoveRazeni(static_cast<tObjednavkyRazeni>(razeni));
        vybrane.SeradObjednavky(&aObjednavky);
        vybrane.NastavSestupne(!vybrane.DejSestupne());
        vybrane.SeradObjednavky(&aObjednavky);
    }
}

// The Shoptet order export; the first line is a filter text.
void ObjednavkyShoptet(const std::uint8_t* aData, std::size_t aVelikost) {
    const auto [filtr, data] = RadekAZbytek(Vstup(aData, aVelikost));
    QByteArray kopie = data;
    QBuffer proud(&kopie);
    proud.open(QIODevice::ReadOnly);
    tShoptetObjednavky objednavky(true);
    try {
        objednavky.ReadOrdersFromXmlStream(proud);
    } catch (const tChyba&) {
    }
    const tFiltrObjednavek rozebrany = RozeberFiltrObjednavek(filtr);
    ProverObjednavky(objednavky, objednavky.Pocet(), filtr, [&](IObjednavka& o) {
        return static_cast<tShoptetObjednavka&>(o).MeetsFilter(rozebrany.fText, rozebrany.fCislo);
    });
}

// The EshopRychle order export (JSON); the first line is a filter text.
void ObjednavkyEshopRychle(const std::uint8_t* aData, std::size_t aVelikost) {
    const auto [filtr, data] = RadekAZbytek(Vstup(aData, aVelikost));
    QByteArray kopie = data;
    QBuffer proud(&kopie);
    proud.open(QIODevice::ReadOnly);
    tEshopRychleObjednavky objednavky;
    try {
        objednavky.ReadOrdersFromJsonStream(&proud);
    } catch (const tChyba&) {
    }
    const tFiltrObjednavek rozebrany = RozeberFiltrObjednavek(filtr);
    const QString velky = Lokalizace::NaVelka(rozebrany.fText);
    ProverObjednavky(objednavky, objednavky.Pocet(), filtr, [&](IObjednavka& o) {
        return static_cast<tEshopRychleObjednavka&>(o).MeetsFilter(velky, rozebrany.fCislo);
    });
}

// The JSON shop records of the demo shop and Webareal: a document with "produkty" and
// "objednavky" arrays (or one array read both ways); the first line is a filter text.
void ZaznamyJson(const std::uint8_t* aData, std::size_t aVelikost) {
    const auto [filtr, data] = RadekAZbytek(Vstup(aData, aVelikost));
    nlohmann::json dokument;
    try {
        dokument = Json::Nacti(data);
    } catch (const tChyba&) {
        return;
    }
    const nlohmann::json* produktyJson = Json::DejHodnotu(dokument, "produkty");
    const nlohmann::json* objednavkyJson = Json::DejHodnotu(dokument, "objednavky");

    tDemoEshopProdukty produkty;
    try {
        produkty.ReadDataFromJson(produktyJson ? *produktyJson : dokument, true);
    } catch (const tChyba&) {
    }
    ProverProdukty(
        produkty, produkty.Pocet(), filtr,
        [](const IProdukt& p, const tFiltrProduktu& f) {
            return static_cast<const tJsonProdukt&>(p).MeetsFilter(f);
        },
        [&](tProduktyVybrane& s) { produkty.SortList(s); });

    const nlohmann::json& objednavkyPole = objednavkyJson ? *objednavkyJson : dokument;
    tDemoEshopObjednavky objednavky;
    try {
        objednavky.ReadDataFromJson(objednavkyPole);
    } catch (const tChyba&) {
    }
    if (objednavkyPole.is_array())
        for (const nlohmann::json& zaznam : objednavkyPole) {
            tJsonObjednavka detail; // the Webareal order detail is the same kind of record
            detail.ReadDetailFromJson(zaznam);
        }

    // The demo shop writes its orders and reads them back: they must come back the same.
    nlohmann::ordered_json zapsane = nlohmann::ordered_json::array();
    objednavky.WriteDataToJson(zapsane);
    tDemoEshopObjednavky znovu;
    try {
        znovu.ReadDataFromJson(Json::Nacti(QByteArray::fromStdString(zapsane.dump())));
    } catch (const tChyba&) {
        Porucha("written orders do not read back");
    }
    if (znovu.Pocet() != objednavky.Pocet())
        Porucha("written orders come back fewer or more");
    for (int i = 0; i < objednavky.Pocet(); ++i) {
        const tJsonObjednavka& a = *objednavky.Objednavky()[size_t(i)];
        const tJsonObjednavka& b = *znovu.Objednavky()[size_t(i)];
        QDateTime datum = a.DejDatumACasVytvoreni().ToQDateTime();
        datum.setTime(QTime(datum.time().hour(), datum.time().minute(), datum.time().second()));
        if (b.fId != a.fId || b.DejJmenoOdberatele() != a.DejJmenoOdberatele() ||
            b.DejEmail() != a.DejEmail() || b.DejPocetRadku() != a.DejPocetRadku() ||
            (!a.DejDatumACasVytvoreni().JeNeznamy() && b.DejDatumACasVytvoreni().ToQDateTime() != datum))
            Porucha("an order changes when written and read again");
    }
    const tFiltrObjednavek filtrObjednavek = RozeberFiltrObjednavek(filtr);
    const QString velky = Lokalizace::NaVelka(filtrObjednavek.fText);
    ProverObjednavky(objednavky, objednavky.Pocet(), filtr, [&](IObjednavka& o) {
        return static_cast<tJsonObjednavka&>(o).MeetsFilter(filtrObjednavek, velky);
    });
    tWebarealIdList seznam;
    seznam.ReadDataFromJson(objednavkyPole);
}

} // namespace

const std::vector<tCilFuzzeru>& CileFuzzeru() {
    static const std::vector<tCilFuzzeru> cile = {
        {"xml", Xml},
        {"json", JsonHodnoty},
        {"config", ConfigIni},
        {"vlastnosti", VlastnostiProduktu},
        {"kategorie", KategorieBezPasu},
        {"datum", DatumCasEshopu},
        {"heureka", FeedHeureka},
        {"xmlcasti", XmlPoCastech},
        {"shoptet", ObjednavkyShoptet},
        {"eshoprychle", ObjednavkyEshopRychle},
        {"zaznamyjson", ZaznamyJson},
    };
    return cile;
}

void PripravFuzzer(int* argc, char*** argv) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/fytolist-fuzz-bus");
    // Never destroyed: libFuzzer leaves through exit(), where Qt can no longer tear it down.
    if (!QCoreApplication::instance())
        new QCoreApplication(*argc, *argv);
    Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia));
}

void Porucha(const char* aZprava) {
    std::fprintf(stderr, "fuzz finding: %s\n", aZprava);
    std::abort();
}
