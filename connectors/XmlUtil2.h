#pragma once

// XML documents of the shops: loading with the document's own encoding, and the
// path lookup and element text through which the readers take every value.

#include <QByteArray>
#include <QString>
#include <functional>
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

// Reads a document whose root holds a long run of items (a feed) part by part, so that a big
// one is never in memory whole: a file is read half a megabyte at a time, cut right after item
// end tags (aKonecPolozky, e.g. "</SHOPITEM>"), and every part is parsed on its own, the first as
// the document's start, the others as fragments whose top-level nodes are the root's children.
// aCast(i, rodic) gets part i (0, 1, ... in document order) as the node whose children are the
// part's share of the root's children; it is called from several threads at once and the
// part's tree is gone when it returns. Every cut is proven by the parts' own parsing (the first
// ends with just the root open and an item closed, the middle ones are whole, the last ends with
// the root's end tag; no part holds a zero byte or starts with a byte-order mark, which the
// parser would drop); where that fails, aZnovu() is called (every part handed over is void)
// and the document is read whole by NactiXmlDokument and handed over as part 0, with the same
// results and errors. A document that is small, not UTF-8 or not a file is read whole at once.
// Returns the number of parts handed over (1: read whole).
size_t CtiXmlPoCastech(QIODevice& aProud, std::string_view aKonecPolozky, const std::function<void()>& aZnovu,
                       const std::function<void(size_t, pugi::xml_node)>& aCast);
// How documents are cut: parts of about aCast bytes (at least two of them, else the document is
// read whole), on aVlaken threads (0: as many as the machine runs at once). For tests.
void NastavDeleniXml(size_t aCast, int aVlaken);
// The usual cutting.
void NastavDeleniXml();

// The document's bytes as UTF-8 by the rules above (without a byte-order mark).
QByteArray PrevedXmlNaUtf8(const QByteArray& aData);
// The encoding named in the XML declaration at the very start of aData (within its first
// 1024 bytes), if any.
QByteArray DeklarovaneKodovani(const QByteArray& aData);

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
