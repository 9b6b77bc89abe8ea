/*
 * Runs the passport check in three steps. ZkontrolujPasy first rebuilds each order line's passport
 * row with PasRadkuObjednavky, exactly as SestavPasy does, and finds that row by binary search in
 * the sorted printed list. It then runs every rule of kPravidla over the subject the rule names:
 * the company once, each order line, or each printed row. A rule is a plain function that reads
 * the fields of tCoKontrolovat filled for its subject and returns a message; only non-empty
 * messages become findings, in the table's order. The tKontrolaPasu methods count and filter those
 * findings, and ZapisNalezyKontroly writes them to the protocol.
 */
#include "passport/KontrolaPasu.h"

#include "core/Text.h"
#include "shop/UNI.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// What one rule is shown: the settings, a line with its product, or a row as printed.
struct tCoKontrolovat {
    QString fRegCislo;
    // Filled only for Radek rules, together with fVlastnosti and fKategorie; ProduktMimoKatalog
    // dereferences fRadek and fKategorie directly.
    const IRadekObjednavky* fRadek = nullptr;
    const IProdukt* fProdukt = nullptr;
    const tProduktVlastnosti* fVlastnosti = nullptr;
    const tKategorie* fKategorie = nullptr;
    // Filled only for Pas rules, which dereference it.
    const tPasyPolozka* fPas = nullptr;
    bool fObchodniNazev = false; // the row's name is the shop's name of the product
};

// The message of a finding, or an empty text when the rule holds.
using tZkouska = QString (*)(const tCoKontrolovat&);

// Wraps the text in the Czech low-high quotation marks used throughout the messages.
QString Uvozovky(const QString& aText) {
    return QStringLiteral("„") + aText + QStringLiteral("“");
}

QString RegCisloChybi(const tCoKontrolovat& k) {
    if (!OrizniText(k.fRegCislo).isEmpty())
        return {};
    return QStringLiteral(
        "Registrační číslo provozovatele není vyplněné, pole B bude na všech pasech prázdné. "
        "Doplňte ho v Nastavení na stránce „Údaje o firmě“.");
}

QString RegCisloTvar(const tCoKontrolovat& k) {
    // Requires two upper-case ASCII letters, a hyphen and at least one more character: "CZ-12345"
    // passes, while "cz-123" and "CZ-" fail. An empty number is left to RegCisloChybi, so one
    // empty field does not give two findings.
    static const QRegularExpression kTvar(QStringLiteral("^[A-Z]{2}-."));
    const QString cislo = OrizniText(k.fRegCislo);
    if (cislo.isEmpty() || kTvar.match(cislo).hasMatch())
        return {};
    return QStringLiteral("Registrační číslo provozovatele %1 nemá tvar kód země, pomlčka a číslo "
                          "(např. CZ-12345).")
        .arg(Uvozovky(cislo));
}

QString ProduktMimoKatalog(const tCoKontrolovat& k) {
    if (k.fProdukt)
        return {};
    // A line without a product id is shipping, payment or a discount, not goods.
    const QString id = OrizniText(k.fRadek->DejIdProduktu());
    if (id.isEmpty())
        return {};
    // A product kept on record as needing no passport needs none outside the catalogue either.
    if (VyhodnotPas(k.fVlastnosti, nullptr, *k.fKategorie).fBezPasu)
        return {};
    return QStringLiteral("Produkt %1 (%2) v katalogu není, tento řádek objednávky nedostane pas. "
                          "Stáhněte produkty znovu (F5).")
        .arg(id, Uvozovky(k.fRadek->DejNazev1()));
}

// Matches the ASCII apostrophe and double quote and the typographic single and double quotes,
// including the low ones.
bool JeUvozovka(QChar c) {
    return c == u'\'' || c == u'"' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A' || c == u'\u201C' ||
           c == u'\u201D' || c == u'\u201E';
}

// ASCII only: QChar::isLetter would also accept letters with diacritics such as "č".
bool JePismenoLatinky(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString NazevNeniBotanicky(const tCoKontrolovat& k) {
    const QString nazev = OrizniText(k.fPas->Nazev);
    if (nazev.isEmpty())
        return QStringLiteral("Pas nemá název rostliny, pole A bude prázdné.");
    const QString nevypada = QStringLiteral("Název %1 nevypadá jako botanický: ").arg(Uvozovky(nazev));
    // The hybrid sign may stand before the genus ("× Cupressocyparis").
    QStringView rod = nazev;
    // A hybrid sign standing as its own word is skipped together with the spaces after it ("x
    // Abies" gives "Abies"). A sign glued to the genus ("×Cupressocyparis") loses just its one
    // character. A name of "×" alone is left empty and fails the next test.
    if (const qsizetype mezera = rod.indexOf(u' '); mezera > 0 && JeZnakKrizence(rod.left(mezera)))
        rod = rod.mid(mezera).trimmed();
    else if (rod.startsWith(u'\u00D7'))
        rod = rod.mid(1);
    // Catches a lower-case start ("abies") and a start with a diacritic ("Čemeřice").
    if (rod.isEmpty() || rod[0] < u'A' || rod[0] > u'Z')
        return nevypada + QStringLiteral("nezačíná velkým písmenem latinky.");
    // The cultivar name in quotes may be in any language; the Latin part before it may not.
    for (QChar c : rod) {
        if (JeUvozovka(c))
            break;
        if (c.isLetterOrNumber() && !JePismenoLatinky(c))
            return nevypada + QStringLiteral("obsahuje %1.").arg(Uvozovky(c));
    }
    // Tested only after the form checks, so a malformed name is reported for its form even when it
    // is also the shop's name.
    if (k.fObchodniNazev)
        return QStringLiteral("Název %1 je obchodní název produktu, ne vědecký název rostliny.")
            .arg(Uvozovky(nazev));
    return {};
}

QString KodChybi(const tCoKontrolovat& k) {
    if (!OrizniText(k.fPas->KodVysledovatelnosti).isEmpty())
        return {};
    return QStringLiteral("Pas %1 nemá kód vysledovatelnosti (pole C). Doplňte ho ve vlastnostech produktu "
                          "nebo standardní kód v Nastavení.")
        .arg(Uvozovky(k.fPas->Nazev));
}

QString PuvodChybi(const tCoKontrolovat& k) {
    if (!OrizniText(k.fPas->ZemePuvodu).isEmpty())
        return {};
    // On a protected-zone passport field D holds the supplier's registration number, so the
    // message names that instead of the country.
    if (k.fPas->JePasCHZ())
        return QStringLiteral(
                   "Pas CHZ %1 nemá registrační číslo dodavatele (pole D). Doplňte ho ve vlastnostech "
                   "produktu.")
            .arg(Uvozovky(k.fPas->Nazev));
    return QStringLiteral("Pas %1 nemá zemi původu (pole D). Doplňte ji ve vlastnostech produktu nebo "
                          "standardní zemi v Nastavení.")
        .arg(Uvozovky(k.fPas->Nazev));
}

// Pairs the description listed by PravidlaKontrolyPasu with the function that tests it.
struct tPravidlo {
    tPravidloKontroly fPopis;
    tZkouska fZkouska;
};

using Z = tZavaznostNalezu;
using P = tPredmetPravidla;

// The rules. Every passport carries the plant's botanical name (A), the operator's registration
// number (B), the traceability code (C) and the country of origin (D).
const tPravidlo kPravidla[] = {
    {{"registration-number-missing", Z::Chyba, P::Firma,
      "Registrační číslo provozovatele (pole B) není vyplněné v nastavení: pole B by bylo na všech pasech "
      "prázdné."},
     RegCisloChybi},
    {{"registration-number-format", Z::Upozorneni, P::Firma,
      "Registrační číslo provozovatele nemá tvar dvě velká písmena (kód země), pomlčka a aspoň jeden další "
      "znak, např. CZ-12345."},
     RegCisloTvar},
    {{"product-not-in-catalogue", Z::Upozorneni, P::Radek,
      "Produkt řádku objednávky není v katalogu: řádek nedostane pas (řádky bez ID produktu, jako doprava, a "
      "produkty vedené jako „NE, pas nevyžaduje“ se nehlásí)."},
     ProduktMimoKatalog},
    {{"name-not-botanical", Z::Upozorneni, P::Pas,
      "Název rostliny (pole A) nevypadá jako botanický: je prázdný, nezačíná velkým písmenem latinky (po "
      "případném znaku křížence ×), jeho část před názvem kultivaru v uvozovkách obsahuje jiná písmena než "
      "A–Z a a–z (diakritiku) nebo číslice, nebo je to obchodní název produktu, protože e-shop neuvádí "
      "vědecký název."},
     NazevNeniBotanicky},
    {{"traceability-code-missing", Z::Upozorneni, P::Pas,
      "Pas nemá kód vysledovatelnosti (pole C): produkt ho nemá a standardní kód v nastavení je prázdný."},
     KodChybi},
    {{"origin-missing", Z::Upozorneni, P::Pas,
      "Pas nemá zemi původu (pole D): produkt ji nemá a standardní země v nastavení je prázdná; u pasu pro "
      "chráněnou zónu (CHZ) chybí registrační číslo dodavatele."},
     PuvodChybi},
};

// What is known of each order line: its product and the row it would print on its own.
struct tRadekKontroly {
    // fPas is empty when the line has no catalogue product or needs no passport. fIndexPasu stays
    // -1 then, or when no equal printed row is found.
    const IRadekObjednavky* fRadek = nullptr;
    const IProdukt* fProdukt = nullptr;
    std::optional<tPasyPolozka> fPas;
    bool fObchodniNazev = false;
    int fIndexPasu = -1; // the printed row it went into
};

// True when the name printed for the line equals the product's shop name or the line's own name,
// unless the product has a separate passport name and the line printed exactly that. An empty name
// is never counted as the shop's.
bool JeObchodniNazev(const IRadekObjednavky& aRadek, const IProdukt& aProdukt) {
    const QString nazev = OrizniText(aRadek.DejNazevProPas(&aProdukt));
    if (nazev.isEmpty() || (aProdukt.MaZvlastNazevProPas() && nazev == OrizniText(aProdukt.DejNazevProPas())))
        return false;
    return nazev == OrizniText(aProdukt.DejNazev1Produktu()) || nazev == OrizniText(aRadek.DejNazev1());
}

} // namespace

const std::vector<tPravidloKontroly>& PravidlaKontrolyPasu() {
    // Built on the first call from kPravidla, so the listed rules always match the table and its
    // order.
    static const std::vector<tPravidloKontroly> pravidla = [] {
        std::vector<tPravidloKontroly> v;
        for (const tPravidlo& p : kPravidla)
            v.push_back(p.fPopis);
        return v;
    }();
    return pravidla;
}

int tKontrolaPasu::PocetChyb() const {
    return int(
        std::count_if(fNalezy.begin(), fNalezy.end(), [](const tNalezKontroly& n) { return n.JeChyba(); }));
}

int tKontrolaPasu::PocetUpozorneni() const {
    // There are only two severities, so every finding that is not an error is a warning.
    return int(fNalezy.size()) - PocetChyb();
}

QString tKontrolaPasu::Pocty() const {
    QStringList casti;
    // Czech plural of "chyba": 1 chyba, 2 to 4 chyby, 5 and more chyb. For example, 3 errors and 1
    // warning give "3 chyby, 1 upozornění".
    if (const int n = PocetChyb(); n > 0)
        casti << QString::number(n) + u' ' +
                     (n == 1  ? QStringLiteral("chyba")
                      : n < 5 ? QStringLiteral("chyby")
                              : QStringLiteral("chyb"));
    if (const int n = PocetUpozorneni(); n > 0)
        casti << QString::number(n) + QStringLiteral(" upozornění");
    return casti.join(QStringLiteral(", "));
}

// The pointers point into fNalezy and stay valid only while that vector is unchanged.
std::vector<const tNalezKontroly*> tKontrolaPasu::NalezyRadku(int aRadek) const {
    std::vector<const tNalezKontroly*> v;
    for (const tNalezKontroly& n : fNalezy)
        if (n.fRadky.contains(aRadek))
            v.push_back(&n);
    return v;
}

QString TextZavaznosti(tZavaznostNalezu aZavaznost) {
    return aZavaznost == tZavaznostNalezu::Chyba ? QStringLiteral("chyba") : QStringLiteral("upozornění");
}

tKontrolaPasu ZkontrolujPasy(const IObjednavka& aObjednavka, const tPasyPolozky& aPasy, IProdukty& aProdukty,
                             const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                             const tNastaveniPasu& aNastaveni, const QString& aFirmaRegCislo) {
    // Each line as SestavPasy saw it, and the printed row its own row went into.
    std::vector<tRadekKontroly> radky(std::size_t(std::max(0, aObjednavka.DejPocetRadku())));
    for (std::size_t i = 0; i < radky.size(); ++i) {
        tRadekKontroly& r = radky[i];
        r.fRadek = aObjednavka.DejRadek(int(i));
        if (!r.fRadek)
            continue;
        // Uses the same lookup by id and name as SestavPasy, so the rebuilt row matches the one
        // that was printed.
        r.fProdukt = aProdukty.DejProduktIface(r.fRadek->DejIdProduktu(), r.fRadek->DejNazev1());
        r.fPas = PasRadkuObjednavky(*r.fRadek, r.fProdukt, aVlastnosti, aKategorie, aNastaveni);
        if (!r.fPas)
            continue;
        // fProdukt is not null here, because PasRadkuObjednavky returns no row without a product.
        r.fObchodniNazev = JeObchodniNazev(*r.fRadek, *r.fProdukt);
        // aPasy is sorted by Compare, so lower_bound lands on an equal row when there is one. If
        // aPasy was built from other data, no row compares equal and fIndexPasu stays -1.
        auto it = std::lower_bound(
            aPasy.begin(), aPasy.end(), *r.fPas,
            [](const tPasyPolozka& a, const tPasyPolozka& b) { return tPasyPolozky::Compare(a, b) < 0; });
        if (it != aPasy.end() && tPasyPolozky::Compare(*it, *r.fPas) == 0)
            r.fIndexPasu = int(it - aPasy.begin());
    }

    // The lines printed on each row; the name is the shop's only when every line giving exactly
    // this row took it from the shop's name.
    std::vector<QList<int>> radkyPasu(std::size_t(aPasy.Pocet()));
    std::vector<bool> obchodni(radkyPasu.size()), vlastni(radkyPasu.size());
    for (std::size_t i = 0; i < radky.size(); ++i) {
        const tRadekKontroly& r = radky[i];
        if (r.fIndexPasu < 0)
            continue;
        const auto p = std::size_t(r.fIndexPasu);
        radkyPasu[p].append(int(i));
        // Compare treats a-z and A-Z as equal, so "ACER" can map to a printed "Acer". Only a line
        // whose row equals the printed row exactly decides where that row's name came from.
        if (*r.fPas == aPasy[r.fIndexPasu])
            (r.fObchodniNazev ? obchodni : vlastni)[p] = true;
    }

    tKontrolaPasu kontrola;
    // Drops empty messages. The severity and the code come from the rule's description, and the
    // text from the test.
    auto pridej = [&](const tPravidlo& aPravidlo, const QString& aZprava, QString aProduktId,
                      QList<int> aRadky) {
        if (aZprava.isEmpty())
            return;
        kontrola.fNalezy.push_back({aPravidlo.fPopis.fZavaznost, QString::fromLatin1(aPravidlo.fPopis.fKod),
                                    aZprava, std::move(aProduktId), std::move(aRadky)});
    };
    for (const tPravidlo& pravidlo : kPravidla) {
        switch (pravidlo.fPopis.fPredmet) {
        case P::Firma:
            // Nothing printed, nothing to check.
            if (aPasy.Pocet() > 0) {
                tCoKontrolovat k;
                k.fRegCislo = aFirmaRegCislo;
                pridej(pravidlo, pravidlo.fZkouska(k), {}, {});
            }
            break;
        case P::Radek:
            // Every existing line is tested, including lines that got a row; ProduktMimoKatalog
            // itself returns nothing once a product was found.
            for (std::size_t i = 0; i < radky.size(); ++i) {
                const tRadekKontroly& r = radky[i];
                if (!r.fRadek)
                    continue;
                tCoKontrolovat k;
                k.fRadek = r.fRadek;
                k.fProdukt = r.fProdukt;
                k.fVlastnosti = aVlastnosti.DejVlastnosti(r.fRadek->DejIdProduktu());
                k.fKategorie = &aKategorie;
                pridej(pravidlo, pravidlo.fZkouska(k), r.fRadek->DejIdProduktu(), {int(i)});
            }
            break;
        case P::Pas:
            // The product id given is that of the first line in this row's list, or empty when no
            // line mapped to the row. The name counts as the shop's only if some exact line took
            // it from the shop and none gave its own.
            for (int p = 0; p < aPasy.Pocet(); ++p) {
                const QList<int>& zRadku = radkyPasu[std::size_t(p)];
                tCoKontrolovat k;
                k.fPas = &aPasy[p];
                k.fObchodniNazev = obchodni[std::size_t(p)] && !vlastni[std::size_t(p)];
                pridej(pravidlo, pravidlo.fZkouska(k),
                       zRadku.isEmpty() ? QString()
                                        : radky[std::size_t(zRadku.first())].fRadek->DejIdProduktu(),
                       zRadku);
            }
            break;
        }
    }
    return kontrola;
}

void ZapisNalezyKontroly(int aObjednavkaId, const tKontrolaPasu& aKontrola, const tProtokolProc& aProtokol) {
    // An empty protocol callable writes nothing.
    if (!aProtokol)
        return;
    for (const tNalezKontroly& n : aKontrola.fNalezy)
        aProtokol(QStringLiteral("Objednávka %1, kontrola pasů – %2: %3")
                      .arg(aObjednavkaId)
                      .arg(TextZavaznosti(n.fZavaznost), n.fZprava));
}
