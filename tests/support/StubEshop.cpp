/*
 * Implements the stub shop used by tests. Products and orders are kept in tStubSeznam lists in the
 * order they were added. Downloading and loading only count their calls and log lines through an
 * optional protocol callback. The filters select ids, then sort them: products by their first
 * name, orders by the selection's own key. A tStubEshop creates new collections and fills them
 * through its callbacks. The Napln functions provide a fixed sample nursery.
 */
#include "StubEshop.h"

#include "core/Lokalizace.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A missing protocol callback is allowed and simply means nothing is logged.
void Zapis(const tProtokolProc& aProtokol, const QString& aText) {
    if (aProtokol)
        aProtokol(aText);
}

// The lines every load writes.
void ZapisNacteni(const tProtokolProc& aProtokol, const QString& aCo, int aPocet) {
    // The count is the current number of items, because loading does not change the contents.
    Zapis(aProtokol, QStringLiteral("Začíná načítání %1...").arg(aCo));
    Zapis(aProtokol, QStringLiteral("- hotovo (počet položek: %1)").arg(aPocet));
}

} // namespace

// --- products ---------------------------------------------------------------

tStubProdukt& tStubProdukty::Pridej(const QString& aId, const QString& aNazev1, const QString& aKategorie,
                                    const QString& aNazevProPas) {
    tStubProdukt& p = Vloz(aId);
    p.fId = aId;
    p.fNazev1 = aNazev1;
    p.fKategorie = aKategorie;
    p.fNazevProPas = aNazevProPas;
    return p;
}

// Returns the preset result without changing the product list.
tVysledekUlohy tStubProdukty::StahniProdukty(const tProtokolProc& Protokol) {
    ++fPocetStazeni;
    Zapis(Protokol, QStringLiteral("Začíná stahování produktů..."));
    return fVysledekStazeni;
}

void tStubProdukty::NactiProdukty(const tProtokolProc& Protokol) {
    ++fPocetNacteni;
    ZapisNacteni(Protokol, QStringLiteral("produktů"), Pocet());
}

// The names and category are upper-cased before Vyhovuje, which gets the id both raw and
// upper-cased, as the filter tests also call it.
void tStubProdukty::AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) {
    if (!aFilteredList)
        return;
    const tFiltrProduktu filtr = RozeberFiltrProduktu(aValue);
    aFilteredList->clear();
    std::vector<const tStubProdukt*> vybrane;
    for (const auto& p : fPolozky) {
        const QString n1 = Lokalizace::NaVelka(p->fNazev1), n2 = Lokalizace::NaVelka(p->fNazev2),
                      kat = Lokalizace::NaVelka(p->fKategorie);
        if (filtr.Vyhovuje(p->fId, Lokalizace::NaVelka(p->fId), {n1, n2, kat}))
            vybrane.push_back(p.get());
    }
    // A stable sort keeps products with collation-equal names in the order they were added.
    std::stable_sort(vybrane.begin(), vybrane.end(), [](const tStubProdukt* a, const tStubProdukt* b) {
        return Lokalizace::PorovnejText(a->fNazev1, b->fNazev1) < 0;
    });
    for (const tStubProdukt* p : vybrane)
        aFilteredList->append(p->fId);
}

IProdukt* tStubProdukty::DejProduktIface(const QString& aProduktId, const QString& aProduktName) {
    // An exact id is looked up first. The name fallback runs only when fHledatPodleNazvu is set
    // and a name is given, and it returns the first product, in adding order, whose upper-cased
    // first name is equal.
    if (tStubProdukt* p = fPodleKlice.value(aProduktId))
        return p;
    if (fHledatPodleNazvu && !aProduktName.isEmpty()) {
        const QString hledany = Lokalizace::NaVelka(aProduktName);
        for (const auto& p : fPolozky)
            if (Lokalizace::NaVelka(p->fNazev1) == hledany)
                return p.get();
    }
    return nullptr;
}

void tStubProdukty::DejSirkuSloupcu(tConfigSirkySloupcu& aCil) const {
    // Widths follow the four columns of ZobrazeniVProduktech, in order.
    aCil = {80, 250, 150, 40};
}

tBunkaProduktu tStubProdukty::ZobrazeniVProduktech(int ACol, int ARow, const QString& aProduktId,
                                                   const tProduktVlastnosti* /*aVlastnosti*/, bool aBezPasu,
                                                   bool aPasCHZ) {
    tBunkaProduktu b;
    // Row 0 is the header: captions for columns 0 to 3 and a fixed cell, with empty text for any
    // other column.
    if (ARow == 0) {
        static const char16_t* const popisky[] = {u"Kód", u"Název", u"Kategorie", u"Pas"};
        if (ACol >= 0 && ACol < 4)
            b.fText = QString::fromUtf16(popisky[ACol]);
        b.fPevna = true;
        return b;
    }
    const tStubProdukt* p = fPodleKlice.value(aProduktId);
    // An unknown product id gives an empty cell.
    if (!p)
        return b;
    switch (ACol) {
    case 0:
        b.fText = p->fId;
        b.fPevna = true;
        break;
    case 1:
        b.fText = p->fNazev1;
        break;
    case 2:
        b.fText = p->fKategorie;
        break;
    case 3:
        // The passport column shows no text, only a centred icon chosen by aPasCHZ, and stays
        // empty when aBezPasu is set.
        if (!aBezPasu) {
            b.fIkona = aPasCHZ ? 7 : 3;
            b.fMistoIkony = tBunkaProduktu::tMistoIkony::Stred;
        }
        break;
    default:
        break;
    }
    return b;
}

// --- orders -----------------------------------------------------------------

QString tStubRadek::DejNazevProPas(const IProdukt* aProdukt) const {
    // Uses the product's passport name when there is a product and the name isn't empty; otherwise
    // uses the line's first name.
    if (aProdukt) {
        QString nazev = aProdukt->DejNazevProPas();
        if (!nazev.isEmpty())
            return nazev;
    }
    return fNazev1;
}

tStubRadek& tStubObjednavka::PridejRadek(const QString& aIdProduktu, const QString& aNazev1,
                                         tCurrency aMnozstvi) {
    // Each line is held by unique_ptr, so the returned reference stays valid when more lines are
    // added.
    auto r = std::make_unique<tStubRadek>();
    r->fIdProduktu = aIdProduktu;
    r->fNazev1 = aNazev1;
    r->fMnozstvi = aMnozstvi;
    fRadky.push_back(std::move(r));
    return *fRadky.back();
}

IRadekObjednavky* tStubObjednavka::DejRadek(int aRadek) const {
    // Indexes outside the range 0 to the count minus 1 throw; a null entry comes back as null.
    if (aRadek < 0 || aRadek >= DejPocetRadku())
        throw std::out_of_range("order line index out of range");
    return fRadky[std::size_t(aRadek)].get();
}

tStubObjednavka& tStubObjednavky::Pridej(int aId, const QString& aJmeno) {
    // Vloz replaces an existing order with a new object, so fields set earlier on that id are
    // lost.
    tStubObjednavka& o = Vloz(aId);
    o.fId = aId;
    o.fJmeno = aJmeno;
    return o;
}

tVysledekUlohy tStubObjednavky::StahniObjednavky(const tProtokolProc& Protokol) {
    ++fPocetStazeni;
    Zapis(Protokol, QStringLiteral("Začíná stahování objednávek..."));
    return fVysledekStazeni;
}

void tStubObjednavky::NactiObjednavky(const tProtokolProc& Protokol) {
    ++fPocetNacteni;
    ZapisNacteni(Protokol, QStringLiteral("objednávek"), Pocet());
}

// A null list is ignored. Otherwise an order matches when the filter is empty, when its id equals
// the number, or when its number ends with the upper-cased text. For example, "007" matches order
// 7 (number 2025007) both ways. Only when no number was read is the text also searched in the
// name, company, street, town and e-mail.
void tStubObjednavky::AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) {
    if (!aFilteredList)
        return;
    const tFiltrObjednavek filtr = RozeberFiltrObjednavek(aValue);
    const QString text = Lokalizace::NaVelka(filtr.fText);
    auto vyhovuje = [&](const tStubObjednavka& o) {
        if (text.isEmpty() && filtr.fCislo < 0)
            return true;
        if (o.fId == filtr.fCislo)
            return true;
        if (!text.isEmpty() && Lokalizace::NaVelka(o.fCislo).endsWith(text))
            return true;
        if (filtr.fCislo >= 0)
            return false;
        for (const QString* pole : {&o.fJmeno, &o.fFirma, &o.fUlice, &o.fMesto, &o.fEmail})
            if (Lokalizace::NaVelka(*pole).contains(text))
                return true;
        return false;
    };
    aFilteredList->clear();
    for (const auto& o : fPolozky)
        if (vyhovuje(*o))
            aFilteredList->append(o->fId);
    // The list is sorted by its own key and direction, looking each id up in this collection.
    aFilteredList->SeradObjednavky(this);
}

// --- shop type --------------------------------------------------------------

tStubEshop::tStubEshop(QString aNazev, std::function<void(tStubProdukty&)> aNaplnProdukty,
                       std::function<void(tStubObjednavky&)> aNaplnObjednavky)
    : fNazev(std::move(aNazev)), fNaplnProdukty(std::move(aNaplnProdukty)),
      fNaplnObjednavky(std::move(aNaplnObjednavky)) {}

// Each call builds a new collection and fills it through the callback, if one was given, so
// repeated calls don't share state.
std::unique_ptr<tEshopObjekt> tStubEshop::VytvorProdukty() const {
    auto p = std::make_unique<tStubProdukty>();
    if (fNaplnProdukty)
        fNaplnProdukty(*p);
    return p;
}

std::unique_ptr<tEshopObjekt> tStubEshop::VytvorObjednavky() const {
    auto o = std::make_unique<tStubObjednavky>();
    if (fNaplnObjednavky)
        fNaplnObjednavky(*o);
    return o;
}

// --- sample contents --------------------------------------------------------

void NaplnUkazkoveProdukty(tStubProdukty& aProdukty) {
    aProdukty.Pridej("101", "Javor dlanitolistý 'Bloodgood'", "Okrasné dřeviny|Listnaté",
                     "Acer palmatum 'Bloodgood'");
    aProdukty.Pridej("102", "Javor dlanitolistý 'Garnet'", "Okrasné dřeviny|Listnaté",
                     "Acer palmatum 'Garnet'");
    aProdukty.Pridej("103", "Levandule úzkolistá", "Trvalky", "Lavandula angustifolia");
    aProdukty.Pridej("104", "Jabloň 'Idared'", "Ovocné stromy", "Malus domestica 'Idared'");
    aProdukty.Pridej("201", "Květináč terakota 20 cm", "Zahradní potřeby|Květináče");
    aProdukty.Pridej("202", "Hnojivo na trávník 5 kg", "Zahradní potřeby|Hnojiva");
}

// Only order 5 has a company, an invoice and a status. Order 7 has no creation date set, and one
// of its lines refers to product 999, which NaplnUkazkoveProdukty does not add.
void NaplnUkazkoveObjednavky(tStubObjednavky& aObjednavky) {
    tStubObjednavka& o3 = aObjednavky.Pridej(3, "Jana Dvořáková");
    o3.fCislo = "2025003";
    o3.fUlice = "Lipová 12";
    o3.fPsc = "602 00";
    o3.fMesto = "Brno";
    o3.fEmail = "jana.dvorakova@example.cz";
    o3.fVytvoreno = tDateTime::FromDateTime(QDate(2025, 3, 14), QTime(9, 30));
    o3.PridejRadek("101", "Javor dlanitolistý 'Bloodgood'", tCurrency::FromInt(2));
    o3.PridejRadek("201", "Květináč terakota 20 cm");

    tStubObjednavka& o5 = aObjednavky.Pridej(5, "Petr Černý");
    o5.fCislo = "2025005";
    o5.fFirma = "Zahrady Černý s.r.o.";
    o5.fIco = "12345678";
    o5.fDic = "CZ12345678";
    o5.fUlice = "Nádražní 1";
    o5.fPsc = "37001";
    o5.fMesto = "České Budějovice";
    o5.fEmail = "objednavky@example.cz";
    o5.fVytvoreno = tDateTime::FromDateTime(QDate(2025, 4, 2), QTime(14, 5));
    o5.fCisloFaktury = "FV2025/017";
    o5.fFakturovana = true;
    o5.fStatus = "Vyřízena";
    o5.PridejRadek("103", "Levandule úzkolistá", tCurrency::FromInt(10));
    o5.PridejRadek("104", "Jabloň 'Idared'");
    o5.PridejRadek("202", "Hnojivo na trávník 5 kg");

    tStubObjednavka& o7 = aObjednavky.Pridej(7, "Eva Horáková");
    o7.fCislo = "2025007";
    o7.fUlice = "U Lesa 5";
    o7.fPsc = "460 01";
    o7.fMesto = "Liberec";
    o7.fEmail = "eva@example.cz";
    o7.PridejRadek("102", "Javor dlanitolistý 'Garnet'");
    o7.PridejRadek("999", "Zboží, které už katalog nemá");
}
