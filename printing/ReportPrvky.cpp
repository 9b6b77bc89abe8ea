#include "printing/ReportPrvky.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

QString tPrvekReportu::ViditelnyText() const {
    QStringList radky;
    for (const tRadekTextu& r : fRadky)
        radky << r.fText;
    return radky.join('\n');
}

bool tPrvekReportu::PresahujeRamecek() const {
    if (fRadky.empty())
        return false;
    QFontMetricsF fm(FontReportu(fPismo));
    const double ascent = fm.ascent() * kMmNaJednotku, descent = fm.descent() * kMmNaJednotku;
    const QRectF ramecek = fRamecek.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (const tRadekTextu& r : fRadky) {
        QRectF rozsah(r.fPocatek.x(), r.fPocatek.y() - ascent, r.fSirka, ascent + descent);
        if (!ramecek.contains(rozsah))
            return true;
    }
    return false;
}

QFont FontReportu(const tPismoReportu& aPismo) {
    QFont f(aPismo.fRodina);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(aPismo.fVelikost * kJednotekNaBod))));
    f.setBold(aPismo.fTucne);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

namespace {

bool JeKonecRadku(QChar c) {
    return c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString BezKoncovychMezer(QString aText) {
    while (!aText.isEmpty() && (aText.back().isSpace() || JeKonecRadku(aText.back())))
        aText.chop(1);
    return aText;
}

// The start of a text line of the given width (in font units) inside the box.
double PocatekX(const QRectF& aRamecek, double aSirkaMm, Qt::Alignment aZarovnani) {
    double vnitrni = aRamecek.width() - 2 * kOdsazeniXMm;
    if (aSirkaMm > vnitrni) // too long: it is cut at the right edge whatever the alignment
        return aRamecek.left() + kOdsazeniXMm;
    if (aZarovnani & Qt::AlignRight)
        return aRamecek.right() - kOdsazeniXMm - aSirkaMm;
    if (aZarovnani & Qt::AlignHCenter)
        return aRamecek.left() + (aRamecek.width() - aSirkaMm) / 2;
    return aRamecek.left() + kOdsazeniXMm;
}

// The characters of a one-line text that start inside the box; the last of them may be
// cut by the box edge when painted.
QString OrizniNaSirku(const QString& aText, const QFont& aFont, double aSirkaJednotek) {
    QTextLayout layout(aText, aFont);
    QTextOption volby;
    volby.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(volby);
    layout.beginLayout();
    QTextLine radek = layout.createLine();
    layout.endLayout();
    if (!radek.isValid() || radek.naturalTextWidth() <= aSirkaJednotek)
        return aText;
    QTextBoundaryFinder hranice(QTextBoundaryFinder::Grapheme, aText);
    int konec = 0;
    for (int p = hranice.toNextBoundary(); p > 0; p = hranice.toNextBoundary()) {
        if (radek.cursorToX(konec) >= aSirkaJednotek)
            break;
        konec = p;
    }
    return aText.left(konec);
}

} // namespace

const tMereniTextu::tText* tMereniTextu::Najdi(const QString& aKlic) const {
    auto it = fTexty.constFind(aKlic);
    return it == fTexty.constEnd() ? nullptr : &*it;
}

const tMereniTextu::tText& tMereniTextu::Uloz(const QString& aKlic, tText aText) {
    return *fTexty.insert(aKlic, std::move(aText));
}

namespace {

// The lines a box of the given size shows of a text, with their advances (millimetres).
tMereniTextu::tText ZmerText(const QString& aText, const tPismoReportu& aPismo, QSizeF aVelikost,
                             tZalamovani aZalamovani) {
    tMereniTextu::tText vysledek;
    std::vector<tMereniTextu::tRadek>& radky = vysledek.fRadky;
    QFont font = FontReportu(aPismo);
    QFontMetricsF fm(font);
    const double vyskaRadku = (fm.ascent() + fm.descent()) * kMmNaJednotku;
    const double roztec = fm.lineSpacing() * kMmNaJednotku;
    vysledek.fAscent = fm.ascent() * kMmNaJednotku;
    vysledek.fRoztec = roztec;

    auto pridej = [&](const QString& aRadek) {
        QString t = BezKoncovychMezer(aRadek);
        radky.push_back({t, t.isEmpty() ? 0.0 : fm.horizontalAdvance(t) * kMmNaJednotku});
    };

    if (aZalamovani == tZalamovani::JedenRadek) {
        QString prvni = aText;
        for (int i = 0; i < prvni.size(); ++i)
            if (JeKonecRadku(prvni[i])) {
                prvni.truncate(i);
                break;
            }
        double doKraje = (aVelikost.width() - kOdsazeniXMm) / kMmNaJednotku;
        pridej(OrizniNaSirku(prvni, font, doKraje));
        return vysledek;
    }

    // Explicit line breaks become the layout's own separators; "\r\n" counts once.
    QString text = aText;
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace('\r', QChar::LineSeparator);
    text.replace('\n', QChar::LineSeparator);

    QTextLayout layout(text, font);
    QTextOption volby;
    volby.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(volby);
    const double sirka = std::max(0.0, aVelikost.width() - 2 * kOdsazeniXMm) / kMmNaJednotku;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine radek = layout.createLine();
        if (!radek.isValid())
            break;
        radek.setLineWidth(sirka);
        bool vejdeSe = kOdsazeniYMm + i * roztec + vyskaRadku <= aVelikost.height() + 1e-9;
        if (i > 0 && !vejdeSe)
            break;
        pridej(text.mid(radek.textStart(), radek.textLength()));
    }
    layout.endLayout();
    return vysledek;
}

} // namespace

std::vector<tRadekTextu> RozlozText(const QString& aText, const tPismoReportu& aPismo, const QRectF& aRamecek,
                                    Qt::Alignment aZarovnani, tZalamovani aZalamovani, tMereniTextu* aMereni) {
    tMereniTextu::tText zmereno;
    const tMereniTextu::tText* text = nullptr;
    if (aMereni) {
        // The height matters to wrapped texts only (how many lines fit).
        const QString klic = QStringLiteral("%1|%2|%3|%4|%5|%6|")
                                 .arg(aPismo.fRodina)
                                 .arg(aPismo.fVelikost, 0, 'g', 17)
                                 .arg(int(aPismo.fTucne))
                                 .arg(aRamecek.width(), 0, 'g', 17)
                                 .arg(aZalamovani == tZalamovani::Zalamovat ? aRamecek.height() : 0.0, 0, 'g', 17)
                                 .arg(int(aZalamovani)) +
                             aText;
        text = aMereni->Najdi(klic);
        if (!text)
            text = &aMereni->Uloz(klic, ZmerText(aText, aPismo, aRamecek.size(), aZalamovani));
    } else {
        zmereno = ZmerText(aText, aPismo, aRamecek.size(), aZalamovani);
        text = &zmereno;
    }

    // Placed in the box: the first baseline one ascent below the padding, then line by line.
    const double horni = aRamecek.top() + kOdsazeniYMm;
    std::vector<tRadekTextu> vysledek;
    for (size_t i = 0; i < text->fRadky.size(); ++i) {
        const tMereniTextu::tRadek& r = text->fRadky[i];
        if (r.fText.isEmpty())
            continue;
        vysledek.push_back({QPointF(PocatekX(aRamecek, r.fSirka, aZarovnani),
                                    horni + text->fAscent + double(i) * text->fRoztec),
                            r.fText, r.fSirka});
    }
    return vysledek;
}
