#pragma once

// Ordering many texts at once by the locale's case-insensitive collation, the order of
// Lokalizace::PorovnejText. A catalogue of half a million names sorted through collation
// sort keys spends most of its loading time in them; here most texts get a cheap key built
// from the collation weights of their single characters (taken from the collator itself), and
// only texts with characters outside that scheme go through the full collator.

#include <QStringView>
#include <vector>

namespace Lokalizace {

// The place of every text in the collation order as a rank: 0 for the first, texts that
// collate equal share a rank, ranks are consecutive. Exactly the order of the collator's sort
// keys for the current locale. May be called from any thread (calls take turns).
std::vector<int> PoradiPodleKolace(const std::vector<QStringView>& aTexty);

} // namespace Lokalizace
