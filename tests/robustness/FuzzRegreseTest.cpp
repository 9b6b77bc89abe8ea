// Every kept fuzz input goes through its target again: the corpus, and each input that once
// crashed, hung or broke a property (fuzz/regrese/<target>/). A finding aborts the process.
#include "fuzz/Cile.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns subfolder names in name order, without . and .., so they compare directly with the
// sorted target names.
QStringList Slozky(const QDir& aDir) {
    return aDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(Fuzz, EveryCorpusFolderHasItsTarget) {
    QStringList cile;
    for (const tCilFuzzeru& c : CileFuzzeru())
        cile.append(QString::fromLatin1(c.fNazev));
    cile.sort();
    // FYTO_FUZZ_DIR is a string macro naming the fuzz folder.
    const QDir fuzz(QStringLiteral(FYTO_FUZZ_DIR));
    // The corpus has exactly one folder per target. The regression folders may cover only some
    // targets, but none that is unknown.
    EXPECT_EQ(Slozky(QDir(fuzz.filePath("corpus"))), cile);
    for (const QString& regrese : Slozky(QDir(fuzz.filePath("regrese"))))
        EXPECT_TRUE(cile.contains(regrese)) << regrese.toStdString();
}

TEST(Fuzz, EveryKeptInputPassesItsTarget) {
    const QDir fuzz(QStringLiteral(FYTO_FUZZ_DIR));
    for (const tCilFuzzeru& cil : CileFuzzeru()) {
        int vstupu = 0;
        // A missing folder lists no files, so a target without regression inputs still runs its
        // corpus.
        for (const char* druh : {"corpus", "regrese"}) {
            const QDir slozka(
                fuzz.filePath(QString::fromLatin1(druh) + '/' + QString::fromLatin1(cil.fNazev)));
            for (const QString& jmeno : slozka.entryList(QDir::Files, QDir::Name)) {
                SCOPED_TRACE(slozka.filePath(jmeno).toStdString());
                QFile f(slozka.filePath(jmeno));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray data = f.readAll();
                cil.fTelo(reinterpret_cast<const std::uint8_t*>(data.constData()),
                          static_cast<std::size_t>(data.size()));
                ++vstupu;
            }
        }
        // Each target needs at least one kept input across both folders, so it can't pass by
        // having none.
        EXPECT_GT(vstupu, 0) << cil.fNazev << " has no kept inputs";
    }
}

} // namespace
