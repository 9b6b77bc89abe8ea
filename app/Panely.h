#pragma once

#include "app/Mrizka.h"
#include "passport/KontrolaPasu.h"

#include <optional>

class TMainForm;

// The orders grid: one row per id of the order selection, looked up on every paint.
class tModelObjednavek : public tMrizkaModel {
    Q_OBJECT
public:
    explicit tModelObjednavek(TMainForm& aOkno);
    int PocetRadku() const override;
    int PocetSloupcu() const override;
    tBunka Titulek(int aSloupec) const override;
    tBunka Bunka(int aRadek, int aSloupec) const override;

private:
    TMainForm& fOkno;
};

// The items grid: the lines of the shown order with their product and passport mark.
class tModelPolozek : public tMrizkaModel {
    Q_OBJECT
public:
    explicit tModelPolozek(TMainForm& aOkno);
    int PocetRadku() const override;
    int PocetSloupcu() const override;
    tBunka Titulek(int aSloupec) const override;
    tBunka Bunka(int aRadek, int aSloupec) const override;
    // The "Pas" column of a line with findings of the passport check: their messages.
    QString Tip(int aRadek, int aSloupec) const override;

private:
    // The passport check of the shown order, made once for a paint of many cells: it is let go
    // when control returns to the event loop and whenever the rows or contents change.
    const tKontrolaPasu& Kontrola() const;

    TMainForm& fOkno;
    mutable std::optional<tKontrolaPasu> fKontrola;
};

// The products grid: columns and cells are the shop catalogue's; rows are the product selection.
class tModelProduktu : public tMrizkaModel {
    Q_OBJECT
public:
    explicit tModelProduktu(TMainForm& aOkno);
    int PocetRadku() const override;
    int PocetSloupcu() const override;
    tBunka Titulek(int aSloupec) const override;
    tBunka Bunka(int aRadek, int aSloupec) const override;
    void NastavPocetSloupcu(int aPocet) { fPocetSloupcu = aPocet; }

private:
    TMainForm& fOkno;
    int fPocetSloupcu = 8;
};
