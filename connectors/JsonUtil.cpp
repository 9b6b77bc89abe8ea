/*
 * Turns nlohmann::json values into Qt types with forgiving conversions, and parses whole
 * documents. DejHodnotu looks up a key or a nested path and gives a pointer, or nullptr when there
 * is no value. The Jako* converters take that pointer and handle every JSON type; nullptr and
 * unconvertible input give the empty or zero result. Text becomes a number only when a pattern
 * first confirms it is a plain number in C notation. Nacti parses bytes or a stream and rethrows
 * every library exception as a tChyba, adding a line and column for syntax errors.
 */
#include "connectors/JsonUtil.h"

#include "connectors/MistniKopie.h"
#include "core/Chyba.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace Json {

namespace {

// As doubles both bounds are powers of two, and the upper one rounds up to 2^63, one past the
// largest qint64, so Orizni must clamp on >= before it casts.
constexpr double kMinInt64 = -9223372036854775808.0;
constexpr double kMaxInt64 = 9223372036854775807.0;

// Example: -3.7 gives -3, 1e19 gives the qint64 maximum and NaN gives 0; casting an out-of-range
// double directly would be undefined.
qint64 Orizni(double aHodnota) {
    if (std::isnan(aHodnota))
        return 0;
    if (aHodnota <= kMinInt64)
        return std::numeric_limits<qint64>::min();
    if (aHodnota >= kMaxInt64)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(std::trunc(aHodnota));
}

// A plain decimal number with '.': no grouping, no words such as "inf".
bool TextNaCislo(const QString& aText, double& aCislo) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!re.match(aText).hasMatch())
        return false;
    bool ok = false;
    aCislo = aText.trimmed().toDouble(&ok);
    // The pattern lets "1e999" through; its conversion overflows, and either ok or isfinite
    // rejects it.
    return ok && std::isfinite(aCislo);
}

bool TextNaCeleCislo(const QString& aText, qint64& aCislo) {
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!re.match(aText).hasMatch())
        return false;
    bool ok = false;
    // Digits beyond the qint64 range make toLongLong fail, so such text gives false instead of a
    // clamped value, unlike floats in Orizni.
    aCislo = aText.trimmed().toLongLong(&ok);
    return ok;
}

QString Retezec(const nlohmann::json& aHodnota) {
    // get_ref throws unless the value is a string; every caller checks the type first.
    const auto& s = aHodnota.get_ref<const std::string&>();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

const nlohmann::json* DejHodnotu(const nlohmann::json& aObjekt, std::string_view aKlic) {
    if (!aObjekt.is_object())
        return nullptr;
    auto it = aObjekt.find(aKlic);
    if (it == aObjekt.end() || it->is_null())
        return nullptr;
    return &*it;
}

const nlohmann::json* DejHodnotu(const nlohmann::json& aObjekt,
                                 std::initializer_list<std::string_view> aCesta) {
    // An empty path returns aObjekt itself. Each step uses the one-key lookup, so a non-object or
    // a null anywhere on the path ends in nullptr.
    const nlohmann::json* h = &aObjekt;
    for (std::string_view klic : aCesta) {
        h = DejHodnotu(*h, klic);
        if (!h)
            return nullptr;
    }
    return h;
}

QString JakoText(const nlohmann::json* aHodnota) {
    if (!aHodnota)
        return {};
    switch (aHodnota->type()) {
    case nlohmann::json::value_t::string:
        return Retezec(*aHodnota);
    case nlohmann::json::value_t::number_integer:
        return QString::number(aHodnota->get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        // Unsigned values above the qint64 range keep all their digits by going through their own
        // case.
        return QString::number(aHodnota->get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        // Fifteen significant digits print 0.1 as "0.1" without its binary tail; very large or
        // very small values switch to exponent form.
        return QString::number(aHodnota->get<double>(), 'g', 15);
    case nlohmann::json::value_t::boolean:
        return aHodnota->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

double JakoCislo(const nlohmann::json* aHodnota) {
    if (!aHodnota)
        return 0;
    if (aHodnota->is_number())
        return aHodnota->get<double>();
    if (aHodnota->is_boolean())
        return aHodnota->get<bool>() ? 1 : 0;
    double cislo = 0;
    if (aHodnota->is_string() && TextNaCislo(Retezec(*aHodnota), cislo))
        return cislo;
    return 0;
}

qint64 JakoCeleCislo(const nlohmann::json* aHodnota) {
    if (!aHodnota)
        return 0;
    switch (aHodnota->type()) {
    case nlohmann::json::value_t::number_integer:
        return aHodnota->get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
        std::uint64_t u = aHodnota->get<std::uint64_t>();
        // Example: 18446744073709551615 gives the qint64 maximum.
        return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : static_cast<qint64>(u);
    }
    case nlohmann::json::value_t::number_float:
        return Orizni(aHodnota->get<double>());
    case nlohmann::json::value_t::boolean:
        return aHodnota->get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string: {
        qint64 cislo = 0;
        // A string such as "3.0" or "12abc" gives 0, not 3 or 12.
        return TextNaCeleCislo(Retezec(*aHodnota), cislo) ? cislo : 0;
    }
    default:
        return 0;
    }
}

bool JakoBoolean(const nlohmann::json* aHodnota) {
    if (!aHodnota)
        return false;
    if (aHodnota->is_boolean())
        return aHodnota->get<bool>();
    if (aHodnota->is_number())
        return aHodnota->get<double>() != 0;
    if (aHodnota->is_string()) {
        QString s = Retezec(*aHodnota).trimmed();
        // Any other word, "false" included, falls through to the number check and gives false; " 2
        // " or "0.5" give true, and "0" gives false.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        double cislo = 0;
        return TextNaCislo(s, cislo) && cislo != 0;
    }
    return false;
}

tCurrency JakoCurrency(const nlohmann::json* aHodnota) {
    return tCurrency::FromDouble(JakoCislo(aHodnota));
}

nlohmann::json Nacti(const QByteArray& aData) {
    // An empty or blank document gets its own message instead of a parser position.
    if (aData.trimmed().isEmpty() || aData == "\xEF\xBB\xBF")
        throw tChyba(QStringLiteral("Dokument JSON je prázdný."));
    try {
        return nlohmann::json::parse(aData.constBegin(), aData.constEnd());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points at the offending character.
        int radek, sloupec;
        PoziceVTextu(aData, static_cast<qsizetype>(e.byte) - 1, radek, sloupec);
        throw tChyba(
            QStringLiteral("Chyba v dokumentu JSON na řádku %1, sloupci %2.").arg(radek).arg(sloupec));
    } catch (const nlohmann::json::out_of_range&) {
        // A number beyond the range of a double ("1e999"): the parser gives no position for it.
        throw tChyba(QStringLiteral("Dokument JSON obsahuje číslo mimo povolený rozsah."));
    } catch (const nlohmann::json::exception&) {
        // parse_error and out_of_range both derive from json::exception, so they must be caught
        // before this general handler.
        throw tChyba(QStringLiteral("Dokument JSON nelze přečíst."));
    }
}

nlohmann::json Nacti(QIODevice& aProud) {
    // NactiCelyProud throws on a file read error before any parsing starts.
    return Nacti(NactiCelyProud(aProud));
}

} // namespace Json
