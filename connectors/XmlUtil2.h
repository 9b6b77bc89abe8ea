#pragma once

// XML documents of the shops: loading with the document's own encoding, and the
// path lookup and element text through which the readers take every value.

#include <QByteArray>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

class QIODevice;

// Parses a whole document into aDokument (a file is parsed where it is read, without a second
// copy in memory). An element's text that is its first child is kept in the element itself
// (parse_embed_pcdata): read texts through DejTextPrvku. The encoding comes from the byte-order mark
// or the XML declaration (UTF-8 when neither says otherwise); 8-bit encodings such as
// windows-1250 or ISO-8859-2 are converted here, since the parser itself does not.
// External entities are never fetched. Errors throw tChyba saying where the document is wrong.
void NactiXmlDokument(const QByteArray& aData, pugi::xml_document& aDokument);
void NactiXmlDokument(QIODevice& aProud, pugi::xml_document& aDokument);

// A document read as NactiXmlDokumentPoCastech reads it: one or more documents over one buffer.
class tXmlPoCastech {
public:
    tXmlPoCastech();
    ~tXmlPoCastech();
    tXmlPoCastech(const tXmlPoCastech&) = delete;
    tXmlPoCastech& operator=(const tXmlPoCastech&) = delete;

    // In document order, the nodes whose children together are the root element's children.
    const std::vector<pugi::xml_node>& Rodice() const { return fRodice; }
    // The number of parts parsed side by side (1 for a document read whole).
    size_t PocetCasti() const { return fCasti.size(); }
    void Uvolni();

private:
    friend void NactiXmlDokumentPoCastech(QIODevice&, std::string_view, tXmlPoCastech&);
    // Parses aDelka bytes of fBuffer in parts; false where a cut is not sound or a part fails.
    bool Rozeber(size_t aDelka, std::string_view aKonecPolozky);
    struct tUvolneniBufferu {
        void operator()(char* aBuffer) const;
    };
    // The buffer outlives the documents parsed in it (members go in reverse order).
    std::unique_ptr<char, tUvolneniBufferu> fBuffer;
    std::vector<std::unique_ptr<pugi::xml_document>> fCasti;
    std::vector<pugi::xml_node> fRodice;
};

// Reads a document whose root holds a long run of items (a feed), parsing it on several
// threads: a big file is cut right after item end tags (aKonecPolozky, e.g. "</SHOPITEM>")
// into parts parsed side by side, the first as the document's start, the others as fragments
// whose top-level nodes are the root's children. Every cut is proven by the parts' own parsing
// (the first ends with just the root open and an item closed, the middle ones are whole, the
// last ends with the root's end tag); where that fails, or the document is small, not UTF-8 or
// not a file, it is read whole by NactiXmlDokument, with the same results and errors.
void NactiXmlDokumentPoCastech(QIODevice& aProud, std::string_view aKonecPolozky, tXmlPoCastech& aVysledek);
// How documents are cut: parts of at least aNejmensiCast bytes, at most aCasti of them (0: as
// many as the machine runs threads at once). For tests.
void NastavDeleniXml(size_t aNejmensiCast, int aCasti);

// The document's bytes as UTF-8 by the rules above (without a byte-order mark).
QByteArray PrevedXmlNaUtf8(const QByteArray& aData);

// The element reached from aUzel by aCesta, names separated by backslashes ("CATEGORIES\DEFAULT_CATEGORY").
// At every step the first child element whose local name (after any "prefix:") equals the name,
// ASCII letters compared case-insensitively and everything else exactly. An empty name never
// matches. None (a null node) when aUzel is none or nothing matches.
pugi::xml_node NajdiUzel(pugi::xml_node aUzel, const QString& aCesta);

// Text of the element at aCesta: aVychozi when there is no such element or its text is empty.
// The element must be empty or hold exactly one text or CDATA node (taken unchanged);
// anything else throws tChyba.
QString DejHodnotuUzlu(pugi::xml_node aUzel, const QString& aCesta, const QString& aVychozi);

// The text of the element itself by the rules of DejHodnotuUzlu (aVychozi for a null node).
QString DejTextPrvku(pugi::xml_node aPrvek, const QString& aVychozi);
// The same as UTF-8 inside the document (valid while it lives); empty text for none.
const char* DejTextPrvkuUtf8(pugi::xml_node aPrvek);

// The element's name without a namespace prefix ("g:brand" -> "brand"); empty for other nodes.
inline std::string_view LokalniJmeno(pugi::xml_node aUzel) {
    if (aUzel.type() != pugi::node_element)
        return {};
    std::string_view jmeno = aUzel.name();
    const size_t dvojtecka = jmeno.find(':');
    return dvojtecka == std::string_view::npos ? jmeno : jmeno.substr(dvojtecka + 1);
}
// Element names compared as NajdiUzel compares them: A-Z case-insensitively, the rest exactly.
inline bool StejnaJmena(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    auto velke = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (velke(a[i]) != velke(b[i]))
            return false;
    return true;
}
// Whether aUzel is an element whose local name is aJmeno (not empty), compared as above.
inline bool JeJmenoPrvku(pugi::xml_node aUzel, std::string_view aJmeno) {
    return !aJmeno.empty() && StejnaJmena(LokalniJmeno(aUzel), aJmeno);
}
// One step of NajdiUzel: the first child element of aUzel named aJmeno, or none.
pugi::xml_node NajdiPrvek(pugi::xml_node aUzel, std::string_view aJmeno);
