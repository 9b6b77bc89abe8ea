/*
 * Tests for sorting a selected order list (tObjednavkyVybrane): its starting key and direction,
 * how choosing a key switches the direction, which order field each key reads, and how ties are
 * broken. Each test fills a tStubObjednavky with orders. Vyber builds a selection with a given key
 * and direction. Serad puts chosen ids into that selection and sorts them against the stub. The
 * last test sorts through the stub's own filter, which must return its result already sorted.
 */
#include "shop/ObjednavkyVybrane.h"

#include "core/Lokalizace.h"
#include "support/StubEshop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

using tIds = QList<std::int32_t>;

// Joins the ids with a trailing space each, for failure messages only.
std::string Popis(const tIds& aIds) {
    std::string s;
    for (int id : aIds)
        s += std::to_string(id) + " ";
    return s;
}

// Clears first so ids from an earlier call don't stay in the list, then sorts in place and returns
// the list as plain ids.
tIds Serad(tObjednavkyVybrane& aVyber, IObjednavky* aObjednavky, tIds aIds) {
    aVyber.clear();
    aVyber.append(aIds);
    aVyber.SeradObjednavky(aObjednavky);
    return aVyber;
}

// The direction is set after the key on purpose: choosing the key the selection already has flips
// its direction, so the result would otherwise depend on the previous key.
tObjednavkyVybrane Vyber(tObjednavkyRazeni aRazeni, bool aSestupne) {
    tObjednavkyVybrane v;
    v.NastavNoveRazeni(aRazeni);
    v.NastavSestupne(aSestupne);
    return v;
}

// A fresh selection is keyed on id and descending, with the sign -1; turning descending off makes
// the sign 1 and reverses the order.
TEST(ObjednavkyVybrane, NewSelectionSortsByIdNewestFirst) {
    tStubObjednavky objednavky;
    for (int id : {3, 7, 5})
        objednavky.Pridej(id);
    tObjednavkyVybrane v;
    EXPECT_EQ(v.DejRazeni(), orId);
    EXPECT_TRUE(v.DejSestupne());
    EXPECT_EQ(v.DejZnamenko(), -1);
    EXPECT_EQ(Serad(v, &objednavky, {3, 7, 5}), tIds({7, 5, 3}));

    v.NastavSestupne(false);
    EXPECT_EQ(v.DejZnamenko(), 1);
    EXPECT_EQ(Serad(v, &objednavky, {3, 7, 5}), tIds({3, 5, 7}));
}

// Each step clicks one key and gives the expected key and direction. The same key flips the
// direction. Any other key, including id after name, starts descending again.
TEST(ObjednavkyVybrane, ClickingCaptionsFlipsTheSameKeyAndStartsANewOneDescending) {
    struct {
        tObjednavkyRazeni klik;
        tObjednavkyRazeni razeni;
        bool sestupne;
    } kroky[] = {
        {orJmeno, orJmeno, true}, {orJmeno, orJmeno, false}, {orJmeno, orJmeno, true},
        {orMesto, orMesto, true}, {orMesto, orMesto, false}, {orJmeno, orJmeno, true},
        {orId, orId, true},       {orId, orId, false},
    };
    tObjednavkyVybrane v;
    int i = 0;
    for (const auto& k : kroky) {
        v.NastavNoveRazeni(k.klik);
        EXPECT_EQ(v.DejRazeni(), k.razeni) << "step " << i;
        EXPECT_EQ(v.DejSestupne(), k.sestupne) << "step " << i;
        EXPECT_EQ(v.DejZnamenko(), k.sestupne ? -1 : 1) << "step " << i;
        ++i;
    }
}

// Every text key reads its own field: each key gets another permutation of four orders.
TEST(ObjednavkyVybrane, EachTextKeySortsByItsField) {
    // Pointers to members let one loop write the field that belongs to each key.
    const std::array<std::pair<tObjednavkyRazeni, QString tStubObjednavka::*>, 9> klice = {{
        {orFaktura, &tStubObjednavka::fCisloFaktury},
        {orCisloObjednavky, &tStubObjednavka::fCislo},
        {orJmeno, &tStubObjednavka::fJmeno},
        {orPsc, &tStubObjednavka::fPsc},
        {orMesto, &tStubObjednavka::fMesto},
        {orUlice, &tStubObjednavka::fUlice},
        {orFirma, &tStubObjednavka::fFirma},
        {orEmail, &tStubObjednavka::fEmail},
        {orStatus, &tStubObjednavka::fStatus},
    }};
    tStubObjednavky objednavky;
    for (int id : {1, 2, 3, 4})
        objednavky.Pridej(id);
    // next_permutation gives nine different orders for the nine keys. The first is {1,2,4,3}, so
    // orFaktura gives orders 1, 2, 4 and 3 the texts a, b, c and d, and sorts ascending as 1, 2,
    // 4, 3.
    std::array<int, 4> poradi = {1, 2, 3, 4};
    std::vector<tIds> ocekavane;
    for (const auto& [razeni, pole] : klice) {
        std::next_permutation(poradi.begin(), poradi.end());
        // Position j gets the letter 'a'+j, so the permutation itself is the expected ascending
        // order.
        for (int j = 0; j < 4; ++j)
            static_cast<tStubObjednavka*>(objednavky.DejObjednavkaIface(poradi[j]))->*pole =
                QString(QChar('a' + j));
        ocekavane.push_back(tIds(poradi.begin(), poradi.end()));
    }
    for (std::size_t k = 0; k < klice.size(); ++k) {
        // The input is fed in reverse of the ids, so an unsorted list cannot pass by chance.
        tObjednavkyVybrane vzestupne = Vyber(klice[k].first, false);
        EXPECT_EQ(Serad(vzestupne, &objednavky, {4, 3, 2, 1}), ocekavane[k]) << "key " << klice[k].first;
        tObjednavkyVybrane sestupne = Vyber(klice[k].first, true);
        tIds opacne(ocekavane[k].rbegin(), ocekavane[k].rend());
        EXPECT_EQ(Serad(sestupne, &objednavky, {1, 2, 3, 4}), opacne) << "key " << klice[k].first;
    }
}

// Locale collation, case-insensitive, postcodes without spaces, the date tolerance, the id
// tie-break with the direction applied, missing orders as empty keys with id -1.
TEST(ObjednavkyVybrane, SortRules) {
    tStubObjednavky objednavky;
    auto pridej = [&](int aId, const char* aJmeno, const char* aPsc, double aDatum) {
        tStubObjednavka& o = objednavky.Pridej(aId, QString::fromUtf8(aJmeno));
        o.fPsc = QString::fromUtf8(aPsc);
        o.fVytvoreno = tDateTime(aDatum);
    };
    pridej(5, "Novák", "602 00", 45000.5 + 1e-9);
    pridej(9, "NOVÁK", "60200", 45000.5);
    pridej(2, "Čermák", "37001", 0);
    pridej(4, "Dvořák", "1 10 00", 44000.25);
    pridej(6, "Chalupa", "", 45000.5 + 1e-3);
    pridej(8, "Horák", "37 001", 44000.25);
    // Order 77 cannot be looked up, so it sorts as an empty key with id -1. That puts it first
    // when ascending and last when descending, for every key.
    const int chybi = 77; // in the list, not in the shop

    struct {
        tObjednavkyRazeni razeni;
        bool sestupne;
        tIds ocekavane;
        const char* proc;
    } pripady[] = {
        // Č after C and before D, "ch" after h; Novák = NOVÁK, then by id
        {orJmeno, false, {chybi, 2, 4, 8, 6, 5, 9}, "names ascending"},
        {orJmeno, true, {9, 5, 6, 8, 4, 2, chybi}, "names descending, equal names with the higher id first"},
        {orPsc, false, {chybi, 6, 4, 2, 8, 5, 9}, "postcodes without their spaces"},
        {orPsc, true, {9, 5, 8, 2, 4, 6, chybi}, "postcodes descending"},
        {orVytvoreno,
         false,
         {chybi, 2, 4, 8, 5, 9, 6},
         "unknown date first, 1e-9 days apart is the same time"},
        {orVytvoreno, true, {6, 9, 5, 8, 4, 2, chybi}, "unknown date last"},
        {orId, false, {chybi, 2, 4, 5, 6, 8, 9}, "ids"},
        {orZadne, true, {9, 8, 6, 5, 4, 2, chybi}, "no key sorts by id"},
        {tObjednavkyRazeni(42), true, {9, 8, 6, 5, 4, 2, chybi}, "an unknown key sorts by id"},
    };
    for (const auto& p : pripady) {
        tObjednavkyVybrane v = Vyber(p.razeni, p.sestupne);
        // The ids are given scrambled and include the missing one.
        tIds vysledek = Serad(v, &objednavky, {4, chybi, 9, 2, 6, 5, 8});
        EXPECT_EQ(vysledek, p.ocekavane) << p.proc << ": " << Popis(vysledek);
    }
}

// Text keys are ranked all at once; the order must be the one of comparing the texts with the
// collator pair by pair (which puts the empty text before one that merely collates equal to it).
TEST(ObjednavkyVybrane, TextKeysSortAsTheCollatorComparesThem) {
    static const char* const kKusy[] = {"",  "a", "Á",    "ch", "Ch", "h",  "č", "C",
                                        " ", "-", "\x01", "ž",  "Z",  "10", "9"};
    // A fixed seed keeps the 2000 generated names the same on every run.
    std::mt19937 g(3);
    tStubObjednavky objednavky;
    tIds ids;
    for (int id = 1; id <= 2000; ++id) {
        QString jmeno;
        // Names take zero to three pieces, so many names are empty and many repeat, which tests
        // the tie-break heavily.
        for (int k = int(g() % 4); k > 0; --k)
            jmeno += QString::fromUtf8(kKusy[g() % std::size(kKusy)]);
        objednavky.Pridej(id, jmeno);
        ids.append(id);
    }
    std::shuffle(ids.begin(), ids.end(), g);
    for (bool sestupne : {false, true}) {
        tObjednavkyVybrane v = Vyber(orJmeno, sestupne);
        tIds ocekavane = ids;
        const int znamenko = sestupne ? -1 : 1;
        // The reference order compares each pair with the collator and breaks ties on the id. The
        // sign multiplies the whole result, so descending also reverses the id tie-break.
        std::stable_sort(ocekavane.begin(), ocekavane.end(), [&](int a, int b) {
            const int r = Lokalizace::PorovnejText(objednavky.DejObjednavkaIface(a)->DejJmenoOdberatele(),
                                                   objednavky.DejObjednavkaIface(b)->DejJmenoOdberatele());
            // Reduces the collator result to -1, 0 or 1 before the sign is applied.
            const int s = r != 0 ? (r > 0) - (r < 0) : (a > b) - (a < b);
            return s * znamenko < 0;
        });
        EXPECT_EQ(Serad(v, &objednavky, ids), ocekavane) << sestupne;
    }
}

// Orders 60 and 50 are missing and tie completely, so they keep the order they were given in.
TEST(ObjednavkyVybrane, MissingOrdersTieWithAnEmptyKeyOnIdMinusOne) {
    tStubObjednavky objednavky;
    objednavky.Pridej(3, "");
    objednavky.Pridej(1, "Alena");
    tObjednavkyVybrane v = Vyber(orJmeno, false);
    // 50 and 60 are missing: both are (empty, -1) and keep their order; the nameless order 3
    // follows them on its id.
    EXPECT_EQ(Serad(v, &objednavky, {1, 60, 3, 50}), tIds({60, 50, 3, 1}));
    // Without a view every id counts as missing.
    EXPECT_EQ(Serad(v, nullptr, {1, 60, 3, 50}), tIds({1, 60, 3, 50}));
}

TEST(ObjednavkyVybrane, FilterOfTheStubShopComesBackSorted) {
    tStubObjednavky objednavky;
    // The sample shop has orders 3, 5 and 7. An empty filter returns all of them, sorted by the
    // default key: id, descending.
    NaplnUkazkoveObjednavky(objednavky);
    tObjednavkyVybrane v;
    objednavky.AplikujFiltr("", &v);
    EXPECT_EQ(v, tIds({7, 5, 3}));
    // The selection keeps its key and direction across filter calls, because the filter sorts the
    // list it is given.
    v.NastavNoveRazeni(orMesto);
    v.NastavSestupne(false);
    // "example" is found in all three e-mail addresses, so only the town decides the order.
    objednavky.AplikujFiltr("example", &v);
    EXPECT_EQ(v, tIds({3, 5, 7})) << "Brno, České Budějovice, Liberec";
    // "5" matches order 5 by its id and by its number 2025005. Because a number was given, the
    // text search in the other fields is skipped.
    objednavky.AplikujFiltr("5", &v);
    EXPECT_EQ(v, tIds({5}));
    // A null list makes the filter return without doing anything.
    objednavky.AplikujFiltr("", nullptr);
}

} // namespace
