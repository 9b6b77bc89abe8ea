/*
 * Keeps passport records per exact product id in a hash map and moves them to and from a
 * tab-separated text file. The setters clip and clean texts through Omez, so Put always gives one
 * five-field line and Get reads such a line back. Every stored record goes through Uloz, which
 * bumps fVerze. ZapisVlastnosti also logs each single write in fZmeny, so ZmenyOd can list the ids
 * changed since a version. A failed load remembers the file in fNeprectenySoubor, and the next
 * save of that same file first re-reads it and keeps the records the store lacks.
 */
#include "passport/ProduktyUtil.h"

#include "passport/TextUtil.h"
#include "shop/UNI.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The first aMax code units without splitting a surrogate pair; tabs and line breaks become
// spaces because they would break the line format of the file.
QString Omez(const QString& aText, int aMax) {
    QString t = aText.left(aMax);
    // A high surrogate at the cut means its low half fell outside, so it is dropped too. With aMax
    // 10 and nine plain characters followed by a surrogate pair, left gives 10 units ending in the
    // high half, and the result keeps 9.
    if (!t.isEmpty() && t.back().isHighSurrogate() && aText.size() > t.size())
        t.chop(1);
    for (QChar& c : t)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return t;
}

// Ids are unique keys of the map, so this order is total and the file output is deterministic.
void SeradPodleId(std::vector<const tProduktVlastnosti*>& aZaznamy) {
    std::sort(aZaznamy.begin(), aZaznamy.end(), [](const tProduktVlastnosti* a, const tProduktVlastnosti* b) {
        return a->ProduktId() < b->ProduktId();
    });
}

// The absolute path makes a relative and an absolute name of the same file compare equal when
// UlozDoSouboru checks for the file whose load failed.
QString KlicSouboru(const QString& aSoubor) {
    return QFileInfo(aSoubor).absoluteFilePath();
}

std::vector<tProduktVlastnosti> RozeberRadky(const QStringList& aRadky) {
    std::vector<tProduktVlastnosti> zaznamy;
    zaznamy.reserve(aRadky.size());
    for (const QString& radek : aRadky) {
        QString r = OrizniText(radek);
        if (r.isEmpty())
            continue;
        tProduktVlastnosti v;
        // Each line starts from a default record, so fields the line lacks stay empty and the rule
        // stays ppPodleKategorie.
        v.Get(r);
        zaznamy.push_back(std::move(v));
    }
    return zaznamy;
}

} // namespace

void tProduktVlastnosti::NastavZemePuvodu(const QString& Value) {
    fZemePuvodu = Omez(Value, kDelkaZemePuvodu);
}

void tProduktVlastnosti::NastavKodVysledovatelnosti(const QString& Value) {
    fKodVysledovatelnosti = Omez(Value, kDelkaKoduVysledovatelnosti);
}

void tProduktVlastnosti::NastavSkodliveOrganismy(const QString& Value) {
    fSkodliveOrganismy = Omez(Value, kDelkaSkodlivychOrganismu);
}

QString tProduktVlastnosti::Put() const {
    const QChar tab = u'\t';
    return fProduktId + tab + fZemePuvodu + tab + fKodVysledovatelnosti + tab + QString::number(int(fPas)) +
           tab + fSkodliveOrganismy;
}

void tProduktVlastnosti::Get(const QString& s) {
    const QStringList pole = s.split(u'\t');
    const qsizetype n = pole.size();
    if (n > 0)
        fProduktId = pole[0];
    if (n > 1)
        NastavZemePuvodu(pole[1]);
    if (n > 2)
        NastavKodVysledovatelnosti(pole[2]);
    if (n > 3) {
        // Starting at -1 keeps the range check false when the conversion fails, so the current
        // rule is kept.
        int pas = -1;
        if (PrevedNaCislo(pole[3], pas) && pas >= ppPodleKategorie && pas <= ppAno)
            fPas = tProduktPas(pas);
    }
    if (n > 4)
        NastavSkodliveOrganismy(pole[4]);
}

const tProduktVlastnosti* tProduktyVlastnosti::DejVlastnosti(const QString& aProduktId) const {
    auto it = fVlastnosti.find(aProduktId);
    return it == fVlastnosti.end() ? nullptr : &it->second;
}

void tProduktyVlastnosti::Uloz(tProduktVlastnosti aVlastnosti) {
    // The id is copied first because the record is moved into the map in the same call, and the
    // order in which arguments are evaluated is unspecified.
    QString id = aVlastnosti.ProduktId();
    fVlastnosti.insert_or_assign(std::move(id), std::move(aVlastnosti));
    fVerze.Zmena();
}

void tProduktyVlastnosti::ZapisVlastnosti(const QString& aProduktId, const QString& aZemePuvodu,
                                          const QString& aKodVysledovatelnosti,
                                          const QString& aSkodliveOrganismy, tProduktPas aPas) {
    tProduktVlastnosti v(aProduktId);
    v.NastavZemePuvodu(aZemePuvodu);
    v.NastavKodVysledovatelnosti(aKodVysledovatelnosti);
    v.NastavSkodliveOrganismy(aSkodliveOrganismy);
    v.NastavPas(aPas);
    // The version is taken before Uloz bumps it, so the log entry links the version before the
    // write to the one after.
    const std::uint64_t pred = fVerze.Cislo();
    Uloz(std::move(v));
    constexpr size_t kPamatovanych = 256;
    // At most 256 writes are remembered; the oldest is dropped, and ZmenyOd then returns false for
    // versions older than what is kept.
    if (fZmeny.size() == kPamatovanych)
        fZmeny.pop_front();
    fZmeny.push_back({pred, fVerze.Cislo(), aProduktId});
}

bool tProduktyVlastnosti::ZmenyOd(std::uint64_t aVerze, std::vector<QString>& aIds) const {
    aIds.clear();
    if (aVerze == fVerze.Cislo())
        return true;
    // The writes since then must follow one another up to the present version.
    if (fZmeny.empty() || fZmeny.back().fPo != fVerze.Cislo())
        return false;
    // Walks back from the newest entry, checking that each entry's after-version is the next one's
    // before-version. With entries (5→6, A) and (6→7, B), current version 7 and aVerze 5, the
    // match is at i 0, giving A then B.
    for (size_t i = fZmeny.size(); i-- > 0;) {
        if (i + 1 < fZmeny.size() && fZmeny[i].fPo != fZmeny[i + 1].fPred)
            return false;
        if (fZmeny[i].fPred == aVerze) {
            for (size_t j = i; j < fZmeny.size(); ++j)
                aIds.push_back(fZmeny[j].fId);
            return true;
        }
    }
    return false;
}

void tProduktyVlastnosti::Vyprazdni() {
    fVlastnosti.clear();
    // Clearing the failed-load mark here means NactiZeSouboru sets it again only if this read
    // fails.
    fNeprectenySoubor.clear();
    fZmeny.clear();
    fVerze.Zmena();
}

void tProduktyVlastnosti::NactiZeSouboru(const QString& aSoubor) {
    Vyprazdni();
    // A missing file is not an error: the store stays empty and no failure is remembered.
    if (!QFileInfo::exists(aSoubor))
        return;
    QStringList radky;
    try {
        radky = NactiRadkySouboru(aSoubor);
    } catch (...) {
        // The store is already empty here, so the remembered path makes a later save merge the
        // file back instead of overwriting it with this session's edits alone.
        fNeprectenySoubor = KlicSouboru(aSoubor);
        throw;
    }
    // Uloz replaces on the same id, so a later line of an id wins over an earlier one.
    for (tProduktVlastnosti& v : RozeberRadky(radky))
        Uloz(std::move(v));
}

// The pointers point into the map and stay valid only until the next record is stored or the store
// is emptied.
std::vector<const tProduktVlastnosti*> tProduktyVlastnosti::DejVse() const {
    std::vector<const tProduktVlastnosti*> vse;
    vse.reserve(fVlastnosti.size());
    for (const auto& [id, v] : fVlastnosti)
        vse.push_back(&v);
    SeradPodleId(vse);
    return vse;
}

void tProduktyVlastnosti::UlozDoSouboru(const QString& aSoubor) {
    // After a failed load the store holds only this session's edits: bring back the
    // file's other records first, or fail without touching the file.
    std::unordered_map<QString, tProduktVlastnosti> zeSouboru;
    const bool doplnit = !fNeprectenySoubor.isEmpty() && fNeprectenySoubor == KlicSouboru(aSoubor);
    // If this re-read throws, the exception leaves before anything is written, so the file stays
    // as it was. Records already in the store take precedence over those in the file.
    if (doplnit && QFileInfo::exists(aSoubor)) {
        for (tProduktVlastnosti& v : RozeberRadky(NactiRadkySouboru(aSoubor)))
            if (!fVlastnosti.count(v.ProduktId()))
                zeSouboru.insert_or_assign(v.ProduktId(), std::move(v));
    }

    std::vector<const tProduktVlastnosti*> vse;
    vse.reserve(fVlastnosti.size() + zeSouboru.size());
    // The two maps have no id in common, so each id gives exactly one line.
    for (const auto* mapa : {&fVlastnosti, &zeSouboru})
        for (const auto& [id, v] : *mapa)
            vse.push_back(&v);
    SeradPodleId(vse);
    QStringList radky;
    radky.reserve(qsizetype(vse.size()));
    for (const tProduktVlastnosti* v : vse)
        radky.append(v->Put());
    UlozRadkySouboru(aSoubor, radky, tKodovani::Cp1250);

    // This runs only after the write succeeded. Merge moves every file record into the store,
    // because none of their ids is present there. The log is cleared because those records arrived
    // without logged writes.
    if (doplnit) {
        fVlastnosti.merge(zeSouboru);
        fNeprectenySoubor.clear();
        fZmeny.clear();
        fVerze.Zmena();
    }
}
