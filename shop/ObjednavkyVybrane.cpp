#include "shop/ObjednavkyVybrane.h"

#include "core/Kolace.h"
#include "core/Text.h"
#include "shop/UNI.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

enum class tDruhKlice { Id, Text, Datum };

tDruhKlice DruhKlice(tObjednavkyRazeni aRazeni) {
    switch (aRazeni) {
    case orFaktura:
    case orCisloObjednavky:
    case orJmeno:
    case orPsc:
    case orMesto:
    case orUlice:
    case orFirma:
    case orEmail:
    case orStatus:
        return tDruhKlice::Text;
    case orVytvoreno:
        return tDruhKlice::Datum;
    default:
        return tDruhKlice::Id;
    }
}

QString TextovyKlic(const IObjednavka& aObjednavka, tObjednavkyRazeni aRazeni) {
    switch (aRazeni) {
    case orFaktura:
        return aObjednavka.DejCisloFaktury();
    case orCisloObjednavky:
        return aObjednavka.DejCisloObjednavky();
    case orJmeno:
        return aObjednavka.DejJmenoOdberatele();
    case orPsc:
        return aObjednavka.DejPsc().remove(QLatin1Char(' '));
    case orMesto:
        return aObjednavka.DejMesto();
    case orUlice:
        return aObjednavka.DejUlici();
    case orFirma:
        return aObjednavka.DejFirmu();
    case orEmail:
        return aObjednavka.DejEmail();
    case orStatus:
        return aObjednavka.DejStatus();
    default:
        return {};
    }
}

// Creation times closer than a relative 1e-12 (at least 1e-12 days) count as the same time.
int PorovnejDatum(double a, double b) {
    double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
    if (std::fabs(a - b) <= tolerance)
        return 0;
    return a < b ? -1 : 1;
}

// What one entry sorts by, fetched once per sort rather than once per comparison.
struct tKlic {
    QString fText;
    int fRank = -1; // of the text in the collation order; -1 for the empty text
    double fDatum = 0;
    std::int32_t fId = -1;
};

} // namespace

void tObjednavkyVybrane::NastavSestupne(bool Value) {
    fSestupne = Value;
    fZnamenko = Value ? -1 : 1;
}

void tObjednavkyVybrane::NastavNoveRazeni(tObjednavkyRazeni aNoveRazeni) {
    if (aNoveRazeni == fRazeni) {
        NastavSestupne(!fSestupne);
    } else {
        fRazeni = aNoveRazeni;
        NastavSestupne(true);
    }
}

void tObjednavkyVybrane::SeradObjednavky(IObjednavky* aObjednavkyIface) {
    const tDruhKlice druh = DruhKlice(fRazeni);
    std::vector<tKlic> klice(size());
    for (qsizetype i = 0; i < size(); ++i) {
        IObjednavka* o = aObjednavkyIface ? aObjednavkyIface->DejObjednavkaIface(at(i)) : nullptr;
        if (!o)
            continue; // a missing order: empty key, id -1
        tKlic& k = klice[i];
        k.fId = o->DejIdObjednavky();
        if (druh == tDruhKlice::Text)
            k.fText = TextovyKlic(*o, fRazeni);
        else if (druh == tDruhKlice::Datum)
            k.fDatum = o->DejDatumACasVytvoreni().Dny();
    }

    // Text keys by their rank in the collation order, worked out for all of them at once (far
    // cheaper than collating two texts at every comparison). The collator's comparison puts
    // the empty text before any other, also before one that collates equal to it.
    if (druh == tDruhKlice::Text) {
        std::vector<QStringView> texty;
        std::vector<size_t> neprazdne;
        for (size_t i = 0; i < klice.size(); ++i)
            if (!klice[i].fText.isEmpty()) {
                texty.push_back(klice[i].fText);
                neprazdne.push_back(i);
            }
        const std::vector<int> ranky = Lokalizace::PoradiPodleKolace(texty);
        for (size_t j = 0; j < neprazdne.size(); ++j)
            klice[neprazdne[j]].fRank = ranky[j];
    }
    auto porovnej = [&](const tKlic& a, const tKlic& b) {
        int r = 0;
        if (druh == tDruhKlice::Text)
            r = (a.fRank > b.fRank) - (a.fRank < b.fRank);
        else if (druh == tDruhKlice::Datum)
            r = PorovnejDatum(a.fDatum, b.fDatum);
        if (r == 0)
            r = (a.fId > b.fId) - (a.fId < b.fId);
        return r * fZnamenko;
    };

    // Stable sort: the date tolerance makes "equal" non-transitive, which an
    // introsort must not see; a merge sort copes and equal entries keep their order.
    std::vector<qsizetype> poradi(size());
    std::iota(poradi.begin(), poradi.end(), qsizetype(0));
    std::stable_sort(poradi.begin(), poradi.end(),
                     [&](qsizetype a, qsizetype b) { return porovnej(klice[a], klice[b]) < 0; });

    QList<std::int32_t> serazene;
    serazene.reserve(size());
    for (qsizetype i : poradi)
        serazene.append(at(i));
    QList<std::int32_t>::operator=(std::move(serazene));
}

void VyberObjednavky(IObjednavky* aObjednavky, const QString& aFiltr, tObjednavkyVybrane& aVybrane) {
    if (aObjednavky)
        aObjednavky->AplikujFiltr(OrizniText(aFiltr), &aVybrane);
    else
        aVybrane.clear();
}
