#pragma once

#include "app/ZakladniDialog.h"
#include "core/Soubory.h"

class QLabel;
class QPlainTextEdit;
class tConfig;

// The list of shop categories that never need a passport, one a line, edited as text
// and written to KategorieBezPasu.txt in the data folder.
class TKategorieBezPasuForm : public TZakladniDialog {
    Q_OBJECT
public:
    explicit TKategorieBezPasuForm(const tConfig& aConfig, QWidget* aRodic = nullptr);

    // A category to add when the dialog opens (empty: none).
    void PridejKategorii(const QString& aKategorie);
    QString Soubor() const;
    // The memo's lines as the file gets them (a line break at the end starts no further line).
    QStringList Radky() const;

    QLabel* eInfo;
    QPlainTextEdit* eKategorie;

protected:
    void aOkExecute() override;
    void showEvent(QShowEvent* aUdalost) override;
    void done(int aVysledek) override;

private:
    void NactiSoubor();
    void PridejNavrzenou();
    void NastavRadky(const QStringList& aRadky);

    const tConfig& fConfig;
    QString fPridat;
    tKodovani fKodovani = tKodovani::Cp1250; // as read; a new file is written in windows-1250
    bool fNactenoSChybou = false;
};
