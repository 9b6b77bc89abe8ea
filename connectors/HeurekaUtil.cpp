#include "connectors/HeurekaUtil.h"

#include "config/ConfigUtil.h"
#include "connectors/MistniKopie.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "core/Odklad.h"
#include "core/Soubezne.h"
#include "core/Text.h"
#include "passport/ProduktyUtil.h"

#include "core/Kolace.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <numeric>

namespace {

const QString kSouborProduktu = QStringLiteral("Produkty.xml");

// Parameter names are compared folding only the ASCII letters (in UTF-8 as in UTF-16: no
// other byte folds).
bool StejneAscii(std::string_view a, std::string_view b) {
    return StejnaJmena(a, b);
}

// The value (aHodnota) of the first element named aPolozka, aPrvni or a later sibling of it,
// whose name (aJmeno) is aHledane (UTF-8).
QString HodnotaParametru(pugi::xml_node aPrvni, std::string_view aPolozka, std::string_view aJmeno,
                         std::string_view aHodnota, const QByteArray& aHledane) {
    const std::string_view hledane(aHledane.constData(), size_t(aHledane.size()));
    for (pugi::xml_node n = aPrvni; n; n = n.next_sibling())
        if (JeJmenoPrvku(n, aPolozka) && StejneAscii(DejTextPrvkuUtf8(NajdiPrvek(n, aJmeno)), hledane))
            return DejTextPrvku(NajdiPrvek(n, aHodnota), QString());
    return {};
}

inline std::string_view Pohled(const QByteArray& aText, qsizetype aOd = 0, qsizetype aDo = -1) {
    return std::string_view(aText.constData() + aOd, size_t((aDo < 0 ? aText.size() : aDo) - aOd));
}

} // namespace

namespace {

// The bit of every ASCII byte of a text; bytes of other characters add none.
template <class Z> Z ZnakyTextu(std::string_view aText) {
    Z znaky;
    for (char c : aText) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 64)
            znaky.fDolni |= std::uint64_t(1) << b;
        else if (b < 128)
            znaky.fHorni |= std::uint64_t(1) << (b - 64);
    }
    return znaky;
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
        // The names looked for by their length and first letter: an item's many other children
        // are passed over at a glance, its own compared with one or two names.
        struct tKandidati {
            std::array<std::array<std::array<std::int8_t, 2>, 26>, 16> fPodle{};
            tKandidati() {
                for (auto& d : fPodle)
                    for (auto& p : d)
                        p = {-1, -1};
                for (int i = 0; i < pPocet; ++i) {
                    auto& k = fPodle[kJmena[i].size()][size_t(kJmena[i][0] - 'A')];
                    k[k[0] < 0 ? 0 : 1] = std::int8_t(i);
                }
            }
        };
        static const tKandidati kKandidati;
        for (pugi::xml_node n = aUzel.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            // The local name (after the first ':').
            const char* const zacatek = n.name();
            const size_t celkem = std::strlen(zacatek);
            const void* dvojtecka = std::memchr(zacatek, ':', celkem);
            const char* jmeno = dvojtecka ? static_cast<const char*>(dvojtecka) + 1 : zacatek;
            const size_t delka = size_t(zacatek + celkem - jmeno);
            const unsigned prvni = static_cast<unsigned char>(*jmeno) & ~0x20u; // ASCII letters upper-cased
            if (delka == 0 || delka >= kKandidati.fPodle.size() || prvni < 'A' || prvni > 'Z')
                continue;
            const std::string_view lokalni(jmeno, delka);
            for (const std::int8_t i : kKandidati.fPodle[delka][prvni - 'A'])
                if (i >= 0 && StejnaJmena(lokalni, kJmena[size_t(i)])) {
                    if (i == pItemId && lokalni == kJmena[pItemId])
                        fDialektHeureka = true;
                    if (!fPrvky[i])
                        fPrvky[i] = n;
                    break;
                }
        }
    }
    pugi::xml_node operator[](tPrvek aPrvek) const { return fPrvky[aPrvek]; }
    const char* Utf8(tPrvek aPrvek) const { return DejTextPrvkuUtf8(fPrvky[aPrvek]); }
    QString Text(tPrvek aPrvek) const { return Text(Utf8(aPrvek)); }
    static QString Text(const char* aUtf8) { return *aUtf8 ? QString::fromUtf8(aUtf8) : QString(); }
    // Without its surrounding blanks and control characters: in UTF-8 those are single bytes
    // up to 0x20, and no byte of another character is.
    QString Orizly(tPrvek aPrvek) const {
        std::string_view t = Utf8(aPrvek);
        while (!t.empty() && static_cast<unsigned char>(t.front()) <= 0x20)
            t.remove_prefix(1);
        while (!t.empty() && static_cast<unsigned char>(t.back()) <= 0x20)
            t.remove_suffix(1);
        return t.empty() ? QString() : QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    tCurrency Cena(tPrvek aPrvek) const {
        // Prices are short ASCII texts: read without making a string of them on the heap.
        const std::string_view t = Utf8(aPrvek);
        char16_t znaky[32];
        if (t.size() > std::size(znaky) ||
            !std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return PrevedCenuZFeedu(Text(t.data()));
        std::copy(t.begin(), t.end(), znaky);
        return PrevedCenuZFeedu(
            QString::fromRawData(reinterpret_cast<const QChar*>(znaky), qsizetype(t.size())));
    }
};

// --- price ------------------------------------------------------------------

tCurrency PrevedCenuZFeedu(const QString& aText) {
    if (aText.isEmpty())
        return {};
    // A decimal comma or point reads the same.
    if (std::none_of(aText.begin(), aText.end(), [](QChar z) { return z == u'e' || z == u'E'; }))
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
    const QByteArray parametr = aParametrLatinskyNazev.toUtf8();
    if (aVarianta) {
        const tPrvky varianta(aVarianta);
        Nacti(polozka, &varianta, parametr);
    } else {
        Nacti(polozka, nullptr, parametr);
    }
}

void tHeurekaProdukt::Nacti(const tPrvky& aPolozka, const tPrvky* aVarianta,
                            const QByteArray& aParametrLatinskyNazev, const char** aKategorieUtf8) {
    using P = tPrvky;
    // Read for a catalogue (on a thread of its own), the category's text waits in aKategorieUtf8
    // until the catalogue takes the product and keeps each category once.
    auto kategorie = [&](const char* aUtf8) {
        if (aKategorieUtf8)
            *aKategorieUtf8 = aUtf8;
        else
            fCategoryText = P::Text(aUtf8);
    };
    if (aPolozka.fDialektHeureka) {
        fItemId = aPolozka.Orizly(P::pItemId);
        const char* product = aPolozka.Utf8(P::pProduct);
        fProduct = P::Text(product);
        // Both names are often one text: then one string serves both.
        const char* productName = aPolozka.Utf8(P::pProductName);
        fProductName = std::strcmp(product, productName) == 0 ? fProduct : P::Text(productName);
        fUrl = aPolozka.Text(P::pUrl);
        fImgUrl = aPolozka.Text(P::pImgUrl);
        fPrice = aPolozka.Cena(P::pPrice);
        fPriceVat = aPolozka.Cena(P::pPriceVat);
        fVat = aPolozka.Cena(P::pVat);
        kategorie(aPolozka.Utf8(P::pCategoryText));
        if (!aParametrLatinskyNazev.isEmpty())
            fLatinskyNazev =
                HodnotaParametru(aPolozka[P::pParam], "PARAM", "PARAM_NAME", "VAL", aParametrLatinskyNazev);
        return;
    }

    fProduct = aPolozka.Text(P::pName);
    fProductName = fProduct;
    fUrl.clear();
    fImgUrl = aPolozka.Text(P::pImageRef);
    kategorie(DejTextPrvkuUtf8(NajdiPrvek(aPolozka[P::pCategories], "DEFAULT_CATEGORY")));
    const tPrvky& zdroj = aVarianta ? *aVarianta : aPolozka;
    fItemId = zdroj.Orizly(P::pCode);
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
    : fParametrLatinskyNazev(std::move(aParametrLatinskyNazev)),
      fParametrLatinskyNazevUtf8(fParametrLatinskyNazev.toUtf8()) {}

tHeurekaProdukty::~tHeurekaProdukty() = default;

void tHeurekaProdukty::Vyprazdni() {
    fBezPasu = {};
    fBezPasuKategorii = {};
    fVsePasy[0] = fVsePasy[1] = {};
    ++fBezPasuRozhodnuti;
    fBezPasuVlastnosti = fBezPasuKategorie = nullptr;
    fHledani.clear();
    fProduct2ItemId.clear();
    fProduct2ItemIdPripraveno = false;
    fIdVelkaOdlisna.clear();
    fKategorie = {};
    fKategorieVelke.clear();
    fKategorieTexty.clear();
    fKategorieUtf8.clear();
    fZnaky = {};
    fZacatky = {};
    fHledanyText = QByteArray();
    fIdy = tProduktyVybrane();
    fPoradi = {};
    fPodleId = {};
    fProdukty = {};
}

tVysledekUlohy tHeurekaProdukty::StahniProdukty(const tProtokolProc& Protokol) {
    return StazeniDoMistniKopie(Protokol, Config().ProduktyUrl, kSouborProduktu, true);
}

void tHeurekaProdukty::NactiProdukty(const tProtokolProc& Protokol) {
    NacteniZMistniKopie(Protokol, TextyProtokolu::NacitaniProduktu(), kSouborProduktu,
                        {[this] { Vyprazdni(); }, [this] { return Pocet(); }},
                        [this](QIODevice& aProud) { ReadDataFromXmlStream(&aProud); });
}


namespace {

// The error of a product that could not be read or taken, naming it.
tChyba ChybaProduktu(const std::exception& aChyba, const tHeurekaProdukt& aProdukt) {
    return tChyba(QStringLiteral("Chyba při načítání produktu:\r\n%1\r\n\r\nID = %2, název = %3")
                      .arg(TextChyby(aChyba), aProdukt.fItemId, aProdukt.fProduct));
}

} // namespace

// The products of one part of the document, read on a thread of its own: everything but what
// the catalogue shares (categories, ids), which it takes part by part in document order.
struct tHeurekaProdukty::tCastCteni {
    std::vector<tHeurekaProdukt> fProdukty;
    std::vector<int> fKategorie;              // per product, an index into fKategorieTexty
    std::vector<std::string> fKategorieTexty; // the part's categories, UTF-8
    tHledaneTexty fHledane;                   // per product, in the order read
    std::exception_ptr fChyba;                // after the products read before it
};

// What the filter searches in a product, upper-cased once, each text ended by a zero byte.
void tHeurekaProdukty::tHledaneTexty::Pridej(const tHeurekaProdukt& aProdukt) {
    const tHeurekaProdukt& p = aProdukt;
    auto pridej = [this](const QString& aText) {
        if (!Lokalizace::PridejVelkaUtf8(aText, fText))
            fText += Lokalizace::NaVelka(aText).toUtf8();
        fText += '\0';
    };
    const QString velkeId = Lokalizace::NaVelka(p.fItemId);
    if (velkeId.constData() != p.fItemId.constData() && velkeId != p.fItemId)
        fIdVelkaOdlisna.emplace_back(velkeId, fZnaky.size());
    const qsizetype od = fText.size();
    pridej(p.fProduct);
    if (p.fProductName.constData() != p.fProduct.constData() && p.fProductName != p.fProduct) {
        // A name the full name holds finds nothing the full name does not.
        const qsizetype nazev = fText.size();
        pridej(p.fProductName);
        if (Pohled(fText, od, nazev - 1).find(Pohled(fText, nazev, fText.size() - 1)) != std::string_view::npos)
            fText.truncate(nazev);
    }
    if (!p.fLatinskyNazev.isEmpty())
        pridej(p.fLatinskyNazev);
    fZacatky.push_back(fText.size());
    fZnaky.push_back(ZnakyTextu<tZnaky>(Pohled(fText, od)));
}

// The first aPocet products of aCast after those already here.
void tHeurekaProdukty::tHledaneTexty::Pridej(const tHledaneTexty& aCast, size_t aPocet) {
    const size_t zacatek = fZnaky.size();
    const qsizetype posun = fText.size();
    fText.append(aCast.fText.constData(), aCast.fZacatky[aPocet]);
    for (size_t i = 1; i <= aPocet; ++i)
        fZacatky.push_back(posun + aCast.fZacatky[i]);
    fZnaky.insert(fZnaky.end(), aCast.fZnaky.begin(), aCast.fZnaky.begin() + qsizetype(aPocet));
    for (const auto& [velke, index] : aCast.fIdVelkaOdlisna)
        if (index < aPocet)
            fIdVelkaOdlisna.emplace_back(velke, zacatek + index);
}

void tHeurekaProdukty::CtiCast(pugi::xml_node aRodic, tCastCteni& aCast) const {
    using P = tHeurekaProdukt::tPrvky;
    std::unordered_map<std::string_view, int> kategorie; // of this part, to its index
    try {
        for (pugi::xml_node polozka = aRodic.first_child(); polozka; polozka = polozka.next_sibling()) {
            if (!JeJmenoPrvku(polozka, "SHOPITEM"))
                continue;
            const P prvky(polozka);
            auto nacti = [&](pugi::xml_node aVarianta) {
                tHeurekaProdukt produkt;
                const char* textKategorie = "";
                try {
                    if (aVarianta) {
                        const P varianta(aVarianta);
                        produkt.Nacti(prvky, &varianta, fParametrLatinskyNazevUtf8, &textKategorie);
                    } else {
                        produkt.Nacti(prvky, nullptr, fParametrLatinskyNazevUtf8, &textKategorie);
                    }
                } catch (const std::exception& e) {
                    throw ChybaProduktu(e, produkt);
                }
                auto [k, nova] = kategorie.try_emplace(textKategorie, int(aCast.fKategorieTexty.size()));
                if (nova)
                    aCast.fKategorieTexty.push_back(textKategorie);
                aCast.fHledane.Pridej(produkt);
                aCast.fProdukty.push_back(std::move(produkt));
                aCast.fKategorie.push_back(k->second);
            };
            pugi::xml_node varianty = prvky[P::pVariants];
            if (!varianty) {
                nacti(pugi::xml_node());
            } else {
                for (pugi::xml_node varianta = varianty.first_child(); varianta;
                     varianta = varianta.next_sibling())
                    if (JeJmenoPrvku(varianta, "VARIANT"))
                        nacti(varianta);
            }
        }
    } catch (...) {
        aCast.fChyba = std::current_exception();
    }
}

// The parts of a feed are read side by side; the catalogue takes each, in document order, as
// soon as those before it are taken, on the thread that read it while the others read on.
struct tHeurekaProdukty::tPrijem {
    std::mutex fZamek;
    std::map<size_t, std::unique_ptr<tCastCteni>> fCekajici; // read, after a part not yet read
    size_t fDalsi = 0;                                      // the next part to take
    bool fPrebira = false;                                  // a thread is taking parts
    bool fZastaveno = false;                                // after a bad product
    std::exception_ptr fChyba;
    tHledaneTexty fHledane;
    Lokalizace::tPoradiPodleKolace fPoradi; // the names of the products taken

    // Hands a read part over, and takes it and every part after it that waits (unless another
    // thread is taking them already).
    void Odevzdej(tHeurekaProdukty& aKatalog, size_t aIndex, std::unique_ptr<tCastCteni> aCast) {
        {
            std::lock_guard<std::mutex> zamceno(fZamek);
            fCekajici[aIndex] = std::move(aCast);
            if (fPrebira)
                return;
            fPrebira = true;
        }
        for (;;) {
            std::unique_ptr<tCastCteni> cast;
            {
                std::lock_guard<std::mutex> zamceno(fZamek);
                auto dalsi = fCekajici.find(fDalsi);
                if (dalsi == fCekajici.end()) {
                    fPrebira = false;
                    return;
                }
                cast = std::move(dalsi->second);
                fCekajici.erase(dalsi);
                ++fDalsi;
            }
            if (fZastaveno)
                continue;
            try {
                aKatalog.Prevezmi(*cast, *this);
            } catch (...) {
                fChyba = std::current_exception();
                fZastaveno = true;
            }
        }
    }
};

void tHeurekaProdukty::Prevezmi(tCastCteni& aCast, tPrijem& aPrijem) {
    tCastCteni& c = aCast;
    if (fPodleId.empty())
        fPodleId.assign(1024, {0, -1});
    std::vector<int> kategorie; // the part's categories as the catalogue's
    kategorie.reserve(c.fKategorieTexty.size());
    for (const std::string& k : c.fKategorieTexty)
        kategorie.push_back(Kategorie(k.c_str()));
    std::vector<QStringView> nazvy; // of the products taken, for the display order
    nazvy.reserve(c.fProdukty.size());
    for (size_t i = 0; i < c.fProdukty.size(); ++i) {
        tHeurekaProdukt& produkt = c.fProdukty[i];
        produkt.fKategorie = kategorie[size_t(c.fKategorie[i])];
        produkt.fCategoryText = fKategorieTexty[size_t(produkt.fKategorie)];
        // Moving a product leaves its texts where they are.
        const QStringView nazev = produkt.fProductName;
        try {
            PridejProdukt(std::move(produkt));
        } catch (const std::exception& e) {
            aPrijem.fHledane.Pridej(c.fHledane, i);
            aPrijem.fPoradi.Pridej(nazvy);
            throw ChybaProduktu(e, produkt);
        }
        nazvy.push_back(nazev);
    }
    aPrijem.fHledane.Pridej(c.fHledane, c.fProdukty.size());
    aPrijem.fPoradi.Pridej(nazvy);
    if (c.fChyba)
        std::rethrow_exception(c.fChyba);
}

void tHeurekaProdukty::ReadDataFromXmlStream(QIODevice* aData) {
    Vyprazdni();
    if (!aData)
        return;
    // A big feed is read in parts, each parsed and its products read side by side with the
    // others; its tree is gone before the next part is read.
    auto prijem = std::make_unique<tPrijem>();
    try {
        CtiXmlPoCastech(
            *aData, "</SHOPITEM>",
            [&] {
                Vyprazdni();
                prijem = std::make_unique<tPrijem>();
            },
            [&](size_t aIndex, pugi::xml_node aRodic) {
                auto cast = std::make_unique<tCastCteni>();
                CtiCast(aRodic, *cast);
                prijem->Odevzdej(*this, aIndex, std::move(cast));
            });
    } catch (...) {
        Vyprazdni(); // a broken document: no products (nor half a catalogue)
        throw;
    }
    // The products before a bad one stay, and are listed like any others.
    PripravZobrazeni(prijem->fPoradi.Ranky(), std::move(prijem->fHledane));
    if (prijem->fChyba)
        std::rethrow_exception(prijem->fChyba);
}

namespace {

std::uint32_t HashId(QStringView aId) {
    return std::uint32_t(qHash(aId, 0));
}

} // namespace

tHeurekaProdukt* tHeurekaProdukty::Najdi(QStringView aId) const {
    if (fPodleId.empty())
        return nullptr;
    const std::uint32_t h = HashId(aId);
    const size_t maska = fPodleId.size() - 1;
    for (size_t i = h & maska;; i = (i + 1) & maska) {
        const auto& [hash, index] = fPodleId[i];
        if (index < 0)
            return nullptr;
        if (hash == h && fProdukty[size_t(index)].fItemId == aId)
            return const_cast<tHeurekaProdukt*>(&fProdukty[size_t(index)]);
    }
}

void tHeurekaProdukty::PridejProdukt(tHeurekaProdukt&& aProdukt) {
    if (Najdi(aProdukt.fItemId))
        throw tChyba(QStringLiteral("Produkt s tímto ID už v katalogu je."));
    if ((fProdukty.size() + 1) * 2 > fPodleId.size()) {
        // Variants made more products than items: a table twice as big.
        std::vector<std::pair<std::uint32_t, std::int32_t>> stara(fPodleId.size() * 2, {0, -1});
        stara.swap(fPodleId);
        const size_t maska = fPodleId.size() - 1;
        for (const auto& polozka : stara) {
            if (polozka.second < 0)
                continue;
            size_t i = polozka.first & maska;
            while (fPodleId[i].second >= 0)
                i = (i + 1) & maska;
            fPodleId[i] = polozka;
        }
    }
    const std::uint32_t h = HashId(aProdukt.fItemId);
    const size_t maska = fPodleId.size() - 1;
    size_t i = h & maska;
    while (fPodleId[i].second >= 0)
        i = (i + 1) & maska;
    fPodleId[i] = {h, std::int32_t(fProdukty.size())};
    fProdukty.push_back(std::move(aProdukt));
}

int tHeurekaProdukty::Kategorie(const char* aUtf8) {
    const std::string_view text(aUtf8);
    auto k = fKategorieUtf8.find(text);
    if (k == fKategorieUtf8.end()) {
        k = fKategorieUtf8.emplace(std::string(text), int(fKategorieTexty.size())).first;
        fKategorieTexty.push_back(tHeurekaProdukt::tPrvky::Text(aUtf8));
    }
    return k->second;
}


void tHeurekaProdukty::PripravZobrazeni(const std::vector<int>& aRanky, tHledaneTexty&& aHledane) {
    const size_t pocet = fProdukty.size();
    // The display order: by name in collation order, equal names in the order they were read.
    std::vector<int> zacatkyRanku(pocet + 1, 0); // counting sort by rank keeps the reading order
    for (int r : aRanky)
        ++zacatkyRanku[size_t(r) + 1];
    std::partial_sum(zacatkyRanku.begin(), zacatkyRanku.end(), zacatkyRanku.begin());
    fPoradi.assign(pocet, nullptr);
    for (size_t i = 0; i < pocet; ++i) {
        const int poradi = zacatkyRanku[size_t(aRanky[i])]++;
        fPoradi[size_t(poradi)] = &fProdukty[i];
        fProdukty[i].fPoradi = poradi;
    }

    // In display order, side by side: the ids (see fIdy), and the search texts with what goes
    // with them.
    const QByteArray& hledany = aHledane.fText;
    const std::vector<qsizetype>& zacatky = aHledane.fZacatky;
    // The ids: a third here after the search texts, the rest on the other thread.
    fIdy.clear();
    fIdy.resize(qsizetype(pocet));
    const size_t tretina = pocet / 3;
    auto idy = [&](size_t aOd, size_t aPo) {
        QString* cil = fIdy.data();
        for (size_t i = aOd; i < aPo; ++i)
            cil[i] = QString(fPoradi[i]->fItemId.constData(), fPoradi[i]->fItemId.size());
    };
    std::exception_ptr chybaIdu;
    SpustSoubezne(2, [&](size_t aKus) {
        if (aKus == 1) {
            try {
                idy(tretina, pocet);
            } catch (...) {
                chybaIdu = std::current_exception();
            }
            return;
        }
        fHledanyText = QByteArray(zacatky[pocet], Qt::Uninitialized);
        fZacatky.assign(1, 0);
        fZacatky.reserve(pocet + 1);
        fZnaky.clear();
        fZnaky.reserve(pocet);
        fKategorie.clear();
        fKategorie.reserve(pocet);
        char* cil = fHledanyText.data();
        for (const tHeurekaProdukt* p : fPoradi) {
            const size_t i = size_t(p - fProdukty.data());
            const qsizetype delka = zacatky[i + 1] - zacatky[i];
            std::memcpy(cil, hledany.constData() + zacatky[i], size_t(delka));
            cil += delka;
            fZacatky.push_back(fZacatky.back() + delka);
            fZnaky.push_back(aHledane.fZnaky[i]);
            fKategorie.push_back(p->fKategorie);
        }
        fIdVelkaOdlisna.reserve(qsizetype(aHledane.fIdVelkaOdlisna.size()));
        for (auto& [velke, cteni] : aHledane.fIdVelkaOdlisna)
            fIdVelkaOdlisna.insert(std::move(velke), fProdukty[cteni].fPoradi);
        // Categories are few: each is upper-cased once.
        fKategorieVelke.clear();
        for (const QString& k : fKategorieTexty)
            fKategorieVelke.push_back(Lokalizace::NaVelka(k).toUtf8());
        fKategorieUtf8.clear();
        idy(0, tretina);
    });
    if (chybaIdu)
        std::rethrow_exception(chybaIdu);
}

std::shared_ptr<const std::vector<int>> tHeurekaProdukty::HledejText(const QByteArray& aText) {
    // The same text as a recent search: its result.
    for (size_t i = 0; i < fHledani.size(); ++i)
        if (fHledani[i].fText == aText) {
            std::rotate(fHledani.begin() + qsizetype(i), fHledani.begin() + qsizetype(i) + 1, fHledani.end());
            return fHledani.back().fShody;
        }
    const std::string_view hledany = Pohled(aText);
    std::vector<char> kategorieShoda(fKategorieVelke.size());
    for (size_t i = 0; i < fKategorieVelke.size(); ++i)
        kategorieShoda[i] = Pohled(fKategorieVelke[i]).find(hledany) != std::string_view::npos;
    const tZnaky potreba = ZnakyTextu<tZnaky>(hledany);
    // One ASCII character: the bit says it all.
    const bool jedenZnak = hledany.size() == 1 && static_cast<unsigned char>(hledany[0]) < 0x80;
    auto vyhovuje = [&](size_t i) {
        return kategorieShoda[size_t(fKategorie[i])] ||
               (fZnaky[i].Obsahuje(potreba) &&
                (jedenZnak ||
                 Pohled(fHledanyText, fZacatky[i], fZacatky[i + 1]).find(hledany) != std::string_view::npos));
    };

    // A longer text can only match where a text it contains did: the smallest such result.
    const std::vector<int>* kandidati = nullptr;
    for (const tHledani& h : fHledani)
        if (aText.contains(h.fText) && (!kandidati || h.fShody->size() < kandidati->size()))
            kandidati = h.fShody.get();
    auto shody = std::make_shared<std::vector<int>>();
    if (kandidati) {
        for (int i : *kandidati)
            if (vyhovuje(size_t(i)))
                shody->push_back(i);
    } else {
        for (size_t i = 0; i < fZnaky.size(); ++i)
            if (vyhovuje(i))
                shody->push_back(int(i));
    }
    constexpr size_t kPamatovanych = 8;
    if (fHledani.size() == kPamatovanych)
        fHledani.erase(fHledani.begin());
    fHledani.push_back({aText, shody});
    return shody;
}

std::shared_ptr<const std::vector<int>> tHeurekaProdukty::Shody(const tFiltrProduktu& aFiltr, bool& aVse) {
    aVse = aFiltr.PropustiVse();
    if (aVse)
        return std::make_shared<const std::vector<int>>();
    if (aFiltr.fText.isEmpty()) {
        // "#n": the product whose id is n.
        const tHeurekaProdukt* p = Najdi(QString::number(aFiltr.fCislo));
        return std::make_shared<const std::vector<int>>(p ? std::vector<int>{p->fPoradi}
                                                          : std::vector<int>());
    }
    const QByteArray text = aFiltr.fTextVelky.toUtf8();
    if (text.contains('\0') || !aFiltr.fTextVelky.isValidUtf16()) {
        // Texts the prepared search cannot take (never typed in practice): test product by product.
        auto shody = std::make_shared<std::vector<int>>();
        for (const tHeurekaProdukt* p : fPoradi)
            if (p->MeetsFilter(aFiltr))
                shody->push_back(p->fPoradi);
        return shody;
    }
    std::shared_ptr<const std::vector<int>> nalezene = HledejText(text);
    // Products whose id equals the text in any letter case pass as well.
    const QList<int> odlisna = fIdVelkaOdlisna.values(aFiltr.fTextVelky);
    std::vector<int> podleId(odlisna.begin(), odlisna.end());
    const tHeurekaProdukt* stejneId = Najdi(aFiltr.fTextVelky);
    if (stejneId && Lokalizace::NaVelka(stejneId->fItemId) == aFiltr.fTextVelky)
        podleId.push_back(stejneId->fPoradi);
    if (podleId.empty())
        return nalezene;
    auto shody = std::make_shared<std::vector<int>>(*nalezene);
    shody->insert(shody->end(), podleId.begin(), podleId.end());
    std::sort(shody->begin(), shody->end());
    shody->erase(std::unique(shody->begin(), shody->end()), shody->end());
    return shody;
}

namespace {

// The caller's previous list, when big and only the caller's, is let go on another thread:
// freeing it (a reference less on every id) would take about as long as making the new one.
void PustPredchozi(tProduktyVybrane& aSeznam) {
    if (aSeznam.size() >= 10000 && aSeznam.isDetached())
        UvolniStranou(std::move(aSeznam));
}

} // namespace

void tHeurekaProdukty::AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) {
    if (!aFilteredList)
        return;
    PustPredchozi(*aFilteredList);
    bool vse = false;
    const std::shared_ptr<const std::vector<int>> shody = Shody(RozeberFiltrProduktu(aValue), vse);
    if (vse) {
        *aFilteredList = fIdy; // shared, nothing copied
        return;
    }
    tProduktyVybrane seznam;
    seznam.reserve(qsizetype(shody->size()));
    for (int i : *shody)
        seznam.append(fIdy[i]);
    *aFilteredList = std::move(seznam);
}

const std::vector<char>& tHeurekaProdukty::BezPasu(const tProduktyVlastnosti& aVlastnosti,
                                                   const tKategorie& aKategorie) {
    auto rozhodni = [&](const tProduktVlastnosti* aZaznam, const tHeurekaProdukt& aProdukt) {
        fBezPasu[size_t(aProdukt.fPoradi)] = VyhodnotPasPodleKategorie(aZaznam, [&] {
                                                 return fBezPasuKategorii[size_t(aProdukt.fKategorie)] != 0;
                                             }).fBezPasu;
    };
    const bool stejne = fBezPasuVlastnosti == &aVlastnosti && fBezPasuKategorie == &aKategorie &&
                        fBezPasuVerzeKategorie == aKategorie.Verze().Cislo() &&
                        fBezPasu.size() == fPoradi.size();
    std::vector<QString> zmeny;
    if (stejne && aVlastnosti.ZmenyOd(fBezPasuVerzeVlastnosti, zmeny)) {
        // The same records but for a few written since (often none): only those are decided anew.
        for (const QString& id : zmeny)
            if (const tHeurekaProdukt* p = Najdi(id))
                rozhodni(aVlastnosti.DejVlastnosti(id), *p);
        fBezPasuVerzeVlastnosti = aVlastnosti.Verze().Cislo();
        fBezPasuRozhodnuti += !zmeny.empty();
        return fBezPasu;
    }
    // Without a record the decision is the category's, and categories are few; the records
    // are usually far fewer than the products.
    fBezPasuKategorii.assign(fKategorieTexty.size(), 0);
    for (size_t k = 0; k < fKategorieTexty.size(); ++k)
        fBezPasuKategorii[k] = aKategorie.ObsahujeKategorii(fKategorieTexty[k]);
    fBezPasu.resize(fPoradi.size());
    for (size_t i = 0; i < fPoradi.size(); ++i)
        fBezPasu[i] = fBezPasuKategorii[size_t(fKategorie[i])];
    aVlastnosti.ProKazde([&](const tProduktVlastnosti& v) {
        if (const tHeurekaProdukt* p = Najdi(v.ProduktId()))
            rozhodni(&v, *p);
    });
    fBezPasuVlastnosti = &aVlastnosti;
    fBezPasuVerzeVlastnosti = aVlastnosti.Verze().Cislo();
    fBezPasuKategorie = &aKategorie;
    fBezPasuVerzeKategorie = aKategorie.Verze().Cislo();
    ++fBezPasuRozhodnuti;
    return fBezPasu;
}

void tHeurekaProdukty::AplikujFiltrSPasy(const QString& aValue, tProduktyVybrane* aFilteredList,
                                         const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                                         bool aSPasem) {
    if (!aFilteredList)
        return;
    PustPredchozi(*aFilteredList);
    bool vse = false;
    const std::shared_ptr<const std::vector<int>> shody = Shody(RozeberFiltrProduktu(aValue), vse);
    const std::vector<char>& bezPasu = BezPasu(aVlastnosti, aKategorie);
    // Every product that passes the passport filter: the same list until a decision changes.
    tVsePasy& vsePasy = fVsePasy[aSPasem ? 1 : 0];
    if (vse && vsePasy.fRozhodnuti == fBezPasuRozhodnuti) {
        *aFilteredList = vsePasy.fSeznam;
        return;
    }
    tProduktyVybrane seznam;
    seznam.reserve(qsizetype(vse ? fPoradi.size() : shody->size()));
    auto pridej = [&](size_t i) {
        if ((bezPasu[i] != 0) != aSPasem)
            seznam.append(fIdy[qsizetype(i)]);
    };
    if (vse) {
        for (size_t i = 0; i < fPoradi.size(); ++i)
            pridej(i);
    } else {
        for (int i : *shody)
            pridej(size_t(i));
    }
    if (vse)
        vsePasy = {seznam, fBezPasuRozhodnuti};
    *aFilteredList = std::move(seznam);
}

void tHeurekaProdukty::SortList(tProduktyVybrane& aList) const {
    // An unknown id has the empty name, which no name collates before.
    std::vector<std::pair<int, QString>> klice;
    klice.reserve(size_t(aList.size()));
    for (const QString& id : std::as_const(aList)) {
        const tHeurekaProdukt* p = Najdi(id);
        klice.emplace_back(p ? p->fPoradi : -1, id);
    }
    std::stable_sort(klice.begin(), klice.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < aList.size(); ++i)
        aList[i] = std::move(klice[size_t(i)].second);
}

IProdukt* tHeurekaProdukty::DejProduktIface(const QString& aProduktId, const QString& aProduktName) {
    if (tHeurekaProdukt* p = Najdi(aProduktId))
        return p;
    if (aProduktName.isEmpty())
        return nullptr;
    if (!fProduct2ItemIdPripraveno) {
        // Full names for finding order lines by name; the product read first keeps its name.
        fProduct2ItemId.reserve(fProdukty.size());
        for (const tHeurekaProdukt& p : fProdukty) {
            qsizetype od = fZacatky[size_t(p.fPoradi)];
            fProduct2ItemId.try_emplace(Pohled(fHledanyText, od, fHledanyText.indexOf('\0', od)), p.fItemId);
        }
        fProduct2ItemIdPripraveno = true;
    }
    const QByteArray nazev = Lokalizace::NaVelka(aProduktName).toUtf8();
    auto it = fProduct2ItemId.find(Pohled(nazev));
    return it == fProduct2ItemId.end() ? nullptr : Najdi(it->second);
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
    const tHeurekaProdukt* p = aProduktId.isEmpty() ? nullptr : Najdi(aProduktId);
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
