#pragma once

// Local copies of the file-based connectors: every download only replaces a file in
// the data folder, every load only reads it, so the last downloaded state is always
// at hand without the network.

#include "shop/UNI.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// The protocol lines of downloads and loads, shared by every connector.
namespace TextyProtokolu {
QString ZacinaStahovani(const QString& aUrl); // "Začíná stahování souboru %s..."
QString
StahovaniDokonceno(qint64 aPocetBajtu); // "- stahování dokončeno (%d kB)", kB = bytes / 1000 rounded down
QString Chyba(const QString& aZprava);  // "CHYBA! %s"
QString Upozorneni(const QString& aZprava); // "UPOZORNĚNÍ! %s": something was skipped, the rest went on
QString NacitaniProduktu();                 // "Začíná načítání produktů..."
QString NacitaniObjednavek();               // "Začíná načítání objednávek..."
QString Hotovo(qint64 aPocetPolozek);       // "- hotovo (počet položek: %d)"
} // namespace TextyProtokolu

// What a load needs of a connector's collection: emptying it (which destroys the objects
// it owned) and the number of items it holds.
struct tKolekceMistniKopie {
    std::function<void()> Vyprazdni;
    std::function<qint64()> Pocet;
};

// A connector's reader: takes the open local copy and fills the collection; throws on bad data.
using tCtenarMistniKopie = std::function<void(QIODevice& aProud)>;

// Downloads aUrl into DataDir + aSoubor and writes its protocol lines. The new copy goes to
// a temporary file first and replaces the old one only once it is complete; with
// aPonechatPredchozi the old one is then kept as the same name with the suffix ".bak"
// (Produkty.xml -> Produkty.bak). A failed download or a write error ends with a "CHYBA! ..."
// line naming the address (without secrets) and the reason, and a Chyba outcome; the copy stays
// as it was. A cancel throws tZruseno and leaves the copy as it was, too.
[[nodiscard]] tVysledekUlohy StazeniDoMistniKopie(const tProtokolProc& Protokol, const QString& aUrl,
                                                  const QString& aSoubor, bool aPonechatPredchozi);

// When DataDir + aSoubor exists, passes it opened to aCtenar and returns true; false when it
// does not exist. A file that cannot be opened throws tChyba.
bool CtiMistniKopii(const QString& aSoubor, const tCtenarMistniKopie& aCtenar);

// Writes DataDir + aSoubor atomically. The data folder is the program's to create, never a
// connector's, so a missing one throws tChyba like any other write error.
void UlozDoDat(const QString& aSoubor, const QByteArray& aData);
// Throws that error of UlozDoDat for aSoubor when the data folder is missing.
void OverSlozkuDat(const QString& aSoubor);

// The storing step of StazeniDoMistniKopie: aData replaces the file at aCesta atomically
// (the old content stays whole until the new one is complete); with aPonechatPredchozi the
// old content is kept as a copy with the suffix ".bak" first, and an older .bak goes (none is
// left when there was no old content or it could not be copied). The file is never missing
// on the way. Throws tChyba when the new copy cannot be written.
void UlozMistniKopii(const QString& aCesta, const QByteArray& aData, bool aPonechatPredchozi);

// Writes aUvodniText, empties the collection, and when DataDir + aSoubor exists passes it
// opened to aCtenar. The closing count line is written in every case; a read error then
// goes on to the caller, with the items read before it kept.
void NacteniZMistniKopie(const tProtokolProc& Protokol, const QString& aUvodniText, const QString& aSoubor,
                         const tKolekceMistniKopie& aKolekce, const tCtenarMistniKopie& aCtenar);

// The rest of a stream; throws tChyba when a file cannot be read to its end.
QByteArray NactiCelyProud(QIODevice& aProud);

// Line and column (both from 1, the column in characters) of a byte offset in UTF-8 text,
// for error messages that say where a document is wrong.
void PoziceVTextu(const QByteArray& aUtf8, qsizetype aOffset, int& aRadek, int& aSloupec);
