#pragma once

// Ordering many texts at once by the locale's case-insensitive collation, the order of
// Lokalizace::PorovnejText. A catalogue of half a million names sorted through collation
// sort keys spends most of its loading time in them; here most texts get a cheap key built
// from the collation weights of their single characters (taken from the collator itself), and
// only texts with characters outside that scheme go through the full collator.

#include <QStringView>
#include <memory>
#include <span>
#include <vector>

namespace Lokalizace {

// The place of every text in the collation order as a rank: 0 for the first, texts that
// collate equal share a rank, ranks are consecutive. Exactly the order of the collator's sort
// keys for the current locale. May be called from any thread (calls take turns).
std::vector<int> PoradiPodleKolace(const std::vector<QStringView>& aTexty);

// The same for texts that come a batch at a time (the parts of a feed as they are read): the
// characters of each batch are learned as it comes, the ranks are made at once at the end.
// The texts must stay where they are until then. One thread at a time uses an object.
class tPoradiPodleKolace {
public:
    tPoradiPodleKolace();
    ~tPoradiPodleKolace();
    tPoradiPodleKolace(const tPoradiPodleKolace&) = delete;
    tPoradiPodleKolace& operator=(const tPoradiPodleKolace&) = delete;

    void Pridej(std::span<const QStringView> aTexty);
    // The rank of every text added, in the order added.
    std::vector<int> Ranky() const;

private:
    struct tStav;
    std::unique_ptr<tStav> fStav;
};

} // namespace Lokalizace
