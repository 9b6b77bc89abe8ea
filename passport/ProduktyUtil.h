#pragma once

// Passport facts the shops do not know, kept per product id and stored in
// VlastnostiProduktu.txt in the data folder (one tab-separated record a line).

#include "core/VerzeObsahu.h"

#include <QHashFunctions> // std::hash<QString>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

// The passport rule of a product; the ordinals are the digits of the file.
enum tProduktPas : int {
    ppPodleKategorie = 0, // by category and harmful organisms
    ppNe = 1,             // never a passport
    ppAno = 2,            // always a passport
};

class tProduktVlastnosti {
public:
    static constexpr int kDelkaZemePuvodu = 10;
    static constexpr int kDelkaKoduVysledovatelnosti = 15;
    static constexpr int kDelkaSkodlivychOrganismu = 50;

    explicit tProduktVlastnosti(QString aProduktId = {}) : fProduktId(std::move(aProduktId)) {}

    const QString& ProduktId() const { return fProduktId; }
    // Country of origin, or the supplier's registration number for protected-zone items.
    const QString& ZemePuvodu() const { return fZemePuvodu; }
    const QString& KodVysledovatelnosti() const { return fKodVysledovatelnosti; }
    const QString& SkodliveOrganismy() const { return fSkodliveOrganismy; }
    tProduktPas Pas() const { return fPas; }

    // Keep the first 10, 15 or 50 UTF-16 code units; tabs and line breaks become spaces,
    // so a record always stays one line of five fields.
    void NastavZemePuvodu(const QString& Value);
    void NastavKodVysledovatelnosti(const QString& Value);
    void NastavSkodliveOrganismy(const QString& Value);
    void NastavPas(tProduktPas Value) { fPas = Value; }

    // One line of the file: id, country, code, rule digit, organisms, joined by tabs.
    QString Put() const;
    // Fills the record from such a line; missing fields and a rule that is not 0, 1 or 2
    // keep their values, fields after the fifth are ignored.
    void Get(const QString& s);

    bool operator==(const tProduktVlastnosti&) const = default;

private:
    QString fProduktId;
    QString fZemePuvodu;
    QString fKodVysledovatelnosti;
    QString fSkodliveOrganismy;
    tProduktPas fPas = ppPodleKategorie;
};

// The store: one record per product id (exact, case-sensitive).
class tProduktyVlastnosti {
public:
    // The record of a product, or none (which means empty texts and ppPodleKategorie).
    // The pointer stays valid until the record is replaced or the store reloaded.
    const tProduktVlastnosti* DejVlastnosti(const QString& aProduktId) const;

    // Replaces the product's record, also when every value is the default.
    void ZapisVlastnosti(const QString& aProduktId, const QString& aZemePuvodu,
                         const QString& aKodVysledovatelnosti, const QString& aSkodliveOrganismy,
                         tProduktPas aPas);

    // Empties the store and reads the file when it exists (a missing file gives an empty store).
    // Lines are trimmed, blank ones skipped; a later line of the same id wins. Throws tChyba
    // when the file exists but cannot be read; the store is then empty.
    void NactiZeSouboru(const QString& aSoubor);
    // Replaces the file atomically with every record, ordered by id. Written in windows-1250
    // without a byte-order mark, or in UTF-8 with a mark when some character has no
    // windows-1250 code. Throws tChyba on failure; the old file and the store stay as they were.
    // When loading this file failed, the save first reads it again and keeps the records the
    // store lacks, and refuses to write while it stays unreadable: a failed load never
    // turns into a file emptied by the next save.
    void UlozDoSouboru(const QString& aSoubor);

    std::size_t Pocet() const { return fVlastnosti.size(); }
    // Every record, ordered by id.
    std::vector<const tProduktVlastnosti*> DejVse() const;
    // Every record in no particular order (cheaper than DejVse).
    template <class F> void ProKazde(F&& aPrace) const {
        for (const auto& [id, v] : fVlastnosti)
            aPrace(v);
    }
    void Vyprazdni();
    // Changes with every change of the records.
    const tVerzeObsahu& Verze() const { return fVerze; }
    // The ids whose records ZapisVlastnosti wrote since the store had version aVerze, oldest
    // first, so that a cache can follow a few edits without going through every record;
    // false when the store cannot tell (it was loaded or emptied since, or long ago).
    bool ZmenyOd(std::uint64_t aVerze, std::vector<QString>& aIds) const;

private:
    void Uloz(tProduktVlastnosti aVlastnosti);

    struct tZmena {
        std::uint64_t fPred, fPo; // versions before and after
        QString fId;
    };
    std::unordered_map<QString, tProduktVlastnosti> fVlastnosti;
    tVerzeObsahu fVerze;
    std::deque<tZmena> fZmeny; // the last few single writes
    QString fNeprectenySoubor; // the file whose load failed, until it is read or written
};
