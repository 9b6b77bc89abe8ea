#include "core/Kolace.h"

#include "core/Lokalizace.h"
#include "core/Soubezne.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>

#if FYTO_ICU
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>
#endif

namespace {

// Ranks from an order and a test whether an element equals the one before it.
template <class F>
std::vector<int> Ranky(const std::vector<int>& aPoradi, size_t aPocet, F&& aStejnyJakoPredchozi) {
    std::vector<int> ranky(aPocet);
    int rank = -1;
    for (size_t i = 0; i < aPoradi.size(); ++i) {
        if (i == 0 || !aStejnyJakoPredchozi(i))
            ++rank;
        ranky[size_t(aPoradi[i])] = rank;
    }
    return ranky;
}

// The plain way: a collation sort key per text.
std::vector<int> PoradiPodleKlicu(const std::vector<QStringView>& aTexty) {
    const QCollator& collator = Lokalizace::Collator();
    std::vector<QCollatorSortKey> klice;
    klice.reserve(aTexty.size());
    for (QStringView t : aTexty)
        klice.push_back(collator.sortKey(t.toString()));
    std::vector<int> poradi(aTexty.size());
    std::iota(poradi.begin(), poradi.end(), 0);
    std::sort(poradi.begin(), poradi.end(), [&](int a, int b) {
        int r = klice[size_t(a)].compare(klice[size_t(b)]);
        return r != 0 ? r < 0 : a < b;
    });
    return Ranky(poradi, aTexty.size(), [&](size_t i) {
        return klice[size_t(poradi[i - 1])].compare(klice[size_t(poradi[i])]) == 0;
    });
}

#if FYTO_ICU

// Texts whose every character is a "simple" one collate exactly like the sequence of the
// collation elements of their characters taken one by one (or two by two for the collator's
// two-character contractions such as the Czech "ch"). Simple: a character of the Latin,
// Greek, Cyrillic and punctuation blocks that is no combining mark and decomposes to nothing
// starting with one, so the normalisation the collator applies leaves such texts as they are.
// Its weights are read from the collator itself, ranked, and a text's key is the sequence of
// the ranks of its primary weights; the secondary weights decide only between texts whose
// primary keys are equal. Everything else goes through the collator's own sort keys.
class tRychlaKolace {
public:
    explicit tRychlaKolace(const QLocale& aLocale);
    ~tRychlaKolace();
    tRychlaKolace(const tRychlaKolace&) = delete;
    tRychlaKolace& operator=(const tRychlaKolace&) = delete;

    bool Pouzitelna() const { return fKolator != nullptr; }
    // Tells this scheme from any made before it (for another locale).
    std::uint64_t Generace() const { return fGenerace; }
    // Learns the weights of a text's characters; false for a text the scheme cannot take.
    bool Nauc(QStringView aText);
    // The ranks of texts, each learned by Nauc (aJednoduche: what it answered).
    std::vector<int> Poradi(const std::vector<QStringView>& aTexty, const std::vector<char>& aJednoduche);

private:
    static constexpr std::int32_t kNeznamy = -1;
    static constexpr std::int32_t kSlozity = -2;

    struct tVahy {
        std::uint32_t fPrimarni = 0, fPocetPrimarnich = 0;
        std::uint32_t fSekundarni = 0, fPocetSekundarnich = 0;
    };

    static bool Jednoduchy(char16_t aZnak);
    int Vahy(const char16_t* aText, int aDelka);
    bool Zjisti(char16_t aZnak);
    // The weights of a text from position aI on: the pair starting there or the character.
    const tVahy& VahyNa(QStringView aText, qsizetype& aI) const {
        const char16_t z = aText[aI].unicode();
        if (fZacinaPar[z] && aI + 1 < aText.size()) {
            auto par = fPary.constFind((std::uint32_t(z) << 16) | aText[aI + 1].unicode());
            if (par != fPary.constEnd()) {
                aI += 2;
                return fVahy[size_t(*par)];
            }
        }
        ++aI;
        return fVahy[size_t(fZnak[z])];
    }
    void SeradRanky();
    void PridejKlic(QStringView aText, std::string& aKlic) const;
    void SekundarniKlic(QStringView aText, std::vector<std::uint16_t>& aKlic) const;

    UCollator* fKolator = nullptr;
    UCollationElements* fPrvky = nullptr;
    std::vector<std::int32_t> fZnak = std::vector<std::int32_t>(0x10000, kNeznamy);
    std::vector<std::uint8_t> fZacinaPar = std::vector<std::uint8_t>(0x10000, 0);
    QHash<std::uint32_t, int> fPary;
    std::vector<tVahy> fVahy;
    std::vector<std::uint32_t> fPrimarni;     // weights, then
    std::vector<std::uint16_t> fRankPrimarni; // their ranks from 1
    std::vector<std::uint16_t> fSekundarni;
    std::vector<std::uint16_t> fRankSekundarni;
    size_t fRankovano = 0; // weights ranked so far
    std::uint64_t fGenerace = 0;
};

bool tRychlaKolace::Jednoduchy(char16_t aZnak) {
    const bool blok = aZnak < 0x0300 || (aZnak >= 0x0370 && aZnak < 0x0530) ||
                      (aZnak >= 0x1E00 && aZnak < 0x1F00) || (aZnak >= 0x2000 && aZnak < 0x2300);
    return blok && u_getCombiningClass(aZnak) == 0 &&
           u_getIntPropertyValue(aZnak, UCHAR_LEAD_CANONICAL_COMBINING_CLASS) == 0;
}

tRychlaKolace::tRychlaKolace(const QLocale& aLocale) {
    static std::uint64_t generace = 0;
    fGenerace = ++generace;
    UErrorCode stav = U_ZERO_ERROR;
    // The settings QCollator gives a case-insensitive collator.
    fKolator = ucol_open(aLocale.bcp47Name().replace(u'-', u'_').toLatin1().constData(), &stav);
    ucol_setAttribute(fKolator, UCOL_NORMALIZATION_MODE, UCOL_ON, &stav);
    ucol_setAttribute(fKolator, UCOL_STRENGTH, UCOL_SECONDARY, &stav);
    ucol_setAttribute(fKolator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &stav);
    ucol_setAttribute(fKolator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &stav);
    const bool zpetne = ucol_getAttribute(fKolator, UCOL_FRENCH_COLLATION, &stav) == UCOL_ON;
    const bool velikost = ucol_getAttribute(fKolator, UCOL_CASE_LEVEL, &stav) == UCOL_ON;
    fPrvky = ucol_openElements(fKolator, nullptr, 0, &stav);
    // Contractions (and context-dependent mappings): two simple characters become a pair of
    // their own; a longer one makes its first character one the scheme cannot take.
    USet* kontrakce = uset_openEmpty();
    ucol_getContractionsAndExpansions(fKolator, kontrakce, nullptr, true, &stav);
    if (U_SUCCESS(stav) && !zpetne && !velikost) {
        UChar text[256];
        for (int32_t i = 0, n = uset_getItemCount(kontrakce); i < n && U_SUCCESS(stav); ++i) {
            UChar32 od, po;
            const int32_t delka = uset_getItem(kontrakce, i, &od, &po, text, 256, &stav);
            if (delka < 2 || U_FAILURE(stav))
                continue; // a single character, or unreadable (then the scheme is not used at all)
            if (!std::all_of(text, text + delka, [](UChar z) { return Jednoduchy(char16_t(z)); }))
                continue; // needs a character no simple text has
            if (delka == 2) {
                fPary.insert((std::uint32_t(text[0]) << 16) | text[1],
                             Vahy(reinterpret_cast<char16_t*>(text), 2));
                fZacinaPar[text[0]] = 1;
            } else {
                fZnak[text[0]] = kSlozity;
            }
        }
    }
    uset_close(kontrakce);
    // Only a collator that answers like the program's one is used.
    const QCollator& vzor = Lokalizace::Collator();
    static const char16_t* const kPary[][2] = {{u"a", u"B"}, {u"ch", u"h"}, {u"č", u"d"},    {u"Z", u"ž"},
                                               {u"á", u"a"}, {u"10", u"9"}, {u"a b", u"ab"}, {u"É", u"e"}};
    for (const auto& p : kPary) {
        if (U_FAILURE(stav))
            break;
        const QString a = QString::fromUtf16(p[0]), b = QString::fromUtf16(p[1]);
        const int r = ucol_strcoll(fKolator, reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                                   reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()));
        const int q = vzor.compare(a, b);
        if ((r > 0) != (q > 0) || (r < 0) != (q < 0))
            stav = U_INTERNAL_PROGRAM_ERROR;
    }
    if (U_FAILURE(stav) || zpetne || velikost) {
        if (fPrvky)
            ucol_closeElements(fPrvky);
        if (fKolator)
            ucol_close(fKolator);
        fPrvky = nullptr;
        fKolator = nullptr;
    }
}

tRychlaKolace::~tRychlaKolace() {
    if (fPrvky)
        ucol_closeElements(fPrvky);
    if (fKolator)
        ucol_close(fKolator);
}

int tRychlaKolace::Vahy(const char16_t* aText, int aDelka) {
    UErrorCode stav = U_ZERO_ERROR;
    ucol_setText(fPrvky, reinterpret_cast<const UChar*>(aText), aDelka, &stav);
    tVahy v;
    v.fPrimarni = std::uint32_t(fPrimarni.size());
    v.fSekundarni = std::uint32_t(fSekundarni.size());
    // Elements come in the iterator's 32-bit form; a continuation carries the lower halves
    // of the previous element's primary and secondary weight.
    std::uint32_t p = 0, s = 0;
    bool mame = false;
    auto uloz = [&] {
        if (!mame)
            return;
        if (p)
            fPrimarni.push_back(p);
        if (s)
            fSekundarni.push_back(std::uint16_t(s));
    };
    for (std::int32_t o; (o = ucol_next(fPrvky, &stav)) != UCOL_NULLORDER && U_SUCCESS(stav);) {
        const std::uint32_t u = std::uint32_t(o);
        if ((u & 0xC0) == 0xC0 && mame) {
            p |= u >> 16;
            s |= (u >> 8) & 0xFF;
            continue;
        }
        uloz();
        p = u & 0xFFFF0000u;
        s = ((u >> 8) & 0xFF) << 8;
        mame = true;
    }
    uloz();
    v.fPocetPrimarnich = std::uint32_t(fPrimarni.size()) - v.fPrimarni;
    v.fPocetSekundarnich = std::uint32_t(fSekundarni.size()) - v.fSekundarni;
    fVahy.push_back(v);
    return int(fVahy.size()) - 1;
}

bool tRychlaKolace::Zjisti(char16_t aZnak) {
    std::int32_t& z = fZnak[aZnak];
    if (z == kNeznamy)
        z = Jednoduchy(aZnak) ? Vahy(&aZnak, 1) : kSlozity;
    return z != kSlozity;
}

void tRychlaKolace::SeradRanky() {
    if (fRankovano == fPrimarni.size() + fSekundarni.size())
        return;
    auto ranky = [](const auto& aVahy, std::vector<std::uint16_t>& aRanky) {
        auto hodnoty = aVahy;
        std::sort(hodnoty.begin(), hodnoty.end());
        hodnoty.erase(std::unique(hodnoty.begin(), hodnoty.end()), hodnoty.end());
        aRanky.resize(aVahy.size());
        for (size_t i = 0; i < aVahy.size(); ++i)
            aRanky[i] = std::uint16_t(
                1 + (std::lower_bound(hodnoty.begin(), hodnoty.end(), aVahy[i]) - hodnoty.begin()));
        return hodnoty.size() < 0xFFFF;
    };
    if (!ranky(fPrimarni, fRankPrimarni) || !ranky(fSekundarni, fRankSekundarni))
        throw std::length_error("collation weights");
    fRankovano = fPrimarni.size() + fSekundarni.size();
}

void tRychlaKolace::PridejKlic(QStringView aText, std::string& aKlic) const {
    size_t primarnich = 0;
    for (qsizetype i = 0; i < aText.size();)
        primarnich += VahyNa(aText, i).fPocetPrimarnich;
    const size_t od = aKlic.size();
    aKlic.resize(od + 2 * primarnich + 2);
    char* k = aKlic.data() + od;
    for (qsizetype i = 0; i < aText.size();) {
        const tVahy& v = VahyNa(aText, i);
        for (std::uint32_t j = 0; j < v.fPocetPrimarnich; ++j) {
            const std::uint16_t r = fRankPrimarni[v.fPrimarni + j];
            *k++ = char(r >> 8);
            *k++ = char(r & 0xFF);
        }
    }
    *k++ = '\0'; // below every rank: a text that is the beginning of another goes first
    *k = '\0';
}

void tRychlaKolace::SekundarniKlic(QStringView aText, std::vector<std::uint16_t>& aKlic) const {
    aKlic.clear();
    for (qsizetype i = 0; i < aText.size();) {
        const tVahy& v = VahyNa(aText, i);
        for (std::uint32_t k = 0; k < v.fPocetSekundarnich; ++k)
            aKlic.push_back(fRankSekundarni[v.fSekundarni + k]);
    }
}

bool tRychlaKolace::Nauc(QStringView aText) {
    for (QChar z : aText)
        if (!Zjisti(z.unicode()))
            return false;
    return true;
}

std::vector<int> tRychlaKolace::Poradi(const std::vector<QStringView>& aTexty, const std::vector<char>& aJednoduche) {
    // The texts the scheme takes, whose characters' weights it has learned, and the others.
    std::vector<int> rychle, slozite;
    for (size_t i = 0; i < aTexty.size(); ++i)
        (aJednoduche[i] ? rychle : slozite).push_back(int(i));
    SeradRanky();

    // The primary keys, built in two halves side by side for a big catalogue.
    struct tPolozka {
        std::uint64_t fZacatek, fDalsi; // sixteen bytes of the key (from the depth being sorted)
        const char* fKlic;
        std::uint32_t fDelka;
        int fText;
    };
    std::vector<tPolozka> polozky(rychle.size());
    const bool veliky = rychle.size() >= 4096;
    const size_t pulka = veliky ? rychle.size() / 2 : rychle.size();
    std::string klice[2];
    auto postav = [&](size_t aKus) {
        const size_t od = aKus == 0 ? 0 : pulka, po = aKus == 0 ? pulka : rychle.size();
        std::string& k = klice[aKus];
        size_t delka = 0;
        for (size_t i = od; i < po; ++i)
            delka += size_t(aTexty[size_t(rychle[i])].size()) * 2 + 2;
        k.reserve(delka + delka / 4);
        std::vector<std::uint32_t> zacatky;
        zacatky.reserve(po - od);
        for (size_t i = od; i < po; ++i) {
            zacatky.push_back(std::uint32_t(k.size()));
            PridejKlic(aTexty[size_t(rychle[i])], k);
        }
        for (size_t i = od; i < po; ++i) {
            const std::uint32_t z = zacatky[i - od];
            const std::uint32_t konec = i + 1 < po ? zacatky[i + 1 - od] : std::uint32_t(k.size());
            polozky[i] = {0, 0, k.data() + z, konec - z, rychle[i]};
        }
    };
    if (veliky)
        SpustSoubezne(2, postav);
    else
        postav(0);

    // Sixteen bytes of a key from aHloubka on, zeros past its end.
    auto nacti = [](tPolozka& aPolozka, size_t aHloubka) {
        unsigned char b[16] = {};
        if (aHloubka < aPolozka.fDelka)
            std::memcpy(b, aPolozka.fKlic + aHloubka, std::min<size_t>(16, aPolozka.fDelka - aHloubka));
        aPolozka.fZacatek = aPolozka.fDalsi = 0;
        for (int k = 0; k < 8; ++k) {
            aPolozka.fZacatek = (aPolozka.fZacatek << 8) | b[k];
            aPolozka.fDalsi = (aPolozka.fDalsi << 8) | b[8 + k];
        }
    };
    // Sorted sixteen bytes at a time: by the bytes at hand (equal ones by the text's index), then
    // every run with equal bytes that goes on, by its next sixteen. A key ends with two zero
    // bytes where no weight's rank has them, so two keys equal so far of which one has ended
    // are equal. Each key is read once per depth it reaches, not once per comparison.
    auto podleBajtu = [](const tPolozka& a, const tPolozka& b) {
        if (a.fZacatek != b.fZacatek)
            return a.fZacatek < b.fZacatek;
        if (a.fDalsi != b.fDalsi)
            return a.fDalsi < b.fDalsi;
        return a.fText < b.fText;
    };
    auto stejneBajty = [](const tPolozka& a, const tPolozka& b) {
        return a.fZacatek == b.fZacatek && a.fDalsi == b.fDalsi;
    };
    auto dorovnej = [&](tPolozka* aOd, tPolozka* aPo, size_t aHloubka) {
        struct tBeh {
            tPolozka *fOd, *fPo;
            size_t fHloubka;
        };
        std::vector<tBeh> behy{{aOd, aPo, aHloubka}};
        while (!behy.empty()) {
            const tBeh beh = behy.back();
            behy.pop_back();
            for (tPolozka* i = beh.fOd; i != beh.fPo;) {
                tPolozka* j = i + 1;
                while (j != beh.fPo && stejneBajty(*i, *j))
                    ++j;
                if (j - i > 1 && i->fDelka > beh.fHloubka + 16) {
                    const size_t hloubka = beh.fHloubka + 16;
                    for (tPolozka* k = i; k != j; ++k)
                        nacti(*k, hloubka);
                    std::sort(i, j, podleBajtu);
                    behy.push_back({i, j, hloubka});
                }
                i = j;
            }
        }
    };
    for (tPolozka& p : polozky)
        nacti(p, 0);
    tPolozka* const zacatek = polozky.data();
    tPolozka* const konec = zacatek + polozky.size();
    if (veliky) {
        // Two halves side by side, merged, and the runs of equal bytes in two halves again (a
        // run is never split).
        tPolozka* const stred = zacatek + pulka;
        SpustSoubezne(2, [&](size_t i) { i == 0 ? std::sort(zacatek, stred, podleBajtu) : std::sort(stred, konec, podleBajtu); });
        std::inplace_merge(zacatek, stred, konec, podleBajtu);
        tPolozka* hranice = stred;
        while (hranice != konec && hranice != zacatek && stejneBajty(*(hranice - 1), *hranice))
            ++hranice;
        SpustSoubezne(2, [&](size_t i) { i == 0 ? dorovnej(zacatek, hranice, 0) : dorovnej(hranice, konec, 0); });
    } else {
        std::sort(zacatek, konec, podleBajtu);
        dorovnej(zacatek, konec, 0);
    }
    // Whole keys compared (for neighbours in the sorted order).
    auto porovnej = [](const tPolozka& a, const tPolozka& b) {
        const int r = std::memcmp(a.fKlic, b.fKlic, std::min(a.fDelka, b.fDelka));
        return r != 0 ? r : (a.fDelka > b.fDelka) - (a.fDelka < b.fDelka);
    };

    // Runs of equal primary keys are put in order by their secondary weights: the groups of
    // equal texts, in order, as indexes into polozky with the group's first element.
    std::vector<int> poradi;  // texts in collation order
    std::vector<char> stejny; // equal to the text before it
    poradi.reserve(aTexty.size());
    stejny.reserve(aTexty.size());
    std::vector<std::vector<std::uint16_t>> sekundarni;
    std::vector<int> skupina;
    for (size_t i = 0; i < polozky.size();) {
        size_t j = i + 1;
        while (j < polozky.size() && porovnej(polozky[i], polozky[j]) == 0)
            ++j;
        // Often the same text again and again (one name in many sizes): then all are equal, in
        // the order of their indexes already.
        const QStringView prvni = aTexty[size_t(polozky[i].fText)];
        bool stejneTexty = true;
        for (size_t k = i + 1; k < j && stejneTexty; ++k)
            stejneTexty = aTexty[size_t(polozky[k].fText)] == prvni;
        if (stejneTexty) {
            for (size_t k = i; k < j; ++k) {
                poradi.push_back(polozky[k].fText);
                stejny.push_back(k > i);
            }
        } else {
            sekundarni.resize(j - i);
            skupina.resize(j - i);
            for (size_t k = i; k < j; ++k) {
                SekundarniKlic(aTexty[size_t(polozky[k].fText)], sekundarni[k - i]);
                skupina[k - i] = int(k - i);
            }
            std::sort(skupina.begin(), skupina.end(), [&](int a, int b) {
                return sekundarni[size_t(a)] != sekundarni[size_t(b)]
                           ? sekundarni[size_t(a)] < sekundarni[size_t(b)]
                           : polozky[i + size_t(a)].fText < polozky[i + size_t(b)].fText;
            });
            for (size_t k = 0; k < skupina.size(); ++k) {
                poradi.push_back(polozky[i + size_t(skupina[k])].fText);
                stejny.push_back(k > 0 &&
                                 sekundarni[size_t(skupina[k])] == sekundarni[size_t(skupina[k - 1])]);
            }
        }
        i = j;
    }
    if (slozite.empty())
        return Ranky(poradi, aTexty.size(), [&](size_t i) { return stejny[i] != 0; });

    // The other texts: sorted by the collator's own keys and put in place by comparing them
    // with the first text of each group of equal ones.
    auto kolace = [&](int a, int b) {
        const QStringView x = aTexty[size_t(a)], y = aTexty[size_t(b)];
        return ucol_strcoll(fKolator, reinterpret_cast<const UChar*>(x.utf16()), int32_t(x.size()),
                            reinterpret_cast<const UChar*>(y.utf16()), int32_t(y.size()));
    };
    std::vector<std::string> klicSlozitych(slozite.size());
    for (size_t k = 0; k < slozite.size(); ++k) {
        const QStringView t = aTexty[size_t(slozite[k])];
        std::string& klic = klicSlozitych[k];
        klic.resize(size_t(t.size()) * 4 + 16);
        for (;;) {
            const int32_t n =
                ucol_getSortKey(fKolator, reinterpret_cast<const UChar*>(t.utf16()), int32_t(t.size()),
                                reinterpret_cast<uint8_t*>(klic.data()), int32_t(klic.size()));
            if (size_t(n) <= klic.size()) {
                klic.resize(size_t(n));
                break;
            }
            klic.resize(size_t(n));
        }
    }
    std::vector<int> poradiSlozitych(slozite.size());
    std::iota(poradiSlozitych.begin(), poradiSlozitych.end(), 0);
    std::sort(poradiSlozitych.begin(), poradiSlozitych.end(), [&](int a, int b) {
        const int r = klicSlozitych[size_t(a)].compare(klicSlozitych[size_t(b)]);
        return r != 0 ? r < 0 : slozite[size_t(a)] < slozite[size_t(b)];
    });
    std::vector<size_t> zacatky; // first position of every group in poradi
    for (size_t i = 0; i < poradi.size(); ++i)
        if (!stejny[i])
            zacatky.push_back(i);
    std::vector<int> vysledek;
    std::vector<char> vysledekStejny;
    vysledek.reserve(aTexty.size());
    vysledekStejny.reserve(aTexty.size());
    size_t g = 0; // next group of the simple texts
    auto vypisSkupinu = [&] {
        const size_t konec = g + 1 < zacatky.size() ? zacatky[g + 1] : poradi.size();
        for (size_t i = zacatky[g]; i < konec; ++i) {
            vysledek.push_back(poradi[i]);
            vysledekStejny.push_back(i > zacatky[g]);
        }
        ++g;
    };
    const std::string* predchoziKlic = nullptr;
    for (int k : poradiSlozitych) {
        const int text = slozite[size_t(k)];
        int r = 1;
        while (g < zacatky.size() && (r = kolace(poradi[zacatky[g]], text)) < 0) {
            vypisSkupinu();
            predchoziKlic = nullptr;
        }
        if (g < zacatky.size() && r == 0) {
            // Equal to that group: it joins it, after which the group is written out.
            vypisSkupinu();
            vysledek.push_back(text);
            vysledekStejny.push_back(1);
            predchoziKlic = &klicSlozitych[size_t(k)];
            // Further equal texts join the same group.
            continue;
        }
        vysledek.push_back(text);
        vysledekStejny.push_back(predchoziKlic && *predchoziKlic == klicSlozitych[size_t(k)]);
        predchoziKlic = &klicSlozitych[size_t(k)];
    }
    while (g < zacatky.size())
        vypisSkupinu();
    return Ranky(vysledek, aTexty.size(), [&](size_t i) { return vysledekStejny[i] != 0; });
}

tRychlaKolace* RychlaKolace() {
    static std::unique_ptr<tRychlaKolace> kolace;
    static QString jazyk;
    const QLocale locale = Lokalizace::Locale();
    if (locale.language() == QLocale::C)
        return nullptr;
    if (!kolace || jazyk != locale.bcp47Name()) {
        kolace = std::make_unique<tRychlaKolace>(locale);
        jazyk = locale.bcp47Name();
    }
    return kolace->Pouzitelna() ? kolace.get() : nullptr;
}

#endif

} // namespace

namespace {

// The fast scheme learns weights as it meets characters: one caller at a time.
std::mutex& ZamekKolace() {
    static std::mutex zamek;
    return zamek;
}

} // namespace

struct Lokalizace::tPoradiPodleKolace::tStav {
#if FYTO_ICU
    std::uint64_t fKolace = 0;     // the scheme that learned the texts (0: none)
    std::vector<char> fJednoduche; // per text: the scheme takes it
#endif
    std::vector<QStringView> fTexty;
};

Lokalizace::tPoradiPodleKolace::tPoradiPodleKolace() : fStav(std::make_unique<tStav>()) {}

Lokalizace::tPoradiPodleKolace::~tPoradiPodleKolace() = default;

void Lokalizace::tPoradiPodleKolace::Pridej(std::span<const QStringView> aTexty) {
    tStav& s = *fStav;
#if FYTO_ICU
    const bool prvni = s.fTexty.empty();
#endif
    s.fTexty.insert(s.fTexty.end(), aTexty.begin(), aTexty.end());
#if FYTO_ICU
    std::lock_guard<std::mutex> zamceno(ZamekKolace());
    tRychlaKolace* kolace = RychlaKolace();
    if (prvni && kolace)
        s.fKolace = kolace->Generace();
    if (!kolace || kolace->Generace() != s.fKolace || s.fJednoduche.size() + aTexty.size() != s.fTexty.size())
        return; // the locale changed: learned again at the end
    for (QStringView t : aTexty)
        s.fJednoduche.push_back(kolace->Nauc(t));
#endif
}

std::vector<int> Lokalizace::tPoradiPodleKolace::Ranky() const {
    const tStav& s = *fStav;
#if FYTO_ICU
    std::lock_guard<std::mutex> zamceno(ZamekKolace());
    if (tRychlaKolace* kolace = RychlaKolace()) {
        try {
            if (kolace->Generace() == s.fKolace && s.fJednoduche.size() == s.fTexty.size())
                return kolace->Poradi(s.fTexty, s.fJednoduche);
            std::vector<char> jednoduche;
            jednoduche.reserve(s.fTexty.size());
            for (QStringView t : s.fTexty)
                jednoduche.push_back(kolace->Nauc(t));
            return kolace->Poradi(s.fTexty, jednoduche);
        } catch (const std::length_error&) {
            // more distinct weights than the key has room for: the plain way
        }
    }
#endif
    return PoradiPodleKlicu(s.fTexty);
}

std::vector<int> Lokalizace::PoradiPodleKolace(const std::vector<QStringView>& aTexty) {
    tPoradiPodleKolace poradi;
    poradi.Pridej(aTexty);
    return poradi.Ranky();
}
