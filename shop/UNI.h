#pragma once

// The shop model: the five interfaces through which the program sees any e-shop,
// the shop-type descriptors and their registry, and the small shared types the
// connectors and the main window exchange.

#include "config/ConfigUtil.h"
#include "core/Currency.h"
#include "core/DatumCas.h"
#include "core/Uloha.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class tObjednavkyVybrane;
class tProduktVlastnosti;

// Product ids shown in the products grid, in display order.
class tProduktyVybrane : public QStringList {
public:
    using QStringList::QStringList;
};

// What one cell of the products grid shows. Connectors describe their cells;
// the shell paints every cell with the same geometry.
struct tBunkaProduktu {
    // Where the icon goes: a square as wide as the cell is high at the left or right end
    // (the text keeps the rest), or centred in the whole cell (no text).
    enum class tMistoIkony { Zadne, Vlevo, Vpravo, Stred };

    QString fText;
    bool fZarovnatVpravo = false;
    bool fPevna = false; // caption row or column: painted in the grid's fixed colour
    int fIkona = -1;     // index into the shared image list, -1 none
    tMistoIkony fMistoIkony = tMistoIkony::Zadne;

    bool operator==(const tBunkaProduktu&) const = default;
};

class IProdukt {
public:
    virtual ~IProdukt() = default;
    virtual QString DejNazev1Produktu() const = 0;
    virtual QString DejNazev2Produktu() const = 0;
    virtual QString DejNazevProPas() const = 0;
    virtual QString DejNazevKategorie() const = 0;
    virtual bool DejJePotlaceny() const = 0;
    virtual bool MaZvlastNazevProPas() const = 0;
};

// Downloads (StahniProdukty, StahniObjednavky) fetch the shop's data into the local copy and say
// how that went (one tProtokolProc call writes one protocol line, core/Uloha.h):
//   Uspech    everything was downloaded and stored;
//   Varovani  stored, but records the shop would not give were skipped: each has its warning line
//             in the protocol and is named in fVarovani; the rest of the update went on;
//   Chyba     the download failed: its "CHYBA! ..." line is in the protocol already and fChyba
//             holds the reason (address without secrets, reason in Czech); every file whose
//             download failed keeps what it held before.
// A cancel of the job running the download throws tZruseno; a file being downloaded then keeps
// its previous content (no partial file). A failure that stops the download before anything of
// the shop's data is asked for (a refused Webareal login, a data folder that cannot be written
// for the demo shop) is no download result but an error like any other action's: it throws
// tChyba, written nowhere yet, for the caller's error display.
class IProdukty {
public:
    virtual ~IProdukty() = default;
    [[nodiscard]] virtual tVysledekUlohy StahniProdukty(const tProtokolProc& Protokol) = 0;
    virtual void NactiProdukty(const tProtokolProc& Protokol) = 0;
    virtual void AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) = 0;
    virtual IProdukt* DejProduktIface(const QString& aProduktId, const QString& aProduktName) = 0;
    virtual void DejSirkuSloupcu(tConfigSirkySloupcu& aCil) const = 0;
    // One cell of the products grid: row 0 holds the captions; aProduktId is empty for the
    // caption row and for rows without a product.
    virtual tBunkaProduktu ZobrazeniVProduktech(int ACol, int ARow, const QString& aProduktId,
                                                const tProduktVlastnosti* aVlastnosti, bool aBezPasu,
                                                bool aPasCHZ) = 0;
};

class IRadekObjednavky {
public:
    virtual ~IRadekObjednavky() = default;
    virtual QString DejIdProduktu() const = 0;
    virtual tCurrency DejMnozstvi() const = 0;
    virtual QString DejNazev1() const = 0;
    virtual QString DejNazev2() const = 0;
    virtual tCurrency DejCenuMalo() const = 0;
    virtual tCurrency DejCenuVelko() const = 0;
    virtual QString DejNazevProPas(const IProdukt* aProdukt) const = 0;
};

class IObjednavka {
public:
    virtual ~IObjednavka() = default;
    virtual int DejPocetRadku() const = 0;
    // 0 <= aRadek < DejPocetRadku(); another index throws std::out_of_range.
    virtual IRadekObjednavky* DejRadek(int aRadek) const = 0;
    virtual int DejIdObjednavky() const = 0;
    virtual QString DejCisloObjednavky() const = 0;
    virtual QString DejJmenoOdberatele() const = 0;
    virtual QString DejUlici() const = 0;
    virtual QString DejPsc() const = 0;
    virtual QString DejMesto() const = 0;
    virtual QString DejEmail() const = 0;
    virtual QString DejFirmu() const = 0;
    virtual QString DejIco() const = 0;
    virtual QString DejDic() const = 0;
    virtual tDateTime DejDatumACasVytvoreni() const = 0;
    virtual QString DejCisloFaktury() const = 0;
    virtual bool DejJeSmazana() const = 0;
    virtual bool DejJeFakturovana() const = 0;
    virtual QString DejStatus() const = 0;
};

class IObjednavky {
public:
    virtual ~IObjednavky() = default;
    // See the downloads above IProdukty.
    [[nodiscard]] virtual tVysledekUlohy StahniObjednavky(const tProtokolProc& Protokol) = 0;
    virtual void NactiObjednavky(const tProtokolProc& Protokol) = 0;
    virtual bool ObjednavkaIdExistuje(int aObjednavkaId) const = 0;
    virtual IObjednavka* DejObjednavkaIface(int aObjednavkaId) = 0;
    virtual void AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) = 0;
};

// Base of the catalogue and order-list objects a descriptor creates. The main
// window owns them through this type and takes its views by interface query.
class tEshopObjekt {
public:
    virtual ~tEshopObjekt() = default;
};

// Interface query: the view of an object that implements the interface, else none.
template <class I> I* DejIface(tEshopObjekt* aObjekt) {
    return dynamic_cast<I*>(aObjekt);
}

// The shop settings a shop type reads (the settings dialog greys out the others).
enum tUdajEshopu : unsigned {
    udApiServer = 1u << 0,
    udApiKey = 1u << 1,
    udUsername = 1u << 2,
    udPassword = 1u << 3,
    udProduktyUrl = 1u << 4,
    udObjednavkyUrl = 1u << 5,
    udPocetObjednavek = 1u << 6,
    udStahovatPocetDni = 1u << 7,
    udMazatCacheObjednavek = 1u << 8,
    udParametrLatinskyNazev = 1u << 9,
    udUpravitKodyZbozi = 1u << 10,
};
using tUdajeEshopu = unsigned;
constexpr tUdajeEshopu kVsechnyUdajeEshopu = (1u << 11) - 1;

// Shop-type descriptor: stateless, one static instance per platform.
class tRegistrovanyEshop {
public:
    virtual ~tRegistrovanyEshop() = default;
    virtual std::unique_ptr<tEshopObjekt> VytvorProdukty() const = 0;
    virtual std::unique_ptr<tEshopObjekt> VytvorObjednavky() const = 0;
    virtual QString NazevEshopu() const = 0;
    virtual bool PouzivatCislaFaktur() const = 0;
    virtual bool PouzivatCislaObjednavek() const = 0;
    virtual bool PouzivatStatus() const = 0;
    // Which shop settings the type reads; a type that does not say counts as reading all.
    virtual tUdajeEshopu PouzivaneUdaje() const { return kVsechnyUdajeEshopu; }
};
using tRegistrovanyEshopClass = const tRegistrovanyEshop*;

// Shop types by their configured id.
class tRegistrovaneEshopy {
public:
    // Registering an id twice throws tChyba.
    void Registruj(int aId, tRegistrovanyEshopClass aEshop);
    tRegistrovanyEshopClass Najdi(int aId) const;
    std::vector<std::pair<int, tRegistrovanyEshopClass>> Vsechny() const;

private:
    std::map<int, tRegistrovanyEshopClass> fEshopy;
};

// The program's registry, filled once at start.
tRegistrovaneEshopy& RegistrovaneEshopy();

// The common first steps of the products filter: the number and the text to match.
struct tFiltrProduktu {
    QString fText;
    QString fTextVelky; // fText upper-cased by the locale, once per filter
    int fCislo = -1;
    // Empty text with number -1 passes every product.
    bool PropustiVse() const { return fText.isEmpty() && fCislo == -1; }
    // The common match: everything passes without a filter; "#n" picks the product whose id is n
    // in decimal; otherwise the upper-cased text equals the upper-cased id or occurs in one of
    // the upper-cased texts (an empty text occurs nowhere).
    bool Vyhovuje(const QString& aId, const QString& aIdVelke,
                  std::initializer_list<QStringView> aVelkeTexty) const;
};
tFiltrProduktu RozeberFiltrProduktu(const QString& aValue);

// The orders filter: the number is the whole text as an integer (-1 when it is not one).
struct tFiltrObjednavek {
    QString fText;
    int fCislo = -1;
};
tFiltrObjednavek RozeberFiltrObjednavek(const QString& aValue);

// Decimal integer conversion as the filters use it (sign and digits, nothing else).
bool PrevedNaCislo(const QString& aText, int& aCislo);
