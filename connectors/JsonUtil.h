#pragma once

// Reading values from the shops' JSON documents by one set of rules, shared by every
// connector that reads JSON: a key that is missing or null, or a parent that is not an
// object, gives no value, and every conversion below turns no value into its empty result.

#include "core/Currency.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

class QIODevice;

namespace Json {

// The value of aKlic in the object aObjekt; nullptr for no value.
const nlohmann::json* DejHodnotu(const nlohmann::json& aObjekt, std::string_view aKlic);
// The same along nested objects: {"price", "value"}.
const nlohmann::json* DejHodnotu(const nlohmann::json& aObjekt,
                                 std::initializer_list<std::string_view> aCesta);

// A string unchanged; an integer in decimal; a floating-point number in general notation with
// up to 15 significant digits and '.'; true/false as "true"/"false"; anything else empty.
QString JakoText(const nlohmann::json* aHodnota);
// A number unchanged; a string holding a decimal number with '.' converted, other strings 0;
// true 1, false 0; anything else 0.
double JakoCislo(const nlohmann::json* aHodnota);
// An integer unchanged; a floating-point number truncated toward zero; a string holding an
// integer converted, other strings 0; true 1, false 0; anything else 0.
qint64 JakoCeleCislo(const nlohmann::json* aHodnota);
// true/false unchanged; a number is true when not 0; a string "true"/"false" (any case)
// or a number in text the same way; anything else false.
bool JakoBoolean(const nlohmann::json* aHodnota);
// As a number, to the nearest 0.0001, halves to even.
tCurrency JakoCurrency(const nlohmann::json* aHodnota);

// Shorthands for a key (or a path) of an object.
inline QString DejText(const nlohmann::json& o, std::string_view k) {
    return JakoText(DejHodnotu(o, k));
}
inline double DejCislo(const nlohmann::json& o, std::string_view k) {
    return JakoCislo(DejHodnotu(o, k));
}
inline qint64 DejCeleCislo(const nlohmann::json& o, std::string_view k) {
    return JakoCeleCislo(DejHodnotu(o, k));
}
inline bool DejBoolean(const nlohmann::json& o, std::string_view k) {
    return JakoBoolean(DejHodnotu(o, k));
}
inline tCurrency DejCurrency(const nlohmann::json& o, std::string_view k) {
    return JakoCurrency(DejHodnotu(o, k));
}
inline QString DejText(const nlohmann::json& o, std::initializer_list<std::string_view> c) {
    return JakoText(DejHodnotu(o, c));
}
inline double DejCislo(const nlohmann::json& o, std::initializer_list<std::string_view> c) {
    return JakoCislo(DejHodnotu(o, c));
}
inline tCurrency DejCurrency(const nlohmann::json& o, std::initializer_list<std::string_view> c) {
    return JakoCurrency(DejHodnotu(o, c));
}

// Parses a whole document (UTF-8, a byte-order mark allowed); a malformed one throws tChyba
// saying where.
nlohmann::json Nacti(const QByteArray& aData);
nlohmann::json Nacti(QIODevice& aProud);

} // namespace Json
