#include "connectors/XmlUtil2.h"

#include "connectors/MistniKopie.h"
#include "core/Chyba.h"
#include "core/Cp1250.h"
#include "core/Soubezne.h"

#include <QFileDevice>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>

namespace {

// Comments and processing instructions are kept so that text mixed with them is detected.
// An element's text that is its first child is kept in the element itself: half the nodes
// of a feed, whose elements mostly hold one text each. White space alone is a value too when it
// is an element's only content (<PRODUCTNAME>  </PRODUCTNAME>); between elements it is dropped.
constexpr unsigned kVolbyCteni = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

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
    // While a scope is open, freed pieces of the sizes pugixml's pages have are kept and handed
    // out again: a document read part by part builds each part's tree in the memory the previous
    // one left, still warm, instead of fresh memory the system must first clear.
    static void OtevriZasobu();
    static void ZavriZasobu();

private:
    static constexpr size_t kBlok = size_t(64) << 20;
    static constexpr size_t kVlastni = kBlok / 8;
    static constexpr size_t kNejvetsiVZasobe = size_t(64) << 10;
    static constexpr std::uint32_t kZnacka = 0x46594B4Fu; // marks our pieces
    struct tBlok {
        size_t fZivych = 0;  // pieces not freed yet (kept ones count)
        size_t fPouzito = 0; // bytes handed out from the block's start
    };
    struct alignas(16) tHlavicka {
        tBlok* fBlok; // none: a piece of its own
        std::uint32_t fVelikost;
        std::uint32_t fZnacka;
    };
    struct tVolne {
        std::uint32_t fVelikost;
        std::vector<tHlavicka*> fKusy;
    };
    static std::mutex& Zamek() {
        static std::mutex zamek;
        return zamek;
    }
    static void UvolniVBloku(tHlavicka* aKus); // under the lock
    static tBlok* gAktualni;
    static int gZasoby;
    static std::vector<tVolne>* gVolne;
};

tPametXml::tBlok* tPametXml::gAktualni = nullptr;
int tPametXml::gZasoby = 0;
std::vector<tPametXml::tVolne>* tPametXml::gVolne = nullptr;

void* tPametXml::Alokuj(size_t aVelikost) {
    const size_t celkem = sizeof(tHlavicka) + ((aVelikost + 15) & ~size_t(15));
    if (celkem < aVelikost)
        return nullptr;
    if (celkem > kVlastni) {
        auto* h = static_cast<tHlavicka*>(std::malloc(celkem));
        if (!h)
            return nullptr;
        *h = {nullptr, 0, kZnacka};
        return h + 1;
    }
    std::lock_guard<std::mutex> zamek(Zamek());
    if (gVolne)
        for (tVolne& v : *gVolne)
            if (v.fVelikost == celkem && !v.fKusy.empty()) {
                tHlavicka* h = v.fKusy.back();
                v.fKusy.pop_back();
                h->fZnacka = kZnacka;
                return h + 1;
            }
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
    *h = {gAktualni, std::uint32_t(celkem), kZnacka};
    return h + 1;
}

void tPametXml::UvolniVBloku(tHlavicka* aKus) {
    tBlok* blok = aKus->fBlok;
    if (--blok->fZivych > 0)
        return;
    if (blok == gAktualni)
        blok->fPouzito = (sizeof(tBlok) + 15) & ~size_t(15);
    else
        std::free(blok);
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
    if (gZasoby > 0 && h->fVelikost <= kNejvetsiVZasobe) {
        for (tVolne& v : *gVolne)
            if (v.fVelikost == h->fVelikost) {
                v.fKusy.push_back(h);
                return;
            }
        if (gVolne->size() < 4) { // pugixml's pages come in one or two sizes
            gVolne->push_back({h->fVelikost, {h}});
            return;
        }
    }
    UvolniVBloku(h);
}

void tPametXml::OtevriZasobu() {
    std::lock_guard<std::mutex> zamek(Zamek());
    if (gZasoby++ == 0 && !gVolne)
        gVolne = new std::vector<tVolne>;
}

void tPametXml::ZavriZasobu() {
    std::lock_guard<std::mutex> zamek(Zamek());
    if (--gZasoby > 0)
        return;
    for (tVolne& v : *gVolne)
        for (tHlavicka* h : v.fKusy)
            UvolniVBloku(h);
    gVolne->clear();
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

QByteArray PrevedXmlNaUtf8(const QByteArray& aData) {
    const tKodovaniXml k = ZjistiKodovani(aData);
    if (k.fUnicode)
        return Dekoduj(aData, *k.fUnicode);
    if (k.JeUtf8())
        return k.fZnacka ? aData.mid(k.fZnacka) : aData;
    // The Czech shops' own 8-bit encoding does not depend on what Qt was built with.
    if (Cp1250::JeNazev(k.fNazev))
        return Cp1250::Dekoduj(aData).toUtf8();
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

namespace {

// Half a megabyte: a part and its tree stay in a core's own cache while it is read.
constexpr size_t kCast = size_t(512) << 10;
size_t gCast = kCast;
int gVlaken = 0;

bool BilyZnak(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the root's end tag starts when it is the last thing in the text but white space
// (npos when it is not), and the root's name.
size_t ZnackaKorene(std::string_view aText, std::string& aJmeno) {
    size_t konec = aText.size();
    while (konec > 0 && BilyZnak(aText[konec - 1]))
        --konec;
    if (konec == 0 || aText[konec - 1] != '>')
        return std::string_view::npos;
    size_t i = konec - 1;
    while (i > 0 && BilyZnak(aText[i - 1]))
        --i;
    const size_t konecJmena = i;
    while (i > 0 && aText[i - 1] != '/' && aText[i - 1] != '<' && aText[i - 1] != '>' &&
           !BilyZnak(aText[i - 1]))
        --i;
    if (i < 2 || aText[i - 1] != '/' || aText[i - 2] != '<' || i == konecJmena)
        return std::string_view::npos;
    aJmeno = std::string(aText.substr(i, konecJmena - i));
    return i - 2;
}

// A buffer of the C library's heap that keeps its memory from part to part.
struct tBuffer {
    char* fData = nullptr;
    size_t fKapacita = 0;
    tBuffer() = default;
    tBuffer(const tBuffer&) = delete;
    tBuffer& operator=(const tBuffer&) = delete;
    ~tBuffer() { std::free(fData); }
    void Zajisti(size_t aVelikost) { // keeps the bytes it holds
        if (aVelikost <= fKapacita)
            return;
        const size_t nova = std::max(aVelikost, fKapacita + fKapacita / 2);
        char* data = static_cast<char*>(std::realloc(fData, nova));
        if (!data)
            throw std::bad_alloc();
        fData = data;
        fKapacita = nova;
    }
};

// Keeps pugixml's freed pages for reuse while a document is read in parts.
struct tZasobaXml {
    tZasobaXml() { tPametXml::OtevriZasobu(); }
    ~tZasobaXml() { tPametXml::ZavriZasobu(); }
    tZasobaXml(const tZasobaXml&) = delete;
    tZasobaXml& operator=(const tZasobaXml&) = delete;
};

// One reading of a document in parts: the threads take turns reading the next part from the
// stream, then each parses its part and hands it over while the next one is read.
class tCteniPoCastech {
public:
    tCteniPoCastech(QIODevice& aProud, std::string_view aKonecPolozky,
                    const std::function<void(size_t, pugi::xml_node)>& aCast)
        : fProud(aProud), fKonecPolozky(aKonecPolozky),
          fJmenoPolozky(aKonecPolozky.substr(2, aKonecPolozky.size() - 3)), fCast(aCast) {}

    // True when every part was sound and handed over.
    bool Projdi(int aVlaken);
    size_t PocetCasti() const { return fDalsi; }

private:
    // The next part into aBuffer, under the lock; false when there is none (or reading failed).
    bool Precti(tBuffer& aBuffer, size_t& aDelka, size_t& aIndex, bool& aPosledni);
    void Pracuj();
    bool ZpracujCast(pugi::xml_document& aDokument, char* aText, size_t aDelka, size_t aIndex,
                     bool aPosledni);
    void Selhani() { fSelhalo.store(true, std::memory_order_relaxed); }

    QIODevice& fProud;
    const std::string_view fKonecPolozky, fJmenoPolozky;
    const std::function<void(size_t, pugi::xml_node)>& fCast;
    std::mutex fZamek;
    std::vector<char> fZbytek; // read after the last cut
    bool fKonecSouboru = false;
    size_t fDalsi = 0; // index of the next part
    std::atomic<bool> fSelhalo{false};
    std::string fKorenZacatku, fKorenKonce; // the root's name in its start tag and in its end tag
    bool fMaKonec = false;
    std::exception_ptr fChyba; // of aCast
};

bool tCteniPoCastech::Precti(tBuffer& aBuffer, size_t& aDelka, size_t& aIndex, bool& aPosledni) {
    if (fKonecSouboru || fSelhalo.load(std::memory_order_relaxed))
        return false;
    const size_t hledany = fKonecPolozky.size();
    aBuffer.Zajisti(fZbytek.size() + gCast + 1);
    if (!fZbytek.empty())
        std::memcpy(aBuffer.fData, fZbytek.data(), fZbytek.size());
    aDelka = fZbytek.size();
    fZbytek.clear();
    aPosledni = false;
    for (;;) {
        // The next gCast bytes, or what is left.
        aBuffer.Zajisti(aDelka + gCast + 1); // and a byte after the part (see ZpracujCast)
        const size_t od = aDelka;
        while (aDelka - od < gCast) {
            const qint64 n = fProud.read(aBuffer.fData + aDelka, qint64(gCast - (aDelka - od)));
            if (n < 0) {
                Selhani(); // read whole again, which reports the error
                return false;
            }
            if (n == 0)
                break;
            aDelka += size_t(n);
        }
        if (aDelka - od < gCast) {
            aPosledni = fKonecSouboru = true;
            break;
        }
        // Cut after the last item end tag. What was kept from before holds none, so only the new
        // bytes are searched, with the end of the old ones where a tag may begin.
        const size_t odHledani = od >= hledany ? od - hledany + 1 : 0;
        const size_t nalez =
            std::string_view(aBuffer.fData + odHledani, aDelka - odHledani).rfind(fKonecPolozky);
        if (nalez != std::string_view::npos) {
            const size_t rez = odHledani + nalez + hledany;
            fZbytek.assign(aBuffer.fData + rez, aBuffer.fData + aDelka);
            aDelka = rez;
            break;
        }
        // An item longer than a part: read on.
    }
    aIndex = fDalsi++;
    if (aPosledni && aIndex == 0) {
        Selhani(); // one part after all: read whole
        return false;
    }
    return true;
}

bool tCteniPoCastech::ZpracujCast(pugi::xml_document& aDokument, char* aText, size_t aDelka, size_t aIndex,
                                  bool aPosledni) {
    if (aPosledni) {
        // The last part stops before the root's end tag.
        std::string koren;
        const size_t znacka = ZnackaKorene(std::string_view(aText, aDelka), koren);
        if (znacka == std::string_view::npos)
            return false;
        {
            std::lock_guard<std::mutex> zamek(fZamek);
            fKorenKonce = std::move(koren);
            fMaKonec = true;
        }
        aDelka = znacka;
    }
    // The parser takes a zero byte for the end of its text: a part that holds one would seem to
    // end there, whole. No document may hold one; the whole document's reading says where.
    if (std::memchr(aText, 0, aDelka))
        return false;
    // It also drops a byte-order mark at the start of a buffer, which after a cut is a character
    // of the text.
    if (aIndex > 0 && std::string_view(aText, aDelka).starts_with("\xEF\xBB\xBF"))
        return false;
    // Fragments keep declarations and document types: they are errors among the root's children.
    const unsigned volby =
        kVolbyCteni |
        (aIndex > 0 ? pugi::parse_fragment | pugi::parse_doctype | pugi::parse_declaration : 0u);
    // The parser ends a text where its buffer ends with the buffer's last byte unread: a fragment
    // gets a zero byte after it (the byte after a part is no longer needed) so that a text at its
    // end is read whole, as the parser does with a copy of its own.
    size_t delka = aDelka;
    if (aIndex > 0)
        aText[delka++] = 0;
    const pugi::xml_parse_result vysledek =
        aDokument.load_buffer_inplace(aText, delka, volby, pugi::encoding_utf8);
    pugi::xml_node rodic;
    if (aIndex == 0) {
        // The first part ends with just the root open, right after one of the root's children,
        // an item, was closed: so the element last closed is the root's last child, and nothing
        // on the way down from it bears the item's name.
        const pugi::xml_node koren = aDokument.document_element();
        if (vysledek.status != pugi::status_end_element_mismatch || size_t(vysledek.offset) != aDelka - 1 ||
            !koren || koren.next_sibling() || koren.last_child().name() != fJmenoPolozky)
            return false;
        for (pugi::xml_node u = koren.last_child().last_child(); u; u = u.last_child())
            if (u.type() == pugi::node_element && u.name() == fJmenoPolozky)
                return false;
        {
            std::lock_guard<std::mutex> zamek(fZamek);
            fKorenZacatku = koren.name();
        }
        rodic = koren;
    } else {
        // The other parts are whole runs of the root's children; what only the document itself
        // may hold is an error among them.
        if (!vysledek)
            return false;
        for (pugi::xml_node u = aDokument.first_child(); u; u = u.next_sibling())
            if (u.type() == pugi::node_doctype || u.type() == pugi::node_declaration)
                return false;
        rodic = aDokument;
    }
    fCast(aIndex, rodic);
    return true;
}

void tCteniPoCastech::Pracuj() {
    tBuffer buffer;
    pugi::xml_document dokument;
    try {
        for (;;) {
            size_t delka = 0, index = 0;
            bool posledni = false;
            {
                std::lock_guard<std::mutex> zamek(fZamek);
                if (!Precti(buffer, delka, index, posledni))
                    return;
            }
            const bool dobra = ZpracujCast(dokument, buffer.fData, delka, index, posledni);
            dokument.reset();
            if (!dobra) {
                Selhani();
                return;
            }
        }
    } catch (...) {
        std::lock_guard<std::mutex> zamek(fZamek);
        if (!fChyba)
            fChyba = std::current_exception();
        Selhani();
    }
}

bool tCteniPoCastech::Projdi(int aVlaken) {
    SpustSoubezne(size_t(aVlaken), [this](size_t) { Pracuj(); });
    if (fChyba)
        std::rethrow_exception(fChyba);
    return !fSelhalo.load() && fMaKonec && fKorenZacatku == fKorenKonce;
}

} // namespace

void NastavDeleniXml(size_t aCast, int aVlaken) {
    gCast = std::max<size_t>(1, aCast);
    gVlaken = aVlaken;
}

void NastavDeleniXml() {
    NastavDeleniXml(kCast, 0);
}

size_t CtiXmlPoCastech(QIODevice& aProud, std::string_view aKonecPolozky, const std::function<void()>& aZnovu,
                       const std::function<void(size_t, pugi::xml_node)>& aCast) {
    const qint64 zacatek = aProud.pos();
    const qint64 velikost = aProud.isSequential() ? -1 : aProud.size() - zacatek;
    const bool jeZnacka =
        aKonecPolozky.size() > 3 && aKonecPolozky.substr(0, 2) == "</" && aKonecPolozky.back() == '>';
    if (jeZnacka && velikost >= qint64(2 * gCast)) {
        const tKodovaniXml kodovani = ZjistiKodovani(aProud.peek(2048));
        if (kodovani.JeUtf8() &&
            (kodovani.fZnacka == 0 || aProud.skip(kodovani.fZnacka) == kodovani.fZnacka)) {
            bool hotovo = false;
            size_t casti = 0;
            {
                tZasobaXml zasoba;
                tCteniPoCastech cteni(aProud, aKonecPolozky, aCast);
                hotovo = cteni.Projdi(gVlaken > 0 ? gVlaken : std::clamp(QThread::idealThreadCount(), 1, 8));
                casti = cteni.PocetCasti();
            }
            if (hotovo)
                return casti;
            // Read again the plain way, which also says where a broken document is wrong.
            aZnovu();
        }
        if (!aProud.seek(zacatek))
            throw tChyba(QStringLiteral("Dokument XML nelze přečíst znovu."));
    }
    pugi::xml_document dokument;
    NactiXmlDokument(aProud, dokument);
    aCast(0, dokument.document_element());
    return 1;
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
