#include "fuzz/Cile.h"

#include "config/ConfigUtil.h"
#include "connectors/FormatDatEshopu.h"
#include "connectors/JsonUtil.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "passport/KategorieUtil.h"
#include "passport/ProduktyUtil.h"
#include "passport/TextUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

// Only tChyba may leave a reader: any other exception escapes the targets and counts as a finding.

namespace {

QByteArray Vstup(const std::uint8_t* aData, std::size_t aVelikost) {
    return QByteArray(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aVelikost));
}

// A file in one temporary folder per process, for the readers that take a path.
QString ZapisDoSouboru(const QString& aJmeno, const QByteArray& aData) {
    static QTemporaryDir slozka;
    const QString cesta = slozka.filePath(aJmeno);
    QFile f(cesta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(aData) != aData.size())
        Porucha("cannot write the input file");
    return cesta;
}

const char* LokalniJmeno(const char* aJmeno) {
    const char* dvojtecka = std::strchr(aJmeno, ':');
    return dvojtecka ? dvojtecka + 1 : aJmeno;
}

// The first line is a path for the lookup, the rest the document. Every element must be found
// from its parent by its own local name, and reading values fails only with tChyba.
void Xml(const std::uint8_t* aData, std::size_t aVelikost) {
    const QByteArray vstup = Vstup(aData, aVelikost);
    const qsizetype konecRadku = vstup.indexOf('\n');
    const QString cesta = konecRadku >= 0 ? QString::fromUtf8(vstup.left(konecRadku)) : QString();
    pugi::xml_document dokument;
    try {
        NactiXmlDokument(konecRadku >= 0 ? vstup.mid(konecRadku + 1) : vstup, dokument);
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
            const QString jmeno = QString::fromUtf8(LokalniJmeno(uzel.name()));
            if (!jmeno.isEmpty() && !jmeno.contains(QLatin1Char('\\'))) {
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

} // namespace

const std::vector<tCilFuzzeru>& CileFuzzeru() {
    static const std::vector<tCilFuzzeru> cile = {
        {"xml", Xml},
        {"json", JsonHodnoty},
        {"config", ConfigIni},
        {"vlastnosti", VlastnostiProduktu},
        {"kategorie", KategorieBezPasu},
        {"datum", DatumCasEshopu},
    };
    return cile;
}

void PripravFuzzer(int* argc, char*** argv) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/fytolist-fuzz-bus");
    static std::unique_ptr<QCoreApplication> aplikace;
    if (!QCoreApplication::instance())
        aplikace = std::make_unique<QCoreApplication>(*argc, *argv);
    Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia));
}

void Porucha(const char* aZprava) {
    std::fprintf(stderr, "fuzz finding: %s\n", aZprava);
    std::abort();
}
