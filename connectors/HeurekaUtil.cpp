#include "connectors/HeurekaUtil.h"

#include "config/ConfigUtil.h"
#include "connectors/MistniKopie.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "core/Text.h"
#include "passport/ProduktyUtil.h"

#include <QCollator>
#include <algorithm>
#include <charconv>
#include <exception>

namespace {

const QString kSouborProduktu = QStringLiteral("Produkty.xml");

// Parameter names are compared folding only the ASCII letters.
bool StejneAscii(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    auto velke = [](char16_t c) { return c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (velke(a[i].unicode()) != velke(b[i].unicode()))
            return false;
    return true;
}

// The value (aHodnota) of the first element named aPolozka, aPrvni or a later sibling of it,
// whose name (aJmeno) is aHledane.
QString HodnotaParametru(pugi::xml_node aPrvni, std::string_view aPolozka, std::string_view aJmeno,
                         std::string_view aHodnota, const QString& aHledane) {
    for (pugi::xml_node n = aPrvni; n; n = n.next_sibling())
        if (JeJmenoPrvku(n, aPolozka) &&
            StejneAscii(DejTextPrvku(NajdiPrvek(n, aJmeno), QString()), aHledane))
            return DejTextPrvku(NajdiPrvek(n, aHodnota), QString());
    return {};
}

inline std::string_view Pohled(const QByteArray& aText, qsizetype aOd = 0, qsizetype aDo = -1) {
    return std::string_view(aText.constData() + aOd, size_t((aDo < 0 ? aText.size() : aDo) - aOd));
}

} // namespace

// The value elements of an item or a variant, each the first child element of its name as
// NajdiUzel would find it, collected in one pass over the children (an item of a real feed
// has dozens of them, and a feed up to half a million items).
struct tHeurekaProdukt::tPrvky {
    enum tPrvek {
        pItemId,
        pProduct,
        pProductName,
        pUrl,
        pImgUrl,
        pPrice,
        pPriceVat,
        pVat,
        pCategoryText,
        pName,
        pImageRef,
        pCategories,
        pCode,
        pVariants,
        pParameters,
        pTextProperties,
        pParam,
        pPocet
    };
    static constexpr std::string_view kJmena[pPocet] = {
        "ITEM_ID",    "PRODUCT",         "PRODUCTNAME", "URL",       "IMGURL",     "PRICE", "PRICE_VAT",
        "VAT",        "CATEGORYTEXT",    "NAME",        "IMAGE_REF", "CATEGORIES", "CODE",  "VARIANTS",
        "PARAMETERS", "TEXT_PROPERTIES", "PARAM"};

    pugi::xml_node fPrvky[pPocet];
    bool fDialektHeureka = false; // a child named exactly ITEM_ID, letter case counting

    explicit tPrvky(pugi::xml_node aUzel) {
        for (pugi::xml_node n = aUzel.first_child(); n; n = n.next_sibling()) {
            std::string_view jmeno = LokalniJmeno(n);
            if (jmeno.empty())
                continue;
            if (jmeno == kJmena[pItemId])
                fDialektHeureka = true;
            for (int i = 0; i < pPocet; ++i)
                if (!fPrvky[i] && jmeno.size() == kJmena[i].size() && StejnaJmena(jmeno, kJmena[i])) {
                    fPrvky[i] = n;
                    break;
                }
        }
    }
    pugi::xml_node operator[](tPrvek aPrvek) const { return fPrvky[aPrvek]; }
    QString Text(tPrvek aPrvek) const { return DejTextPrvku(fPrvky[aPrvek], QString()); }
    tCurrency Cena(tPrvek aPrvek) const { return PrevedCenuZFeedu(Text(aPrvek)); }
};

// --- price ------------------------------------------------------------------

tCurrency PrevedCenuZFeedu(const QString& aText) {
    if (aText.isEmpty())
        return {};
    // A decimal comma or point reads the same.
    if (!aText.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return tCurrency::FromString(aText).value_or(tCurrency());
    // With an exponent: a sign, digits with one point, e, an optional sign and digits; nothing else.
    QByteArray a = aText.trimmed().toLatin1().replace(',', '.');
    const char* zacatek = a.constData();
    const char* konec = zacatek + a.size();
    if (zacatek != konec && *zacatek == '+' && ++zacatek != konec && *zacatek == '-')
        return {};
    double hodnota = 0;
    auto [ptr, ec] = std::from_chars(zacatek, konec, hodnota, std::chars_format::scientific);
    if (ec != std::errc() || ptr != konec)
        return {};
    return tCurrency::FromDouble(hodnota);
}

// --- one product ------------------------------------------------------------

void tHeurekaProdukt::ReadDataFromXml(pugi::xml_node aData, pugi::xml_node aVarianta,
                                      const QString& aParametrLatinskyNazev) {
    const tPrvky polozka(aData);
    if (aVarianta) {
        const tPrvky varianta(aVarianta);
        Nacti(polozka, &varianta, aParametrLatinskyNazev);
    } else {
        Nacti(polozka, nullptr, aParametrLatinskyNazev);
    }
}

void tHeurekaProdukt::Nacti(const tPrvky& aPolozka, const tPrvky* aVarianta,
                            const QString& aParametrLatinskyNazev) {
    using P = tPrvky;
    if (aPolozka.fDialektHeureka) {
        fItemId = OrizniText(aPolozka.Text(P::pItemId));
        fProduct = aPolozka.Text(P::pProduct);
        fProductName = aPolozka.Text(P::pProductName);
        fUrl = aPolozka.Text(P::pUrl);
        fImgUrl = aPolozka.Text(P::pImgUrl);
        fPrice = aPolozka.Cena(P::pPrice);
        fPriceVat = aPolozka.Cena(P::pPriceVat);
        fVat = aPolozka.Cena(P::pVat);
        fCategoryText = aPolozka.Text(P::pCategoryText);
        if (!aParametrLatinskyNazev.isEmpty())
            fLatinskyNazev =
                HodnotaParametru(aPolozka[P::pParam], "PARAM", "PARAM_NAME", "VAL", aParametrLatinskyNazev);
        return;
    }

    fProduct = aPolozka.Text(P::pName);
    fProductName = fProduct;
    fUrl.clear();
    fImgUrl = aPolozka.Text(P::pImageRef);
    fCategoryText = DejTextPrvku(NajdiPrvek(aPolozka[P::pCategories], "DEFAULT_CATEGORY"), QString());
    const tPrvky& zdroj = aVarianta ? *aVarianta : aPolozka;
    fItemId = OrizniText(zdroj.Text(P::pCode));
    fPrice = zdroj.Cena(P::pPrice);
    fPriceVat = zdroj.Cena(P::pPriceVat);
    fVat = zdroj.Cena(P::pVat);
    if (aVarianta) {
        QString parametry;
        const QString otaznik = QStringLiteral("?");
        for (pugi::xml_node n = (*aVarianta)[P::pParameters].first_child(); n; n = n.next_sibling()) {
            if (!JeJmenoPrvku(n, "PARAMETER"))
                continue;
            if (!parametry.isEmpty())
                parametry += QStringLiteral(", ");
            parametry += DejTextPrvku(NajdiPrvek(n, "NAME"), otaznik) + QStringLiteral(": ") +
                         DejTextPrvku(NajdiPrvek(n, "VALUE"), otaznik);
        }
        if (!parametry.isEmpty()) {
            fProduct += QStringLiteral("; ") + parametry;
            fProductName = fProduct;
        }
    }
    if (!aParametrLatinskyNazev.isEmpty()) {
        pugi::xml_node vlastnosti =
            aPolozka[P::pTextProperties] ? aPolozka[P::pTextProperties] : zdroj[P::pTextProperties];
        fLatinskyNazev = HodnotaParametru(vlastnosti.first_child(), "TEXT_PROPERTY", "NAME", "VALUE",
                                          aParametrLatinskyNazev);
    }
}

bool tHeurekaProdukt::MeetsFilter(const tFiltrProduktu& aFiltr) const {
    if (aFiltr.PropustiVse())
        return true;
    using Lokalizace::NaVelka;
    return aFiltr.Vyhovuje(
        fItemId, NaVelka(fItemId),
        {NaVelka(fProduct), NaVelka(fProductName), NaVelka(fLatinskyNazev), NaVelka(fCategoryText)});
}

// --- the catalogue ----------------------------------------------------------

tHeurekaProdukty::tHeurekaProdukty(QString aParametrLatinskyNazev)
    : fParametrLatinskyNazev(std::move(aParametrLatinskyNazev)) {}

tHeurekaProdukty::~tHeurekaProdukty() = default;

void tHeurekaProdukty::Vyprazdni() {
    fProduct2ItemId.clear();
    fIdVelkaOdlisna.clear();
    fKategorie.clear();
    fKategorieVelke.clear();
    fKategorieIndex.clear();
    fZacatky.clear();
    fHledanyText.clear();
    fPosledniText.clear();
    fPosledniShody.clear();
    fPoradi.clear();
    fPodleId.clear();
    fProdukty.clear();
}

void tHeurekaProdukty::StahniProdukty(const tProtokolProc& Protokol) {
    StazeniDoMistniKopie(Protokol, Config().ProduktyUrl, kSouborProduktu, true);
}

void tHeurekaProdukty::NactiProdukty(const tProtokolProc& Protokol) {
    NacteniZMistniKopie(Protokol, TextyProtokolu::NacitaniProduktu(), kSouborProduktu,
                        {[this] { Vyprazdni(); }, [this] { return Pocet(); }},
                        [this](QIODevice& aProud) { ReadDataFromXmlStream(&aProud); });
}

void tHeurekaProdukty::ReadDataFromXmlStream(QIODevice* aData) {
    Vyprazdni();
    if (!aData)
        return;
    std::exception_ptr chyba;
    {
        pugi::xml_document dokument;
        NactiXmlDokument(*aData, dokument);
        try {
            CtiDokument(dokument);
        } catch (...) {
            chyba = std::current_exception();
        }
    } // the document tree is the largest thing in memory: gone before the rest is built
    // The products before a bad one stay, and are listed like any others.
    PripravZobrazeni();
    if (chyba)
        std::rethrow_exception(chyba);
}

void tHeurekaProdukty::CtiDokument(const pugi::xml_document& aDokument) {
    const pugi::xml_node koren = aDokument.document_element();
    qsizetype polozek = 0;
    for (pugi::xml_node polozka = koren.first_child(); polozka; polozka = polozka.next_sibling())
        polozek += JeJmenoPrvku(polozka, "SHOPITEM");
    fPodleId.reserve(polozek);

    for (pugi::xml_node polozka = koren.first_child(); polozka; polozka = polozka.next_sibling()) {
        if (!JeJmenoPrvku(polozka, "SHOPITEM"))
            continue;
        const tHeurekaProdukt::tPrvky prvky(polozka);
        auto nacti = [&](pugi::xml_node aVarianta) {
            tHeurekaProdukt produkt;
            try {
                if (aVarianta) {
                    const tHeurekaProdukt::tPrvky varianta(aVarianta);
                    produkt.Nacti(prvky, &varianta, fParametrLatinskyNazev);
                } else {
                    produkt.Nacti(prvky, nullptr, fParametrLatinskyNazev);
                }
                PridejProdukt(std::move(produkt));
            } catch (const std::exception& e) {
                throw tChyba(QStringLiteral("Chyba při načítání produktu:\r\n%1\r\n\r\nID = %2, název = %3")
                                 .arg(TextChyby(e), produkt.fItemId, produkt.fProduct));
            }
        };
        pugi::xml_node varianty = prvky[tHeurekaProdukt::tPrvky::pVariants];
        if (!varianty) {
            nacti(pugi::xml_node());
            continue;
        }
        for (pugi::xml_node varianta = varianty.first_child(); varianta; varianta = varianta.next_sibling())
            if (JeJmenoPrvku(varianta, "VARIANT"))
                nacti(varianta);
    }
}

void tHeurekaProdukty::PridejProdukt(tHeurekaProdukt&& aProdukt) {
    tHeurekaProdukt*& misto = fPodleId[aProdukt.fItemId];
    if (misto)
        throw tChyba(QStringLiteral("Produkt s tímto ID už v katalogu je."));
    // Both names are often one text: keep a single copy of it. Many products share a
    // category: one copy of each.
    if (aProdukt.fProductName == aProdukt.fProduct)
        aProdukt.fProductName = aProdukt.fProduct;
    auto kategorie = fKategorieIndex.constFind(aProdukt.fCategoryText);
    if (kategorie == fKategorieIndex.constEnd())
        kategorie = fKategorieIndex.insert(aProdukt.fCategoryText, int(fKategorieIndex.size()));
    aProdukt.fCategoryText = kategorie.key();
    aProdukt.fKategorie = kategorie.value();
    fProdukty.push_back(std::move(aProdukt));
    misto = &fProdukty.back();
}

void tHeurekaProdukty::PripravZobrazeni() {
    // The display order, once per load. Collation sort keys are made once per product:
    // comparing keys is far cheaper than collating the two texts at every comparison.
    const QCollator& collator = Lokalizace::Collator();
    std::vector<std::pair<QCollatorSortKey, int>> klice;
    klice.reserve(fProdukty.size());
    for (size_t i = 0; i < fProdukty.size(); ++i)
        klice.emplace_back(collator.sortKey(fProdukty[i].fProductName), int(i));
    // Equal names keep the order they were read in.
    std::sort(klice.begin(), klice.end(), [](const auto& a, const auto& b) {
        int r = a.first.compare(b.first);
        return r != 0 ? r < 0 : a.second < b.second;
    });
    fPoradi.clear();
    fPoradi.reserve(klice.size());
    for (const auto& k : klice) {
        tHeurekaProdukt* p = &fProdukty[size_t(k.second)];
        p->fPoradi = int(fPoradi.size());
        fPoradi.push_back(p);
    }
    klice = {};

    // The texts the filter searches, upper-cased once, in display order: one upper-casing
    // of the id and the texts joined, whose zero separators stay as they are.
    fHledanyText.clear();
    fZacatky.assign(1, 0);
    fZacatky.reserve(fPoradi.size() + 1);
    fKategorie.clear();
    fKategorie.reserve(fPoradi.size());
    const QChar nula(0);
    QString texty;
    for (const tHeurekaProdukt* p : fPoradi) {
        texty.clear();
        for (const QString* t : {&p->fItemId, &p->fProduct, &p->fProductName, &p->fLatinskyNazev}) {
            if (t == &p->fProductName && p->fProductName == p->fProduct)
                continue;
            if (t == &p->fLatinskyNazev && t->isEmpty())
                continue;
            texty += *t;
            texty += nula;
        }
        const QString velke = Lokalizace::NaVelka(texty);
        const qsizetype konecId = velke.indexOf(nula);
        if (QStringView(velke).left(konecId) != p->fItemId)
            fIdVelkaOdlisna.insert(velke.left(konecId), p->fPoradi);
        fHledanyText += QStringView(velke).mid(konecId + 1).toUtf8();
        fZacatky.push_back(fHledanyText.size());

        fKategorie.push_back(p->fKategorie);
    }
    fHledanyText.squeeze();
    fKategorieVelke.assign(size_t(fKategorieIndex.size()), QByteArray());
    for (auto k = fKategorieIndex.constBegin(); k != fKategorieIndex.constEnd(); ++k)
        fKategorieVelke[size_t(k.value())] = Lokalizace::NaVelka(k.key()).toUtf8();
    fKategorieIndex.clear();

    // Full names for finding order lines by name; the product read first keeps its name.
    fProduct2ItemId.clear();
    fProduct2ItemId.reserve(fProdukty.size());
    for (const tHeurekaProdukt& p : fProdukty) {
        qsizetype od = fZacatky[size_t(p.fPoradi)];
        fProduct2ItemId.try_emplace(Pohled(fHledanyText, od, fHledanyText.indexOf('\0', od)), p.fItemId);
    }
}

std::vector<int> tHeurekaProdukty::HledejText(const QByteArray& aText) {
    const std::string_view hledany = Pohled(aText);
    std::vector<char> kategorieShoda(fKategorieVelke.size());
    bool nejakaKategorie = false;
    for (size_t i = 0; i < fKategorieVelke.size(); ++i)
        if (Pohled(fKategorieVelke[i]).find(hledany) != std::string_view::npos)
            kategorieShoda[i] = nejakaKategorie = true;

    std::vector<int> shody;
    // A longer text can only match where the shorter one did.
    if (!fPosledniText.isEmpty() && aText.contains(fPosledniText)) {
        for (int i : fPosledniShody)
            if (kategorieShoda[size_t(fKategorie[size_t(i)])] ||
                Pohled(fHledanyText, fZacatky[size_t(i)], fZacatky[size_t(i) + 1]).find(hledany) !=
                    std::string_view::npos)
                shody.push_back(i);
    } else {
        std::vector<char> shoda(fPoradi.size());
        const std::string_view text = Pohled(fHledanyText);
        auto konec = fZacatky.begin(); // end of the texts of the product before the match
        for (size_t pozice = text.find(hledany); pozice != std::string_view::npos;
             pozice = text.find(hledany, pozice)) {
            // The product whose texts hold the match; the search goes on after them.
            konec = std::upper_bound(konec, fZacatky.end(), qsizetype(pozice));
            shoda[size_t(konec - fZacatky.begin() - 1)] = 1;
            pozice = size_t(*konec);
        }
        for (size_t i = 0; i < shoda.size(); ++i)
            if (shoda[i] || (nejakaKategorie && kategorieShoda[size_t(fKategorie[i])]))
                shody.push_back(int(i));
    }
    fPosledniText = aText;
    fPosledniShody = shody;
    return shody;
}

void tHeurekaProdukty::AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) {
    if (!aFilteredList)
        return;
    const tFiltrProduktu filtr = RozeberFiltrProduktu(aValue);
    aFilteredList->clear();
    if (filtr.PropustiVse()) {
        aFilteredList->reserve(qsizetype(fPoradi.size()));
        for (const tHeurekaProdukt* p : fPoradi)
            aFilteredList->append(p->fItemId);
        return;
    }
    if (filtr.fText.isEmpty()) {
        // "#n": the product whose id is n.
        if (const tHeurekaProdukt* p = fPodleId.value(QString::number(filtr.fCislo)))
            aFilteredList->append(p->fItemId);
        return;
    }
    const QByteArray text = filtr.fTextVelky.toUtf8();
    if (text.contains('\0') || !filtr.fTextVelky.isValidUtf16()) {
        // Texts the prepared search cannot take (never typed in practice): test product by product.
        for (const tHeurekaProdukt* p : fPoradi)
            if (p->MeetsFilter(filtr))
                aFilteredList->append(p->fItemId);
        return;
    }
    std::vector<int> shody = HledejText(text);
    // Products whose id equals the text in any letter case pass as well.
    const QList<int> odlisna = fIdVelkaOdlisna.values(filtr.fTextVelky);
    std::vector<int> podleId(odlisna.begin(), odlisna.end());
    const tHeurekaProdukt* stejneId = fPodleId.value(filtr.fTextVelky);
    if (stejneId && Lokalizace::NaVelka(stejneId->fItemId) == filtr.fTextVelky)
        podleId.push_back(stejneId->fPoradi);
    if (!podleId.empty()) {
        shody.insert(shody.end(), podleId.begin(), podleId.end());
        std::sort(shody.begin(), shody.end());
        shody.erase(std::unique(shody.begin(), shody.end()), shody.end());
    }
    aFilteredList->reserve(qsizetype(shody.size()));
    for (int i : shody)
        aFilteredList->append(fPoradi[size_t(i)]->fItemId);
}

void tHeurekaProdukty::SortList(tProduktyVybrane& aList) const {
    // An unknown id has the empty name, which no name collates before.
    std::vector<std::pair<int, QString>> klice;
    klice.reserve(size_t(aList.size()));
    for (const QString& id : std::as_const(aList)) {
        const tHeurekaProdukt* p = fPodleId.value(id);
        klice.emplace_back(p ? p->fPoradi : -1, id);
    }
    std::stable_sort(klice.begin(), klice.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < aList.size(); ++i)
        aList[i] = std::move(klice[size_t(i)].second);
}

IProdukt* tHeurekaProdukty::DejProduktIface(const QString& aProduktId, const QString& aProduktName) {
    if (tHeurekaProdukt* p = fPodleId.value(aProduktId))
        return p;
    if (aProduktName.isEmpty())
        return nullptr;
    const QByteArray nazev = Lokalizace::NaVelka(aProduktName).toUtf8();
    auto it = fProduct2ItemId.find(Pohled(nazev));
    return it == fProduct2ItemId.end() ? nullptr : fPodleId.value(it->second);
}

void tHeurekaProdukty::DejSirkuSloupcu(tConfigSirkySloupcu& aCil) const {
    aCil = {100, 250, 550, 64, 64, 50, 50, 350, 150};
}

tBunkaProduktu tHeurekaProdukty::ZobrazeniVProduktech(int ACol, int ARow, const QString& aProduktId,
                                                      const tProduktVlastnosti* aVlastnosti, bool aBezPasu,
                                                      bool aPasCHZ) {
    tBunkaProduktu b;
    b.fZarovnatVpravo = ACol == 3 || ACol == 4;
    if (ARow == 0) {
        static const char16_t* const titulky[] = {u"ID",        u"Název produktu",      u"Kategorie",
                                                  u"Cena malo", u"Cena velko",          u"Země",
                                                  u"Kód",       u"Celý název produktu", u"Název pro pas"};
        if (ACol >= 0 && ACol < int(std::size(titulky)))
            b.fText = QString::fromUtf16(titulky[ACol]);
        b.fPevna = true;
        return b;
    }
    const tHeurekaProdukt* p = aProduktId.isEmpty() ? nullptr : fPodleId.value(aProduktId);
    if (!p)
        return b;
    switch (ACol) {
    case 0:
        b.fText = p->fItemId;
        break;
    case 1:
        b.fText = p->fProductName;
        if (!aBezPasu) {
            b.fIkona = aPasCHZ ? 7 : 3;
            b.fMistoIkony = tBunkaProduktu::tMistoIkony::Vpravo;
        }
        break;
    case 2:
        b.fText = p->fCategoryText;
        break;
    case 3:
        b.fText = Lokalizace::FormatCena(p->fPriceVat);
        break;
    case 4:
        b.fText = Lokalizace::FormatCena(p->fPrice);
        break;
    case 5:
        b.fText = aVlastnosti ? aVlastnosti->ZemePuvodu() : QString();
        break;
    case 6:
        b.fText = aVlastnosti ? aVlastnosti->KodVysledovatelnosti() : QString();
        break;
    case 7:
        b.fText = p->fProduct;
        break;
    case 8:
        b.fText = p->DejNazevProPas();
        if (p->MaZvlastNazevProPas()) {
            b.fIkona = 17;
            b.fMistoIkony = tBunkaProduktu::tMistoIkony::Vlevo;
        }
        break;
    default:
        break;
    }
    return b;
}
