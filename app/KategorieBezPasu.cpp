/*
 * Edits the list of categories without passports as plain text. Each show the program makes
 * reloads the file, remembering the encoding it was read in, then appends the category given by
 * PridejKategorii, dropping lines that equal it in upper case. OK writes the lines back in that
 * same encoding, but refuses after a failed load. done clears the suggestion, so it applies to one
 * opening only.
 */
#include "app/KategorieBezPasu.h"

#include "app/Main.h"
#include "config/ConfigUtil.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "passport/TextUtil.h"
#include "passport/VyberProduktu.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextDocument>
#include <QVBoxLayout>

TKategorieBezPasuForm::TKategorieBezPasuForm(const tConfig& aConfig, QWidget* aRodic)
    : TZakladniDialog(aRodic, QStringLiteral("Kategorie bez rostlinolékařských pasů"), QSize(1084, 496)),
      fConfig(aConfig) {
    setObjectName(QStringLiteral("TKategorieBezPasuForm"));
    auto* koren = new QVBoxLayout(this);
    koren->setContentsMargins(8, 8, 8, 8);
    koren->setSpacing(8);
    eInfo =
        new QLabel(QStringLiteral("Seznam kategorií, které nemají mít rostlinolékařské pasy. Na každý řádek "
                                  "napište název jedné kategorie."),
                   this);
    eInfo->setObjectName(QStringLiteral("eInfo"));
    eInfo->setWordWrap(true);
    koren->addWidget(eInfo);

    eKategorie = new QPlainTextEdit(this);
    eKategorie->setObjectName(QStringLiteral("eKategorie"));
    QFont pismo;
    pismo.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    pismo.setStyleHint(QFont::Monospace);
    pismo.setPointSize(10);
    eKategorie->setFont(pismo);
    eKategorie->setLineWrapMode(QPlainTextEdit::NoWrap);
    eKategorie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    eKategorie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    eKategorie->setTabChangesFocus(true);
    koren->addWidget(eKategorie, 1);
    koren->addWidget(SpodniPruh()); // no default button: Enter starts a new line
}

QString TKategorieBezPasuForm::Soubor() const {
    return SouborKategoriiBezPasu(fConfig);
}

void TKategorieBezPasuForm::PridejKategorii(const QString& aKategorie) {
    fPridat = aKategorie;
}

QStringList TKategorieBezPasuForm::Radky() const {
    // The raw text keeps non-breaking spaces, which a category name may hold.
    QString text = eKategorie->document()->toRawText();
    // QTextDocument separates blocks with U+2029 and keeps U+2028 for a line break inside a block;
    // both become '\n' before the split.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
        .replace(QChar::LineSeparator, QLatin1Char('\n'));
    return RozdelNaRadky(text);
}

void TKategorieBezPasuForm::NastavRadky(const QStringList& aRadky) {
    eKategorie->setPlainText(aRadky.join(QLatin1Char('\n')));
}

void TKategorieBezPasuForm::NactiSoubor() {
    // Reset before the existence check: with no file the encoding stays windows-1250 and no error
    // is flagged, so OK creates the file.
    fKodovani = tKodovani::Cp1250;
    fNactenoSChybou = false;
    if (!QFileInfo::exists(Soubor()))
        return;
    try {
        // NactiRadkySouboru reports the encoding it detected through the pointer, which aOkExecute
        // writes with again.
        NastavRadky(NactiRadkySouboru(Soubor(), &fKodovani));
    } catch (const std::exception& e) {
        // Marks the memo as not mirroring the file, which makes aOkExecute refuse to save.
        fNactenoSChybou = true;
        ZobrazChybu(this, TextChyby(e));
    }
}

void TKategorieBezPasuForm::PridejNavrzenou() {
    if (fPridat.isEmpty())
        return;
    QStringList radky = Radky();
    const QString velka = Lokalizace::NaVelka(fPridat);
    // Walks backwards so removeAt does not shift lines still to be checked; e.g. lines 'Semena'
    // and 'SEMENA' with the suggestion 'semena' are both removed and 'semena' is appended once at
    // the end.
    for (qsizetype i = radky.size() - 1; i >= 0; --i)
        if (Lokalizace::NaVelka(radky[i]) == velka)
            radky.removeAt(i);
    radky.append(fPridat);
    NastavRadky(radky);
    // Moves to the end so the appended line is in view.
    eKategorie->moveCursor(QTextCursor::End);
    eKategorie->ensureCursorVisible();
}

void TKategorieBezPasuForm::showEvent(QShowEvent* aUdalost) {
    TZakladniDialog::showEvent(aUdalost);
    // A spontaneous show, e.g. restoring from minimised, keeps unsaved edits; only shows the
    // program makes reload the file.
    if (aUdalost->spontaneous())
        return;
    NactiSoubor();
    PridejNavrzenou();
    eKategorie->setFocus();
}

void TKategorieBezPasuForm::aOkExecute() {
    // The memo does not hold what the file holds: writing it would lose the user's list.
    if (fNactenoSChybou)
        throw tChyba(QStringLiteral("Seznam kategorií se nepodařilo načíst ze souboru %1, proto jej nelze "
                                    "přepsat. Zavřete okno tlačítkem Storno a zkuste to znovu.")
                         .arg(QDir::toNativeSeparators(Soubor())));
    // Lines are read at save time, so a trailing line break adds no empty line to the file.
    UlozRadkySouboru(Soubor(), Radky(), fKodovani);
    accept();
}

void TKategorieBezPasuForm::done(int aVysledek) {
    // Cleared for every result, so the next opening adds nothing unless PridejKategorii is called
    // again.
    fPridat.clear();
    TZakladniDialog::done(aVysledek);
}
