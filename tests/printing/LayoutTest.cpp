// The passport report laid out as data: positions, grouping, dealing, pagination.
#include "PasyTestUtil.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <map>

namespace {

// Rounds to thousandths, then prints up to 8 significant digits with trailing zeros dropped, so
// 64.0 gives "64" and 73.5000001 gives "73.5".
QString Cislo(double v) {
    return QString::number(std::round(v * 1000) / 1000, 'g', 8);
}

// One line per element: name/label[#row] and geometry, texts with what shows.
QString Popis(const tPrvekReportu& p) {
    // Element identity is its name and label number. Elements bound to a data row append "#row";
    // those with a negative row, such as head and footer parts, do not.
    QString s = p.fJmeno + '/' + QString::number(p.fStitek);
    if (p.fRadekDat >= 0)
        s += '#' + QString::number(p.fRadekDat);
    // A line is shown by its two endpoints, as in "HorniCara/1 6,64-71,64".
    if (p.fDruh == tDruhPrvku::Cara)
        return s + ' ' + Cislo(p.fCara.x1()) + ',' + Cislo(p.fCara.y1()) + '-' + Cislo(p.fCara.x2()) + ',' +
               Cislo(p.fCara.y2());
    // Other elements show their box as "x,y wxh" in millimetres.
    s += ' ' + Cislo(p.fRamecek.x()) + ',' + Cislo(p.fRamecek.y()) + ' ' + Cislo(p.fRamecek.width()) + 'x' +
         Cislo(p.fRamecek.height());
    // Only text elements add what is actually visible, which is the text after cutting or
    // wrapping.
    if (p.fDruh == tDruhPrvku::Text)
        s += " '" + p.ViditelnyText() + '\'';
    return s;
}

// Keeps the page's own element order, so the expected lists check ordering as well as content.
// aJenCary drops everything but lines.
QStringList Popisy(const tStrankaReportu& aStranka, std::initializer_list<tDruhPasu> aPasy,
                   bool aJenCary = false) {
    QStringList v;
    for (const tPrvekReportu& p : aStranka.fPrvky)
        if (std::find(aPasy.begin(), aPasy.end(), p.fPas) != aPasy.end() &&
            (!aJenCary || p.fDruh == tDruhPrvku::Cara))
            v << Popis(p);
    return v;
}

// Group content is the group head, its rows and the group footer, without title block or page
// footer.
QStringList PopisySkupin(const tStrankaReportu& aStranka, bool aJenCary = false) {
    return Popisy(aStranka, {tDruhPasu::HlavickaSkupiny, tDruhPasu::Radek, tDruhPasu::PatickaSkupiny},
                  aJenCary);
}

// Every label on every page is a closed frame: each top line is followed on its page by a
// bottom or closing line, and both side lines cover the whole height between them.
void OverUzavreneRamecky(const tDokumentReportu& aDokument) {
    // Tolerance for comparing coordinates that result from added millimetre values.
    const double eps = 1e-6;
    for (size_t s = 0; s < aDokument.fStranky.size(); ++s) {
        const tStrankaReportu& stranka = aDokument.fStranky[s];
        // Left edges of the three label columns. Each label is 65 mm wide, leaving 1.5 mm between
        // columns (6 + 65 + 1.5 = 72.5).
        for (double x0 : {6.0, 72.5, 139.0}) {
            std::vector<double> horni, spodni;
            std::map<double, std::vector<std::pair<double, double>>> svisle; // by x
            for (const tPrvekReportu& p : stranka.fPrvky) {
                if (p.fDruh != tDruhPrvku::Cara)
                    continue;
                const QLineF& c = p.fCara;
                // A horizontal line spanning exactly this column is either a top, named HorniCara,
                // or treated as a bottom; that covers group footer lines, stubs' base and closing
                // lines.
                if (c.y1() == c.y2() && std::abs(c.x1() - x0) < eps && std::abs(c.x2() - x0 - 65) < eps)
                    (p.fJmeno == "HorniCara" ? horni : spodni).push_back(c.y1());
                // Vertical segments at the column's left or right edge, normalised to (from, to)
                // and grouped by x. The later lookups use x0 and x0 + 65 as keys, so side lines
                // must sit exactly there.
                if (c.x1() == c.x2() && (std::abs(c.x1() - x0) < eps || std::abs(c.x1() - x0 - 65) < eps))
                    svisle[c.x1()].push_back({std::min(c.y1(), c.y2()), std::max(c.y1(), c.y2())});
            }
            // For each top, the nearest bottom strictly below it on the same page closes that
            // frame.
            for (double y : horni) {
                double dno = 1e9;
                for (double d : spodni)
                    if (d > y + eps)
                        dno = std::min(dno, d);
                ASSERT_LT(dno, 1e9) << "page " << s + 1 << ", label at x " << x0 << ", top " << y
                                    << ": not closed";
                for (double x : {x0, x0 + 65}) {
                    // Copied, then sorted by start so the sweep below can chain the segments.
                    auto useky = svisle[x];
                    std::sort(useky.begin(), useky.end());
                    // Sweep from the top: a segment starting at or above the covered point extends
                    // coverage to its end. For example, 64–73.5 and 73.5–76.5 cover 64 to 76.5,
                    // while any gap stops coverage short of the bottom.
                    double pokryto = y;
                    for (auto [od, po] : useky)
                        if (od <= pokryto + eps && po > pokryto)
                            pokryto = po;
                    EXPECT_GE(pokryto, dno - eps) << "page " << s + 1 << ", side line at x " << x << " from "
                                                  << y << " stops at " << pokryto << " before " << dno;
                }
            }
        }
    }
}

} // namespace

TEST(ReportLayout, EmptyDatasetGivesOnePageWithTitleBlockAndFooter) {
    // No rows at all still yields one page.
    tTestReport t({});
    tDokumentReportu d = t.Priprav();
    ASSERT_EQ(d.fStranky.size(), 1u);
    EXPECT_EQ(d.fNazev, "Rostlinolékařské pasy k objednávce");
    const tStrankaReportu& s = d.fStranky[0];
    EXPECT_TRUE(PopisySkupin(s).isEmpty());
    // Bands as (kind, y, height) in mm: title block at 10 high 52, data header at 62 high 1, page
    // footer at 281 high 6.
    const std::vector<tUmisteniPasu> pasy{{tDruhPasu::TitulniBlok, 10, 52},
                                          {tDruhPasu::HlavickaDat, 62, 1},
                                          {tDruhPasu::PatickaStranky, 281, 6}};
    EXPECT_EQ(s.fPasy, pasy);
    // The page counter is filled in with the final page count.
    EXPECT_EQ(Prvek(s, "Strana").ViditelnyText(), "Strana 1/1");
}

TEST(ReportLayout, TitleBlockAndPageFooter) {
    tTestReport t(Radky(1));
    const tStrankaReportu s = t.Priprav().fStranky.at(0);
    // Titles span the page width from 6 mm, and the customer block starts at 111 mm.
    const QStringList ocekavane{
        "Titul/0 6,10 198x6.5 'Rostlinolékařské pasy k objednávce číslo 2025-0117'",
        "DodavatelPopisek/0 6,20.5 80x5 'Dodavatel:'",
        "Dodavatel/0 6,25.5 80x30 'Školka Pod Lipou s.r.o.\nZahradní 12\n779 00  Olomouc\nIČO: 12345678\n"
        "DIČ: CZ12345678\nRegistrační číslo: CZ-2025-00917'",
        "OdberatelPopisek/0 111,20.5 80x5 'Odběratel:'",
        "Odberatel/0 111,25.5 80x30 'Jan Novák\nLesní 5\n500 02  Hradec Králové\nIČO: 87654321\nDIČ: "
        "CZ87654321'",
    };
    EXPECT_EQ(Popisy(s, {tDruhPasu::TitulniBlok}), ocekavane);
    EXPECT_EQ(Popisy(s, {tDruhPasu::PatickaStranky}), QStringList{"Strana/0 164,281.5 40x5 'Strana 1/1'"});

    // The supplier block keeps its empty fourth line: seven lines, the last inside the box.
    const tPrvekReportu& dodavatel = Prvek(s, "Dodavatel");
    // Six line records for seven line positions: index 3 lies four spacings below index 0, so one
    // position stays empty. Index 5, six spacings down, is the seventh line and must still fit the
    // 30 mm box.
    ASSERT_EQ(dodavatel.fRadky.size(), 6u);
    const double roztec = dodavatel.fRadky[1].fPocatek.y() - dodavatel.fRadky[0].fPocatek.y();
    EXPECT_NEAR(dodavatel.fRadky[3].fPocatek.y() - dodavatel.fRadky[0].fPocatek.y(), 4 * roztec, 1e-9);
    EXPECT_NEAR(dodavatel.fRadky[5].fPocatek.y() - dodavatel.fRadky[0].fPocatek.y(), 6 * roztec, 1e-9);
    EXPECT_FALSE(dodavatel.PresahujeRamecek());
    // The page number is flush right in its box.
    const tRadekTextu& strana = Prvek(s, "Strana").fRadky.at(0);
    // The right end of the text equals the box's right edge (6 + 158 + 40 = 204 mm) minus the
    // horizontal padding.
    EXPECT_NEAR(strana.fPocatek.x() + strana.fSirka, 6 + 158 + 40 - kOdsazeniXMm, 1e-9);
}

TEST(ReportLayout, GroupOfOneRowShowsOneClosedLabel) {
    tTestReport t(Radky(1));
    const tStrankaReportu s = t.Priprav().fStranky.at(0);
    const QStringList ocekavane{
        // head at 63 mm
        "HorniCara/1 6,64-71,64",
        "LevaCara/1 6,64-6,73.5",
        "PravaCara/1 71,64-71,73.5",
        "Vlajka/1 6.5,64.5 9x6",
        "TitulPasu/1 17,64.5 53.5x3 'Rostlinolékařský pas / Plant Passport'",
        "PismenoB/1 47.5,67.5 5x3 'B:'",
        "RegCislo/1 53,67.5 17.5x3 'CZ-2025-00917'",
        "PismenoA/1 7,70.5 5x3 'A:'",
        "PismenoC/1 47.5,70.5 5x3 'C:'",
        "PismenoD/1 60.5,70.5 4.5x3 'D:'",
        // the row
        "LevaCara/1#0 6,73.5-6,76.5",
        "PravaCara/1#0 71,73.5-71,76.5",
        "Nazev/1#0 7,73.5 40x3 'Rostlina 1'",
        "KodVysledovatelnosti/1#0 47.5,73.5 12.5x3 'L-7'",
        "ZemePuvodu/1#0 60.5,73.5 10x3 'CZ'",
        // the group footer
        "SpodniCara/1 6,76.5-71,76.5",
    };
    EXPECT_EQ(PopisySkupin(s), ocekavane);
}

TEST(ReportLayout, GroupOfFourRowsDealsAcrossThreeLabelsOfEqualHeight) {
    // Rows are dealt across labels in turn: rows 0, 1 and 2 go to labels 1, 2 and 3 on the first
    // cell line, and row 3 to label 1 on the second.
    tTestReport t(Radky(4));
    const tStrankaReportu s = t.Priprav().fStranky.at(0);
    // Labels 2 and 3 have no cell on the second line. Stubs (Pahyl) carry their side lines down to
    // 79.5, so all three bottoms share one height.
    const QStringList cary{
        "HorniCara/1 6,64-71,64",
        "LevaCara/1 6,64-6,73.5",
        "PravaCara/1 71,64-71,73.5",
        "HorniCara/2 72.5,64-137.5,64",
        "LevaCara/2 72.5,64-72.5,73.5",
        "PravaCara/2 137.5,64-137.5,73.5",
        "HorniCara/3 139,64-204,64",
        "LevaCara/3 139,64-139,73.5",
        "PravaCara/3 204,64-204,73.5",
        "LevaCara/1#0 6,73.5-6,76.5",
        "PravaCara/1#0 71,73.5-71,76.5",
        "LevaCara/2#1 72.5,73.5-72.5,76.5",
        "PravaCara/2#1 137.5,73.5-137.5,76.5",
        "LevaCara/3#2 139,73.5-139,76.5",
        "PravaCara/3#2 204,73.5-204,76.5",
        "LevaCara/1#3 6,76.5-6,79.5",
        "PravaCara/1#3 71,76.5-71,79.5",
        "SpodniCara/1 6,79.5-71,79.5",
        "SpodniCara/2 72.5,79.5-137.5,79.5",
        "LevyPahyl/2 72.5,76.5-72.5,79.5",
        "PravyPahyl/2 137.5,76.5-137.5,79.5",
        "SpodniCara/3 139,79.5-204,79.5",
        "LevyPahyl/3 139,76.5-139,79.5",
        "PravyPahyl/3 204,76.5-204,79.5",
    };
    EXPECT_EQ(PopisySkupin(s, true), cary);

    QStringList bunky;
    // Each cell starts 1 mm right of its label's left line (7, 73.5, 140).
    for (const tPrvekReportu* p : Prvky(s, "Nazev"))
        bunky << Popis(*p);
    const QStringList ocekavaneBunky{
        "Nazev/1#0 7,73.5 40x3 'Rostlina 1'", "Nazev/2#1 73.5,73.5 40x3 'Rostlina 2'",
        "Nazev/3#2 140,73.5 40x3 'Rostlina 3'", "Nazev/1#3 7,76.5 40x3 'Rostlina 4'"};
    EXPECT_EQ(bunky, ocekavaneBunky);
    // Every label has its full head.
    for (int k = 1; k <= 3; ++k)
        for (const char* jmeno :
             {"Vlajka", "TitulPasu", "PismenoA", "PismenoB", "PismenoC", "PismenoD", "RegCislo"})
            EXPECT_EQ(Prvky(s, jmeno, k).size(), 1u) << jmeno << " in label " << k;
}

TEST(ReportLayout, GroupOfTwoRowsHasNoThirdLabel) {
    // Two rows fill only labels 1 and 2 on a single line.
    tTestReport t(Radky(2));
    const tStrankaReportu s = t.Priprav().fStranky.at(0);
    // Counts elements per label to check which parts each label receives.
    int prvniStitek = 0, druhyStitek = 0;
    for (const tPrvekReportu& p : s.fPrvky) {
        EXPECT_NE(p.fStitek, 3) << Popis(p).toStdString();
        prvniStitek += p.fStitek == 1;
        druhyStitek += p.fStitek == 2;
    }
    // Label 2 has its head, its one cell and its footer with stubs: 10 + 5 + 3 elements; label 1 lacks the
    // stubs.
    EXPECT_EQ(druhyStitek, 18);
    EXPECT_EQ(prvniStitek, 16);
}

TEST(ReportLayout, ProtectedZoneGroupShowsOrganismsAndSupplierField) {
    // Different organism values put the rows in separate groups: group 1 is ordinary, group 2 is
    // for the protected zone.
    std::vector<tRadekPasu> radky{Radek("Abies alba"),
                                  Radek("Malus domestica", "Erwinia amylovora", "L-9", "CZ-555")};
    tTestReport t(radky);
    const tStrankaReportu s = t.Priprav().fStranky.at(0);

    // Ordinary group first: its own title, no organisms, the country of origin.
    EXPECT_EQ(Prvky(s, "TitulPasu").size(), 1u);
    // Only the protected-zone group uses the CHZ title, and it fits its box.
    EXPECT_EQ(Prvky(s, "TitulPasuCHZ").size(), 1u);
    const tPrvekReportu& chz = *Prvky(s, "TitulPasuCHZ").at(0);
    EXPECT_EQ(chz.fSkupina, 2);
    EXPECT_EQ(chz.ViditelnyText(), "Rostlinolékařský pas - CHZ / Plant Passport - PZ");
    EXPECT_FALSE(chz.PresahujeRamecek());

    auto organismy = Prvky(s, "SkodliveOrganismy");
    ASSERT_EQ(organismy.size(), 1u);
    EXPECT_EQ(organismy[0]->fSkupina, 2);
    // The second head starts at 76.5, after the first group's 10.5 head and 3 mm line from 63. The
    // organism box sits 4.5 mm into that head, at 81.
    EXPECT_EQ(organismy[0]->fRamecek, QRectF(17, 76.5 + 4.5, 30, 3)); // second head at 63 + 10.5 + 3
    EXPECT_EQ(organismy[0]->ViditelnyText(), "Erwinia amylovora");

    auto zeme = Prvky(s, "ZemePuvodu");
    auto dodavatel = Prvky(s, "PasyDodavatel");
    ASSERT_EQ(zeme.size(), 1u);
    ASSERT_EQ(dodavatel.size(), 1u);
    EXPECT_EQ(zeme[0]->fRadekDat, 0);
    EXPECT_EQ(zeme[0]->ViditelnyText(), "CZ");
    // In the protected-zone group, the supplier field sits where the country of origin is for
    // ordinary rows (x 60.5): row 0 has a country, row 1 has a supplier.
    EXPECT_EQ(dodavatel[0]->fRadekDat, 1);
    EXPECT_EQ(dodavatel[0]->ViditelnyText(), "CZ-555");
    // Its cell lies below the second head: 76.5 + 10.5 = 87.
    EXPECT_EQ(dodavatel[0]->fRamecek, QRectF(60.5, 76.5 + 10.5, 10, 3));
}

TEST(ReportLayout, GroupKeysDifferingInLetterCaseStartNewGroups) {
    // Sorted as equal keys, so they may alternate; each change is a new group with its own labels.
    std::vector<tRadekPasu> radky{Radek("Abies"), Radek("Malus", "Erwinia amylovora"),
                                  Radek("Pyrus", "erwinia amylovora"), Radek("Cydonia", "Erwinia amylovora"),
                                  Radek("Sorbus", "Erwinia amylovora")};
    tTestReport t(radky);
    const tStrankaReportu s = t.Priprav().fStranky.at(0);
    QStringList hlavicky;
    for (const tUmisteniPasu& p : s.fPasy)
        if (p.fPas == tDruhPasu::HlavickaSkupiny)
            hlavicky << QStringLiteral("%1@%2").arg(p.fSkupina).arg(p.fY);
    // Each group of up to three rows takes a 10.5 head plus one 3 mm line, 13.5 in all, so heads
    // step 63, 76.5, 90, 103.5. Group 4 holds two rows on one line.
    EXPECT_EQ(hlavicky, (QStringList{"1@63", "2@76.5", "3@90", "4@103.5"}));
    QStringList organismy;
    for (const tPrvekReportu* p : Prvky(s, "SkodliveOrganismy"))
        organismy << QStringLiteral("%1/%2 %3").arg(p->fSkupina).arg(p->fStitek).arg(p->ViditelnyText());
    // The last two rows share group 4 and are dealt to labels 1 and 2.
    EXPECT_EQ(organismy, (QStringList{"2/1 Erwinia amylovora", "3/1 erwinia amylovora",
                                      "4/1 Erwinia amylovora", "4/2 Erwinia amylovora"}));
}

TEST(ReportLayout, GroupBrokenAcrossPagesClosesAndRepeatsItsHead) {
    // 69 lines of cells fit under the title block; the 70th goes to page 2.
    tTestReport t(Radky(70 * 3 - 1));
    tDokumentReportu d = t.Priprav();
    ASSERT_EQ(d.fStranky.size(), 2u);
    const tStrankaReportu& s1 = d.fStranky[0];
    const tStrankaReportu& s2 = d.fStranky[1];

    std::vector<const tUmisteniPasu*> uzavrene;
    for (const tUmisteniPasu& p : s1.fPasy)
        if (p.fUzaviraciCara)
            uzavrene.push_back(&p);
    ASSERT_EQ(uzavrene.size(), 1u);
    // The closing mark is on the last cell line of page 1, index 68 from 0, whose band starts at
    // 63 + 10.5 + 204 = 277.5.
    EXPECT_EQ(uzavrene[0]->fRadekBunek, 68);
    EXPECT_DOUBLE_EQ(uzavrene[0]->fY, 63 + 10.5 + 68 * 3);
    QStringList zaviraci;
    for (const tPrvekReportu* p : Prvky(s1, "UzaviraciCara"))
        zaviraci << Popis(*p);
    // The last line on page 1 holds rows 204 to 206. Each of the three labels is closed at that
    // line's bottom, 280.5.
    EXPECT_EQ(zaviraci, (QStringList{"UzaviraciCara/1#204 6,280.5-71,280.5",
                                     "UzaviraciCara/2#205 72.5,280.5-137.5,280.5",
                                     "UzaviraciCara/3#206 139,280.5-204,280.5"}));
    EXPECT_TRUE(Prvky(s2, "UzaviraciCara").empty());

    const std::vector<tUmisteniPasu> pasy2{{tDruhPasu::HlavickaSkupiny, 10, 10.5, 1, -1, true},
                                           {tDruhPasu::Radek, 20.5, 3, 1, 69},
                                           {tDruhPasu::PatickaSkupiny, 23.5, 0, 1},
                                           {tDruhPasu::PatickaStranky, 281, 6}};
    EXPECT_EQ(s2.fPasy, pasy2);
    // The repeated head has all three labels; the last line holds rows 208 and 209 (labels 1, 2).
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Prvky(s2, "TitulPasu", k).size(), 1u);
    QStringList bunky;
    for (const tPrvekReportu* p : Prvky(s2, "Nazev"))
        bunky << QStringLiteral("%1#%2").arg(p->fStitek).arg(p->fRadekDat);
    // The 70th line holds the final two rows, indices 207 and 208 counted from 0, in labels 1 and
    // 2.
    EXPECT_EQ(bunky, (QStringList{"1#207", "2#208"}));
    EXPECT_EQ(Prvek(s1, "Strana").ViditelnyText(), "Strana 1/2");
    EXPECT_EQ(Prvek(s2, "Strana").ViditelnyText(), "Strana 2/2");
    // Frames must close on both pages, across the break.
    OverUzavreneRamecky(d);
}

TEST(ReportLayout, HeadThatWouldEndAPageWithoutRowsMovesToTheNextPage) {
    // 65 full lines leave 12.5 mm: room for a head (10.5) but not for a head and a line (13.5).
    std::vector<tRadekPasu> radky = Radky(65 * 3);
    radky.push_back(Radek("Malus", "Erwinia amylovora"));
    tTestReport t(radky);
    tDokumentReportu d = t.Priprav();
    ASSERT_EQ(d.fStranky.size(), 2u);
    for (const tUmisteniPasu& p : d.fStranky[0].fPasy)
        EXPECT_FALSE(p.fPas == tDruhPasu::HlavickaSkupiny && p.fSkupina == 2);
    const tUmisteniPasu& hlavicka = d.fStranky[1].fPasy.at(0);
    EXPECT_EQ(hlavicka.fPas, tDruhPasu::HlavickaSkupiny);
    EXPECT_EQ(hlavicka.fSkupina, 2);
    EXPECT_FALSE(hlavicka.fOpakovana);
    // The moved head starts at the top of page 2 as an ordinary head, not marked as repeated.
    EXPECT_DOUBLE_EQ(hlavicka.fY, 10);
    // The first group ended by its own footer, so no closing line was needed.
    EXPECT_TRUE(Prvky(d.fStranky[0], "UzaviraciCara").empty());
    OverUzavreneRamecky(d);
}

TEST(ReportLayout, EveryLabelIsAClosedFrame) {
    // One to eight rows cover every remainder of three and groups spanning one to three cell
    // lines.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        tTestReport t(Radky(n));
        OverUzavreneRamecky(t.Priprav());
    }
    // Many groups over three pages, breaking at different lines.
    std::vector<tRadekPasu> radky;
    // Group 0 has no organism and groups 1 to 39 each have their own, so every group is separate.
    // Sizes run from 3 to 13 rows, so page breaks fall at varied lines.
    for (int g = 0; g < 40; ++g)
        for (int i = 0; i < 3 + g % 11; ++i)
            radky.push_back(
                Radek(QStringLiteral("R %1").arg(i), g == 0 ? QString() : QStringLiteral("Org %1").arg(g)));
    tTestReport t(radky);
    tDokumentReportu d = t.Priprav();
    EXPECT_GE(d.fStranky.size(), 3u);
    OverUzavreneRamecky(d);
    // Every page shows its own number and the total page count.
    for (size_t i = 0; i < d.fStranky.size(); ++i)
        EXPECT_EQ(Prvek(d.fStranky[i], "Strana").ViditelnyText(),
                  QStringLiteral("Strana %1/%2").arg(i + 1).arg(d.fStranky.size()));
    // Nothing reaches into the page footer.
    for (const tStrankaReportu& s : d.fStranky)
        for (const tPrvekReportu& p : s.fPrvky)
            if (p.fPas != tDruhPasu::PatickaStranky) {
                // Lines and boxes of all bands must end at or above 281, where the page footer
                // starts.
                EXPECT_LE(p.fCara.y2(), 281 + 1e-9);
                EXPECT_LE(p.fRamecek.bottom(), 281 + 1e-9);
            }
}

TEST(ReportLayout, LongValuesAreCutOrShowTheirFirstLine) {
    const QString nazev = "Acer palmatum 'Atropurpureum' Dissectum Viridis Group extra long name";
    const QString kod = "2024 0815 4711";
    const QString regCislo = "CZ 1234 5678 9012 3456";
    // Label 1 gets an overlong name and country; label 2 gets a name containing a line break. Both
    // share a spaced trace code and registration number.
    std::vector<tRadekPasu> radky{VytvorRadekPasu(nazev, kod, "Czech Republic", "", regCislo),
                                  VytvorRadekPasu("Picea\nabies", kod, "CZ", "", regCislo)};
    tTestReport t(radky);
    const tStrankaReportu s = t.Priprav().fStranky.at(0);
    // Recomputes text widths with the report's font (Arial 6 pt), converted to mm by
    // kMmNaJednotku.
    QFontMetricsF fm(FontReportu({"Arial", 6, false}));
    auto sirka = [&](const QString& aText) { return fm.horizontalAdvance(aText) * kMmNaJednotku; };

    // One-line fields: cut at the box edge; the last character starts inside the box.
    const tPrvekReportu& n = *Prvky(s, "Nazev").at(0);
    ASSERT_EQ(n.fRadky.size(), 1u);
    const QString videt = n.fRadky[0].fText;
    EXPECT_TRUE(nazev.startsWith(videt));
    EXPECT_LT(videt.size(), nazev.size());
    EXPECT_TRUE(n.PresahujeRamecek());
    // The cut is as late as possible: without its last character the text ends inside the box, and
    // with it the text reaches or passes the right edge.
    EXPECT_LT(n.fRadky[0].fPocatek.x() + sirka(videt.chopped(1)), n.fRamecek.right());
    EXPECT_GE(n.fRadky[0].fPocatek.x() + sirka(videt), n.fRamecek.right());
    EXPECT_EQ(Prvky(s, "ZemePuvodu").at(0)->fRadky.size(), 1u);
    EXPECT_EQ(Prvky(s, "Nazev").at(1)->ViditelnyText(), "Picea"); // a line break ends a one-line value

    // Wrapping fields: the first line at a word boundary, whole words inside the box.
    for (const tPrvekReportu* p : {Prvky(s, "KodVysledovatelnosti").at(0), &Prvek(s, "RegCislo", 2)}) {
        SCOPED_TRACE(p->fJmeno.toStdString());
        ASSERT_EQ(p->fRadky.size(), 1u);
        const QString prvni = p->fRadky[0].fText;
        // A wrapped first line ends just before a space of the full value.
        EXPECT_TRUE(p->fText.startsWith(prvni + ' '));
        EXPECT_FALSE(p->PresahujeRamecek());
        // The first line plus one more word, taking the section up to the next space. Its width
        // must exceed the inner width (box minus both paddings), which shows the break came at the
        // last word that fits.
        const QString delsi = p->fText.section(' ', 0, prvni.count(' ') + 1);
        EXPECT_GT(sirka(delsi), p->fRamecek.width() - 2 * kOdsazeniXMm);
    }
    // The registration number of label 1 is cut on one line instead.
    const tPrvekReportu& reg1 = Prvek(s, "RegCislo", 1);
    // In label 1 the registration number is cut in one-line mode, so it shows more characters than
    // the wrapped first line in label 2.
    EXPECT_EQ(reg1.fZalamovani, tZalamovani::JedenRadek);
    EXPECT_GT(reg1.ViditelnyText().size(), Prvek(s, "RegCislo", 2).ViditelnyText().size());
}

TEST(ReportLayout, FlagBoxesHoldThePictureOrStayEmpty) {
    tTestDir dir;
    QImage obr(30, 20, QImage::Format_RGB32);
    obr.fill(Qt::blue);
    ASSERT_TRUE(obr.save(dir.Soubor("vlajka.png")));
    {
        // Leading and trailing spaces around the path are removed before the file is opened.
        tTestReport t(Radky(3), "  " + dir.Soubor("vlajka.png") + " "); // the path is trimmed
        const tDokumentReportu d = t.Priprav();
        for (const tPrvekReportu* p : Prvky(d.fStranky.at(0), "Vlajka")) {
            EXPECT_EQ(p->fObrazek.size(), QSize(30, 20));
            EXPECT_EQ(p->fSouborObrazku, dir.Soubor("vlajka.png"));
            // The 30 × 20 px picture is placed in the fixed 9 × 6 mm box.
            EXPECT_EQ(p->fRamecek.size(), QSizeF(9, 6));
        }
    }
    {
        // The picture is read again once the file changes, under the same name.
        QImage jiny(45, 30, QImage::Format_RGB32);
        jiny.fill(Qt::red);
        ASSERT_TRUE(jiny.save(dir.Soubor("vlajka.png")));
        QFile soubor(dir.Soubor("vlajka.png"));
        ASSERT_TRUE(soubor.open(QIODevice::ReadWrite));
        // Moves the modification time 60 s ahead, so the rewritten file differs in time from the
        // one read before.
        ASSERT_TRUE(
            soubor.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        soubor.close();
        tTestReport t(Radky(1), dir.Soubor("vlajka.png"));
        const tDokumentReportu d = t.Priprav();
        const tPrvekReportu& p = Prvek(d.fStranky.at(0), "Vlajka", 1);
        EXPECT_EQ(p.fObrazek, QImage(dir.Soubor("vlajka.png")));
        EXPECT_EQ(p.fObrazek.pixelColor(0, 0), QColor(Qt::red));
        ASSERT_TRUE(QFile::remove(dir.Soubor("vlajka.png")));
        // Preparing the same report again after deleting the file gives an empty flag, not the
        // picture read earlier.
        const tDokumentReportu bez = t.Priprav();
        EXPECT_TRUE(Prvek(bez.fStranky.at(0), "Vlajka", 1).fObrazek.isNull());
    }
    // A missing file, an empty path and a directory all still give three flag boxes, each without
    // a picture.
    for (QString chybna : {dir.Soubor("chybi.png"), QString(), dir.Cesta()}) {
        tTestReport t(Radky(3), chybna);
        const tDokumentReportu d = t.Priprav();
        auto vlajky = Prvky(d.fStranky.at(0), "Vlajka");
        EXPECT_EQ(vlajky.size(), 3u);
        for (const tPrvekReportu* p : vlajky)
            EXPECT_TRUE(p->fObrazek.isNull());
    }
}
