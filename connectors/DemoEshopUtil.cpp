/*
 * Runs a self-contained demonstration shop: the catalogue comes from a resource compiled into the
 * program, and the orders are invented at random from the DemoData tables. Each "download" writes
 * its data into a local file with UlozDoDat. Loading reads that file back through
 * NacteniZMistniKopie, so demo data takes the same path as real shop data. Every order draws its
 * lines from the catalogue loaded from its local file.
 */
#include "connectors/DemoEshopUtil.h"

#include "connectors/MistniKopie.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"

#include <QFile>

// A static library's resources are registered by hand (outside any namespace).
static void RegistrujDemoZdroje() {
    Q_INIT_RESOURCE(DemoProdukty);
}

namespace DemoData {
// First names and surnames come in male and female pairs of tables, so a drawn name keeps a
// matching surname form.
const QStringList kKrestniMuzi = {"Jiří",   "Jan",   "Petr",     "Josef",    "Pavel",
                                  "Martin", "Tomáš", "Jaroslav", "Miroslav", "Zdeněk"};
const QStringList kPrijmeniMuzi = {"Novák",     "Svoboda", "Novotný", "Dvořák", "Černý",
                                   "Procházka", "Kučera",  "Veselý",  "Krejčí", "Horák"};
const QStringList kKrestniZeny = {"Jana",  "Marie",    "Eva",   "Hana", "Anna",
                                  "Lenka", "Kateřina", "Lucie", "Věra", "Brunhilda"};
const QStringList kPrijmeniZeny = {"Nováková",    "Svobodová", "Novotná", "Dvořáková", "Černá",
                                   "Pospíšilová", "Pokorná",   "Němcová", "Horáková",  "Mladá"};
const QStringList kUlice = {
    "Krátká",      "Dlouhá",  "Úzká",           "Lipová",     "Luční",        "Lesní",
    "Nám. T.G.M.", "U Labe",  "Nám. Svobody",   "Příkrá",     "Čelákovského", "Blatské sídliště",
    "Sobotní",     "Lužická", "Palackého nám.", "Ukrajinská", "Špindlerova",  "Rožmitálská",
    "Sadová",      "Tyršova", "Poděbradova",    "Školní",     "5. května",    "Národních mučedníků",
    "U Jezu"};
// Each town is paired with its postal code, so the two are drawn together.
const QList<std::pair<QString, QString>> kMestaAPsc = {{"Praha 1", "11000"},
                                                       {"Mělník", "27601"},
                                                       {"Unhošť", "27351"},
                                                       {"Kladno", "27201"},
                                                       {"Vimperk", "38501"},
                                                       {"Štoky", "58253"},
                                                       {"Liberec 1", "46001"},
                                                       {"Průhonice", "25243"},
                                                       {"Litomyšl", "57001"},
                                                       {"Břeclav", "69002"},
                                                       {"Písek", "39701"},
                                                       {"Veselí nad Lužnicí", "39181"},
                                                       {"Valtice", "69142"},
                                                       {"Česká Lípa", "47001"},
                                                       {"Hořovice", "26801"},
                                                       {"Litvínov", "43601"},
                                                       {"Roudnice nad Labem", "41301"},
                                                       {"Březnice", "26272"},
                                                       {"Čáslav", "28601"},
                                                       {"Český Těšín", "73701"},
                                                       {"Chrudim", "53701"},
                                                       {"Humpolec", "39601"},
                                                       {"Kadaň", "43201"},
                                                       {"Klatovy", "33901"},
                                                       {"Nový Jičín", "74101"}};
const QStringList kEmailoveDomeny = {"example.com", "example.net", "example.org", "mail.example",
                                     "posta.example"};
} // namespace DemoData

namespace {

// One row of a table, each with the same chance.
const QString& Vyber(const QStringList& aTabulka) {
    return aTabulka[Nahoda::Random(int(aTabulka.size()))];
}

// A uniform whole number from aOd to aDo, both included.
int NahodneCislo(int aOd, int aDo) {
    // Random(n) is used as 0..n-1: NahodneCislo(1, 19) is 1 + Random(19), so 1 to 19.
    return aOd + Nahoda::Random(aDo - aOd + 1);
}

QString NahodneCifry(int aPocet) {
    QString cifry;
    cifry.reserve(aPocet);
    for (int i = 0; i < aPocet; ++i)
        cifry.append(QChar(u'0' + Nahoda::Random(10)));
    return cifry;
}

// A uniform fraction in [0, 1).
double NahodnyZlomek() {
    // There are 2^30 steps, so the largest result is (2^30 - 1) / 2^30, just below 1.
    constexpr int kRozsah = 1 << 30;
    return Nahoda::Random(kRozsah) / double(kRozsah);
}

} // namespace

QByteArray DejDemoProdukty() {
    // A function-local static is initialised once, so the resource is registered on the first call
    // only.
    static const bool zaregistrovano = (RegistrujDemoZdroje(), true);
    (void)zaregistrovano;
    // A missing resource throws tChyba instead of giving an empty catalogue.
    QFile zdroj(QStringLiteral(":/DemoProdukty"));
    if (!zdroj.open(QIODevice::ReadOnly))
        throw tChyba(QStringLiteral("Ukázkový katalog produktů v programu chybí."));
    return zdroj.readAll();
}

// --- catalogue ------------------------------------------------------------------------------

tVysledekUlohy tDemoEshopProdukty::StahniProdukty(const tProtokolProc& /*Protokol*/) {
    // No network is used: the embedded catalogue is copied to the data file and then loaded like a
    // downloaded one.
    UlozDoDat(kSouborDemoProduktu, DejDemoProdukty());
    return {};
}

void tDemoEshopProdukty::NactiProdukty(const tProtokolProc& Protokol) {
    NacteniZMistniKopie(
        Protokol, TextyProtokolu::NacitaniProduktu(), kSouborDemoProduktu,
        {[this] { Vyprazdni(); }, [this] { return qint64(Pocet()); }},
        [&](QIODevice& aSoubor) { ReadDataFromJson(NactiJsonSoubor(aSoubor, Protokol), false); });
}

// --- orders ----------------------------------------------------------------------------------

QString tDemoEshopObjednavka::DejCisloObjednavky() const {
    // fId 26007 gives "1026007"; %.5d pads to five digits, so 5007 gives "1005007".
    return QStringLiteral("10") + QString::asprintf("%.5d", fId);
}

void Demo_VymysliRadky(tJsonRadkyObjednavky& aRadky, const tJsonProdukty& aKatalog) {
    aRadky.Vyprazdni();
    QStringList zbyle;
    zbyle.reserve(aKatalog.Pocet());
    for (const auto& p : aKatalog.Produkty())
        zbyle.append(p->fId);
    const int n = int(zbyle.size());
    // The line count k depends on the catalogue size n: n = 1 gives 1, n from 2 to 9 gives 1 to
    // n-1, and n of 10 or more gives 1 to (n-10)/2 + 10, so n = 30 gives 1 to 20. An empty
    // catalogue gives no lines.
    int k = 0;
    if (n == 1)
        k = 1;
    else if (n >= 2 && n <= 9)
        k = 1 + Nahoda::Random(n - 1);
    else if (n >= 10)
        k = 1 + Nahoda::Random((n - 10) / 2 + 10);
    k = std::min(k, n);
    for (int i = 0; i < k; ++i) {
        // Each product at most once per order.
        const QString id = zbyle.takeAt(Nahoda::Random(int(zbyle.size())));
        const tJsonProdukt* p = aKatalog.DejProdukt(id);
        auto r = std::make_unique<tJsonRadekObjednavky>();
        r->fId = 0;
        r->fIdProduct = id;
        r->fName = p->DejNazev1Produktu();
        r->fNumber = QStringLiteral("0");
        // Each product gets an amount of 1 to 19; the gross price is copied from the catalogue and
        // fPrice stays 0.
        r->fAmount = tCurrency::FromInt(NahodneCislo(1, 19));
        r->fPrice = 0;
        r->fPriceWithVat = p->fPrice.ToDouble();
        aRadky.Pridej(std::move(r));
    }
}

void tDemoEshopObjednavka::Demo_VymysliData(const tJsonProdukty& aKatalog) {
    using namespace DemoData;
    fCompanyName.clear();
    // Random(10) < 2 is 2 chances in 10, so one order in five carries a company name.
    if (Nahoda::Random(10) < 2)
        fCompanyName = QStringLiteral("Zahradník č. %1").arg(NahodneCislo(1, 9));
    // Half the customers are men and half are women.
    if (Nahoda::Random(10) < 5) {
        const QString& krestni = Vyber(kKrestniMuzi);
        fName = krestni + u' ' + Vyber(kPrijmeniMuzi);
    } else {
        const QString& krestni = Vyber(kKrestniZeny);
        fName = krestni + u' ' + Vyber(kPrijmeniZeny);
    }
    const QString& ulice = Vyber(kUlice);
    fAddress = ulice + u' ' + QString::number(NahodneCislo(1, 499));
    const auto& [mesto, psc] = kMestaAPsc[Nahoda::Random(int(kMestaAPsc.size()))];
    fCity = mesto;
    fPostalCode = psc;
    fPhone = QStringLiteral("60") + NahodneCifry(7);
    const int cisloAdresy = NahodneCislo(1, 999999);
    fEmail = QStringLiteral("demo-%1@").arg(cisloAdresy) + Vyber(kEmailoveDomeny);
    fIco.clear();
    fDic.clear();
    // A separate 2-in-10 draw, independent of the company name, fills fIco with 8 digits and fDic
    // with "CZ" and 10 digits; otherwise both stay empty.
    if (Nahoda::Random(10) < 2) {
        fIco = NahodneCifry(8);
        fDic = QStringLiteral("CZ") + NahodneCifry(10);
    }
    fInvoiceNumber.clear();
    // State "a" goes to 9 orders in 10 and "e" to the rest.
    fState = Nahoda::Random(10) >= 1 ? QStringLiteral("a") : QStringLiteral("e");
    Demo_VymysliRadky(fRows, aKatalog);
}

void tDemoEshopObjednavky::Demo_VymysliData(int aPocet) {
    // The list is cleared first, so the set holds only the aPocet new orders.
    Vyprazdni();
    const QDateTime ted = Hodiny::Ted();
    // A two-digit year, so 2026 gives 26, which prefixes every order id.
    const int rok = ted.date().year() % 100;
    // Now is taken as a day count, so order times can be offset in fractions of a day.
    const double nyni = tDateTime::FromQDateTime(ted).Dny();
    // One catalogue for the whole set: every order draws its lines from the same local copy.
    tDemoEshopProdukty katalog;
    katalog.NactiProdukty({});
    for (int i = 1; i <= aPocet; ++i) {
        auto o = std::make_unique<tDemoEshopObjednavka>();
        o->Demo_VymysliData(katalog);
        // Ids are rok*1000 + i, so the third order in 2026 gets 26003; they stay unique within the
        // set while aPocet is below 1000.
        o->fId = rok * 1000 + i;
        // Orders spread back three per day with up to 0.2 day of jitter: with aPocet 30, order 1
        // is 9.67 to 9.87 days old and order 30 is at most 0.2 day old.
        o->fCreated = tDateTime(nyni - (aPocet - i) / 3.0 - NahodnyZlomek() * 0.2);
        Pridej(std::move(o));
    }
}

tVysledekUlohy tDemoEshopObjednavky::StahniObjednavky(const tProtokolProc& /*Protokol*/) {
    tDemoEshopObjednavky nove;
    // Each download replaces the file with a fresh set of 15 to 39 orders.
    nove.Demo_VymysliData(NahodneCislo(15, 39));
    nlohmann::ordered_json koren = nlohmann::ordered_json::array();
    nove.Demo_WriteDataToJson(koren);
    const std::string text = koren.dump(4);
    UlozDoDat(kSouborDemoObjednavek, QByteArray(text.data(), qsizetype(text.size())));
    return {};
}

void tDemoEshopObjednavky::NactiObjednavky(const tProtokolProc& Protokol) {
    NacteniZMistniKopie(Protokol, TextyProtokolu::NacitaniObjednavek(), kSouborDemoObjednavek,
                        {[this] { Vyprazdni(); }, [this] { return qint64(Pocet()); }},
                        [&](QIODevice& aSoubor) { ReadDataFromJson(NactiJsonSoubor(aSoubor, Protokol)); });
}

std::unique_ptr<tJsonObjednavka> tDemoEshopObjednavky::NactiObjednavku(const nlohmann::json& aData) const {
    // Each order read from the file becomes a tDemoEshopObjednavka, filled by its own
    // ReadDataFromJson.
    auto o = std::make_unique<tDemoEshopObjednavka>();
    o->ReadDataFromJson(aData);
    return o;
}

// --- shop type --------------------------------------------------------------------------------

const tDemoEshopEshop& tDemoEshopEshop::Popis() {
    // One static description serves the whole process and is built on first use.
    static const tDemoEshopEshop popis;
    return popis;
}

std::unique_ptr<tEshopObjekt> tDemoEshopEshop::VytvorProdukty() const {
    return std::make_unique<tDemoEshopProdukty>();
}

std::unique_ptr<tEshopObjekt> tDemoEshopEshop::VytvorObjednavky() const {
    return std::make_unique<tDemoEshopObjednavky>();
}

QString tDemoEshopEshop::NazevEshopu() const {
    return QStringLiteral("DEMO - ukázkový e-shop");
}
