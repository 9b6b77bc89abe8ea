// Jobs: how they end, and a job on a worker thread seen from an event loop.
#include "core/Uloha.h"
#include "core/Chyba.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <condition_variable>

namespace {

using tStav = tVysledekUlohy::tStav;

// Each case runs one work function through ProvedUlohu with its own cancellation token and checks
// four things: the state, the protocol lines, whether an exception was kept, and JeUspech. Success
// and warnings both count as success. A thrown tChyba is expected to be kept in fVyjimka rather
// than passed on, and it leaves no protocol line.
TEST(Uloha, OutcomeOfHowTheWorkEnded) {
    tVysledekUlohy varovani;
    varovani.Varuj(QStringLiteral("objednávka 7 vynechána"));
    // Each case gives a name for the trace, the work, whether to cancel before the start, the
    // expected state, the expected protocol lines and whether an exception is expected.
    struct {
        const char* nazev;
        tPraceUlohy prace;
        bool zrusitPred;
        tStav stav;
        QStringList radky;
        bool vyjimka;
    } pripady[] = {
        {"success", [](const tProtokolProc&) { return tVysledekUlohy(); }, false, tStav::Uspech, {}, false},
        {"warnings", [&](const tProtokolProc&) { return varovani; }, false, tStav::Varovani, {}, false},
        {"reported failure",
         [](const tProtokolProc& p) {
             p(QStringLiteral("CHYBA! x"));
             return tVysledekUlohy::Selhani(QStringLiteral("x"));
         },
         false,
         tStav::Chyba,
         {QStringLiteral("CHYBA! x")},
         false},
        {"thrown failure",
         [](const tProtokolProc&) -> tVysledekUlohy { throw tChyba(QStringLiteral("přihlášení")); },
         false,
         tStav::Chyba,
         {},
         true},
        {"cancelled",
         [](const tProtokolProc&) -> tVysledekUlohy {
             // The token is already cancelled, so OverZruseni is expected to end the work.
             // ProvedUlohu then reports Zruseno and writes the cancellation line itself, with no
             // exception kept.
             OverZruseni();
             return {};
         },
         true,
         tStav::Zruseno,
         {QStringLiteral("Stahování bylo zrušeno.")},
         false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        QStringList radky;
        // A new token for each case, so that the cancelled case cannot leak into the cases after
        // it.
        auto zruseni = std::make_shared<tZruseni>();
        if (p.zrusitPred)
            zruseni->Zrus();
        const tVysledekUlohy v = ProvedUlohu(
            p.prace, [&](const QString& t) { radky.append(t); }, zruseni);
        EXPECT_EQ(v.fStav, p.stav);
        EXPECT_EQ(radky, p.radky);
        EXPECT_EQ(bool(v.fVyjimka), p.vyjimka);
        EXPECT_EQ(v.JeUspech(), p.stav == tStav::Uspech || p.stav == tStav::Varovani);
    }
    // The "warnings" case returned a copy, so the shared result still holds exactly its one
    // warning.
    EXPECT_EQ(varovani.fVarovani, QStringList{QStringLiteral("objednávka 7 vynechána")});
    // Pridej merges results: one failure turns the whole into Chyba with that failure's text, and
    // the warnings of both added results still pile up, giving two.
    tVysledekUlohy celek;
    celek.Pridej(varovani);
    celek.Pridej(tVysledekUlohy::Selhani(QStringLiteral("y")));
    celek.Pridej(varovani);
    EXPECT_EQ(celek.fStav, tStav::Chyba);
    EXPECT_EQ(celek.fChyba, QStringLiteral("y"));
    EXPECT_EQ(celek.fVarovani.size(), 2);
}

TEST(Uloha, ProgressTexts) {
    // 120000 bytes against a total of -1 shows the done amount alone, in units of 1000. 1250000 of
    // 3400000 shows one decimal with a comma. With the fourth field false, Popis returns the given
    // text unchanged.
    EXPECT_EQ((tPrubeh{{}, 120000, -1, true}).Popis(), QStringLiteral("120 kB"));
    EXPECT_EQ((tPrubeh{{}, 13, 13, true}).Popis(), QStringLiteral("13 B z 13 B"));
    EXPECT_EQ((tPrubeh{{}, 999, 2500, true}).Popis(), QStringLiteral("999 B z 2 kB"));
    EXPECT_EQ((tPrubeh{{}, 1250000, 3400000, true}).Popis(), QStringLiteral("1,3 MB z 3,4 MB"));
    EXPECT_EQ((tPrubeh{QStringLiteral("objednávka 120 z 400"), 120, 400, false}).Popis(),
              QStringLiteral("objednávka 120 z 400"));
}

// The work runs on another thread. Protocol lines must arrive in order and complete, progress only
// in rising order, and Hotovo last, when Bezi is already false.
TEST(Uloha, WorkerDeliversLinesInOrderThenTheEnd) {
    tUlohaNaPozadi uloha;
    QStringList radky;
    std::vector<tPrubeh> prubeh;
    std::optional<tVysledekUlohy> konec;
    QEventLoop smycka;
    QObject::connect(&uloha, &tUlohaNaPozadi::Protokol, [&](const QString& t) { radky.append(t); });
    QObject::connect(&uloha, &tUlohaNaPozadi::Prubeh, [&](const tPrubeh& p) { prubeh.push_back(p); });
    QObject::connect(&uloha, &tUlohaNaPozadi::Hotovo, [&](const tVysledekUlohy& v) {
        EXPECT_FALSE(uloha.Bezi());
        konec = v;
        smycka.quit();
    });
    // Kept so the work can show it is not running on the thread that started it.
    const Qt::HANDLE hlavni = QThread::currentThreadId();
    uloha.Spust([&](const tProtokolProc& aProtokol) {
        EXPECT_NE(QThread::currentThreadId(), hlavni);
        for (int i = 0; i < 500; ++i) {
            aProtokol(QString::number(i));
            HlasPrubeh(tPrubeh{QStringLiteral("objednávka %1 z 500").arg(i + 1), i + 1, 500, false});
        }
        tVysledekUlohy v;
        v.Varuj(QStringLiteral("w"));
        return v;
    });
    // A second Spust while the first job still runs must throw std::logic_error and leave the
    // running job alone.
    EXPECT_TRUE(uloha.Bezi());
    EXPECT_THROW(uloha.Spust([](const tProtokolProc&) { return tVysledekUlohy(); }), std::logic_error);
    // A guard: if Hotovo never comes, the loop ends after 20 s and ASSERT_TRUE(konec) fails
    // instead of the test hanging.
    QTimer::singleShot(20000, &smycka, &QEventLoop::quit);
    smycka.exec();
    ASSERT_TRUE(konec);
    EXPECT_EQ(konec->fStav, tStav::Varovani);
    ASSERT_EQ(radky.size(), 500);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(radky[i], QString::number(i));
    ASSERT_FALSE(prubeh.empty());
    // Progress may be merged while the loop is busy, so any count up to 500 is accepted, but it
    // must never go back. Protocol lines are never merged.
    EXPECT_LE(prubeh.size(), 500u); // coalesced while the loop was busy
    for (size_t i = 1; i < prubeh.size(); ++i)
        EXPECT_GT(prubeh[i].fHotovo, prubeh[i - 1].fHotovo);
}

// The job's destructor must cancel the running work and wait for it to return. skoncila can only
// be true if the work got past its wait before the destructor finished.
TEST(Uloha, DestroyingARunningJobCancelsAndWaits) {
    std::mutex m;
    std::condition_variable cv;
    bool zacala = false;
    std::atomic<bool> skoncila{false};
    {
        tUlohaNaPozadi uloha;
        uloha.Spust([&](const tProtokolProc&) -> tVysledekUlohy {
            auto zruseni = tKontextUlohy::Aktualni().fZruseni;
            std::mutex cekani;
            std::condition_variable probud;
            // odber holds the callback's registration for as long as the work runs. The callback
            // wakes the wait below when the job is cancelled.
            auto odber = zruseni->PriZruseni([&] {
                std::lock_guard l(cekani); // no wake-up lost between the check and the wait
                probud.notify_all();
            });
            {
                std::lock_guard lock(m);
                zacala = true;
            }
            cv.notify_all();
            std::unique_lock lock(cekani);
            // Blocks until cancellation; only the destruction of uloha at the end of the block can
            // cause it.
            probud.wait(lock, [&] { return zruseni->JeZruseno(); });
            skoncila = true;
            OverZruseni();
            return {};
        });
        // The block must not end before the work has started, or the destructor would meet a job
        // that has not begun waiting.
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return zacala; });
    }
    EXPECT_TRUE(skoncila);
}

} // namespace
