#pragma once

// A main window on a temporary app folder with a small in-memory shop, and a way to act
// on a modal dialog from inside its exec().

#include "app/Main.h"
#include "config/ConfigUtil.h"
#include "shop/UNI.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

struct tTestovaciProdukt : IProdukt {
    QString fNazev1, fNazev2, fNazevProPas, fKategorie;
    QString DejNazev1Produktu() const override { return fNazev1; }
    QString DejNazev2Produktu() const override { return fNazev2; }
    QString DejNazevProPas() const override { return fNazevProPas; }
    QString DejNazevKategorie() const override { return fKategorie; }
    bool DejJePotlaceny() const override { return false; }
    bool MaZvlastNazevProPas() const override { return false; }
};

// A catalogue held in memory; loading it reports like a connector does.
class tTestovaneProdukty : public tEshopObjekt, public IProdukty {
public:
    tTestovaneProdukty(std::map<QString, tTestovaciProdukt> aProdukty, tConfigSirkySloupcu aSirky)
        : fProdukty(std::move(aProdukty)), fSirky(std::move(aSirky)) {}
    void StahniProdukty(const tProtokolProc&) override {}
    void NactiProdukty(const tProtokolProc& Protokol) override {
        Protokol(QStringLiteral("Načítání produktů ze souboru"));
        Protokol(QStringLiteral("- hotovo (počet položek: %1)").arg(fProdukty.size()));
    }
    void AplikujFiltr(const QString&, tProduktyVybrane* aSeznam) override {
        aSeznam->clear();
        for (const auto& p : fProdukty)
            aSeznam->append(p.first);
    }
    IProdukt* DejProduktIface(const QString& aId, const QString&) override {
        auto it = fProdukty.find(aId);
        return it == fProdukty.end() ? nullptr : &it->second;
    }
    void DejSirkuSloupcu(tConfigSirkySloupcu& aCil) const override { aCil = fSirky; }
    tBunkaProduktu ZobrazeniVProduktech(int ACol, int ARow, const QString& aId, const tProduktVlastnosti*,
                                        bool, bool) override {
        tBunkaProduktu b;
        if (ARow == 0)
            b.fText = QStringLiteral("Sloupec %1").arg(ACol);
        else if (ACol == 0)
            b.fText = aId;
        else if (auto it = fProdukty.find(aId); it != fProdukty.end() && ACol == 1)
            b.fText = it->second.fNazev1;
        return b;
    }

private:
    std::map<QString, tTestovaciProdukt> fProdukty;
    tConfigSirkySloupcu fSirky;
};

// An order list without orders; it records whether anything was downloaded.
class tTestovaneObjednavky : public tEshopObjekt, public IObjednavky {
public:
    explicit tTestovaneObjednavky(int* aStazeni) : fStazeni(aStazeni) {}
    void StahniObjednavky(const tProtokolProc& Protokol) override {
        ++*fStazeni;
        Protokol(QStringLiteral("Stahování objednávek"));
    }
    void NactiObjednavky(const tProtokolProc& Protokol) override {
        Protokol(QStringLiteral("Načítání objednávek ze souboru"));
        Protokol(QStringLiteral("- hotovo (počet položek: 0)"));
    }
    bool ObjednavkaIdExistuje(int) const override { return false; }
    IObjednavka* DejObjednavkaIface(int) override { return nullptr; }
    void AplikujFiltr(const QString&, tObjednavkyVybrane*) override {}

private:
    int* fStazeni;
};

class tTestovaciEshop : public tRegistrovanyEshop {
public:
    tTestovaciEshop(QString aNazev, bool aFaktury = true, bool aCislaObjednavek = true, bool aStatus = true)
        : fNazev(std::move(aNazev)), fFaktury(aFaktury), fCislaObjednavek(aCislaObjednavek),
          fStatus(aStatus) {
        fSirky = {40, 200, 90};
    }
    std::unique_ptr<tEshopObjekt> VytvorProdukty() const override {
        ++fVytvoreni;
        return std::make_unique<tTestovaneProdukty>(fProdukty, fSirky);
    }
    std::unique_ptr<tEshopObjekt> VytvorObjednavky() const override {
        return std::make_unique<tTestovaneObjednavky>(&fStazeni);
    }
    QString NazevEshopu() const override { return fNazev; }
    bool PouzivatCislaFaktur() const override { return fFaktury; }
    bool PouzivatCislaObjednavek() const override { return fCislaObjednavek; }
    bool PouzivatStatus() const override { return fStatus; }

    std::map<QString, tTestovaciProdukt> fProdukty;
    tConfigSirkySloupcu fSirky;
    mutable int fVytvoreni = 0;
    mutable int fStazeni = 0;

private:
    QString fNazev;
    bool fFaktury, fCislaObjednavek, fStatus;
};

// The main window on a temporary folder that holds Config.ini and Data.
struct tTestoveOkno {
    tTestDir dir;
    tConfig config{dir.Cesta()};
    tRegistrovaneEshopy registr;
    std::unique_ptr<TMainForm> okno;

    explicit tTestoveOkno(const QByteArray& aIni = {}) {
        if (!aIni.isEmpty())
            dir.Zapis("Config.ini", aIni);
        config.NactiIniSoubor();
        config.NactiSirkySloupcuZIni();
        tConfig::NastavGlobalni(&config);
    }
    ~tTestoveOkno() {
        okno.reset();
        tConfig::NastavGlobalni(nullptr);
    }
    TMainForm& Ukaz() {
        okno = std::make_unique<TMainForm>(config, registr);
        okno->show();
        QApplication::setActiveWindow(okno.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        return *okno;
    }
};

// Runs aSpust, which opens a modal dialog, and aAkce on the first visible modal dialog of
// type T from inside its exec(); aAkce has to close it (one left open is cancelled and fails
// the test). Returns whether such a dialog opened.
template <class T>
bool PriOtevreni(const std::function<void()>& aSpust, const std::function<void(T&)>& aAkce) {
    bool otevreno = false;
    QTimer casovac;
    casovac.setInterval(10);
    QObject::connect(&casovac, &QTimer::timeout, [&] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        casovac.stop();
        otevreno = true;
        QPointer<T> hlidac(d);
        aAkce(*d);
        if (hlidac && hlidac->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            hlidac->reject();
        }
    });
    casovac.start();
    aSpust();
    return otevreno;
}
