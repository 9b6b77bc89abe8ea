#pragma once

// The check of an order's plant passports before they are printed, filed or sent: what would make
// a passport wrong (an empty or malformed field) or missing (a plant the catalogue does not know).
// It looks at exactly what is printed: the order's passport list after sorting and de-duplication,
// and the order's lines. The rules are one table (KontrolaPasu.cpp), listed by PravidlaKontrolyPasu.

#include "passport/PasyUtil.h"
#include "shop/UNI.h"

#include <QList>
#include <QString>
#include <vector>

enum class tZavaznostNalezu { Chyba, Upozorneni };

struct tNalezKontroly {
    tZavaznostNalezu fZavaznost = tZavaznostNalezu::Upozorneni;
    QString fKod;       // stable code of the rule ("origin-missing"), for scripts
    QString fZprava;    // Czech, for the user
    QString fProduktId; // the product it belongs to; empty when it belongs to none
    QList<int> fRadky;  // the order lines (from 0) it concerns, for the items grid

    bool JeChyba() const { return fZavaznost == tZavaznostNalezu::Chyba; }
};

// What a rule looks at.
enum class tPredmetPravidla {
    Firma, // the user's own data printed on every label (once an order, when it has passports)
    Radek, // one order line
    Pas    // one passport row as printed
};

struct tPravidloKontroly {
    const char* fKod;
    tZavaznostNalezu fZavaznost;
    tPredmetPravidla fPredmet;
    const char* fKdy; // Czech: when the rule reports a finding, for an inspector to read
};

// The rules in the order their findings are listed.
const std::vector<tPravidloKontroly>& PravidlaKontrolyPasu();

class tKontrolaPasu {
public:
    std::vector<tNalezKontroly> fNalezy; // by the rules' order, then by line or print order

    bool JeCista() const { return fNalezy.empty(); }
    int PocetChyb() const;
    int PocetUpozorneni() const;
    bool MaChyby() const { return PocetChyb() > 0; }
    // "1 chyba, 2 upozornění"; empty when clean.
    QString Pocty() const;
    // The findings that concern order line aRadek.
    std::vector<const tNalezKontroly*> NalezyRadku(int aRadek) const;
};

// "chyba" or "upozornění".
QString TextZavaznosti(tZavaznostNalezu aZavaznost);

// Checks the passports of aObjednavka: aPasy must be the order's passport list as SestavPasy built
// it with the same catalogue, records, categories and settings; aFirmaRegCislo is what field B shows.
tKontrolaPasu ZkontrolujPasy(const IObjednavka& aObjednavka, const tPasyPolozky& aPasy, IProdukty& aProdukty,
                             const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                             const tNastaveniPasu& aNastaveni, const QString& aFirmaRegCislo);

// One protocol line a finding: "Objednávka 26003, kontrola pasů – chyba: ...".
void ZapisNalezyKontroly(int aObjednavkaId, const tKontrolaPasu& aKontrola, const tProtokolProc& aProtokol);
