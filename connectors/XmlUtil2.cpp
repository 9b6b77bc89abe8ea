#include "connectors/XmlUtil2.h"

#include "connectors/MistniKopie.h"
#include "core/Chyba.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Comments and processing instructions are kept so that text mixed with them is detected.
constexpr unsigned kVolbyCteni = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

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

} // namespace

QByteArray PrevedXmlNaUtf8(const QByteArray& aData) {
    if (aData.startsWith("\xEF\xBB\xBF"))
        return aData.mid(3);
    if (aData.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)) ||
        aData.startsWith(QByteArray("\x00\x00\x00<", 4)))
        return Dekoduj(aData, QStringConverter::Utf32BE);
    if (aData.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) ||
        aData.startsWith(QByteArray("<\x00\x00\x00", 4)))
        return Dekoduj(aData, QStringConverter::Utf32LE);
    if (aData.startsWith("\xFE\xFF") || aData.startsWith(QByteArray("\x00<\x00?", 4)))
        return Dekoduj(aData, QStringConverter::Utf16BE);
    if (aData.startsWith("\xFF\xFE") || aData.startsWith(QByteArray("<\x00?\x00", 4)))
        return Dekoduj(aData, QStringConverter::Utf16LE);

    QByteArray nazev = DeklarovaneKodovani(aData);
    // A declaration readable as ASCII cannot really be UTF-16 or UTF-32: such a label is wrong, read UTF-8.
    if (nazev.isEmpty() || JeUtf8(nazev) || nazev.toLower().startsWith("utf-16") ||
        nazev.toLower().startsWith("utf-32"))
        return aData;
    QStringDecoder dekoder(nazev.constData());
    if (!dekoder.isValid())
        throw tChyba(
            QStringLiteral("Kódování dokumentu XML „%1“ není podporováno.").arg(QString::fromLatin1(nazev)));
    return QString(dekoder(aData)).toUtf8();
}

void NactiXmlDokument(const QByteArray& aData, pugi::xml_document& aDokument) {
    QByteArray utf8 = PrevedXmlNaUtf8(aData);
    pugi::xml_parse_result vysledek = aDokument.load_buffer(
        utf8.constData(), static_cast<size_t>(utf8.size()), kVolbyCteni, pugi::encoding_utf8);
    if (vysledek)
        return;
    if (vysledek.status == pugi::status_no_document_element)
        throw tChyba(QStringLiteral("Dokument XML je prázdný nebo neobsahuje žádný prvek."));
    int radek, sloupec;
    PoziceVTextu(utf8, static_cast<qsizetype>(vysledek.offset), radek, sloupec);
    throw tChyba(QStringLiteral("Chyba v dokumentu XML na řádku %1, sloupci %2: %3.")
                     .arg(radek)
                     .arg(sloupec)
                     .arg(PopisStavu(vysledek.status)));
}

void NactiXmlDokument(QIODevice& aProud, pugi::xml_document& aDokument) {
    NactiXmlDokument(NactiCelyProud(aProud), aDokument);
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

std::string_view LokalniJmeno(pugi::xml_node aUzel) {
    if (aUzel.type() != pugi::node_element)
        return {};
    std::string_view jmeno = aUzel.name();
    size_t dvojtecka = jmeno.find(':');
    return dvojtecka == std::string_view::npos ? jmeno : jmeno.substr(dvojtecka + 1);
}

bool StejnaJmena(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    auto velke = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (velke(a[i]) != velke(b[i]))
            return false;
    return true;
}

bool JeJmenoPrvku(pugi::xml_node aUzel, std::string_view aJmeno) {
    return !aJmeno.empty() && StejnaJmena(LokalniJmeno(aUzel), aJmeno);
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

QString DejTextPrvku(pugi::xml_node aPrvek, const QString& aVychozi) {
    if (!aPrvek)
        return aVychozi;
    pugi::xml_node dite = aPrvek.first_child();
    if (!dite)
        return aVychozi;
    if (dite.next_sibling() || (dite.type() != pugi::node_pcdata && dite.type() != pugi::node_cdata))
        throw tChyba(QStringLiteral("Prvek XML <%1> neobsahuje jediný textový uzel.")
                         .arg(QString::fromUtf8(aPrvek.name())));
    const char* text = dite.value();
    return *text ? QString::fromUtf8(text) : aVychozi;
}
