#pragma once

// The JSON documents of the listing commands. Field names and their meaning are part of the
// program's interface (README): fields may be added, never renamed or removed.

#include <nlohmann/json.hpp>

#include <QByteArray>

class IObjednavky;
class IProdukty;
class tKategorie;
class tKontrolaPasu;
class tObjednavkyVybrane;
class tPasyPolozky;
struct tVysledekTestuSpojeni;
class tProduktyVlastnosti;
class tProduktyVybrane;

// Products in display order with the passport decision of each.
nlohmann::ordered_json JsonProduktu(IProdukty& aProdukty, const tProduktyVybrane& aVybrane,
                                    const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie);
// Orders in display order with their lines; aProdukty (may be none) gives the lines' passport names.
nlohmann::ordered_json JsonObjednavek(IObjednavky& aObjednavky, const tObjednavkyVybrane& aVybrane,
                                      IProdukty* aProdukty);
// Passport rows in print order.
nlohmann::ordered_json JsonPasu(const tPasyPolozky& aPasy);
// Appends the findings of an order's passport check to the array aNalezy, in their order.
void PridejJsonNalezu(nlohmann::ordered_json& aNalezy, int aObjednavkaId, const tKontrolaPasu& aKontrola);

// The connection test: the shop type and its checks.
nlohmann::ordered_json JsonTestuSpojeni(const tVysledekTestuSpojeni& aVysledek);

// Indented UTF-8 text with a closing line break.
QByteArray TextJson(const nlohmann::ordered_json& aJson);
