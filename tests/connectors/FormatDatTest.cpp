/*
 * Tests FormatDatEshopu, which turns shop date-time text into tDateTime and back. One table lists
 * the accepted forms with their expected values and the forms that must be rejected. The other
 * checks the text written for given values and that reading it back gives the same value to the
 * second.
 */
#include "connectors/FormatDatEshopu.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatDatEshopu, ReadsShopDateTimes) {
    const QDate d(2024, 5, 1);
    // In the 12-hour form the hour must be 1 to 12, so "13:00:00 PM" and "0:10:00 AM" fail. 12 AM
    // is hour 0 and 12 PM is hour 12, and a fraction may not stand before AM or PM.
    struct {
        const char* text;
        std::optional<QDateTime> vysledek;
    } pripady[] = {
        {"2024-05-01 13:45:10", QDateTime(d, QTime(13, 45, 10))},
        {"2024-05-01", QDateTime(d, QTime(0, 0))},
        {"  2024-05-01  ", QDateTime(d, QTime(0, 0))},
        {"2024-5-1 8:05", QDateTime(d, QTime(8, 5))},
        {"2024-05-01T13:45:10", QDateTime(d, QTime(13, 45, 10))},
        // 12-hour times as the demo shop writes them
        {"2024-05-01 3:25:07 PM", QDateTime(d, QTime(15, 25, 7))},
        {"2024-05-01 3:25:07pm", QDateTime(d, QTime(15, 25, 7))},
        {"2024-05-01 12:00:01 AM", QDateTime(d, QTime(0, 0, 1))},
        {"2024-05-01 12:30:00 PM", QDateTime(d, QTime(12, 30))},
        {"2024-05-01 11:59:59 AM", QDateTime(d, QTime(11, 59, 59))},
        // fractions: whole milliseconds below 1000 ...
        {"2024-05-01 13:45:10.123", QDateTime(d, QTime(13, 45, 10, 123))},
        {"2024-05-01 13:45:10,7", QDateTime(d, QTime(13, 45, 10, 7))},
        {"2024-05-01 13:45:10.000000", QDateTime(d, QTime(13, 45, 10))},
        // ... else once more as hh:nn:ss.zzzz, a fraction of a second
        {"2024-05-01 13:45:10.1234", QDateTime(d, QTime(13, 45, 10, 123))},
        {"2024-05-01 13:45:10.5000", QDateTime(d, QTime(13, 45, 10, 500))},
        {"2024-05-01 13:45:10.123456", QDateTime(d, QTime(13, 45, 10, 123))},
        // failures
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"01.05.2024", std::nullopt},
        {"2024/05/01", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-05", std::nullopt},
        {"2024-05-0113:45", std::nullopt},
        {"2024-05-01 13", std::nullopt},
        {"2024-05-01 24:00:00", std::nullopt},
        {"2024-05-01 13:60", std::nullopt},
        {"2024-05-01 13:45:10 UTC", std::nullopt},
        {"2024-05-01 13:00:00 PM", std::nullopt},
        {"2024-05-01 0:10:00 AM", std::nullopt},
        {"2024-05-01 13:45:10.1234 PM", std::nullopt},
        {"2024-05-01 13:45:10.", std::nullopt},
    };
    // Presence is asserted first, so a text wrongly accepted or rejected stops the test before the
    // value is dereferenced.
    for (const auto& p : pripady) {
        std::optional<tDateTime> t = FormatDatEshopu().PrevedNaDatumCas(QString::fromUtf8(p.text));
        ASSERT_EQ(t.has_value(), p.vysledek.has_value()) << '"' << p.text << '"';
        if (t) {
            EXPECT_EQ(t->ToQDateTime(), *p.vysledek) << p.text;
        }
    }
}

// Output rule: exact midnight is written as the date alone, and any other time as h:mm:ss with AM
// or PM, the hour unpadded and hours 0 and 12 both written as 12. Milliseconds are dropped, so
// 9:00:00.700 becomes 9:00:00 AM, and the year is padded to four digits.
TEST(FormatDatEshopu, WritesDateAndTwelveHourTime) {
    struct {
        QDateTime hodnota;
        const char* text;
    } pripady[] = {
        {QDateTime(QDate(2025, 3, 14), QTime(15, 25, 7)), "2025-03-14 3:25:07 PM"},
        {QDateTime(QDate(2025, 3, 14), QTime(0, 0)), "2025-03-14"},
        {QDateTime(QDate(2025, 3, 14), QTime(0, 0, 1)), "2025-03-14 12:00:01 AM"},
        {QDateTime(QDate(2025, 3, 14), QTime(12, 5)), "2025-03-14 12:05:00 PM"},
        {QDateTime(QDate(2025, 12, 1), QTime(9, 0, 0, 700)), "2025-12-01 9:00:00 AM"},
        {QDateTime(QDate(944, 1, 2), QTime(23, 59, 59)), "0944-01-02 11:59:59 PM"},
    };
    for (const auto& p : pripady) {
        tDateTime t = tDateTime::FromDateTime(p.hodnota.date(), p.hodnota.time());
        QString text = FormatDatEshopu().PrevedNaText(t);
        EXPECT_EQ(text, p.text);
        // What is written reads back to the same second.
        std::optional<tDateTime> zpet = FormatDatEshopu().PrevedNaDatumCas(text);
        ASSERT_TRUE(zpet) << p.text;
        // The written text holds whole seconds, so the expected value drops the milliseconds
        // before comparing.
        QDateTime ocekavane = p.hodnota;
        ocekavane.setTime(
            QTime(ocekavane.time().hour(), ocekavane.time().minute(), ocekavane.time().second()));
        EXPECT_EQ(zpet->ToQDateTime(), ocekavane) << p.text;
    }
}

} // namespace
