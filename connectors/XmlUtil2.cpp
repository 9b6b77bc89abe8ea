#include "connectors/XmlUtil2.h"

#include "connectors/MistniKopie.h"
#include "core/Chyba.h"
#include "core/Soubezne.h"

#include <QFileDevice>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>

namespace {

// Comments and processing instructions are kept so that text mixed with them is detected.
// An element's text that is its first child is kept in the element itself: half the nodes
// of a feed, whose elements mostly hold one text each.
constexpr unsigned kVolbyCteni =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_embed_pcdata;

// pugixml's memory in blocks of its own, apart from the program's heap. A feed's tree is
// larger than its file; in the heap, the products read from it would be placed among the
// tree's freed pieces and keep the process that large long after the tree is gone. A block is
// handed back to the system when its last piece is freed; blocks of 64 MB are beyond every
// size the C library serves from its heap, so they really go back. Big pieces (the document
// buffer) get memory of their own.
class tPametXml {
public:
    static void* Alokuj(size_t aVelikost);
    static void Uvolni(void* aPamet);

private:
    static constexpr size_t kBlok = size_t(64) << 20;
    static constexpr size_t kVlastni = kBlok / 8;
    static constexpr std::uint64_t kZnacka = 0x46594B4F584D4C31ull; // marks our pieces
    struct tBlok {
        size_t fZivych = 0;  // pieces not freed yet
        size_t fPouzito = 0; // bytes handed out from the block's start
    };
    struct alignas(16) tHlavicka {
        tBlok* fBlok; // none: a piece of its own
        std::uint64_t fZnacka;
    };
    static std::mutex& Zamek() {
        static std::mutex zamek;
        return zamek;
    }
    static tBlok* gAktualni;
};

tPametXml::tBlok* tPametXml::gAktualni = nullptr;

void* tPametXml::Alokuj(size_t aVelikost) {
    const size_t celkem = sizeof(tHlavicka) + ((aVelikost + 15) & ~size_t(15));
    if (celkem < aVelikost)
        return nullptr;
    if (celkem > kVlastni) {
        auto* h = static_cast<tHlavicka*>(std::malloc(celkem));
        if (!h)
            return nullptr;
        *h = {nullptr, kZnacka};
        return h + 1;
    }
    std::lock_guard<std::mutex> zamek(Zamek());
    constexpr size_t kZacatek = (sizeof(tBlok) + 15) & ~size_t(15);
    if (!gAktualni || gAktualni->fPouzito + celkem > kBlok) {
        if (gAktualni && gAktualni->fZivych == 0) {
            gAktualni->fPouzito = kZacatek; // empty: used again from its start
        } else {
            void* pamet = std::malloc(kBlok);
            if (!pamet)
                return nullptr;
            gAktualni = new (pamet) tBlok{0, kZacatek}; // the one it replaces goes with its last piece
        }
    }
    auto* h = reinterpret_cast<tHlavicka*>(reinterpret_cast<char*>(gAktualni) + gAktualni->fPouzito);
    gAktualni->fPouzito += celkem;
    ++gAktualni->fZivych;
    *h = {gAktualni, kZnacka};
    return h + 1;
}

void tPametXml::Uvolni(void* aPamet) {
    if (!aPamet)
        return;
    tHlavicka* h = static_cast<tHlavicka*>(aPamet) - 1;
    if (h->fZnacka != kZnacka) {
        std::free(aPamet); // from before these functions were set
        return;
    }
    h->fZnacka = 0;
    if (!h->fBlok) {
        std::free(h);
        return;
    }
    std::lock_guard<std::mutex> zamek(Zamek());
    tBlok* blok = h->fBlok;
    if (--blok->fZivych > 0)
        return;
    if (blok == gAktualni)
        blok->fPouzito = (sizeof(tBlok) + 15) & ~size_t(15);
    else
        std::free(blok);
}

// Before any document exists.
const bool kPametXmlNastavena = [] {
    pugi::set_memory_management_functions(tPametXml::Alokuj, tPametXml::Uvolni);
    return true;
}();

QByteArray Dekoduj(const QByteArray& aData, QStringConverter::Encoding aKodovani) {
    QStringDecoder dekoder(aKodovani); // drops a leading byte-order mark
    return QString(dekoder(aData)).toUtf8();
}

// The encoding named in the XML declaration at the very start of the document, if any.
QByteArray DeklarovaneKodovani(const QByteArray& aData) {
    if (!aData.startsWith("<?xml"))
        return {};
    qsizetype konec = aData.indexOf("?>");
    if (konec < 0 || konec > 1024)
        return {};
    static const QRegularExpression re(
        QStringLiteral("^<\\?xml\\s.*?\\bencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._:\\-]*)\\1"),
        QRegularExpression::DotMatchesEverythingOption);
    auto m = re.match(QString::fromLatin1(aData.left(konec)));
    return m.hasMatch() ? m.captured(2).toLatin1() : QByteArray();
}

bool JeUtf8(const QByteArray& aNazev) {
    QByteArray n = aNazev.toLower();
    return n == "utf-8" || n == "utf8";
}

tChyba ChybaJedinehoTextu(pugi::xml_node aPrvek) {
    return tChyba(QStringLiteral("Prvek XML <%1> neobsahuje jediný textový uzel.")
                      .arg(QString::fromUtf8(aPrvek.name())));
}

QString PopisStavu(pugi::xml_parse_status aStav) {
    switch (aStav) {
    case pugi::status_out_of_memory:
        return QStringLiteral("nedostatek paměti");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("nerozpoznaná značka");
    case pugi::status_bad_pi:
        return QStringLiteral("chybná deklarace nebo instrukce pro zpracování");
    case pugi::status_bad_comment:
        return QStringLiteral("chybný komentář");
    case pugi::status_bad_cdata:
        return QStringLiteral("chybná sekce CDATA");
    case pugi::status_bad_doctype:
        return QStringLiteral("chybná deklarace typu dokumentu");
    case pugi::status_bad_pcdata:
        return QStringLiteral("chybný text");
    case pugi::status_bad_start_element:
        return QStringLiteral("chybná počáteční značka prvku");
    case pugi::status_bad_attribute:
        return QStringLiteral("chybný atribut");
    case pugi::status_bad_end_element:
        return QStringLiteral("chybná koncová značka prvku");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("koncová značka neodpovídá otevřenému prvku");
    default:
        return QStringLiteral("chyba čtení");
    }
}

// How a document's bytes are to be read, from its first bytes: a byte-order mark or the
// zero bytes of UTF-16/32 say it, else the XML declaration.
struct tKodovaniXml {
    std::optional<QStringConverter::Encoding> fUnicode; // UTF-16 or UTF-32
    QByteArray fNazev;                                  // another declared encoding
    int fZnacka = 0;                                    // bytes of a UTF-8 byte-order mark
    bool JeUtf8() const { return !fUnicode && fNazev.isEmpty(); }
};

tKodovaniXml ZjistiKodovani(const QByteArray& aData) {
    using E = QStringConverter::Encoding;
    static const std::pair<QByteArray, E> kZacatky[] = {
        {QByteArray("\x00\x00\xFE\xFF", 4), E::Utf32BE}, {QByteArray("\x00\x00\x00<", 4), E::Utf32BE},
        {QByteArray("\xFF\xFE\x00\x00", 4), E::Utf32LE}, {QByteArray("<\x00\x00\x00", 4), E::Utf32LE},
        {QByteArray("\xFE\xFF", 2), E::Utf16BE},         {QByteArray("\x00<\x00?", 4), E::Utf16BE},
        {QByteArray("\xFF\xFE", 2), E::Utf16LE},         {QByteArray("<\x00?\x00", 4), E::Utf16LE}};
    tKodovaniXml k;
    if (aData.startsWith("\xEF\xBB\xBF")) {
        k.fZnacka = 3;
        return k;
    }
    for (const auto& [zacatek, kodovani] : kZacatky)
        if (aData.startsWith(zacatek)) {
            k.fUnicode = kodovani;
            return k;
        }
    QByteArray nazev = DeklarovaneKodovani(aData);
    // A declaration readable as ASCII cannot really be UTF-16 or UTF-32: such a label is wrong, read UTF-8.
    const QByteArray maly = nazev.toLower();
    if (!nazev.isEmpty() && !JeUtf8(nazev) && !maly.startsWith("utf-16") && !maly.startsWith("utf-32"))
        k.fNazev = nazev;
    return k;
}

void ChybaCteni(pugi::xml_parse_result aVysledek, const QByteArray& aUtf8) {
    if (aVysledek.status == pugi::status_no_document_element)
        throw tChyba(QStringLiteral("Dokument XML je prázdný nebo neobsahuje žádný prvek."));
    int radek, sloupec;
    PoziceVTextu(aUtf8, static_cast<qsizetype>(aVysledek.offset), radek, sloupec);
    throw tChyba(QStringLiteral("Chyba v dokumentu XML na řádku %1, sloupci %2: %3.")
                     .arg(radek)
                     .arg(sloupec)
                     .arg(PopisStavu(aVysledek.status)));
}

} // namespace

QByteArray PrevedXmlNaUtf8(const QByteArray& aData) {
    const tKodovaniXml k = ZjistiKodovani(aData);
    if (k.fUnicode)
        return Dekoduj(aData, *k.fUnicode);
    if (k.JeUtf8())
        return k.fZnacka ? aData.mid(k.fZnacka) : aData;
    QStringDecoder dekoder(k.fNazev.constData());
    if (!dekoder.isValid())
        throw tChyba(QStringLiteral("Kódování dokumentu XML „%1“ není podporováno.")
                         .arg(QString::fromLatin1(k.fNazev)));
    return QString(dekoder(aData)).toUtf8();
}

void NactiXmlDokument(const QByteArray& aData, pugi::xml_document& aDokument) {
    QByteArray utf8 = PrevedXmlNaUtf8(aData);
    pugi::xml_parse_result vysledek = aDokument.load_buffer(
        utf8.constData(), static_cast<size_t>(utf8.size()), kVolbyCteni, pugi::encoding_utf8);
    if (!vysledek)
        ChybaCteni(vysledek, utf8);
}

namespace {

// Reads a file (any stream of known size) whole into a buffer of pugixml's allocator, without a
// UTF-8 byte-order mark, so that it can be parsed where it lies: a big feed is in memory once,
// not twice. None (the stream back at its start) for streams that take the way through a copy:
// sequential ones, documents in another encoding than UTF-8, files changing under us.
char* CtiDoBufferu(QIODevice& aProud, size_t& aDelka) {
    const qint64 zacatek = aProud.pos();
    const qint64 velikost = aProud.isSequential() ? -1 : aProud.size() - zacatek;
    if (velikost <= 0 || velikost >= qint64(1) << 40)
        return nullptr;
    const tKodovaniXml kodovani = ZjistiKodovani(aProud.peek(2048));
    if (!kodovani.JeUtf8())
        return nullptr;
    const int znacka = kodovani.fZnacka;
    char* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(size_t(velikost)));
    if (!buffer)
        throw tChyba(QStringLiteral("Nedostatek paměti pro dokument XML (%1 bajtů).").arg(velikost));
    qint64 precteno = 0;
    while (precteno < velikost) {
        const qint64 n = aProud.read(buffer + precteno, velikost - precteno);
        if (n <= 0)
            break;
        precteno += n;
    }
    if (precteno != velikost || aProud.read(1).size() != 0) {
        // Shorter or longer than it said: read it whole instead.
        pugi::get_memory_deallocation_function()(buffer);
        aProud.seek(zacatek);
        return nullptr;
    }
    if (auto* soubor = qobject_cast<QFileDevice*>(&aProud);
        soubor && soubor->error() != QFileDevice::NoError) {
        pugi::get_memory_deallocation_function()(buffer);
        NactiCelyProud(aProud); // throws the read error
    }
    if (znacka)
        std::memmove(buffer, buffer + znacka, size_t(velikost - znacka));
    aDelka = size_t(velikost - znacka);
    return buffer;
}

size_t gNejmensiCast = size_t(8) << 20;
int gCasti = 0;

} // namespace

void NactiXmlDokument(QIODevice& aProud, pugi::xml_document& aDokument) {
    const qint64 zacatek = aProud.pos();
    size_t delka = 0;
    char* buffer = CtiDoBufferu(aProud, delka);
    if (!buffer) {
        NactiXmlDokument(NactiCelyProud(aProud), aDokument);
        return;
    }
    // The document owns the buffer from here on, also when the parsing fails.
    pugi::xml_parse_result vysledek =
        aDokument.load_buffer_inplace_own(buffer, delka, kVolbyCteni, pugi::encoding_utf8);
    if (vysledek)
        return;
    aDokument.reset();
    // The buffer was changed by the parsing: the position of the error is counted in the file.
    const qsizetype znacka = aProud.size() - zacatek - qint64(delka);
    QByteArray puvodni;
    if (aProud.seek(zacatek + znacka))
        puvodni = aProud.read(qint64(vysledek.offset));
    ChybaCteni(vysledek, puvodni);
}

// --- a document in parts --------------------------------------------------------

void NastavDeleniXml(size_t aNejmensiCast, int aCasti) {
    gNejmensiCast = std::max<size_t>(1, aNejmensiCast);
    gCasti = aCasti;
}

void tXmlPoCastech::tUvolneniBufferu::operator()(char* aBuffer) const {
    pugi::get_memory_deallocation_function()(aBuffer);
}

tXmlPoCastech::tXmlPoCastech() = default;

tXmlPoCastech::~tXmlPoCastech() {
    Uvolni();
}

void tXmlPoCastech::Uvolni() {
    fRodice.clear();
    fCasti.clear();
    fBuffer.reset();
}

bool tXmlPoCastech::Rozeber(size_t aDelka, std::string_view aKonecPolozky) {
    char* const buffer = fBuffer.get();
    const std::string_view text(buffer, aDelka);
    const int vlaken = gCasti > 0 ? gCasti : std::clamp(QThread::idealThreadCount(), 1, 8);
    const size_t casti = std::clamp<size_t>(aDelka / gNejmensiCast, 1, size_t(vlaken));

    // The root's end tag: the last thing in the document but white space.
    size_t konec = aDelka;
    auto bila = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (konec > 0 && bila(text[konec - 1]))
        --konec;
    size_t znackaKorene = std::string_view::npos; // where "</root>" starts
    std::string jmenoKorene;
    if (konec > 0 && text[konec - 1] == '>') {
        size_t i = konec - 1;
        while (i > 0 && bila(text[i - 1]))
            --i;
        const size_t konecJmena = i;
        while (i > 0 && text[i - 1] != '/' && text[i - 1] != '<' && text[i - 1] != '>' && !bila(text[i - 1]))
            --i;
        if (i >= 2 && text[i - 1] == '/' && text[i - 2] == '<' && i < konecJmena) {
            znackaKorene = i - 2;
            jmenoKorene = std::string(text.substr(i, konecJmena - i));
        }
    }

    // Cuts right after an item's end tag, one near every 1/n of the document, before the root's
    // end tag; the last part stops before that tag, which was read above.
    const bool jeZnacka =
        aKonecPolozky.size() > 3 && aKonecPolozky.substr(0, 2) == "</" && aKonecPolozky.back() == '>';
    std::vector<size_t> hranice{0};
    if (casti > 1 && znackaKorene != std::string_view::npos && jeZnacka) {
        for (size_t k = 1; k < casti; ++k) {
            const size_t od = std::max(hranice.back(), aDelka / casti * k);
            const size_t nalez = text.find(aKonecPolozky, od);
            if (nalez == std::string_view::npos || nalez + aKonecPolozky.size() >= znackaKorene)
                break;
            hranice.push_back(nalez + aKonecPolozky.size());
        }
    }
    const size_t n = hranice.size();
    hranice.push_back(n > 1 ? znackaKorene : aDelka);

    fCasti.clear();
    for (size_t i = 0; i < n; ++i)
        fCasti.push_back(std::make_unique<pugi::xml_document>());
    std::vector<pugi::xml_parse_result> vysledky(n);
    auto rozeber = [&](size_t i) {
        // Fragments keep declarations and document types: they are errors among the root's children.
        const unsigned volby =
            kVolbyCteni | (i > 0 ? pugi::parse_fragment | pugi::parse_doctype | pugi::parse_declaration : 0u);
        vysledky[i] = fCasti[i]->load_buffer_inplace(buffer + hranice[i], hranice[i + 1] - hranice[i], volby,
                                                     pugi::encoding_utf8);
    };
    SpustSoubezne(n, rozeber);

    if (n == 1) {
        if (!vysledky[0])
            return false;
        fRodice = {fCasti[0]->document_element()};
        return true;
    }
    // The first part ends with just the root open, right after one of the root's children, an
    // item, was closed: so the element last closed is the root's last child, and nothing on the
    // way down from it bears the item's name.
    const std::string_view jmenoPolozky = aKonecPolozky.substr(2, aKonecPolozky.size() - 3);
    const pugi::xml_node koren = fCasti[0]->document_element();
    if (vysledky[0].status != pugi::status_end_element_mismatch ||
        size_t(vysledky[0].offset) != hranice[1] - 1 || !koren || koren.next_sibling() ||
        koren.name() != std::string_view(jmenoKorene) || koren.last_child().name() != jmenoPolozky)
        return false;
    for (pugi::xml_node u = koren.last_child().last_child(); u; u = u.last_child())
        if (u.type() == pugi::node_element && u.name() == jmenoPolozky)
            return false;
    // The other parts are whole runs of the root's children (the last one up to the root's end tag).
    for (size_t i = 1; i < n; ++i) {
        if (!vysledky[i])
            return false;
        // What only the document itself may hold is an error among the root's children.
        for (pugi::xml_node u = fCasti[i]->first_child(); u; u = u.next_sibling())
            if (u.type() == pugi::node_doctype || u.type() == pugi::node_declaration)
                return false;
    }
    fRodice.push_back(koren);
    for (size_t i = 1; i < n; ++i)
        fRodice.push_back(*fCasti[i]);
    return true;
}

void NactiXmlDokumentPoCastech(QIODevice& aProud, std::string_view aKonecPolozky, tXmlPoCastech& aVysledek) {
    aVysledek.Uvolni();
    const qint64 zacatek = aProud.pos();
    size_t delka = 0;
    if (char* buffer = CtiDoBufferu(aProud, delka)) {
        aVysledek.fBuffer.reset(buffer);
        if (aVysledek.Rozeber(delka, aKonecPolozky))
            return;
        // Read again the plain way, which also says where a broken document is wrong.
        aVysledek.Uvolni();
        if (!aProud.seek(zacatek))
            throw tChyba(QStringLiteral("Dokument XML nelze přečíst znovu."));
    }
    auto dokument = std::make_unique<pugi::xml_document>();
    NactiXmlDokument(aProud, *dokument);
    aVysledek.fRodice = {dokument->document_element()};
    aVysledek.fCasti.push_back(std::move(dokument));
}

pugi::xml_node NajdiUzel(pugi::xml_node aUzel, const QString& aCesta) {
    QByteArray cesta = aCesta.toUtf8();
    qsizetype zacatek = 0;
    while (aUzel) {
        qsizetype lomitko = cesta.indexOf('\\', zacatek);
        QByteArray jmeno = cesta.mid(zacatek, lomitko < 0 ? -1 : lomitko - zacatek);
        if (jmeno.isEmpty())
            return {};
        pugi::xml_node shoda = NajdiPrvek(aUzel, std::string_view(jmeno.constData(), size_t(jmeno.size())));
        if (!shoda || lomitko < 0)
            return shoda;
        aUzel = shoda;
        zacatek = lomitko + 1;
    }
    return {};
}

pugi::xml_node NajdiPrvek(pugi::xml_node aUzel, std::string_view aJmeno) {
    for (pugi::xml_node n = aUzel.first_child(); n; n = n.next_sibling())
        if (JeJmenoPrvku(n, aJmeno))
            return n;
    return {};
}

QString DejHodnotuUzlu(pugi::xml_node aUzel, const QString& aCesta, const QString& aVychozi) {
    return DejTextPrvku(NajdiUzel(aUzel, aCesta), aVychozi);
}

const char* DejTextPrvkuUtf8(pugi::xml_node aPrvek) {
    if (!aPrvek)
        return "";
    // A text that is the element's first child is kept in the element (parse_embed_pcdata).
    const char* vlastni = aPrvek.type() == pugi::node_element ? aPrvek.value() : "";
    pugi::xml_node dite = aPrvek.first_child();
    if (*vlastni) {
        if (dite)
            throw ChybaJedinehoTextu(aPrvek);
        return vlastni;
    }
    if (!dite)
        return "";
    if (dite.next_sibling() || (dite.type() != pugi::node_pcdata && dite.type() != pugi::node_cdata))
        throw ChybaJedinehoTextu(aPrvek);
    return dite.value();
}

QString DejTextPrvku(pugi::xml_node aPrvek, const QString& aVychozi) {
    const char* text = DejTextPrvkuUtf8(aPrvek);
    return *text ? QString::fromUtf8(text) : aVychozi;
}
