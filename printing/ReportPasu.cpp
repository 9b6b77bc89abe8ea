/*
 * Lays out the passport report of an order as pages of positioned elements, and keeps the report
 * variables as quoted string expressions. NastavPromenneObjednavky fills the variables from the
 * order and the settings, and HodnotaPromenne evaluates them back to text. Priprav reads the rows
 * through the dataset cursor and hands them to tSazec. tSazec works down the page with a running y
 * in hundredths of a millimetre: title block, data header, then each group as a head, lines of up
 * to three labels side by side and a footer, starting a new page where a band no longer fits, and
 * finally a page number on every page.
 */
#include "printing/ReportPasu.h"

#include "config/ConfigUtil.h"
#include "config/SlozkaAplikace.h"
#include "core/Chyba.h"
#include "shop/UNI.h"

#include <algorithm>

using namespace RozmeryReportu;

QString tReportPasu::Nazev() {
    return QStringLiteral("Rostlinolékařské pasy k objednávce");
}

// The names the report can read; NastavPromenneObjednavky sets each of them.
const QStringList& tReportPasu::NazvyPromennych() {
    static const QStringList nazvy{"CisloObjednavky", "FirmaJmeno",     "FirmaUlice",   "FirmaPsc",
                                   "FirmaMesto",      "FirmaIco",       "FirmaDic",     "FirmaRegCislo",
                                   "OdberatelJmeno",  "OdberatelUlice", "OdberatelPsc", "OdberatelMesto",
                                   "OdberatelIco",    "OdberatelDic",   "PasyVlajkaEU"};
    return nazvy;
}

void tReportPasu::NastavPromennou(const QString& aNazev, const QString& aVyraz) {
    fPromenne[aNazev] = aVyraz;
}

QString tReportPasu::HodnotaPromenne(const QString& aNazev) const {
    // An unset name reads as an empty expression and so yields an empty string without error.
    const QString vyraz = fPromenne.value(aNazev);
    auto chyba = [&]() {
        return tChyba(QStringLiteral("Chybný výraz proměnné sestavy %1: %2").arg(aNazev, vyraz));
    };
    QString hodnota;
    // The accepted form is one or more single-quoted literals joined by '+', with blanks allowed
    // around them; e.g. "'Ab''c' + 'd'" gives "Ab'cd".
    qsizetype i = 0;
    auto preskocMezery = [&]() {
        while (i < vyraz.size() && vyraz[i].isSpace())
            ++i;
    };
    preskocMezery();
    // A blank or empty expression is the empty string; anything else has to start with a quote.
    if (i == vyraz.size())
        return hodnota;
    for (;;) {
        if (i >= vyraz.size() || vyraz[i] != '\'')
            throw chyba();
        ++i;
        for (;;) {
            if (i >= vyraz.size())
                throw chyba(); // unterminated literal
            if (vyraz[i] == '\'') {
                // A doubled quote inside a literal stands for one quote and does not end the
                // literal.
                if (i + 1 < vyraz.size() && vyraz[i + 1] == '\'') {
                    hodnota += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            hodnota += vyraz[i++];
        }
        preskocMezery();
        if (i == vyraz.size())
            return hodnota;
        // After a literal only the end or a '+' may follow; a trailing '+' with nothing after it
        // fails at the quote check of the next round.
        if (vyraz[i] != '+')
            throw chyba();
        ++i;
        preskocMezery();
    }
}

void NastavPromennouReportu(tReportPasu& aReport, const QString& aNazev, const QString& aHodnota) {
    QString v = aHodnota;
    // The inverse of HodnotaPromenne: every quote is doubled and the whole is quoted, e.g. Ab'c
    // becomes 'Ab''c', so any text reads back unchanged.
    v.replace('\'', QStringLiteral("''"));
    aReport.NastavPromennou(aNazev, '\'' + v + '\'');
}

QString SouborVlajkyEU(bool aBarevna) {
    return aBarevna ? QStringLiteral("PasyVlajkaEU-BY.png") : QStringLiteral("PasyVlajkaEU.png");
}

void NastavPromenneObjednavky(tReportPasu& aReport, const IObjednavka& aObjednavka, const tConfig& aConfig) {
    auto nastav = [&](const char* aNazev, const QString& aHodnota) {
        NastavPromennouReportu(aReport, QString::fromLatin1(aNazev), aHodnota);
    };
    QString cislo = aObjednavka.DejCisloObjednavky();
    // An order without a number shows its id instead.
    if (cislo.isEmpty())
        cislo = QString::number(aObjednavka.DejIdObjednavky());
    nastav("CisloObjednavky", cislo);
    nastav("FirmaJmeno", aConfig.FirmaJmeno);
    nastav("FirmaUlice", aConfig.FirmaUlice);
    nastav("FirmaPsc", aConfig.FirmaPsc);
    nastav("FirmaMesto", aConfig.FirmaMesto);
    nastav("FirmaIco", aConfig.FirmaIco);
    nastav("FirmaDic", aConfig.FirmaDic);
    nastav("FirmaRegCislo", aConfig.FirmaRegCislo);

    // Company and person are joined with ", " when both are present, otherwise whichever exists is
    // used; company "X" and person "Y" give "X, Y".
    QString odberatel = aObjednavka.DejFirmu();
    const QString jmeno = aObjednavka.DejJmenoOdberatele();
    if (!jmeno.isEmpty()) {
        if (!odberatel.isEmpty())
            odberatel += QStringLiteral(", ");
        odberatel += jmeno;
    }
    nastav("OdberatelJmeno", odberatel);
    nastav("OdberatelUlice", aObjednavka.DejUlici());
    nastav("OdberatelPsc", aObjednavka.DejPsc());
    nastav("OdberatelMesto", aObjednavka.DejMesto());
    nastav("OdberatelIco", aObjednavka.DejIco());
    nastav("OdberatelDic", aObjednavka.DejDic());
    // The variable holds the path NajdiSouborProgramu returns for the plain or coloured flag;
    // Priprav reads it back to load the picture.
    nastav("PasyVlajkaEU", NajdiSouborProgramu(aConfig.AppDir, SouborVlajkyEU(aConfig.BarevneLogoEu)));
}

namespace {

// Pagination runs in hundredths of a millimetre, so sums of band heights stay exact.
int Setiny(double aMm) {
    // Example: 4.5 mm becomes 450; rounding keeps a value such as 0.29, whose product is just
    // under 29, from truncating to 28.
    return static_cast<int>(std::lround(aMm * 100));
}
double Mm(int aSetiny) {
    return aSetiny / 100.0;
}

const tPismoReportu kPismoTitulu{QStringLiteral("Arial"), 12, true};
const tPismoReportu kPismoPopisku{QStringLiteral("Arial"), 10, true};
const tPismoReportu kPismoBloku{QStringLiteral("Arial"), 10, false};
const tPismoReportu kPismoStitku{QStringLiteral("Arial"), 6, false};
const tPismoReportu kPismoStitkuTucne{QStringLiteral("Arial"), 6, true};

struct tSkupina {
    int fCislo = 0;
    int fPrvni = 0; // index of the first row
    int fPocet = 0;
    int PocetStitku() const { return std::min(fPocet, 3); }
    // Lines needed when the rows fill the three labels left to right, rounded up: 7 rows give 3
    // lines, the last holding only the seventh row, in label 1.
    int PocetRadkuBunek() const { return (fPocet + 2) / 3; }
};

class tSazec {
public:
    tSazec(const std::vector<tRadekPasu>& aRadky, QImage aVlajka, QString aSouborVlajky)
        : fRadky(aRadky), fVlajka(std::move(aVlajka)), fSouborVlajky(std::move(aSouborVlajky)) {
        fDokument.fNazev = tReportPasu::Nazev();
    }

    tDokumentReportu Vysledek(const tReportPasu& aReport) {
        // A page has to exist first, since every placement goes onto the last page.
        NovaStranka();
        TitulniBlok(aReport);
        Umisti({tDruhPasu::HlavickaDat, Mm(fY), kHlavickaDat});
        fY += Setiny(kHlavickaDat);
        for (const tSkupina& s : Skupiny())
            Skupina(s);
        // Page footers come last, as each needs the final page count.
        PatickyStranek();
        return std::move(fDokument);
    }

private:
    // A new group starts wherever the group key differs in any way from the row before.
    std::vector<tSkupina> Skupiny() const {
        std::vector<tSkupina> skupiny;
        for (int i = 0; i < static_cast<int>(fRadky.size()); ++i) {
            // Only neighbouring rows are compared, so keys A, A, B, A give three groups: A with 2
            // rows, B with 1, A with 1; rows are not regrouped by key.
            if (i == 0 || fRadky[i].fPasySeskupeni != fRadky[i - 1].fPasySeskupeni)
                skupiny.push_back({static_cast<int>(skupiny.size()) + 1, i, 0});
            ++skupiny.back().fPocet;
        }
        return skupiny;
    }

    // 297 is the A4 page height in millimetres; content ends above the bottom margin and the page
    // footer band.
    int DnoObsahu() const { return Setiny(297 - kOkrajDolni - kPatickaStranky); }
    int Zbyva() const { return DnoObsahu() - fY; }

    void NovaStranka() {
        fDokument.fStranky.emplace_back();
        fY = Setiny(kOkrajHorni);
    }
    tStrankaReportu& Stranka() { return fDokument.fStranky.back(); }
    void Umisti(const tUmisteniPasu& aPas) { Stranka().fPasy.push_back(aPas); }

    struct tKontext {
        tDruhPasu fPas;
        double fX = 0, fY = 0; // origin of the band (or of the label within it), page millimetres
        int fSkupina = 0, fStitek = 0, fRadekDat = -1;
    };

    tPrvekReportu Zaklad(const tKontext& k, tDruhPrvku aDruh, const QString& aJmeno) const {
        tPrvekReportu p;
        p.fDruh = aDruh;
        p.fJmeno = aJmeno;
        p.fPas = k.fPas;
        p.fSkupina = k.fSkupina;
        p.fStitek = k.fStitek;
        // Each element records the band, group, label and data row it came from; fRadekDat stays
        // -1 outside data lines.
        p.fRadekDat = k.fRadekDat;
        return p;
    }

    void Text(const tKontext& k, const QString& aJmeno, double x, double y, double w, double h,
              const QString& aText, const tPismoReportu& aPismo, tZalamovani aZalamovani,
              Qt::Alignment aZarovnani = Qt::AlignLeft) {
        tPrvekReportu p = Zaklad(k, tDruhPrvku::Text, aJmeno);
        p.fRamecek = QRectF(k.fX + x, k.fY + y, w, h);
        p.fText = aText;
        p.fPismo = aPismo;
        p.fZarovnani = aZarovnani;
        p.fZalamovani = aZalamovani;
        // The text is broken into lines now, within the frame, through the shared fMereni cache.
        p.fRadky = RozlozText(aText, aPismo, p.fRamecek, aZarovnani, aZalamovani, &fMereni);
        Stranka().fPrvky.push_back(std::move(p));
    }

    void Cara(const tKontext& k, const QString& aJmeno, double x1, double y1, double x2, double y2) {
        tPrvekReportu p = Zaklad(k, tDruhPrvku::Cara, aJmeno);
        p.fCara = QLineF(k.fX + x1, k.fY + y1, k.fX + x2, k.fY + y2);
        Stranka().fPrvky.push_back(std::move(p));
    }

    void TitulniBlok(const tReportPasu& r) {
        auto v = [&](const QString& aNazev) { return r.HodnotaPromenne(aNazev); };
        // Supplier and customer share the address lines; the variables differ by their prefix.
        auto adresa = [&](const QString& p) {
            // The empty entry leaves a blank line between the town line and the IČO line.
            return QStringList{v(p + "Jmeno"),
                               v(p + "Ulice"),
                               v(p + "Psc") + QStringLiteral("  ") + v(p + "Mesto"),
                               QString(),
                               QStringLiteral("IČO: ") + v(p + "Ico"),
                               QStringLiteral("DIČ: ") + v(p + "Dic")};
        };
        tKontext k{tDruhPasu::TitulniBlok, kOkrajLevy, Mm(fY)};
        const double sirka = 210 - kOkrajLevy - kOkrajPravy;
        Text(k, "Titul", 0, 0, sirka, 6.5,
             QStringLiteral("Rostlinolékařské pasy k objednávce číslo ") + v("CisloObjednavky"), kPismoTitulu,
             tZalamovani::Zalamovat);
        Text(k, "DodavatelPopisek", 0, 10.5, 80, 5, QStringLiteral("Dodavatel:"), kPismoPopisku,
             tZalamovani::Zalamovat);
        // Only the supplier block gets the extra registration number line.
        const QStringList dodavatel = adresa("Firma")
                                      << QStringLiteral("Registrační číslo: ") + v("FirmaRegCislo");
        Text(k, "Dodavatel", 0, 15.5, 80, 30, dodavatel.join('\n'), kPismoBloku, tZalamovani::Zalamovat);
        Text(k, "OdberatelPopisek", 105, 10.5, 80, 5, QStringLiteral("Odběratel:"), kPismoPopisku,
             tZalamovani::Zalamovat);
        Text(k, "Odberatel", 105, 15.5, 80, 30, adresa("Odberatel").join('\n'), kPismoBloku,
             tZalamovani::Zalamovat);
        Umisti({tDruhPasu::TitulniBlok, Mm(fY), kTitulniBlok});
        fY += Setiny(kTitulniBlok);
    }

    void Hlavicka(const tSkupina& s, bool aOpakovana) {
        const tRadekPasu& prvni = fRadky[static_cast<size_t>(s.fPrvni)];
        // The head is drawn from the group's first row, whose flag, organisms and registration
        // number stand for the whole group; rows made by RadkyPasu agree on all three within a
        // group.
        const bool chz = prvni.fPasyCHZ == QLatin1String("y");
        for (int stitek = 1; stitek <= s.PocetStitku(); ++stitek) {
            // Each label has its own origin: the left margin plus kStitekX[stitek - 1].
            tKontext k{tDruhPasu::HlavickaSkupiny, kOkrajLevy + kStitekX[stitek - 1], Mm(fY), s.fCislo,
                       stitek};
            // The frame starts 1 mm below the band top, leaving a gap above each label; the side
            // lines run to the band bottom, where the side lines of the cells continue them.
            Cara(k, "HorniCara", 0, 1.0, kSirkaStitku, 1.0);
            Cara(k, "LevaCara", 0, 1.0, 0, kHlavickaSkupiny);
            Cara(k, "PravaCara", kSirkaStitku, 1.0, kSirkaStitku, kHlavickaSkupiny);

            tPrvekReportu vlajka = Zaklad(k, tDruhPrvku::Obrazek, "Vlajka");
            vlajka.fRamecek = QRectF(k.fX + 0.5, k.fY + 1.5, 9.0, 6.0);
            vlajka.fObrazek = fVlajka;
            vlajka.fSouborObrazku = fSouborVlajky;
            Stranka().fPrvky.push_back(std::move(vlajka));

            if (chz) {
                Text(k, "TitulPasuCHZ", 11.0, 1.5, 53.5, 3.0,
                     QStringLiteral("Rostlinolékařský pas - CHZ / Plant Passport - PZ"), kPismoStitkuTucne,
                     tZalamovani::JedenRadek);
                Text(k, "SkodliveOrganismy", 11.0, 4.5, 30.0, 3.0, prvni.fSkodliveOrganismy, kPismoStitku,
                     tZalamovani::JedenRadek);
            } else {
                Text(k, "TitulPasu", 11.0, 1.5, 53.5, 3.0,
                     QStringLiteral("Rostlinolékařský pas / Plant Passport"), kPismoStitkuTucne,
                     tZalamovani::JedenRadek);
            }
            Text(k, "PismenoB", 41.5, 4.5, 5.0, 3.0, QStringLiteral("B:"), kPismoStitkuTucne,
                 tZalamovani::JedenRadek);
            // Only the first label cuts the number on one line; the others wrap it and show the first line.
            Text(k, "RegCislo", 47.0, 4.5, 17.5, 3.0, prvni.fPasyRegCislo, kPismoStitku,
                 stitek == 1 ? tZalamovani::JedenRadek : tZalamovani::Zalamovat);
            Text(k, "PismenoA", 1.0, 7.5, 5.0, 3.0, QStringLiteral("A:"), kPismoStitkuTucne,
                 tZalamovani::JedenRadek);
            Text(k, "PismenoC", 41.5, 7.5, 5.0, 3.0, QStringLiteral("C:"), kPismoStitkuTucne,
                 tZalamovani::JedenRadek);
            Text(k, "PismenoD", 54.5, 7.5, 4.5, 3.0, QStringLiteral("D:"), kPismoStitkuTucne,
                 tZalamovani::JedenRadek);
        }
        // A head repeated on a continuation page is placed with aOpakovana set.
        Umisti({tDruhPasu::HlavickaSkupiny, Mm(fY), kHlavickaSkupiny, s.fCislo, -1, aOpakovana});
        fY += Setiny(kHlavickaSkupiny);
    }

    void RadekBunek(const tSkupina& s, int aRadekBunek, bool aUzaviraciCara) {
        for (int stitek = 1; stitek <= 3; ++stitek) {
            const int poradi = aRadekBunek * 3 + stitek - 1; // rows are dealt across the labels line by line
            if (poradi >= s.fPocet)
                break;
            const int index = s.fPrvni + poradi;
            const tRadekPasu& r = fRadky[static_cast<size_t>(index)];
            tKontext k{tDruhPasu::Radek, kOkrajLevy + kStitekX[stitek - 1], Mm(fY), s.fCislo, stitek, index};
            Cara(k, "LevaCara", 0, 0, 0, kRadek);
            Cara(k, "PravaCara", kSirkaStitku, 0, kSirkaStitku, kRadek);
            Text(k, "Nazev", 1.0, 0, 40.0, 3.0, r.fNazev, kPismoStitku, tZalamovani::JedenRadek);
            Text(k, "KodVysledovatelnosti", 41.5, 0, 12.5, 3.0, r.fKodVysledovatelnosti, kPismoStitku,
                 tZalamovani::Zalamovat);
            // A protected-zone row fills the last column from fPasyDodavatel, any other row from
            // fZemePuvodu; rows from VytvorRadekPasu hold the same text in both.
            if (r.fPasyCHZ == QLatin1String("y"))
                Text(k, "PasyDodavatel", 54.5, 0, 10.0, 3.0, r.fPasyDodavatel, kPismoStitku,
                     tZalamovani::JedenRadek);
            else
                Text(k, "ZemePuvodu", 54.5, 0, 10.0, 3.0, r.fZemePuvodu, kPismoStitku,
                     tZalamovani::JedenRadek);
            // Drawn only in the cells this line has, closing each label's frame above a page
            // break.
            if (aUzaviraciCara)
                Cara(k, "UzaviraciCara", 0, kRadek, kSirkaStitku, kRadek);
        }
        tUmisteniPasu pas{tDruhPasu::Radek, Mm(fY), kRadek, s.fCislo, aRadekBunek};
        pas.fUzaviraciCara = aUzaviraciCara;
        Umisti(pas);
        fY += Setiny(kRadek);
    }

    void Paticka(const tSkupina& s) {
        for (int stitek = 1; stitek <= s.PocetStitku(); ++stitek) {
            tKontext k{tDruhPasu::PatickaSkupiny, kOkrajLevy + kStitekX[stitek - 1], Mm(fY), s.fCislo,
                       stitek};
            Cara(k, "SpodniCara", 0, 0, kSirkaStitku, 0);
            if (stitek > 1) { // side lines of a last line whose cell may be empty
                Cara(k, "LevyPahyl", 0, -kRadek, 0, 0);
                Cara(k, "PravyPahyl", kSirkaStitku, -kRadek, kSirkaStitku, 0);
            }
        }
        // The group footer has height 0 and fY is not advanced, so the next group's head starts
        // right at the bottom line.
        Umisti({tDruhPasu::PatickaSkupiny, Mm(fY), 0, s.fCislo});
    }

    void Skupina(const tSkupina& s) {
        const int hlavicka = Setiny(kHlavickaSkupiny), radek = Setiny(kRadek);
        // A head goes to the next page unless its first line of cells fits under it, so no
        // page ends with an empty, open label.
        if (Zbyva() < hlavicka + radek)
            NovaStranka();
        Hlavicka(s, false);
        for (int r = 0; r < s.PocetRadkuBunek(); ++r) {
            // A line that does not fit goes to a new page, and the group's head is repeated there
            // before it.
            if (Zbyva() < radek) {
                NovaStranka();
                Hlavicka(s, true);
            }
            // The last line that fits on the page closes the label frames.
            const bool uzavrit = Zbyva() >= radek && Zbyva() < 2 * radek;
            // Closing means this line fits and a second one would not: with a line height of R
            // hundredths and 1.5 R left, this line closes the frames and the next one moves to a
            // new page.
            RadekBunek(s, r, uzavrit);
        }
        Paticka(s);
    }

    void PatickyStranek() {
        const int pocet = static_cast<int>(fDokument.fStranky.size());
        for (int i = 0; i < pocet; ++i) {
            tStrankaReportu& stranka = fDokument.fStranky[static_cast<size_t>(i)];
            const double y = Mm(DnoObsahu());
            tKontext k{tDruhPasu::PatickaStranky, kOkrajLevy, y};
            tPrvekReportu p = Zaklad(k, tDruhPrvku::Text, "Strana");
            // The box starts 158 mm right of the margin and is 40 mm wide; the text is
            // right-aligned to its edge.
            p.fRamecek = QRectF(kOkrajLevy + 158, y + 0.5, 40, 5);
            // Numbers are one-based over the final count, e.g. the second of three pages reads
            // "Strana 2/3".
            p.fText = QStringLiteral("Strana %1/%2").arg(i + 1).arg(pocet);
            p.fPismo = kPismoBloku;
            p.fZarovnani = Qt::AlignRight;
            p.fZalamovani = tZalamovani::Zalamovat;
            p.fRadky = RozlozText(p.fText, p.fPismo, p.fRamecek, p.fZarovnani, p.fZalamovani, &fMereni);
            stranka.fPrvky.push_back(std::move(p));
            stranka.fPasy.push_back({tDruhPasu::PatickaStranky, y, kPatickaStranky});
        }
    }

    // A reference, so the vector passed in has to outlive the tSazec; Priprav keeps it in a local
    // variable that does.
    const std::vector<tRadekPasu>& fRadky;
    QImage fVlajka;
    QString fSouborVlajky;
    tDokumentReportu fDokument;
    // The running vertical position on the current page, in hundredths of a millimetre.
    int fY = 0;
    tMereniTextu fMereni; // labels repeat their captions, codes and countries
};

} // namespace

tDokumentReportu tReportPasu::Priprav() const {
    // Rows through the dataset events, fields by name, as any report engine reads them.
    std::vector<tRadekPasu> radky;
    // Without a dataset there are no rows, but the title block, the data header and the page
    // footer are still laid out.
    if (fDataset) {
        auto pole = [&](const char* aNazev) {
            QVariant v;
            fDataset->DejHodnotu(QString::fromLatin1(aNazev), v);
            // A field the dataset does not know leaves v null, which reads as an empty string.
            return v.toString();
        };
        // The loop leaves the dataset's cursor past the last row.
        for (fDataset->Prvni(); !fDataset->JeKonecDat(); fDataset->Dalsi()) {
            tRadekPasu r;
            r.fPasyCHZ = pole("PasyCHZ");
            r.fNazev = pole("Nazev");
            r.fPasyRegCislo = pole("PasyRegCislo");
            r.fKodVysledovatelnosti = pole("KodVysledovatelnosti");
            r.fZemePuvodu = pole("ZemePuvodu");
            r.fPasyDodavatel = pole("_PasyDodavatel");
            r.fSkodliveOrganismy = pole("_SkodliveOrganismy");
            r.fPasySeskupeni = pole("PasySeskupeni");
            radky.push_back(std::move(r));
        }
    }

    // A missing or unreadable picture leaves the flag boxes empty.
    const QString soubor = HodnotaPromenne(QStringLiteral("PasyVlajkaEU")).trimmed();
    const QImage vlajka = NactiObrazekReportu(soubor);

    // The flag's file name goes into every flag element together with the picture.
    tSazec sazec(radky, vlajka, soubor);
    return sazec.Vysledek(*this);
}
