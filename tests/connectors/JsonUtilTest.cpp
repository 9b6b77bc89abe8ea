#include "connectors/JsonUtil.h"
#include "core/Chyba.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

const nlohmann::json& Zaznam() {
    static const nlohmann::json z = Json::Nacti(R"({
        "s": "abc", "cz": "Žluťoučký kůň", "prazdny": "",
        "i": 42, "zaporne": -7, "obri": 18446744073709551615,
        "f": 12.5, "desetina": 0.1, "exp": 1e20, "zapf": -2.75, "tretina": 0.3333333333333333,
        "pi": 3.14159265358979, "cele_f": 100.0,
        "t": true, "fa": false, "n": null, "nula": 0,
        "s_cislo": "12.75", "s_carka": "12,75", "s_cele": "15", "s_mezery": " -3 ", "s_exp": "1e3",
        "s_inf": "inf", "s_true": "TRUE", "s_nula": "0",
        "pole": [1, 2], "cena": {"value": 280}, "vnorene": {"a": {"b": "hluboko"}}
    })");
    return z;
}

TEST(JsonHodnoty, AsText) {
    struct {
        const char* klic;
        QString text;
    } pripady[] = {
        {"s", "abc"},
        {"cz", QStringLiteral("Žluťoučký kůň")},
        {"i", "42"},
        {"zaporne", "-7"},
        {"obri", "18446744073709551615"},
        {"f", "12.5"},
        {"desetina", "0.1"},
        {"exp", "1e+20"},
        {"zapf", "-2.75"},
        {"tretina", "0.333333333333333"},
        {"pi", "3.14159265358979"},
        {"cele_f", "100"},
        {"t", "true"},
        {"fa", "false"},
        {"n", ""},
        {"chybi", ""},
        {"pole", ""},
        {"cena", ""},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(Json::DejText(Zaznam(), p.klic), p.text) << p.klic;
}

TEST(JsonHodnoty, AsNumberAndInteger) {
    struct {
        const char* klic;
        double cislo;
        qint64 cele;
    } pripady[] = {
        {"i", 42, 42},       {"zaporne", -7, -7},   {"f", 12.5, 12},
        {"zapf", -2.75, -2}, // truncated toward zero
        {"t", 1, 1},         {"fa", 0, 0},          {"n", 0, 0},
        {"chybi", 0, 0},     {"s_cislo", 12.75, 0}, // a decimal string is no integer
        {"s_carka", 0, 0},   {"s_cele", 15, 15},    {"s_mezery", -3, -3},
        {"s_exp", 1000, 0},  {"s_inf", 0, 0},       {"s", 0, 0},
        {"prazdny", 0, 0},   {"pole", 0, 0},        {"cena", 0, 0},
    };
    for (const auto& p : pripady) {
        EXPECT_DOUBLE_EQ(Json::DejCislo(Zaznam(), p.klic), p.cislo) << p.klic;
        EXPECT_EQ(Json::DejCeleCislo(Zaznam(), p.klic), p.cele) << p.klic;
    }
    EXPECT_EQ(Json::DejCeleCislo(Zaznam(), "obri"), std::numeric_limits<qint64>::max());
}

TEST(JsonHodnoty, AsBoolean) {
    for (const char* klic : {"t", "i", "zapf", "s_true", "s_cele"})
        EXPECT_TRUE(Json::DejBoolean(Zaznam(), klic)) << klic;
    for (const char* klic : {"fa", "nula", "n", "chybi", "s", "s_nula", "prazdny", "pole", "cena"})
        EXPECT_FALSE(Json::DejBoolean(Zaznam(), klic)) << klic;
}

TEST(JsonHodnoty, PathsAndNonObjectsGiveNoValue) {
    EXPECT_EQ(Json::DejCurrency(Zaznam(), {"cena", "value"}), tCurrency::FromInt(280));
    EXPECT_EQ(Json::DejText(Zaznam(), {"vnorene", "a", "b"}), "hluboko");
    EXPECT_EQ(Json::DejHodnotu(Zaznam(), {"s", "value"}), nullptr); // parent is a string
    EXPECT_EQ(Json::DejHodnotu(Zaznam(), {"cena", "chybi"}), nullptr);
    EXPECT_EQ(Json::DejHodnotu(Zaznam(), "n"), nullptr); // null is no value
    EXPECT_EQ(Json::DejHodnotu(nlohmann::json::array({1}), "0"), nullptr);
    EXPECT_EQ(Json::DejText(nlohmann::json("text"), "s"), "");
    EXPECT_EQ(Json::DejHodnotu(Zaznam(), "S"), nullptr) << "keys match exactly";
}

TEST(JsonHodnoty, CurrencyRoundsToFourDecimalsHalfToEven) {
    nlohmann::json z = Json::Nacti(
        R"({"a": 12.34565, "b": 12.34575, "c": 0.00005, "d": "2.00015", "e": 1234.5, "f": -0.00015, "g": "abc"})");
    struct {
        const char* klic;
        std::int64_t raw;
    } pripady[] = {{"a", 123456},   {"b", 123458}, {"c", 0}, {"d", 20002},
                   {"e", 12345000}, {"f", -2},     {"g", 0}};
    for (const auto& p : pripady)
        EXPECT_EQ(Json::DejCurrency(z, p.klic).Raw(), p.raw) << p.klic;
}

TEST(JsonHodnoty, ParseErrorsSayWhere) {
    auto chyba = [](const QByteArray& aData) {
        try {
            Json::Nacti(aData);
        } catch (const tChyba& e) {
            return e.Zprava();
        }
        return QString();
    };
    EXPECT_EQ(chyba("[\n  {\"a\": tru},\n]"), "Chyba v dokumentu JSON na řádku 2, sloupci 12.");
    EXPECT_EQ(chyba("[1, 2"), "Chyba v dokumentu JSON na řádku 1, sloupci 6.");
    EXPECT_EQ(chyba(""), "Dokument JSON je prázdný.");
    EXPECT_EQ(chyba(" \r\n"), "Dokument JSON je prázdný.");
    // Found by fuzzing: a number beyond a double escaped as the library's own English exception.
    EXPECT_EQ(chyba("{\"cena\": -922337e308}"), "Dokument JSON obsahuje číslo mimo povolený rozsah.");

    QBuffer proud;
    proud.setData("\xEF\xBB\xBF[{\"id\": 1}]");
    proud.open(QIODevice::ReadOnly);
    nlohmann::json j = Json::Nacti(proud);
    ASSERT_TRUE(j.is_array());
    EXPECT_EQ(Json::DejCeleCislo(j[0], "id"), 1);
}

} // namespace
