// The report's row dataset and its variables.
#include "PasyTestUtil.h"

#include "config/ConfigUtil.h"
#include "core/Chyba.h"
#include "passport/PasyUtil.h"

#include <gtest/gtest.h>

namespace {

// DejHodnotu writes into the QVariant it is given, so the "?" it starts with survives only when
// the field is not written.
QVariant Hodnota(const tPasyDataset& d, const QString& aPole, QVariant aPuvodni = QVariant("?")) {
    d.DejHodnotu(aPole, aPuvodni);
    return aPuvodni;
}

} // namespace

// An empty dataset is at its end at once, and Predchozi stops at row 0. With two rows, Predchozi
// never goes below 0, and two calls to Dalsi from row 0 reach the end.
TEST(PasyDataset, CursorEvents) {
    tPasyDataset prazdny;
    prazdny.Prvni();
    EXPECT_TRUE(prazdny.JeKonecDat());
    prazdny.Predchozi();
    EXPECT_EQ(prazdny.AktualniRadek(), 0);

    tPasyDataset d;
    d.NastavRadky(Radky(2));
    d.Prvni();
    EXPECT_FALSE(d.JeKonecDat());
    d.Dalsi();
    EXPECT_EQ(d.AktualniRadek(), 1);
    EXPECT_FALSE(d.JeKonecDat());
    d.Predchozi();
    d.Predchozi();
    EXPECT_EQ(d.AktualniRadek(), 0);
    d.Dalsi();
    d.Dalsi();
    EXPECT_TRUE(d.JeKonecDat());
    for (const QString& pole : tPasyDataset::NazvyPoli())
        EXPECT_FALSE(d.JeBlobPole(pole));
}

// Field names match regardless of ASCII case. PasyCHZ is "y" when the organisms are not empty and
// "n" otherwise, and PasySeskupeni repeats the organisms.
TEST(PasyDataset, FieldsInOrderAndTheirValues) {
    EXPECT_EQ(tPasyDataset::NazvyPoli(),
              (QStringList{"PasyCHZ", "Nazev", "PasyRegCislo", "KodVysledovatelnosti", "ZemePuvodu",
                           "_PasyDodavatel", "_SkodliveOrganismy", "PasySeskupeni"}));
    tPasyDataset d;
    // VytvorRadekPasu takes the name, code, country, organisms and registration number, in that
    // order.
    d.NastavRadky({VytvorRadekPasu("Abies alba", "L-1", "DE", "", "CZ-1"),
                   VytvorRadekPasu("Malus", "L-2", "CZ-555", "Erwinia amylovora", "CZ-1"),
                   VytvorRadekPasu("Pyrus", "L-3", "SK", " ", "CZ-1")});
    struct tPripad {
        int fRadek;
        QString fPole, fHodnota;
    } pripady[] = {
        {0, "PasyCHZ", "n"},
        {0, "pasychz", "n"},
        {0, "Nazev", "Abies alba"},
        {0, "PASYREGCISLO", "CZ-1"},
        {0, "KodVysledovatelnosti", "L-1"},
        {0, "ZemePuvodu", "DE"},
        {0, "_PasyDodavatel", "DE"}, // the origin field of a protected-zone label reads the country field
        {0, "_SkodliveOrganismy", ""},
        {0, "PasySeskupeni", ""},
        {1, "PasyCHZ", "y"},
        {1, "pAsYcHz", "y"},
        {1, "_pasydodavatel", "CZ-555"},
        {1, "_SkodliveOrganismy", "Erwinia amylovora"},
        {1, "PasySeskupeni", "Erwinia amylovora"},
        {2, "PasyCHZ", "y"}, // a text of spaces is not empty
    };
    for (const tPripad& p : pripady) {
        d.NastavAktualniRadek(p.fRadek);
        EXPECT_EQ(Hodnota(d, p.fPole), QVariant(p.fHodnota)) << p.fRadek << " " << p.fPole.toStdString();
    }
    // An unknown field leaves the value as it came; outside the rows every field is Null.
    d.NastavAktualniRadek(0);
    EXPECT_EQ(Hodnota(d, "Cena", 42), QVariant(42));
    EXPECT_EQ(Hodnota(d, "NÁZEV"), QVariant("?")); // only ASCII letters are folded
    // Row -1 lies before the three rows and row 3 after them.
    for (int mimo : {-1, 3}) {
        d.NastavAktualniRadek(mimo);
        EXPECT_TRUE(Hodnota(d, "Nazev").isNull());
        EXPECT_TRUE(Hodnota(d, "Cena").isNull());
    }
}

// A value is stored as a quoted literal with each apostrophe doubled, and HodnotaPromenne reads it
// back unchanged. On the page, brackets and tags inside the value print as plain text and are not
// expanded.
TEST(ReportVariables, ValuesAreQuotedAndPrintUnchanged) {
    tTestReport t(Radky(1));
    NastavPromennouReportu(t.fReport, "OdberatelJmeno", "O'Neil & 'syn'");
    EXPECT_EQ(t.fReport.VyrazPromenne("OdberatelJmeno"), "'O''Neil & ''syn'''");
    EXPECT_EQ(t.fReport.HodnotaPromenne("OdberatelJmeno"), "O'Neil & 'syn'");
    NastavPromennouReportu(t.fReport, "CisloObjednavky", "[CisloObjednavky] <b>1</b>");
    const tStrankaReportu s = t.Priprav().fStranky.at(0);
    EXPECT_TRUE(Prvek(s, "Odberatel").ViditelnyText().startsWith("O'Neil & 'syn'\n"));
    EXPECT_EQ(Prvek(s, "Titul").fText, "Rostlinolékařské pasy k objednávce číslo [CisloObjednavky] <b>1</b>");

    tReportPasu r;
    EXPECT_EQ(r.HodnotaPromenne("FirmaJmeno"), ""); // unset
    // The expression may join quoted parts with + and blanks around them, and '' inside a part
    // stands for one apostrophe, which gives a'bc. An unclosed quote, a bare word, two parts
    // without + and a trailing + each throw tChyba.
    r.NastavPromennou("FirmaJmeno", " 'a''b' + 'c' ");
    EXPECT_EQ(r.HodnotaPromenne("FirmaJmeno"), "a'bc");
    for (const char* chybny : {"'bez konce", "abc", "'a' 'b'", "'a' +"}) {
        r.NastavPromennou("FirmaJmeno", chybny);
        EXPECT_THROW(r.HodnotaPromenne("FirmaJmeno"), tChyba) << chybny;
    }
}

// OdberatelJmeno joins the company and the person with ", " and leaves out whichever of them is
// empty.
TEST(ReportVariables, SetFromTheOrderAndConfiguration) {
    tTestDir dir;
    tConfig config(dir.Cesta());
    config.FirmaJmeno = "Školka";
    config.FirmaRegCislo = "CZ-7";
    config.FirmaPsc = "779 00";

    struct tPripad {
        QString fFirma, fJmeno, fOdberatel;
    } pripady[] = {
        {"Zahradnictví", "Jan Novák", "Zahradnictví, Jan Novák"},
        {"", "Jan Novák", "Jan Novák"},
        {"Zahradnictví", "", "Zahradnictví"},
        {"", "", ""},
    };
    for (const tPripad& p : pripady) {
        tStubObjednavka o;
        o.fId = 10023;
        o.fFirma = p.fFirma;
        o.fJmeno = p.fJmeno;
        tReportPasu r;
        NastavPromenneObjednavky(r, o, config);
        EXPECT_EQ(r.HodnotaPromenne("OdberatelJmeno"), p.fOdberatel);
    }

    tStubObjednavka o;
    o.fId = 10023;
    o.fUlice = "Lesní 5";
    o.fPsc = "500 02";
    o.fMesto = "Hradec Králové";
    o.fIco = "876";
    o.fDic = "CZ876";
    for (bool barevne : {true, false}) {
        config.BarevneLogoEu = barevne;
        tReportPasu r;
        NastavPromenneObjednavky(r, o, config);
        EXPECT_EQ(r.HodnotaPromenne("CisloObjednavky"), "10023"); // no order number: the id
        // The flag image is a file in the configuration folder; the coloured one is used when
        // BarevneLogoEu is set.
        EXPECT_EQ(r.HodnotaPromenne("PasyVlajkaEU"),
                  dir.Cesta() + (barevne ? "PasyVlajkaEU-BY.png" : "PasyVlajkaEU.png"));
        EXPECT_EQ(r.HodnotaPromenne("FirmaJmeno"), "Školka");
        EXPECT_EQ(r.HodnotaPromenne("FirmaRegCislo"), "CZ-7");
        EXPECT_EQ(r.HodnotaPromenne("FirmaPsc"), "779 00");
        EXPECT_EQ(r.HodnotaPromenne("OdberatelUlice"), "Lesní 5");
        EXPECT_EQ(r.HodnotaPromenne("OdberatelPsc"), "500 02");
        EXPECT_EQ(r.HodnotaPromenne("OdberatelMesto"), "Hradec Králové");
        EXPECT_EQ(r.HodnotaPromenne("OdberatelIco"), "876");
        EXPECT_EQ(r.HodnotaPromenne("OdberatelDic"), "CZ876");
        for (const QString& nazev : tReportPasu::NazvyPromennych())
            EXPECT_FALSE(r.VyrazPromenne(nazev).isEmpty()) << nazev.toStdString();
    }
    o.fCislo = "2025/0117";
    tReportPasu r;
    NastavPromenneObjednavky(r, o, config);
    EXPECT_EQ(r.HodnotaPromenne("CisloObjednavky"), "2025/0117");
}

// RadkyPasu adds the given registration number to each row, fills the supplier column with the
// country, and sets PasyCHZ and PasySeskupeni from the organisms. An empty list gives no rows.
TEST(PasyDataset, RowsOfAnOrdersPassportList) {
    tPasyPolozky polozky;
    polozky.Pridej({"Abies alba", "L-1", "DE", "", ""});
    polozky.Pridej({"Malus", "L-2", "CZ-555", "", "Erwinia amylovora"});
    const std::vector<tRadekPasu> ocekavane{
        {"n", "Abies alba", "CZ-7", "L-1", "DE", "DE", "", ""},
        {"y", "Malus", "CZ-7", "L-2", "CZ-555", "CZ-555", "Erwinia amylovora", "Erwinia amylovora"}};
    EXPECT_EQ(RadkyPasu(polozky, "CZ-7"), ocekavane);
    EXPECT_TRUE(RadkyPasu(tPasyPolozky(), "CZ-7").empty());
}
