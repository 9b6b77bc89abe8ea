#pragma once

// The prepared report as data: pages of positioned elements in millimetres,
// measured but not painted. Every output (PDF, printer, pictures) paints the
// same pages, so what the layout says is what the paper shows.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// Font of a text box. The family is the report's (Arial; Liberation Sans is its metric twin).
struct tPismoReportu {
    QString fRodina = QStringLiteral("Arial");
    double fVelikost = 10.0; // points
    bool fTucne = false;

    bool operator==(const tPismoReportu&) const = default;
};

// How a text box treats a text too long for it. Nothing ever grows.
enum class tZalamovani {
    JedenRadek, // one line (the first line of the value), cut at the box edge
    Zalamovat,  // wrapped at word boundaries; only the lines that fit the box height show, at least the first
};

enum class tDruhPrvku { Text, Cara, Obrazek };

// The band an element belongs to.
enum class tDruhPasu { TitulniBlok, HlavickaDat, HlavickaSkupiny, Radek, PatickaSkupiny, PatickaStranky };

// One painted line of a text box: the start of its baseline in page millimetres.
struct tRadekTextu {
    QPointF fPocatek;
    QString fText;
    double fSirka = 0; // advance of the text, millimetres
    // The line as the layout shaped it (FontReportu): glyphs placed from the start of the
    // baseline, in font units. Painters that draw glyphs use these instead of shaping the text
    // again; none = fText is shaped when painted. The glyphs hold the font of the thread that
    // laid the report out: paint on that thread.
    QList<QGlyphRun> fGlyfy;

    bool operator==(const tRadekTextu&) const = default;
};

struct tPrvekReportu {
    tDruhPrvku fDruh = tDruhPrvku::Text;
    QString fJmeno; // the element's name in the template ("Nazev", "PismenoB", "SpodniCara", ...)
    tDruhPasu fPas = tDruhPasu::TitulniBlok;
    int fSkupina = 0;   // group number from 1 in order of appearance, 0 outside the groups
    int fStitek = 0;    // label column 1 to 3, 0 outside the labels
    int fRadekDat = -1; // dataset row of a row cell, -1 elsewhere

    QRectF fRamecek; // text and picture box in page millimetres
    QLineF fCara;    // line in page millimetres

    QString fText; // the whole value of a text box
    tPismoReportu fPismo;
    Qt::Alignment fZarovnani = Qt::AlignLeft;
    tZalamovani fZalamovani = tZalamovani::JedenRadek;
    std::vector<tRadekTextu> fRadky; // what is painted: the visible part of fText

    QImage fObrazek; // a picture box without a picture stays empty
    QString fSouborObrazku;

    // The visible text, lines joined by '\n'.
    QString ViditelnyText() const;
    // Whether some painted line reaches out of the box (then the painter clips it).
    bool PresahujeRamecek() const;
};

// Where a band landed on its page (the layout's own record, for checks and the outputs).
struct tUmisteniPasu {
    tDruhPasu fPas = tDruhPasu::TitulniBlok;
    double fY = 0;     // top, page millimetres
    double fVyska = 0; // millimetres
    int fSkupina = 0;
    int fRadekBunek = -1;        // line of cells within the group (0 = rows 1 to 3), -1 for other bands
    bool fOpakovana = false;     // a group head repeated at the top of a new page
    bool fUzaviraciCara = false; // a line of cells closed at a page end

    bool operator==(const tUmisteniPasu&) const = default;
};

struct tStrankaReportu {
    std::vector<tPrvekReportu> fPrvky;
    std::vector<tUmisteniPasu> fPasy;
};

struct tDokumentReportu {
    QString fNazev;                    // the document title (PDF title, print job name)
    QSizeF fVelikostStranky{210, 297}; // millimetres, portrait
    std::vector<tStrankaReportu> fStranky;
};

// Thin black line: one pixel at 96 dpi.
inline constexpr double kTloustkaCaryMm = 25.4 / 96.0;
// Inner padding of text boxes: 2 and 1 pixels at 96 dpi.
inline constexpr double kOdsazeniXMm = 2 * 25.4 / 96.0;
inline constexpr double kOdsazeniYMm = 1 * 25.4 / 96.0;

// Texts are measured and painted with one font object at a large pixel size (a hundred
// pixels per point, no hinting), scaled to millimetres by the painter. Its metrics do
// not depend on any device, so the layout measured once holds on paper, PDF and screen.
inline constexpr double kJednotekNaBod = 100.0;
inline constexpr double kMmNaJednotku = 25.4 / 72.0 / kJednotekNaBod;
QFont FontReportu(const tPismoReportu& aPismo);

// Metrics of FontReportu, millimetres.
struct tMetrikaPisma {
    double fAscent = 0, fDescent = 0, fRoztec = 0; // fRoztec: from baseline to baseline
};
// Kept per font for the thread: every text box and every painted element asks.
tMetrikaPisma MetrikaPisma(const tPismoReportu& aPismo);

// The measured lines of texts laid out before (text, font, box size, wrapping), so a layout
// that sets the same text in the same kind of box many times (a label's captions, countries,
// codes) shapes it once. Positions are not kept: they follow from each box.
class tMereniTextu {
public:
    struct tKlic {
        QString fText;
        tPismoReportu fPismo;
        double fSirka = 0, fVyska = 0; // of the box, millimetres; the height matters to wrapped texts only
        tZalamovani fZalamovani = tZalamovani::JedenRadek;

        bool operator==(const tKlic&) const = default;
    };
    struct tRadek {
        QString fText;
        double fSirka = 0;       // millimetres
        QList<QGlyphRun> fGlyfy; // see tRadekTextu
    };
    struct tText {
        std::vector<tRadek> fRadky;      // every line the box shows, also empty ones
        double fAscent = 0, fRoztec = 0; // of the font, millimetres
    };
    const tText* Najdi(const tKlic& aKlic) const;
    const tText& Uloz(const tKlic& aKlic, tText aText);

private:
    QHash<tKlic, tText> fTexty;
};
size_t qHash(const tMereniTextu::tKlic& aKlic, size_t aSeed = 0);

// Breaks a value into the lines a box shows and places them (left/right/centre alignment,
// top of the box). Measures with FontReportu, the font the renderer paints with; aMereni (may
// be none) keeps and reuses the measurements.
std::vector<tRadekTextu> RozlozText(const QString& aText, const tPismoReportu& aPismo, const QRectF& aRamecek,
                                    Qt::Alignment aZarovnani, tZalamovani aZalamovani,
                                    tMereniTextu* aMereni = nullptr);

// A picture file (the flag) decoded once and kept while the file stays the same: same path, size
// and modification time. A missing or unreadable file gives an empty picture.
QImage NactiObrazekReportu(const QString& aSoubor);
