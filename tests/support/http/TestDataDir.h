#pragma once

#include "config/ConfigUtil.h"
#include "support/TestUtil.h"

#include <memory>

// A temporary program folder with an empty "Data" folder, installed as the program's
// settings (Config()) for as long as the object lives.
class tTestDataDir {
public:
    tTestDataDir();
    ~tTestDataDir();
    tTestDataDir(const tTestDataDir&) = delete;
    tTestDataDir& operator=(const tTestDataDir&) = delete;

    tConfig& Konfigurace() { return *fConfig; }
    QString DataDir() const { return fConfig->DataDir; }
    QString Soubor(const QString& aJmeno) const { return DataDir() + aJmeno; }
    // Names relative to the data folder.
    void Zapis(const QString& aJmeno, const QByteArray& aData) const;
    QByteArray Precti(const QString& aJmeno) const;
    bool Existuje(const QString& aJmeno) const;

private:
    tTestDir fDir;
    std::unique_ptr<tConfig> fConfig;
    tConfig* fPredchozi = nullptr;
};
