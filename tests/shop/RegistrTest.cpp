/*
 * Tests for the shop registry and for parsing the product and order filters. tPopis is a minimal
 * registered shop that creates no objects and differs only by its name. The filter tests check
 * which text and number each input yields, and how a product filter matches an id and upper-cased
 * names.
 */
#include "shop/UNI.h"

#include <gtest/gtest.h>

namespace {

class tPopis : public tRegistrovanyEshop {
public:
    explicit tPopis(QString aNazev) : fNazev(std::move(aNazev)) {}
    std::unique_ptr<tEshopObjekt> VytvorProdukty() const override { return nullptr; }
    std::unique_ptr<tEshopObjekt> VytvorObjednavky() const override { return nullptr; }
    QString NazevEshopu() const override { return fNazev; }
    bool PouzivatCislaFaktur() const override { return true; }
    bool PouzivatCislaObjednavek() const override { return true; }
    bool PouzivatStatus() const override { return false; }

private:
    QString fNazev;
};

// Ids 999 and 0 are both accepted. Registering 999 a second time throws and leaves the first entry
// in place. The sum check confirms both ids are listed without relying on their order.
TEST(Registr, LooksUpEnumeratesAndRefusesTheSameIdTwice) {
    tPopis a("A"), b("B");
    tRegistrovaneEshopy r;
    r.Registruj(999, &a);
    r.Registruj(0, &b);
    EXPECT_EQ(r.Najdi(999), &a);
    EXPECT_EQ(r.Najdi(0), &b);
    EXPECT_EQ(r.Najdi(3), nullptr);
    EXPECT_THROW(r.Registruj(999, &b), std::exception);
    EXPECT_EQ(r.Najdi(999), &a);
    auto vse = r.Vsechny();
    ASSERT_EQ(vse.size(), 2u);
    EXPECT_EQ(vse[0].first + vse[1].first, 999);
}

// A leading '#' gives only a number, and an unreadable number gives -1. A plain number fills both
// the text and the number. " 7 " keeps its spaces in the text and still reads as 7.
TEST(Filtr, ProductsFilterNumberAndText) {
    struct {
        QString vstup;
        QString text;
        int cislo;
    } pripady[] = {
        {"", "", -1},     {"#15", "", 15},        {"15", "15", 15}, {"#", "", -1},
        {"#abc", "", -1}, {"jedle", "jedle", -1}, {"#-3", "", -3},  {" 7 ", " 7 ", 7},
    };
    for (const auto& p : pripady) {
        auto f = RozeberFiltrProduktu(p.vstup);
        EXPECT_EQ(f.fText, p.text) << p.vstup.toStdString();
        EXPECT_EQ(f.fCislo, p.cislo) << p.vstup.toStdString();
    }
}

TEST(Filtr, ProductsMatch) {
    // The id and name are upper-cased here before matching, as the stub shop does.
    auto shoda = [](const QString& aFiltr, const QString& aId, const QString& aNazev) {
        auto f = RozeberFiltrProduktu(aFiltr);
        QString idV = aId.toUpper(), nazevV = aNazev.toUpper();
        return f.Vyhovuje(aId, idV, {nazevV});
    };
    EXPECT_TRUE(shoda("", "1", "Jedle"));
    EXPECT_TRUE(shoda("#", "1", "Jedle"));
    EXPECT_TRUE(shoda("#15", "15", "Jedle"));
    // "#15" requires the id to be exactly 15, so neither id 150 nor a name containing 15 matches.
    EXPECT_FALSE(shoda("#15", "150", "Jedle 15"));
    EXPECT_TRUE(shoda("abc-1", "ABC-1", "x"));
    EXPECT_FALSE(shoda("abc", "ABC-1", "x")) << "the id is compared whole";
    EXPECT_TRUE(shoda("jedlE", "9", "JEDLE BĚLOKORÁ"));
    EXPECT_TRUE(shoda("bělo", "9", "JEDLE BĚLOKORÁ"));
}

// The order filter keeps the text even when it reads a number, so "007" gives 7 and still "007".
TEST(Filtr, OrdersFilterKeepsTheText) {
    auto f = RozeberFiltrObjednavek("abc");
    EXPECT_EQ(f.fCislo, -1);
    EXPECT_EQ(f.fText, "abc");
    f = RozeberFiltrObjednavek("007");
    EXPECT_EQ(f.fCislo, 7);
    EXPECT_EQ(f.fText, "007");
}

} // namespace
