/*
 * Builds repeatable benchmark data: an XML shop feed of SHOPITEM records assembled from the fixed
 * word tables below, plus product properties, a category list and a sample order. SlozkaSFeedem
 * caches one feed per item count in a versioned folder and calls ZapisFeed only when the file is
 * absent. ZapisFeed draws product groups from VytvorSkupinu, writes one item per size through
 * ZapisPolozku, whose Prvek and Parametr calls append raw text to a string buffer, and Zapis
 * flushes that buffer to the device. All the randomness comes from tGenerator instances with fixed
 * seeds, so a given count always yields the same bytes.
 */
#include "bench/data/GeneratorDat.h"

#include "core/Chyba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace BenchData {

namespace {

// Raise when the generated files change, so old cached ones are made again.
constexpr int kVerzeDat = 2;

// One plant species; each entry becomes the base of a product group in VytvorSkupinu.
struct tDruh {
    const char* fLatinsky; // genus and species
    const char* fCesky;
    // Must stay below the nine entries of kSkupiny; the table below uses 0 to 8.
    int fSkupina; // index into kSkupiny
};

// Order matters: tDruh::fSkupina refers to these by position, and KategorieTextem looks them up by
// that index.
const char* const kSkupiny[] = {
    "Jehličnany", "Listnaté keře", "Listnaté stromy",   "Ovocné stromy a keře", "Trvalky",
    "Bylinky",    "Růže",          "Popínavé rostliny", "Okrasné trávy"};

// Picked by g.Vyber in VytvorSkupinu; the Czech name goes into PRODUCTNAME and the Latin one into
// the Latinský název parameter.
const tDruh kDruhy[] = {
    {"Abies koreana", "Jedle korejská", 0},
    {"Abies concolor", "Jedle ojíněná", 0},
    {"Abies nordmanniana", "Jedle kavkazská", 0},
    {"Picea abies", "Smrk ztepilý", 0},
    {"Picea omorika", "Smrk omorika", 0},
    {"Picea pungens", "Smrk pichlavý", 0},
    {"Picea glauca", "Smrk sivý", 0},
    {"Pinus mugo", "Borovice kleč", 0},
    {"Pinus sylvestris", "Borovice lesní", 0},
    {"Pinus nigra", "Borovice černá", 0},
    {"Pinus strobus", "Borovice vejmutovka", 0},
    {"Pinus cembra", "Borovice limba", 0},
    {"Thuja occidentalis", "Zerav západní", 0},
    {"Thuja plicata", "Zerav obrovský", 0},
    {"Taxus baccata", "Tis červený", 0},
    {"Juniperus communis", "Jalovec obecný", 0},
    {"Juniperus horizontalis", "Jalovec polehlý", 0},
    {"Juniperus squamata", "Jalovec šupinatý", 0},
    {"Chamaecyparis lawsoniana", "Cypříšek Lawsonův", 0},
    {"Larix decidua", "Modřín opadavý", 0},
    {"Buxus sempervirens", "Zimostráz vždyzelený", 1},
    {"Hydrangea macrophylla", "Hortenzie velkolistá", 1},
    {"Hydrangea paniculata", "Hortenzie latnatá", 1},
    {"Rhododendron yakushimanum", "Pěnišník Jakušimanův", 1},
    {"Spiraea japonica", "Tavolník japonský", 1},
    {"Syringa vulgaris", "Šeřík obecný", 1},
    {"Forsythia × intermedia", "Zlatice prostřední", 1},
    {"Cornus alba", "Svída bílá", 1},
    {"Chaenomeles japonica", "Kdoulovec japonský", 1},
    {"Cotoneaster dammeri", "Skalník Dammerův", 1},
    {"Photinia × fraseri", "Blýskavka Fraserova", 1},
    {"Berberis thunbergii", "Dřišťál Thunbergův", 1},
    {"Ilex aquifolium", "Cesmína ostrolistá", 1},
    {"Prunus laurocerasus", "Bobkovišeň lékařská", 1},
    {"Viburnum opulus", "Kalina obecná", 1},
    {"Acer palmatum", "Javor dlanitolistý", 2},
    {"Acer platanoides", "Javor mléč", 2},
    {"Acer campestre", "Javor babyka", 2},
    {"Betula pendula", "Bříza bělokorá", 2},
    {"Fagus sylvatica", "Buk lesní", 2},
    {"Quercus robur", "Dub letní", 2},
    {"Magnolia stellata", "Šácholan hvězdovitý", 2},
    {"Tilia cordata", "Lípa srdčitá", 2},
    {"Ginkgo biloba", "Jinan dvoulaločný", 2},
    {"Carpinus betulus", "Habr obecný", 2},
    {"Malus domestica", "Jabloň domácí", 3},
    {"Pyrus communis", "Hrušeň obecná", 3},
    {"Prunus avium", "Třešeň ptačí", 3},
    {"Prunus domestica", "Slivoň švestka", 3},
    {"Prunus persica", "Broskvoň obecná", 3},
    {"Vaccinium corymbosum", "Brusnice chocholičnatá", 3},
    {"Ribes rubrum", "Rybíz červený", 3},
    {"Ribes nigrum", "Rybíz černý", 3},
    {"Ribes uva-crispa", "Srstka angrešt", 3},
    {"Rubus idaeus", "Ostružiník maliník", 3},
    {"Vitis vinifera", "Réva vinná", 3},
    {"Actinidia arguta", "Aktinidie význačná", 3},
    {"Lavandula angustifolia", "Levandule úzkolistá", 4},
    {"Echinacea purpurea", "Třapatka nachová", 4},
    {"Hosta sieboldiana", "Bohyška Sieboldova", 4},
    {"Paeonia lactiflora", "Pivoňka bělokvětá", 4},
    {"Heuchera micrantha", "Dlužicha drobnokvětá", 4},
    {"Aster dumosus", "Hvězdnice keříčkovitá", 4},
    {"Achillea millefolium", "Řebříček obecný", 4},
    {"Sedum spectabile", "Rozchodník nádherný", 4},
    {"Salvia officinalis", "Šalvěj lékařská", 5},
    {"Thymus vulgaris", "Tymián obecný", 5},
    {"Rosmarinus officinalis", "Rozmarýn lékařský", 5},
    {"Mentha × piperita", "Máta peprná", 5},
    {"Melissa officinalis", "Meduňka lékařská", 5},
    {"Origanum vulgare", "Dobromysl obecná", 5},
    {"Rosa canina", "Růže šípková", 6},
    {"Rosa rugosa", "Růže svraskalá", 6},
    {"Rosa × hybrida", "Růže velkokvětá", 6},
    {"Clematis viticella", "Plamének vlašský", 7},
    {"Clematis montana", "Plamének horský", 7},
    {"Hedera helix", "Břečťan popínavý", 7},
    {"Parthenocissus quinquefolia", "Přísavník pětilistý", 7},
    {"Wisteria sinensis", "Vistárie čínská", 7},
    {"Miscanthus sinensis", "Ozdobnice čínská", 8},
    {"Festuca glauca", "Kostřava sivá", 8},
    {"Pennisetum alopecuroides", "Dochan psárkovitý", 8},
    {"Carex morrowii", "Ostřice Morrowova", 8},
};

// Cultivar names: two-word ones put together, and single words as nurseries use them.
const char* const kKultivarPrvni[] = {"Golden", "Silver", "Blue",   "Red",    "Little",  "Green", "Royal",
                                      "Dwarf",  "Winter", "Summer", "Snow",   "Fire",    "Sun",   "Moon",
                                      "Star",   "Czech",  "Lady",   "Prince", "Crystal", "Ruby"};
// Second words for the two-word cultivars, joined to a kKultivarPrvni word with a space, e.g.
// "Golden Globe".
const char* const kKultivarDruhe[] = {"Globe", "Star",  "Dream",  "Queen",  "Gem",     "Carpet", "Tower",
                                      "Spire", "Cloud", "Flame",  "Beauty", "Wonder",  "Pillar", "Cascade",
                                      "Heart", "Lace",  "Sprite", "Ball",   "Compact", "Mops"};
// Single-word cultivars, used when g.Sance(40) holds in VytvorSkupinu.
const char* const kKultivarJeden[] = {"Aurea",    "Nana",        "Compacta",  "Pendula",   "Variegata",
                                      "Glauca",   "Fastigiata",  "Purpurea",  "Pumilio",   "Gnom",
                                      "Smaragd",  "Silberlocke", "Hidcote",   "Annabelle", "Limelight",
                                      "Ostrava",  "Průhonice",   "Karlštejn", "Vltava",    "Šumava",
                                      "Krkonoše", "Lednice",     "Hana",      "Řípská",    "Žatecká"};

// Fifteen sizes in rising order: ZapisFeed picks runs of consecutive indices, and ZapisPolozku
// also uses the index to scale the price, so reordering changes both the names and the prices.
const char* const kVelikosti[] = {"K9",       "K11",      "C1,5",      "C2",     "C3",
                                  "C5",       "C7,5",     "C10",       "C20",    "20–30 cm",
                                  "40–60 cm", "60–80 cm", "80–100 cm", "balový", "prostokořenná sazenice"};

struct tZbozi {
    const char* fNazev;
    // Must stay below the three entries of kKategorieZbozi.
    int fKategorie; // index into kKategorieZbozi
};
// Also read by VytvorKategorieBezPasu, so renaming an entry changes the generated feed and that
// category list together.
const char* const kKategorieZbozi[] = {"Substráty a hnojiva", "Zahradní nářadí", "Osiva"};
const tZbozi kZbozi[] = {
    {"Substrát pro jehličnany", 0}, {"Substrát pro rododendrony", 0},   {"Rašelina zahradní", 0},
    {"Kůra mulčovací", 0},          {"Hnojivo na trávník", 0},          {"Hnojivo pro růže", 0},
    {"Zahradnické nůžky", 1},       {"Nůžky na živý plot", 1},          {"Rýč špičatý", 1},
    {"Květináč terakota", 1},       {"Osivo trávníku parková směs", 2}, {"Osivo mrkve Nantes", 2},
    {"Osivo hrachu Jupiter", 2},
};
// Goods reuse the plant size index modulo eight, e.g. size index 12 becomes 4, "2,5 kg".
const char* const kBaleni[] = {"20 l", "50 l", "75 l", "1 kg", "2,5 kg", "10 kg", "1 ks", "sada 3 ks"};

// VytvorSkupinu joins one to three of these, drawn independently, so one description can repeat a
// sentence.
const char* const kVety[] = {
    "Mrazuvzdorná rostlina vhodná do menších zahrad i na terasy.",
    "Snáší slunce i polostín, nejlépe roste v propustné, mírně kyselé půdě.",
    "Po výsadbě ji pravidelně zalévejte, dokud dobře nezakoření.",
    "Vhodná jako solitéra i do skupinových výsadeb a živých plotů.",
    "Pěstováno v naší školce v Čechách, dodáváme v kontejneru s bohatým kořenovým balem.",
    "Kvete od května do července, květy jsou vonné a lákají opylovače.",
    "Na podzim se listy barví do zářivě oranžových a červených odstínů.",
    "Roste pomalu, řez snáší dobře, tvar udržíte jedním střihem ročně.",
    "Mrazuvzdornost do −25 °C, mladé rostliny první zimu přikryjte chvojím.",
    "Plody jsou jedlé a chutné, sklízejí se v srpnu a září.",
    "Nenáročná trvalka, která se každým rokem rozrůstá do hustých trsů.",
    "Před výsadbou půdu prokypřete a přidejte kvalitní kompost.",
};

// Prvek writes values without escaping, so anything placed here must already be valid XML text;
// hence the ampersand written as an entity.
const char* const kVyrobci[] = {"Školky Litomyšl",     "Zahradnictví Novák &amp; syn",
                                "Arboretum Průhonice", "Okrasné školky Šumava",
                                "Ovocné školky Žatec", "Bylinková zahrada Lednice"};

const char* const kStanoviste[] = {"slunce", "polostín", "stín", "slunce až polostín"};

// CZ appears three times out of eight, so it is drawn more often than any other country.
const char* const kZeme[] = {"CZ", "CZ", "CZ", "NL", "DE", "PL", "IT", "BE"};
const char* const kOrganismy[] = {"ERWIAM", "THAUPI", "CRYPPA", "DENDMI"};

// Returns either the full path, e.g. plant group 0 as "Heureka.cz | Dům a zahrada | Zahrada |
// Rostliny | Jehličnany" and goods group 1 as "… | Zahrada | Zahradní nářadí", or the shop's own
// form such as "Jehličnany | Novinky".
std::string KategorieTextem(int aSkupina, bool aZbozi, tGenerator& g) {
    // Most shops write the full Heureka path; some keep their own short one.
    const char* nazev = aZbozi ? kKategorieZbozi[aSkupina] : kSkupiny[aSkupina];
    if (g.Sance(80)) {
        std::string k =
            std::string("Heureka.cz | Dům a zahrada | Zahrada | ") + (aZbozi ? "" : "Rostliny | ");
        return k + nazev;
    }
    static const char* const podskupiny[] = {"Novinky", "Výprodej", "Doporučujeme"};
    return std::string(nazev) + " | " + g.Vyber(podskupiny);
}

// Appends the price with a decimal comma, e.g. 138 with aDevadesat gives "138,90", otherwise
// "138,00".
void Cena(std::string& aText, int aKorun, bool aDevadesat) {
    aText += std::to_string(aKorun);
    aText += aDevadesat ? ",90" : ",00";
}

// Appends one four-space indented element on its own line; aHodnota is copied verbatim, with no
// XML escaping.
void Prvek(std::string& aText, const char* aJmeno, const std::string& aHodnota) {
    aText += "    <";
    aText += aJmeno;
    aText += '>';
    aText += aHodnota;
    aText += "</";
    aText += aJmeno;
    aText += ">\n";
}

// Appends a PARAM block with PARAM_NAME and VAL, again without escaping.
void Parametr(std::string& aText, const std::string& aJmeno, const std::string& aHodnota) {
    aText += "    <PARAM>\n        <PARAM_NAME>";
    aText += aJmeno;
    aText += "</PARAM_NAME>\n        <VAL>";
    aText += aHodnota;
    aText += "</VAL>\n    </PARAM>\n";
}

// One product group (a plant or a good) with its sizes as items of one ITEMGROUP_ID.
struct tSkupinaPolozek {
    // Shared by every size of the group; ZapisPolozku appends ", " and the size.
    std::string fNazev;    // PRODUCTNAME without the size
    std::string fLatinsky; // empty for goods
    std::string fKategorie;
    std::string fVyrobce;
    std::string fPopis;
    std::string fStanoviste;
    // Price of the smallest size step; ZapisPolozku scales it by the size index.
    int fZakladniCena = 0;
    // Selects the plant tables, parameters and 12% VAT, or the goods packaging and 21% VAT.
    bool fRostlina = true;
};

// Chooses a plant when g.Sance(88) holds, else a good; e.g. a plant named "Jedle korejská 'Aurea'"
// with the Latin "Abies koreana 'Aurea'".
tSkupinaPolozek VytvorSkupinu(tGenerator& g) {
    tSkupinaPolozek s;
    if (g.Sance(88)) {
        const tDruh& d = g.Vyber(kDruhy);
        std::string kultivar = g.Sance(40)
                                   ? std::string(g.Vyber(kKultivarJeden))
                                   : std::string(g.Vyber(kKultivarPrvni)) + ' ' + g.Vyber(kKultivarDruhe);
        s.fNazev = std::string(d.fCesky) + " '" + kultivar + "'";
        s.fLatinsky = std::string(d.fLatinsky) + " '" + kultivar + "'";
        s.fKategorie = KategorieTextem(d.fSkupina, false, g);
        s.fStanoviste = g.Vyber(kStanoviste);
        s.fZakladniCena = 39 + g.Cislo(900);
    } else {
        const tZbozi& z = g.Vyber(kZbozi);
        s.fNazev = z.fNazev;
        s.fKategorie = KategorieTextem(z.fKategorie, true, g);
        s.fZakladniCena = 19 + g.Cislo(600);
        s.fRostlina = false;
    }
    s.fVyrobce = g.Vyber(kVyrobci);
    // One to three sentences, separated by single spaces.
    const int vet = 1 + g.Cislo(3);
    for (int i = 0; i < vet; ++i) {
        if (i)
            s.fPopis += ' ';
        s.fPopis += g.Vyber(kVety);
    }
    return s;
}

// Consumes draws from g in a fixed order; adding, removing or reordering any draw here changes
// every later item, so kVerzeDat must be raised for cached feeds to be regenerated.
void ZapisPolozku(std::string& aText, const tSkupinaPolozek& s, int aCislo, int aSkupina, int aVelikost,
                  tGenerator& g) {
    const std::string velikost =
        s.fRostlina ? kVelikosti[aVelikost] : kBaleni[aVelikost % std::size(kBaleni)];
    std::string id;
    if (g.Sance(80)) {
        // Numeric code, e.g. item 42 gets "100042".
        id = std::to_string(100000 + aCislo);
    } else {
        // A shop's own code: the name's first three letters (characters, not bytes: a cut
        // inside a UTF-8 sequence would make the feed no XML), the number, the size.
        id = QString::fromUtf8(s.fNazev.data(), qsizetype(s.fNazev.size())).left(3).toUpper().toStdString();
        // E.g. a group named "Jedle …" at item 42 and size index 3 gives "JED-42-3".
        id += '-' + std::to_string(aCislo) + '-' + std::to_string(aVelikost);
    }
    const std::string nazev = s.fNazev + ", " + velikost;
    // PRODUCT is often the name with more words.
    const std::string plny =
        g.Sance(50) ? nazev : nazev + (s.fRostlina ? " – školkařský výpěstek" : " – skladem");

    aText += "<SHOPITEM>\n";
    Prvek(aText, "ITEM_ID", id);
    Prvek(aText, "PRODUCTNAME", nazev);
    Prvek(aText, "PRODUCT", plny);
    Prvek(aText, "DESCRIPTION", s.fPopis);
    Prvek(aText, "URL", "https://www.zahradnictvi-priklad.cz/produkt/" + std::to_string(aCislo));
    Prvek(aText, "IMGURL",
          "https://cdn.zahradnictvi-priklad.cz/obrazky/" + std::to_string(aSkupina) + "-" +
              std::to_string(aVelikost) + ".jpg");
    // Integer scaling by (size index + 2) / 2: a base of 200 gives 200 at index 0 and 500 at index
    // 3; a base of 39 at index 1 gives 58.
    const int korun = s.fZakladniCena * (aVelikost + 2) / 2;
    std::string cena;
    Cena(cena, korun, g.Sance(30));
    Prvek(aText, "PRICE_VAT", cena);
    Prvek(aText, "VAT", s.fRostlina ? "12%" : "21%");
    if (s.fRostlina) {
        Parametr(aText, "Latinský název", s.fLatinsky);
        Parametr(aText, "Velikost", velikost);
        Parametr(aText, "Stanoviště", s.fStanoviste);
    } else {
        Parametr(aText, "Balení", velikost);
    }
    Prvek(aText, "MANUFACTURER", s.fVyrobce);
    Prvek(aText, "CATEGORYTEXT", s.fKategorie);
    // Thirteen characters: the three-digit prefix and ten drawn digits.
    std::string ean = "859";
    for (int i = 0; i < 10; ++i)
        ean += char('0' + g.Cislo(10));
    Prvek(aText, "EAN", ean);
    Prvek(aText, "DELIVERY_DATE", std::to_string(g.Cislo(8)));
    aText += "    <DELIVERY>\n        <DELIVERY_ID>PPL</DELIVERY_ID>\n        "
             "<DELIVERY_PRICE>129</DELIVERY_PRICE>\n"
             "        <DELIVERY_PRICE_COD>159</DELIVERY_PRICE_COD>\n    </DELIVERY>\n";
    aText += "    <DELIVERY>\n        <DELIVERY_ID>ZASILKOVNA</DELIVERY_ID>\n        "
             "<DELIVERY_PRICE>89</DELIVERY_PRICE>\n"
             "        <DELIVERY_PRICE_COD>114</DELIVERY_PRICE_COD>\n    </DELIVERY>\n";
    // The same number for all sizes of one group, which is what ties them together as variants.
    Prvek(aText, "ITEMGROUP_ID", std::to_string(aSkupina));
    aText += "</SHOPITEM>\n";
}

// Throws tChyba when the device accepts fewer bytes than given; on success empties the buffer so
// ZapisFeed can keep appending to it.
void Zapis(QIODevice& aCil, std::string& aText) {
    if (aCil.write(aText.data(), qint64(aText.size())) != qint64(aText.size()))
        throw tChyba(QStringLiteral("Nelze zapsat data benchmarku: %1").arg(aCil.errorString()));
    aText.clear();
}

} // namespace

// Must match the parameter name ZapisPolozku writes for plants.
QString ParametrLatinskyNazev() {
    return QStringLiteral("Latinský název");
}

// FYTO_BENCH_DATA overrides the built-in folder; a trailing slash is added so callers can append
// file names directly.
QString SlozkaDat() {
    QString slozka = qEnvironmentVariable("FYTO_BENCH_DATA");
    if (slozka.isEmpty())
        slozka = QStringLiteral(FYTO_BENCH_DATA_DIR);
    if (!slozka.endsWith(u'/'))
        slozka += u'/';
    return slozka;
}

// The seed includes the count, so each feed size has its own fixed content rather than being a
// prefix of a larger one.
void ZapisFeed(QIODevice& aCil, int aPocet) {
    tGenerator g(20240501u + std::uint32_t(aPocet));
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SHOP>\n";
    int cislo = 0;
    int skupina = 0;
    while (cislo < aPocet) {
        const tSkupinaPolozek s = VytvorSkupinu(g);
        ++skupina;
        // One to four sizes of the same plant, different ones, rising.
        const int pocetVelikosti = 1 + g.Cislo(4);
        // The start leaves room for all the group's sizes: with four sizes the run can begin at
        // most at index 11 and end at 14.
        int velikost = g.Cislo(int(std::size(kVelikosti)) - pocetVelikosti + 1);
        // Item numbers start at 1; the inner loop stops mid-group once aPocet items are written,
        // so the last group may have fewer sizes.
        for (int v = 0; v < pocetVelikosti && cislo < aPocet; ++v, ++velikost)
            ZapisPolozku(text, s, ++cislo, skupina, velikost, g);
        // Flushing once the buffer passes 1 MiB keeps memory bounded however many items are
        // requested.
        if (text.size() > (1 << 20))
            Zapis(aCil, text);
    }
    text += "</SHOP>\n";
    Zapis(aCil, text);
}

// The folder name holds the count and data version, e.g. "feed-1000-v2/"; the cache test is only
// whether the feed file exists.
QString SlozkaSFeedem(int aPocet) {
    const QString slozka = SlozkaDat() + QStringLiteral("feed-%1-v%2/").arg(aPocet).arg(kVerzeDat);
    const QString soubor = slozka + QStringLiteral("Data/Produkty.xml");
    if (QFileInfo::exists(soubor))
        return slozka;
    if (!QDir().mkpath(slozka + QStringLiteral("Data")))
        throw tChyba(QStringLiteral("Nelze vytvořit složku %1").arg(slozka));
    // The shop whose catalogue is the feed, without a scientific-name parameter of its own.
    QFile ini(slozka + QStringLiteral("Config.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Main]\nTypEshopu=0\n") < 0)
        throw tChyba(QStringLiteral("Nelze zapsat %1").arg(ini.fileName()));
    ini.close();
    // A run stopped half way never leaves a half-written feed behind.
    QSaveFile cil(soubor);
    // Written through QSaveFile so the file only appears at its final name after commit succeeds,
    // keeping the existence check above meaningful.
    if (!cil.open(QIODevice::WriteOnly))
        throw tChyba(QStringLiteral("Nelze zapsat %1").arg(soubor));
    ZapisFeed(cil, aPocet);
    if (!cil.commit())
        throw tChyba(QStringLiteral("Nelze zapsat %1").arg(soubor));
    return slozka;
}

QString SouborFeedu(int aPocet) {
    return SlozkaSFeedem(aPocet) + QStringLiteral("Data/Produkty.xml");
}

// Seeded with a fixed 7, and one Sance draw is taken per id whether or not it is kept, so the
// result depends on the order of aIds as well as their values.
tProduktyVlastnosti VytvorVlastnosti(const QStringList& aIds) {
    tGenerator g(7u);
    tProduktyVlastnosti vlastnosti;
    for (const QString& id : aIds) {
        if (!g.Sance(5))
            continue;
        const int druh = g.Cislo(10);
        // Draws 0 to 5 give ppPodleKategorie, 6 and 7 ppAno, 8 and 9 ppNe.
        const tProduktPas pas = druh < 6 ? ppPodleKategorie : druh < 8 ? ppAno : ppNe;
        const QString organismy = g.Sance(15) ? QString::fromLatin1(g.Vyber(kOrganismy)) : QString();
        vlastnosti.ZapisVlastnosti(id, QString::fromLatin1(g.Vyber(kZeme)),
                                   QStringLiteral("CZ-%1").arg(100000 + g.Cislo(900000)), organismy, pas);
    }
    return vlastnosti;
}

// Adds each goods category both as the full path, exactly as KategorieTextem writes it for goods,
// and as the bare name.
tKategorie VytvorKategorieBezPasu() {
    tKategorie kategorie;
    for (const char* k : kKategorieZbozi) {
        kategorie.Pridej(QStringLiteral("Heureka.cz | Dům a zahrada | Zahrada | ") + QString::fromUtf8(k));
        kategorie.Pridej(QString::fromUtf8(k));
    }
    return kategorie;
}

// Builds one fixed order with up to aPocetRadku rows, fewer when aIds is shorter; the rows take
// the first ids in list order.
std::unique_ptr<tJsonObjednavka> VytvorObjednavku(const QStringList& aIds, int aPocetRadku) {
    auto o = std::make_unique<tJsonObjednavka>();
    o->fId = 25001;
    o->fName = QStringLiteral("Zahradnictví Petra Dvořáková");
    o->fCompanyName = QStringLiteral("Okrasné školky Dvořák s.r.o.");
    o->fAddress = QStringLiteral("Lipová 12");
    o->fCity = QStringLiteral("Litomyšl");
    o->fPostalCode = QStringLiteral("57001");
    int id = 0;
    for (int i = 0; i < aPocetRadku && i < aIds.size(); ++i) {
        auto r = std::make_unique<tJsonRadekObjednavky>();
        r->fId = ++id;
        r->fIdProduct = aIds[i];
        r->fName = QStringLiteral("Položka %1").arg(i + 1);
        // Amounts cycle 1, 2, 3, 4, 5 and then start over.
        r->fAmount = tCurrency::FromDouble(1 + i % 5);
        o->fRows.Pridej(std::move(r));
    }
    return o;
}

} // namespace BenchData
