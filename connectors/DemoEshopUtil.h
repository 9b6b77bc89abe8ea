#pragma once

// The demo shop (shop type 999): works without any network. Its catalogue is a JSON
// document carried inside the program, its orders are invented from that catalogue, so
// every screen, the passport rules and the printing can be tried without a shop account.

#include "connectors/JsonEshopUtil.h"

#include <QByteArray>
#include <QStringList>

// The local copies in the data folder.
inline const QString kSouborDemoProduktu = QStringLiteral("ProduktyDemo-0.json");
inline const QString kSouborDemoObjednavek = QStringLiteral("ObjednavkyDemo-0.json");

// The embedded catalogue (the resource "DemoProdukty"), byte for byte.
QByteArray DejDemoProdukty();

using tDemoEshopProdukt = tJsonProdukt;
using tDemoEshopRadekObjednavky = tJsonRadekObjednavky;
using tDemoEshopRadkyObjednavky = tJsonRadkyObjednavky;

class tDemoEshopProdukty : public tJsonProdukty {
public:
    // Copies the embedded catalogue into the local copy; logs nothing.
    tVysledekUlohy StahniProdukty(const tProtokolProc& Protokol) override;
    // Rebuilds the catalogue from the local copy; Protokol may be empty (nothing is logged then).
    void NactiProdukty(const tProtokolProc& Protokol) override;
};

class tDemoEshopObjednavka : public tJsonObjednavka {
public:
    // "10" and the id with at least five digits: id 25007 gives 1025007, id 7 gives 1000007.
    QString DejCisloObjednavky() const override;
    // Invents the customer, the state and the lines (from aKatalog); the id and the creation
    // time are the order list's to give.
    void Demo_VymysliData(const tJsonProdukty& aKatalog);
};

// Replaces the lines by 1 .. n-1 (up to 12 for the demo catalogue) lines of different
// products of aKatalog, amounts 1 to 19, retail price the catalogue's; none for an empty catalogue.
void Demo_VymysliRadky(tJsonRadkyObjednavky& aRadky, const tJsonProdukty& aKatalog);

class tDemoEshopObjednavky : public tJsonObjednavky {
public:
    // Invents a new set of 15 to 39 orders into the local copy; the orders held stay as they are.
    tVysledekUlohy StahniObjednavky(const tProtokolProc& Protokol) override;
    void NactiObjednavky(const tProtokolProc& Protokol) override;

    // Replaces the orders by aPocet invented ones with the ids y*1000+1 .. y*1000+aPocet (y the
    // year's last two digits), eight hours apart and the last the newest. The lines come from
    // the local copy of the catalogue; without it the orders have none.
    void Demo_VymysliData(int aPocet);
    // Appends every order record to the array aData; anything else is left alone.
    void Demo_WriteDataToJson(nlohmann::ordered_json& aData) const { WriteDataToJson(aData); }

protected:
    std::unique_ptr<tJsonObjednavka> NactiObjednavku(const nlohmann::json& aData) const override;
};

class tDemoEshopEshop : public tRegistrovanyEshop {
public:
    static constexpr int kId = 999;
    // The one descriptor of the shop type.
    static const tDemoEshopEshop& Popis();

    std::unique_ptr<tEshopObjekt> VytvorProdukty() const override;
    std::unique_ptr<tEshopObjekt> VytvorObjednavky() const override;
    QString NazevEshopu() const override;
    bool PouzivatCislaFaktur() const override { return true; }
    bool PouzivatCislaObjednavek() const override { return true; }
    bool PouzivatStatus() const override { return false; }
    // Works without a network and reads no shop setting.
    tUdajeEshopu PouzivaneUdaje() const override { return 0; }
};

// The tables the order inventor draws from.
namespace DemoData {
extern const QStringList kKrestniMuzi;
extern const QStringList kPrijmeniMuzi;
extern const QStringList kKrestniZeny;
extern const QStringList kPrijmeniZeny;
extern const QStringList kUlice;
extern const QList<std::pair<QString, QString>> kMestaAPsc;
// Reserved example domains only, so an invented address never reaches a real mailbox
// when the e-mail export is tried on demo orders.
extern const QStringList kEmailoveDomeny;
} // namespace DemoData
