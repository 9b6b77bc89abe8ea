#pragma once

// The row dataset of the passport report (frxDbPasy): one row per passport line,
// read by the report through cursor events and field names.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// One row as the report sees it: exactly the dataset's fields.
struct tRadekPasu {
    QString fPasyCHZ; // "y" for a protected-zone row, "n" otherwise
    QString fNazev;
    QString fPasyRegCislo;
    QString fKodVysledovatelnosti;
    QString fZemePuvodu;
    QString fPasyDodavatel;     // field "_PasyDodavatel"
    QString fSkodliveOrganismy; // field "_SkodliveOrganismy"
    QString fPasySeskupeni;     // the group key

    bool operator==(const tRadekPasu&) const = default;
};

// A row built from a passport line: protected zone exactly when the organisms text is not
// empty; the origin field of a protected-zone label is the country field (where the user
// keeps the supplier's registration number); the organisms are the group key.
tRadekPasu VytvorRadekPasu(const QString& aNazev, const QString& aKodVysledovatelnosti,
                           const QString& aZemePuvodu, const QString& aSkodliveOrganismy,
                           const QString& aPasyRegCislo);

class tPasyPolozky;

// The rows of an order's passport list, in list order; aFirmaRegCislo is the user's
// registration number, printed in field B of every label.
std::vector<tRadekPasu> RadkyPasu(const tPasyPolozky& aPolozky, const QString& aFirmaRegCislo);

class tPasyDataset {
public:
    // The field names in their order.
    static const QStringList& NazvyPoli();

    void NastavRadky(std::vector<tRadekPasu> aRadky);
    const std::vector<tRadekPasu>& Radky() const { return fRadky; }
    int PocetRadku() const { return static_cast<int>(fRadky.size()); }

    // The cursor; the report moves it through the events below.
    int AktualniRadek() const { return fAktualniRadek; }
    void NastavAktualniRadek(int aRadek) { fAktualniRadek = aRadek; }

    void Prvni() { fAktualniRadek = 0; }
    void Dalsi() { ++fAktualniRadek; }
    void Predchozi();
    bool JeKonecDat() const { return fAktualniRadek >= PocetRadku(); }
    bool JeBlobPole(const QString&) const { return false; }
    // The value of a field in the current row. The name is matched with ASCII case folding;
    // outside the rows the value is Null; an unknown name leaves aHodnota as it came.
    void DejHodnotu(const QString& aPole, QVariant& aHodnota) const;

private:
    std::vector<tRadekPasu> fRadky;
    int fAktualniRadek = 0;
};
