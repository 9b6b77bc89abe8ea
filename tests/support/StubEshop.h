#pragma once

// A small in-memory shop behind the five shop interfaces, for tests of everything that
// sees a shop only through them (passport rules, printing, the main window).
// Contents are set up by the test; downloading and loading only count calls and log
// the usual lines, the contents stay as they are.

#include "shop/ObjednavkyVybrane.h"
#include "shop/UNI.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

// Items in the order they were added, found by their key. Adding a key again replaces the item.
template <class T, class K> class tStubSeznam {
public:
    int Pocet() const { return int(fPolozky.size()); }
    void Odeber(const K& aKlic) {
        if (T* p = fPodleKlice.take(aKlic))
            std::erase_if(fPolozky, [p](const std::unique_ptr<T>& u) { return u.get() == p; });
    }

protected:
    T& Vloz(const K& aKlic) {
        Odeber(aKlic);
        fPolozky.push_back(std::make_unique<T>());
        fPodleKlice.insert(aKlic, fPolozky.back().get());
        return *fPolozky.back();
    }

    std::vector<std::unique_ptr<T>> fPolozky;
    QHash<K, T*> fPodleKlice;
};

class tStubProdukt : public IProdukt {
public:
    QString fId;
    QString fNazev1;
    QString fNazev2;
    QString fNazevProPas; // empty: the passport shows fNazev1
    QString fKategorie;
    bool fPotlaceny = false;

    QString DejNazev1Produktu() const override { return fNazev1; }
    QString DejNazev2Produktu() const override { return fNazev2; }
    QString DejNazevProPas() const override { return fNazevProPas.isEmpty() ? fNazev1 : fNazevProPas; }
    QString DejNazevKategorie() const override { return fKategorie; }
    bool DejJePotlaceny() const override { return fPotlaceny; }
    bool MaZvlastNazevProPas() const override { return !fNazevProPas.isEmpty(); }
};

class tStubProdukty : public tEshopObjekt, public IProdukty, public tStubSeznam<tStubProdukt, QString> {
public:
    // Adds a product (or replaces the one with the same id) and returns it for further set-up.
    tStubProdukt& Pridej(const QString& aId, const QString& aNazev1, const QString& aKategorie = {},
                         const QString& aNazevProPas = {});

    // When set, DejProduktIface falls back to the product whose upper-cased first name
    // equals the upper-cased name given (as the Heureka catalogue does).
    bool fHledatPodleNazvu = false;
    int fPocetStazeni = 0;
    int fPocetNacteni = 0;
    tVysledekUlohy fVysledekStazeni; // what a download reports

    tVysledekUlohy StahniProdukty(const tProtokolProc& Protokol) override;
    void NactiProdukty(const tProtokolProc& Protokol) override;
    // The common filter steps over id, both names and category; sorted by the first name.
    void AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) override;
    IProdukt* DejProduktIface(const QString& aProduktId, const QString& aProduktName) override;
    // Four columns: "Kód", "Název", "Kategorie", "Pas".
    void DejSirkuSloupcu(tConfigSirkySloupcu& aCil) const override;
    tBunkaProduktu ZobrazeniVProduktech(int ACol, int ARow, const QString& aProduktId,
                                        const tProduktVlastnosti* aVlastnosti, bool aBezPasu,
                                        bool aPasCHZ) override;
};

class tStubRadek : public IRadekObjednavky {
public:
    QString fIdProduktu;
    tCurrency fMnozstvi = tCurrency::FromInt(1);
    QString fNazev1;
    QString fNazev2;
    tCurrency fCenaMalo;
    tCurrency fCenaVelko;

    QString DejIdProduktu() const override { return fIdProduktu; }
    tCurrency DejMnozstvi() const override { return fMnozstvi; }
    QString DejNazev1() const override { return fNazev1; }
    QString DejNazev2() const override { return fNazev2; }
    tCurrency DejCenuMalo() const override { return fCenaMalo; }
    tCurrency DejCenuVelko() const override { return fCenaVelko; }
    // The product's passport name, falling back to the line's own name.
    QString DejNazevProPas(const IProdukt* aProdukt) const override;
};

class tStubObjednavka : public IObjednavka {
public:
    int fId = 0;
    QString fCislo;
    QString fJmeno;
    QString fUlice;
    QString fPsc;
    QString fMesto;
    QString fEmail;
    QString fFirma;
    QString fIco;
    QString fDic;
    tDateTime fVytvoreno;
    QString fCisloFaktury;
    bool fSmazana = false;
    bool fFakturovana = false;
    QString fStatus;
    // A null entry stands for a line the shop could not give.
    std::vector<std::unique_ptr<tStubRadek>> fRadky;

    tStubRadek& PridejRadek(const QString& aIdProduktu, const QString& aNazev1,
                            tCurrency aMnozstvi = tCurrency::FromInt(1));

    int DejPocetRadku() const override { return int(fRadky.size()); }
    IRadekObjednavky* DejRadek(int aRadek) const override;
    int DejIdObjednavky() const override { return fId; }
    QString DejCisloObjednavky() const override { return fCislo; }
    QString DejJmenoOdberatele() const override { return fJmeno; }
    QString DejUlici() const override { return fUlice; }
    QString DejPsc() const override { return fPsc; }
    QString DejMesto() const override { return fMesto; }
    QString DejEmail() const override { return fEmail; }
    QString DejFirmu() const override { return fFirma; }
    QString DejIco() const override { return fIco; }
    QString DejDic() const override { return fDic; }
    tDateTime DejDatumACasVytvoreni() const override { return fVytvoreno; }
    QString DejCisloFaktury() const override { return fCisloFaktury; }
    bool DejJeSmazana() const override { return fSmazana; }
    bool DejJeFakturovana() const override { return fFakturovana; }
    QString DejStatus() const override { return fStatus; }
};

class tStubObjednavky : public tEshopObjekt, public IObjednavky, public tStubSeznam<tStubObjednavka, int> {
public:
    // Adds an order (or replaces the one with the same id) and returns it for further set-up.
    tStubObjednavka& Pridej(int aId, const QString& aJmeno = {});

    int fPocetStazeni = 0;
    int fPocetNacteni = 0;
    tVysledekUlohy fVysledekStazeni; // what a download reports

    tVysledekUlohy StahniObjednavky(const tProtokolProc& Protokol) override;
    void NactiObjednavky(const tProtokolProc& Protokol) override;
    bool ObjednavkaIdExistuje(int aObjednavkaId) const override {
        return fPodleKlice.contains(aObjednavkaId);
    }
    IObjednavka* DejObjednavkaIface(int aObjednavkaId) override { return fPodleKlice.value(aObjednavkaId); }
    // The common steps: all, the id equal to the number, the order number ending with the
    // text, else (number negative) the text inside name, company, street, town or e-mail.
    void AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) override;
};

// A shop type whose objects are stub collections filled by the given functions.
class tStubEshop : public tRegistrovanyEshop {
public:
    tStubEshop(QString aNazev, std::function<void(tStubProdukty&)> aNaplnProdukty,
               std::function<void(tStubObjednavky&)> aNaplnObjednavky);

    bool fCislaFaktur = true;
    bool fCislaObjednavek = true;
    bool fStatus = true;

    std::unique_ptr<tEshopObjekt> VytvorProdukty() const override;
    std::unique_ptr<tEshopObjekt> VytvorObjednavky() const override;
    QString NazevEshopu() const override { return fNazev; }
    bool PouzivatCislaFaktur() const override { return fCislaFaktur; }
    bool PouzivatCislaObjednavek() const override { return fCislaObjednavek; }
    bool PouzivatStatus() const override { return fStatus; }

private:
    QString fNazev;
    std::function<void(tStubProdukty&)> fNaplnProdukty;
    std::function<void(tStubObjednavky&)> fNaplnObjednavky;
};

// A small nursery: plants with Latin passport names, a pot and a fertiliser (categories
// "Zahradní potřeby|..."); orders 3, 5 and 7 with lines of them, 7 also with a product the
// catalogue does not have.
void NaplnUkazkoveProdukty(tStubProdukty& aProdukty);
void NaplnUkazkoveObjednavky(tStubObjednavky& aObjednavky);
