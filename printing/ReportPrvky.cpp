#include "printing/ReportPrvky.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMutex>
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
    const tMetrikaPisma m = MetrikaPisma(fPismo);
    const QRectF ramecek = fRamecek.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (const tRadekTextu& r : fRadky) {
        QRectF rozsah(r.fPocatek.x(), r.fPocatek.y() - m.fAscent, r.fSirka, m.fAscent + m.fDescent);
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

tMetrikaPisma MetrikaPisma(const tPismoReportu& aPismo) {
    // A report uses a handful of fonts; the list only guards against unbounded growth.
    thread_local std::vector<std::pair<tPismoReportu, tMetrikaPisma>> znama;
    for (const auto& [pismo, metrika] : znama)
        if (pismo == aPismo)
            return metrika;
    QFontMetricsF fm(FontReportu(aPismo));
    const tMetrikaPisma m{fm.ascent() * kMmNaJednotku, fm.descent() * kMmNaJednotku,
                          fm.lineSpacing() * kMmNaJednotku};
    if (znama.size() >= 64)
        znama.clear();
    znama.emplace_back(aPismo, m);
    return m;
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

// How many characters of a one-line text start inside the box; the last of them may be cut by
// the box edge when painted.
int ZnakuNaSirku(const QString& aText, const QTextLine& aRadek, double aSirkaJednotek) {
    QTextBoundaryFinder hranice(QTextBoundaryFinder::Grapheme, aText);
    int konec = 0;
    for (int p = hranice.toNextBoundary(); p > 0; p = hranice.toNextBoundary()) {
        if (aRadek.cursorToX(konec) >= aSirkaJednotek)
            break;
        konec = p;
    }
    return konec;
}

// The glyphs and the advance of a laid-out line that holds exactly one painted line (no trailing
// spaces, left to right), its baseline moved to start at the origin. Tabs are placed differently
// by drawText, so a line with one keeps no glyphs and is shaped when painted.
void Prevezmi(QTextLine& aRadek, tMereniTextu::tRadek& aVysledek) {
    aRadek.setPosition(QPointF(0, -aRadek.ascent()));
    if (!aVysledek.fText.contains('\t'))
        aVysledek.fGlyfy = aRadek.glyphRuns();
    aVysledek.fSirka = aRadek.horizontalAdvance() * kMmNaJednotku; // the advance, as drawText moves on
}

// The layout's text as one line, unwrapped, in the given direction. The layout keeps what it
// shaped: the cut and the glyphs are read after endLayout, without shaping again.
QTextLine JedenRadek(QTextLayout& aLayout, Qt::LayoutDirection aSmer) {
    QTextOption volby;
    volby.setWrapMode(QTextOption::NoWrap);
    volby.setTextDirection(aSmer);
    aLayout.setTextOption(volby);
    aLayout.setCacheEnabled(true);
    aLayout.beginLayout();
    QTextLine radek = aLayout.createLine();
    aLayout.endLayout();
    return radek;
}

// A painted line shaped on its own, as QPainter::drawText shapes a text (left to right).
tMereniTextu::tRadek Tvaruj(const QString& aText, const QFont& aFont) {
    tMereniTextu::tRadek vysledek{aText, 0, {}};
    if (aText.isEmpty())
        return vysledek;
    QTextLayout layout(aText, aFont);
    QTextLine radek = JedenRadek(layout, Qt::LeftToRight);
    if (radek.isValid())
        Prevezmi(radek, vysledek);
    return vysledek;
}

} // namespace

const tMereniTextu::tText* tMereniTextu::Najdi(const tKlic& aKlic) const {
    auto it = fTexty.constFind(aKlic);
    return it == fTexty.constEnd() ? nullptr : &*it;
}

const tMereniTextu::tText& tMereniTextu::Uloz(const tKlic& aKlic, tText aText) {
    return *fTexty.insert(aKlic, std::move(aText));
}

size_t qHash(const tMereniTextu::tKlic& aKlic, size_t aSeed) {
    return qHashMulti(aSeed, aKlic.fText, aKlic.fPismo.fRodina, aKlic.fPismo.fVelikost, aKlic.fPismo.fTucne,
                      aKlic.fSirka, aKlic.fVyska, static_cast<int>(aKlic.fZalamovani));
}

namespace {

// The lines a box of the given size shows of a text, with their advances (millimetres) and glyphs.
// Each line is measured as it is painted: shaped on its own. A layout that already holds exactly
// the line (a text that fits as it is) gives it without shaping it again; an automatic direction
// is left to right there unless the text starts right to left.
tMereniTextu::tText ZmerText(const QString& aText, const tPismoReportu& aPismo, QSizeF aVelikost,
                             tZalamovani aZalamovani) {
    tMereniTextu::tText vysledek;
    std::vector<tMereniTextu::tRadek>& radky = vysledek.fRadky;
    const QFont font = FontReportu(aPismo);
    const tMetrikaPisma metrika = MetrikaPisma(aPismo);
    const double vyskaRadku = metrika.fAscent + metrika.fDescent;
    const double roztec = metrika.fRoztec;
    vysledek.fAscent = metrika.fAscent;
    vysledek.fRoztec = roztec;

    if (aZalamovani == tZalamovani::JedenRadek) {
        QString prvni = aText;
        for (int i = 0; i < prvni.size(); ++i)
            if (JeKonecRadku(prvni[i])) {
                prvni.truncate(i);
                break;
            }
        QTextLayout layout(prvni, font);
        QTextLine radek = JedenRadek(layout, Qt::LayoutDirectionAuto);
        QString t = prvni;
        const double doKraje = (aVelikost.width() - kOdsazeniXMm) / kMmNaJednotku;
        if (radek.isValid() && radek.naturalTextWidth() > doKraje)
            t = prvni.left(ZnakuNaSirku(prvni, radek, doKraje));
        t = BezKoncovychMezer(t);
        if (radek.isValid() && !t.isEmpty() && t == prvni && !prvni.isRightToLeft()) {
            tMereniTextu::tRadek r{t, 0, {}};
            Prevezmi(radek, r);
            radky.push_back(std::move(r));
        } else {
            radky.push_back(Tvaruj(t, font));
        }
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
    layout.setCacheEnabled(true);
    const double sirka = std::max(0.0, aVelikost.width() - 2 * kOdsazeniXMm) / kMmNaJednotku;
    QStringList casti;
    QTextLine jedina;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine radek = layout.createLine();
        if (!radek.isValid())
            break;
        radek.setLineWidth(sirka);
        bool vejdeSe = kOdsazeniYMm + i * roztec + vyskaRadku <= aVelikost.height() + 1e-9;
        if (i > 0 && !vejdeSe)
            break;
        casti << BezKoncovychMezer(text.mid(radek.textStart(), radek.textLength()));
        if (i == 0)
            jedina = radek;
    }
    layout.endLayout();
    if (casti.size() == 1 && layout.lineCount() == 1 && !casti[0].isEmpty() && casti[0] == text &&
        !text.isRightToLeft()) {
        tMereniTextu::tRadek r{casti[0], 0, {}};
        Prevezmi(jedina, r);
        radky.push_back(std::move(r));
        return vysledek;
    }
    for (const QString& cast : std::as_const(casti))
        radky.push_back(Tvaruj(cast, font));
    return vysledek;
}

} // namespace

std::vector<tRadekTextu> RozlozText(const QString& aText, const tPismoReportu& aPismo, const QRectF& aRamecek,
                                    Qt::Alignment aZarovnani, tZalamovani aZalamovani,
                                    tMereniTextu* aMereni) {
    tMereniTextu::tText zmereno;
    const tMereniTextu::tText* text = nullptr;
    if (aMereni) {
        const tMereniTextu::tKlic klic{aText, aPismo, aRamecek.width(),
                                       aZalamovani == tZalamovani::Zalamovat ? aRamecek.height() : 0.0,
                                       aZalamovani};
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
                            r.fText, r.fSirka, r.fGlyfy});
    }
    return vysledek;
}

QImage NactiObrazekReportu(const QString& aSoubor) {
    struct tZaznam {
        QString fCesta;
        qint64 fVelikost = 0;
        QDateTime fZmena;
        QImage fObrazek;
    };
    static QMutex zamek;
    static std::vector<tZaznam> zaznamy; // the newest last; a few files at most

    const QFileInfo info(aSoubor);
    if (aSoubor.isEmpty() || !info.isFile())
        return {};
    const QString cesta = info.absoluteFilePath();
    const qint64 velikost = info.size();
    const QDateTime zmena = info.lastModified();
    {
        QMutexLocker z(&zamek);
        for (const tZaznam& zaznam : zaznamy)
            if (zaznam.fCesta == cesta && zaznam.fVelikost == velikost && zaznam.fZmena == zmena)
                return zaznam.fObrazek;
    }
    QImageReader cteni(cesta);
    QImage obrazek = cteni.read();
    if (obrazek.isNull())
        return obrazek;
    QMutexLocker z(&zamek);
    std::erase_if(zaznamy, [&](const tZaznam& aZaznam) { return aZaznam.fCesta == cesta; });
    if (zaznamy.size() >= 4)
        zaznamy.erase(zaznamy.begin());
    zaznamy.push_back({cesta, velikost, zmena, obrazek});
    return obrazek;
}
