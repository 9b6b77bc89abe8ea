/*
 * Installs a tConfig rooted in a tTestDir as the global configuration, and restores the previous
 * one (or none) in the destructor. Nested instances must therefore end in reverse order. The file
 * helpers add the "Data/" prefix and delegate to tTestDir.
 */
#include "TestDataDir.h"

#include <QDir>

// fDir is declared before fConfig, so it already exists when Cesta() is called here.
tTestDataDir::tTestDataDir() : fConfig(std::make_unique<tConfig>(fDir.Cesta())) {
    QDir().mkpath(fConfig->DataDir);
    fPredchozi = tConfig::MaGlobalni() ? &tConfig::Globalni() : nullptr;
    tConfig::NastavGlobalni(fConfig.get());
}

tTestDataDir::~tTestDataDir() {
    tConfig::NastavGlobalni(fPredchozi);
}

void tTestDataDir::Zapis(const QString& aJmeno, const QByteArray& aData) const {
    fDir.Zapis(QStringLiteral("Data/") + aJmeno, aData);
}

QByteArray tTestDataDir::Precti(const QString& aJmeno) const {
    return fDir.Precti(QStringLiteral("Data/") + aJmeno);
}

bool tTestDataDir::Existuje(const QString& aJmeno) const {
    return fDir.Existuje(QStringLiteral("Data/") + aJmeno);
}
