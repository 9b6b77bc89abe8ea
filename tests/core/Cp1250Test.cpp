#include "core/Cp1250.h"
#include "core/Soubory.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// The program's own table against ICU's converter, which Qt has on this system.
TEST(Cp1250, EveryByteReadsAsIcuReadsIt) {
    QStringDecoder icu("windows-1250");
    ASSERT_TRUE(icu.isValid()) << "the comparison needs Qt with ICU";
    QByteArray vse;
    for (int b = 0; b < 256; ++b)
        vse += char(b);
    const QString nas = Cp1250::Dekoduj(vse);
    const QString jejich = icu(vse);
    ASSERT_FALSE(icu.hasError());
    ASSERT_EQ(nas.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(nas[b].unicode(), jejich[b].unicode()) << "byte " << b;
    // The five bytes without a character become the controls of the same number.
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(nas[b].unicode(), b);
}

TEST(Cp1250, EveryCharacterWritesAsIcuWritesIt) {
    int znaku = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue; // a lone surrogate is no character
        const QChar z{char16_t(c)};
        QStringEncoder icu("windows-1250");
        const QByteArray jejich = icu(QStringView(&z, 1));
        QByteArray nas;
        const bool ok = Cp1250::Zakoduj(QStringView(&z, 1), nas);
        ASSERT_EQ(ok, !icu.hasError()) << "U+" << std::hex << unsigned(c);
        // What stands for a character without a code differs (ICU drops some); the program never
        // keeps such a text in windows-1250 anyway.
        if (ok) {
            ASSERT_EQ(nas, jejich) << "U+" << std::hex << unsigned(c);
            ++znaku;
        }
    }
    EXPECT_EQ(znaku, 256) << "every byte has exactly one character";
    // And back: each of the 256 characters is its byte again.
    QByteArray vse;
    for (int b = 0; b < 256; ++b)
        vse += char(b);
    QByteArray zpet;
    EXPECT_TRUE(Cp1250::Zakoduj(Cp1250::Dekoduj(vse), zpet));
    EXPECT_EQ(zpet, vse);
}

TEST(Cp1250, NamesAndTheProgramsTextFiles) {
    for (const char* n : {"windows-1250", "WINDOWS-1250", "Windows-1250", "cp1250", "x-cp1250"})
        EXPECT_TRUE(Cp1250::JeNazev(n)) << n;
    for (const char* n : {"", "windows-1252", "iso-8859-2", "cp-1250", "windows-12500", "utf-8"})
        EXPECT_FALSE(Cp1250::JeNazev(n)) << n;

    // A text file without a mark is windows-1250; a character it cannot hold makes it UTF-8.
    const QString cesky = QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy – „ŘÍČANY“ € ™");
    tKodovani pouzito;
    const QByteArray data = ZakodujText(cesky, tKodovani::Cp1250, &pouzito);
    EXPECT_EQ(pouzito, tKodovani::Cp1250);
    EXPECT_EQ(data.size(), cesky.size());
    tKodovani zjisteno;
    EXPECT_EQ(DekodujText(data, &zjisteno), cesky);
    EXPECT_EQ(zjisteno, tKodovani::Cp1250);
    const QString cizi = cesky + QString::fromUtf8(" 松");
    EXPECT_EQ(ZakodujText(cizi, tKodovani::Cp1250, &pouzito), "\xEF\xBB\xBF" + cizi.toUtf8());
    EXPECT_EQ(pouzito, tKodovani::Utf8Bom);
}

} // namespace
