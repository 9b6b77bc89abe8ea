#pragma once

// The connection test of the shop settings: asks the shop what the configured shop type needs
// (the product feed and the order export, or the Webareal login and its two lists) and says in
// a few Czech lines what it found. It reads only as much of an answer as it needs to count by
// streaming, keeps nothing, writes nothing to the data folder, and never shows a secret.
//
// It blocks the calling thread: the window runs it as a job on a worker (core/Uloha.h), whose
// cancel token the HTTP client takes (a cancel throws tZruseno).

#include "config/ConfigUtil.h"

#include <QByteArrayView>
#include <QString>
#include <QXmlStreamReader>
#include <functional>
#include <optional>
#include <vector>

class tRegistrovaneEshopy;

// One thing the test asked for.
struct tKontrolaSpojeni {
    QString fCo; // "products", "orders" or "login"
    bool fOk = false;
    QString fZprava; // one or two Czech sentences
    std::optional<qint64> fPocet;

    // "Produkty: " + fZprava, as the dialog and the command line show it.
    QString Radek() const;
};

struct tVysledekTestuSpojeni {
    int fTypEshopu = 0;
    std::vector<tKontrolaSpojeni> fKontroly;
    // Said instead of checks when there is nothing to ask (the demo shop) or no known shop type.
    QString fPoznamka;
    bool fPoznamkaJeChyba = false;

    // Everything the shop type needs works.
    bool JeUspech() const;
    QStringList Radky() const;
};

namespace TestSpojeni {

// What is wrong with an answer that is not the expected document.
enum class tVada {
    Zadna,
    Prazdna,      // no byte at all
    JinyFormat,   // not XML (not JSON)
    Poskozena,    // broken or cut short after a good start
    JinyDokument, // well-formed, but another kind of document
};

// Bytes of a feed or an export read after its format is clear; a bigger one is counted up to here.
constexpr qint64 kVychoziMaxBajtu = 32 * 1024 * 1024;

// Counts the items of an XML document as its bytes arrive: the elements named aPolozka (ASCII
// letters in any case) among the children of the root. Any other first child, or a root
// without children that is not named aKoren, means it is another kind of document.
class tPocitadloXml {
public:
    tPocitadloXml(QString aKoren, QString aPolozka);

    // False once it needs no more (the document ended or is no document of the kind).
    bool Pridej(QByteArrayView aKus);
    // The answer ended (all of it, or as much as was read).
    void Konec();

    bool JeChyba() const { return fVada != tVada::Zadna; }
    tVada fVada = tVada::Zadna;
    qint64 fRadekChyby = 0; // of a broken document
    QString fKoren;         // the root's name as written
    QString fPrvniPolozka;  // name of the root's first child element, empty without one
    bool fHeureka = false;  // the first item has an ITEM_ID child (the feed's Heureka dialect)
    qint64 fPocet = 0;      // items so far
    bool fCely = false;     // read to the document's end

private:
    bool Cti();
    void Podej(QByteArrayView aKus);
    QXmlStreamReader fXml;
    // The start kept until the XML declaration is whole; then whether it names windows-1250.
    QByteArray fZacatek;
    std::optional<bool> fCp1250;
    QString fOcekavanyKoren;
    QString fOcekavanaPolozka;
    int fHloubka = 0;
    bool fVPrvniPolozce = false;
    qint64 fBajtu = 0;
};

// Counts the orders of the EshopRychle order export as its bytes arrive: the elements of the
// array "params"."orderList", and whether "success" is true. Checks the structure, not every
// literal.
class tPocitadloJsonObjednavek {
public:
    bool Pridej(QByteArrayView aKus);
    void Konec();

    bool JeChyba() const { return fVada != tVada::Zadna; }
    tVada fVada = tVada::Zadna;
    bool fJeObjekt = false;       // the root is an object
    std::optional<bool> fSuccess; // "success" when it was a literal true or false
    bool fMaSeznam = false;       // "params"."orderList" is an array
    qint64 fPocet = 0;
    bool fCely = false;

private:
    bool Znak(char c);
    void Vada(tVada aVada) { fVada = aVada; }
    void ZacatekHodnoty();
    void KonecSkalaru();

    enum class tKontejner { Objekt, Pole };
    struct tUroven {
        tKontejner fDruh;
        QByteArray fKlic;      // the key whose value comes or is read (objects)
        bool fCekaKlic = true; // objects: a key comes next rather than a value
        bool fPoCarce = false; // after ',' (a value or key must come)
        bool fMaPolozku = false;
    };
    std::vector<tUroven> fZasobnik;
    bool fZacato = false;
    bool fVRetezci = false;
    bool fEscape = false;
    bool fRetezecJeKlic = false;
    QByteArray fRetezec; // a key being read
    QByteArray fSkalar;  // a literal or number being read
    bool fPoKoreni = false;
    qint64 fBajtu = 0;
};

// What the test of aNastaveni (the values as typed) finds; aPriKontrole hears each check as it
// ends. aMaxBajtu: how much of a feed or an export is read after its format is clear.
tVysledekTestuSpojeni VyzkousejSpojeni(const tConfig& aNastaveni, const tRegistrovaneEshopy& aRegistr,
                                       const std::function<void(const tKontrolaSpojeni&)>& aPriKontrole = {},
                                       qint64 aMaxBajtu = kVychoziMaxBajtu);

} // namespace TestSpojeni
