#pragma once

// Shop categories whose products never need a plant passport, kept in
// KategorieBezPasu.txt in the data folder, one category a line.

#include "core/VerzeObsahu.h"

#include <QSet>
#include <QString>

// The first level of Heureka-format category paths; such full paths are compared whole.
inline constexpr char16_t kKorenKategoriiHeureky[] = u"HEUREKA.CZ";

// Trimmed, upper-cased by the locale and, unless it is a full Heureka path, cut before
// its first "|" (the kept part is not trimmed again).
QString NormalizujKategorii(const QString& aKategorie);

class tKategorie {
public:
    // Adds the normalised form; an existing name stays as it is.
    void Pridej(const QString& aKategorie);
    bool ObsahujeKategorii(const QString& aKategorie) const;
    // Empties the set and adds every non-blank line of the file (a missing file leaves it
    // empty). Throws tChyba when the file cannot be read; the set is then empty.
    void NactiZeSouboru(const QString& aSoubor);

    void Vyprazdni() {
        fKategorie.clear();
        fVerze.Zmena();
    }
    qsizetype Pocet() const { return fKategorie.size(); }
    // Changes with every change of the set.
    const tVerzeObsahu& Verze() const { return fVerze; }

private:
    QSet<QString> fKategorie;
    tVerzeObsahu fVerze;
};
