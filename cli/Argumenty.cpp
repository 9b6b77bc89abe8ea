/*
 * Describes the commands and options of the windowless tool, turns its argument list into a
 * tZadaniCli and builds the help text from the same tables. RozeberArgumenty takes the first
 * non-option argument as the command and keeps the later ones as its arguments. It looks each
 * option up first among the common options and then among the command's own, reads any value the
 * option needs, and finally checks the argument count against the command's limits. The two tables
 * are static and filled on first use; their returned references and the pointers taken into them
 * stay valid for the rest of the run. Usage errors are thrown as tChybaPouziti.
 */
#include "cli/Argumenty.h"

#include "config/SlozkaAplikace.h"
#include "passport/KontrolaPasu.h"

#include <QDir>
#include <algorithm>
#include <optional>

namespace {

// A switch with no short form and no value, shared by every command that can print JSON.
const tVolbaCli kJson{
    QStringLiteral("json"), {}, {}, QStringLiteral("Výstup jako JSON v UTF-8 (popis v README).")};

// --all and what narrows it, for the commands that take many orders.
const QList<tVolbaCli> kVsechnyObjednavky{
    {QStringLiteral("all"), {}, {}, QStringLiteral("Všechny objednávky místní kopie.")},
    {QStringLiteral("filter"),
     {},
     QStringLiteral("TEXT"),
     QStringLiteral("S --all jen objednávky, které projdou filtrem objednávek.")},
    {QStringLiteral("since"),
     {},
     QStringLiteral("DATUM"),
     QStringLiteral(
         "S --all jen objednávky vytvořené v tento den nebo později (RRRR-MM-DD nebo D.M.RRRR).")}};

// Searches linearly by exact name and returns nullptr for an unknown one. The pointer refers into
// the static table, so it stays valid.
const tPrikazCli* NajdiPrikaz(const QString& aNazev) {
    for (const tPrikazCli& p : PrikazyCli())
        if (p.fNazev == aNazev)
            return &p;
    return nullptr;
}

// With aKratka the name must equal the one-character short form, so an option with no short form
// never matches "-x". Without it the long name is compared.
const tVolbaCli* NajdiVolbu(const QList<tVolbaCli>& aVolby, const QString& aNazev, bool aKratka) {
    for (const tVolbaCli& v : aVolby)
        if (aKratka ? (!v.fKratka.isNull() && aNazev == QString(v.fKratka)) : v.fNazev == aNazev)
            return &v;
    return nullptr;
}

// Gives "-q, --quiet" for an option with a short form, or four spaces in its place ("    --app-dir
// SLOŽKA"), so the long names line up.
QString ZapisVolby(const tVolbaCli& aVolba) {
    QString s = aVolba.fKratka.isNull() ? QStringLiteral("    ")
                                        : QStringLiteral("-") + aVolba.fKratka + QStringLiteral(", ");
    s += QStringLiteral("--") + aVolba.fNazev;
    if (!aVolba.fHodnota.isEmpty())
        s += QLatin1Char(' ') + aVolba.fHodnota;
    return s;
}

// Two columns: the left one padded to the widest entry.
QString Tabulka(const QList<std::pair<QString, QString>>& aRadky) {
    // If the left entries are 5 and 9 characters long, both are padded to 12, leaving at least
    // three spaces before the right column.
    qsizetype sirka = 0;
    for (const auto& [vlevo, vpravo] : aRadky)
        sirka = std::max(sirka, vlevo.size());
    QString s;
    for (const auto& [vlevo, vpravo] : aRadky)
        s += QStringLiteral("  ") + vlevo.leftJustified(sirka + 3) + vpravo + QLatin1Char('\n');
    return s;
}

// Words of aText on lines of at most aSirka characters, each line after aOdsazeni.
QString Zalom(const QString& aText, const QString& aOdsazeni, qsizetype aSirka = 100) {
    // Fills lines greedily. Because a break needs a non-empty line first, a word longer than
    // aSirka still gets a line of its own.
    QString s, radek;
    for (const QString& slovo : aText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // With a four-space indent and a line of 90 characters, a 10-character word makes 4 + 90 +
        // 1 + 10 = 105 > 100, so the line is written out and the word starts a new one.
        if (!radek.isEmpty() && aOdsazeni.size() + radek.size() + 1 + slovo.size() > aSirka) {
            s += aOdsazeni + radek + QLatin1Char('\n');
            radek.clear();
        }
        radek += (radek.isEmpty() ? QString() : QStringLiteral(" ")) + slovo;
    }
    // Empty or all-space text gives an empty string; otherwise the last partial line is added.
    return radek.isEmpty() ? s : s + aOdsazeni + radek + QLatin1Char('\n');
}

// The rules of the passport check as the inspector reads them.
QString PravidlaKontroly() {
    QString s;
    // For each rule: a blank-line break, the code indented by two spaces, its severity in
    // brackets, then its condition wrapped under a four-space indent.
    for (const tPravidloKontroly& p : PravidlaKontrolyPasu())
        s += QStringLiteral("\n  ") + QLatin1String(p.fKod) + QStringLiteral(" (") +
             TextZavaznosti(p.fZavaznost) + QStringLiteral(")\n") +
             Zalom(QString::fromUtf8(p.fKdy), QStringLiteral("    "));
    s.chop(1); // the help puts the line break after the details
    return s;
}

QString TabulkaVoleb(const QList<tVolbaCli>& aVolby) {
    QList<std::pair<QString, QString>> radky;
    for (const tVolbaCli& v : aVolby)
        radky.append({ZapisVolby(v), v.fPopis});
    return Tabulka(radky);
}

} // namespace

// Filled on the first call. The default shown for app-dir depends on the kind of build at that
// moment.
const QList<tVolbaCli>& SpolecneVolbyCli() {
    static const QList<tVolbaCli> volby{
        {QStringLiteral("app-dir"),
         {},
         QStringLiteral("SLOŽKA"),
         QStringLiteral("Složka aplikace s Config.ini a složkou Data (výchozí: %1).")
             .arg(JeInstalovanySestaveni()
                      ? QDir::toNativeSeparators(QDir::cleanPath(DejUzivatelskouSlozku()))
                      : QStringLiteral("složka programu"))},
        {QStringLiteral("quiet"),
         QLatin1Char('q'),
         {},
         QStringLiteral("Protokol a průběh nevypisovat, jen chybové řádky.")},
        {QStringLiteral("help"), QLatin1Char('h'), {}, QStringLiteral("Zobrazí nápovědu.")},
    };
    return volby;
}

// Each entry holds the name, its usage lines, a one-line summary, the details, its own options,
// and the minimum and maximum number of arguments. A maximum of -1 means no limit: passports takes
// exactly one id, export-pdf, check and print take any number, and the rest take none.
const QList<tPrikazCli>& PrikazyCli() {
    static const QList<tPrikazCli> prikazy{
        {QStringLiteral("download-products"),
         {QStringLiteral("download-products")},
         QStringLiteral("Stáhne katalog produktů z e-shopu do místní kopie."),
         QStringLiteral("Stáhne katalog z e-shopu nastaveného v Config.ini do místní kopie ve složce Data\n"
                        "a načte ho z ní, stejně jako tlačítko „Stáhnout produkty“ (F5) v okně.\n"
                        "Řádky protokolu (s časem) jdou na chybový výstup; chyba stahování vrací kód 1."),
         {},
         0,
         0},
        {QStringLiteral("download-orders"),
         {QStringLiteral("download-orders")},
         QStringLiteral("Stáhne objednávky z e-shopu do místní kopie."),
         QStringLiteral("Stáhne objednávky z e-shopu do místní kopie ve složce Data a načte je z ní,\n"
                        "stejně jako „Aktualizovat“ (F3) v okně. Řádky protokolu jdou na chybový výstup;\n"
                        "chyba stahování vrací kód 1."),
         {},
         0,
         0},
        {QStringLiteral("test-connection"),
         {QStringLiteral("test-connection [--json]")},
         QStringLiteral("Vyzkouší spojení s e-shopem podle uložených nastavení."),
         QStringLiteral(
             "Zeptá se e-shopu nastaveného v Config.ini na to, co jeho druh potřebuje (feed produktů a\n"
             "export objednávek, u webareal.cz přihlášení a seznamy produktů a objednávek), stejně\n"
             "jako „Vyzkoušet spojení“ v nastavení, a vypíše, co našel. Nic neukládá. Vrací kód 0,\n"
             "když funguje vše, co druh e-shopu potřebuje, jinak 1."),
         {kJson},
         0,
         0},
        {QStringLiteral("products"),
         {QStringLiteral("products [--filter TEXT] [--passport yes|no|any] [--json]")},
         QStringLiteral("Vypíše produkty tak, jak je ukazuje tabulka produktů."),
         QStringLiteral("Vypíše produkty z místní kopie katalogu, které by ukázala tabulka produktů,\n"
                        "ve stejném pořadí. Bez --json jako text oddělený tabulátory: sloupce tabulky\n"
                        "e-shopu a sloupec „Pas“ (ano / ano, CHZ / ne)."),
         {{QStringLiteral("filter"),
           {},
           QStringLiteral("TEXT"),
           QStringLiteral("Filtr jako pole „Filtr“ u produktů: ID, část názvu nebo kategorie, #ID.")},
          {QStringLiteral("passport"),
           {},
           QStringLiteral("yes|no|any"),
           QStringLiteral("Jako „Vyžaduje pas“: yes jen s pasem, no jen bez pasu, any všechny (výchozí).")},
          kJson},
         0,
         0},
        {QStringLiteral("orders"),
         {QStringLiteral("orders [--filter TEXT] [--sort KLÍČ] [--asc|--desc] [--json]")},
         QStringLiteral("Vypíše objednávky z místní kopie tak, jak je ukazuje tabulka objednávek."),
         QStringLiteral("Načte objednávky z místní kopie (nic nestahuje) a vypíše ty, které by ukázala\n"
                        "tabulka objednávek, ve stejném pořadí. Výchozí řazení je podle ID sestupně.\n"
                        "Klíče řazení: id, invoice, number, status, customer, street, postcode, city,\n"
                        "created, company, email."),
         {{QStringLiteral("filter"),
           {},
           QStringLiteral("TEXT"),
           QStringLiteral("Filtr jako pole „Filtr“ u objednávek: číslo objednávky nebo jméno zákazníka.")},
          {QStringLiteral("sort"),
           {},
           QStringLiteral("KLÍČ"),
           QStringLiteral("Sloupec, podle kterého řadit.")},
          {QStringLiteral("asc"), {}, {}, QStringLiteral("Řadit vzestupně.")},
          {QStringLiteral("desc"), {}, {}, QStringLiteral("Řadit sestupně (výchozí).")},
          kJson},
         0,
         0},
        {QStringLiteral("passports"),
         {QStringLiteral("passports ID_OBJEDNÁVKY [--json]")},
         QStringLiteral("Vypíše pasy objednávky v pořadí tisku."),
         QStringLiteral("Vypíše řádky rostlinolékařských pasů objednávky z místní kopie po seřazení\n"
                        "a odstranění duplicit, tedy přesně to, co se vytiskne. Neznámá objednávka\n"
                        "vrací kód 1."),
         {kJson},
         1,
         1},
        {QStringLiteral("export-pdf"),
         {QStringLiteral("export-pdf ID_OBJEDNÁVKY..."),
          QStringLiteral("export-pdf --all [--filter TEXT] [--since DATUM]")},
         QStringLiteral("Uloží pasy objednávek do archivu PDF."),
         QStringLiteral(
             "Uloží pasy objednávek z místní kopie do archivu PDF stejně jako „Export pasů do PDF“ (F6):\n"
             "<archiv>/<rok objednávky>/obj-<ID>.pdf, existující soubor nahradí. Každý uložený soubor\n"
             "má řádek v protokolu a jeho cesta se vypíše na standardní výstup. Neznámá objednávka\n"
             "nebo chyba zápisu vrací kód 1 (ostatní objednávky se přesto uloží).\n"
             "S --all uloží všechny objednávky, které by ukázala tabulka objednávek; objednávky bez\n"
             "pasů, smazané a s neplatným ID přeskočí, stejně jako hromadný export v okně. Nálezy\n"
             "kontroly pasů (viz příkaz check) každé uložené objednávky jdou do protokolu; kód návratu\n"
             "nemění."),
         kVsechnyObjednavky,
         0,
         -1},
        {QStringLiteral("check"),
         {QStringLiteral("check ID_OBJEDNÁVKY... [--json]"),
          QStringLiteral("check --all [--filter TEXT] [--since DATUM] [--json]")},
         QStringLiteral("Zkontroluje pasy objednávek před tiskem."),
         QStringLiteral(
             "Zkontroluje rostlinolékařské pasy objednávek z místní kopie přesně tak, jak by se\n"
             "vytiskly, a vypíše nálezy: bez --json jeden na řádek, oddělené tabulátory\n"
             "(objednávka, závažnost, kód, produkt, zpráva). S --all zkontroluje všechny objednávky,\n"
             "které by ukázala tabulka objednávek, v jejím pořadí. Vrací kód 1, když je některý\n"
             "nález chyba (nebo objednávka v místní kopii není), jinak 0.\n\n"
             "Pravidla (kódy jsou stálé):\n") +
             PravidlaKontroly(),
         kVsechnyObjednavky + QList<tVolbaCli>{kJson},
         0,
         -1},
        {QStringLiteral("print"),
         {QStringLiteral("print ID_OBJEDNÁVKY... [--printer NÁZEV] [--copies N]"),
          QStringLiteral("print --all [--filter TEXT] [--since DATUM] [--printer NÁZEV] [--copies N]")},
         QStringLiteral("Vytiskne pasy objednávek, jednu tiskovou úlohu na objednávku."),
         QStringLiteral(
             "Vytiskne pasy objednávek z místní kopie stejně jako „Tisk pasů“ (F9) a tisk z náhledu:\n"
             "štítky na A4 ve skutečné velikosti, bez zmenšení na tisknutelnou oblast tiskárny.\n"
             "Každá objednávka je jedna tisková úloha a má řádek v protokolu. Bez --printer tiskne\n"
             "na výchozí tiskárnu systému. Neexistující tiskárna, neznámá objednávka nebo úloha,\n"
             "kterou tiskárna nepřijala, vrací kód 1 (ostatní objednávky se přesto vytisknou).\n"
             "S --all vytiskne objednávky jako hromadný export: bez objednávek bez pasů, smazaných a s\n"
             "neplatným ID."),
         kVsechnyObjednavky +
             QList<tVolbaCli>{
                 {QStringLiteral("printer"),
                  {},
                  QStringLiteral("NÁZEV"),
                  QStringLiteral(
                      "Tiskárna (výchozí: výchozí tiskárna systému); názvy vypíše příkaz printers.")},
                 {QStringLiteral("copies"),
                  {},
                  QStringLiteral("N"),
                  QStringLiteral("Počet kopií, 1 až 999 (výchozí 1).")}},
         0,
         -1},
        {QStringLiteral("printers"),
         {QStringLiteral("printers [--json]")},
         QStringLiteral("Vypíše tiskárny systému, výchozí označí."),
         QStringLiteral("Vypíše tiskárny, na které lze tisknout (příkaz print --printer NÁZEV), jako text\n"
                        "oddělený tabulátory se sloupcem „Výchozí“ (ano u výchozí tiskárny systému)."),
         {kJson},
         0,
         0},
    };
    return prikazy;
}

tZadaniCli RozeberArgumenty(const QStringList& aArgumenty) {
    tZadaniCli z;
    const tPrikazCli* prikaz = nullptr;
    bool konecVoleb = false;
    // "--" and a single "-" never become options: "--" ends option parsing, and "-" is read as a
    // command name or an argument.
    for (qsizetype i = 0; i < aArgumenty.size(); ++i) {
        const QString& a = aArgumenty[i];
        const bool jeVolba = !konecVoleb && a.size() > 1 && a.startsWith(QLatin1Char('-'));
        if (!jeVolba) {
            // After the command, every non-option is an argument, even one that looks like a
            // command name.
            if (prikaz) {
                z.fArgumenty.append(a);
                continue;
            }
            prikaz = NajdiPrikaz(a);
            if (!prikaz)
                throw tChybaPouziti(QStringLiteral("Neznámý příkaz „%1“.").arg(a));
            z.fPrikaz = prikaz->fNazev;
            continue;
        }
        if (a == QLatin1String("--")) {
            konecVoleb = true;
            continue;
        }
        const bool dlouha = a.startsWith(QLatin1String("--"));
        // A short option is the whole text after one dash, so "-qh" is looked up as the short form
        // "qh" and is rejected as unknown.
        QString nazev = a.mid(dlouha ? 2 : 1);
        std::optional<QString> hodnota;
        // "--filter=a=b" gives the name "filter" and the value "a=b", since everything after the
        // first '=' is kept. Short options have no '=' form.
        if (dlouha && nazev.contains(QLatin1Char('='))) {
            hodnota = nazev.section(QLatin1Char('='), 1);
            nazev = nazev.section(QLatin1Char('='), 0, 0);
        }
        // The common options are searched first, so a command option with the same name as a
        // common one is never found. Before the command only the common options are known.
        const tVolbaCli* volba = NajdiVolbu(SpolecneVolbyCli(), nazev, !dlouha);
        if (!volba && prikaz)
            volba = NajdiVolbu(prikaz->fVolby, nazev, !dlouha);
        if (!volba)
            throw tChybaPouziti(
                prikaz ? QStringLiteral("Příkaz %1 nezná volbu %2.").arg(prikaz->fNazev, a)
                       : QStringLiteral("Neznámá volba %1 (volby příkazu patří za příkaz).").arg(a),
                z.fPrikaz);
        // A switch given as "--json=x" is an error; a plain switch is stored with an empty value,
        // so Ma() can still find it.
        if (volba->fHodnota.isEmpty()) {
            if (hodnota)
                throw tChybaPouziti(QStringLiteral("Volba --%1 nemá hodnotu.").arg(volba->fNazev), z.fPrikaz);
            hodnota = QString();
        } else if (!hodnota) {
            if (i + 1 >= aArgumenty.size())
                throw tChybaPouziti(
                    QStringLiteral("Volba --%1 vyžaduje hodnotu %2.").arg(volba->fNazev, volba->fHodnota),
                    z.fPrikaz);
            // The next argument is taken as the value even when it starts with '-', so "--filter
            // -x" filters by "-x".
            hodnota = aArgumenty[++i];
        }
        z.fVolby.insert(volba->fNazev, *hodnota);
    }
    // Help returns before the command checks, so "--help" works with no command at all and ignores
    // the argument counts.
    z.fNapoveda = z.Ma(QStringLiteral("help"));
    if (z.fNapoveda)
        return z;
    if (!prikaz)
        throw tChybaPouziti(QStringLiteral("Chybí příkaz."));
    const qsizetype n = z.fArgumenty.size();
    if (n < prikaz->fMinArgumentu)
        throw tChybaPouziti(
            QStringLiteral("Příkazu %1 chybí argument (%2).").arg(prikaz->fNazev, prikaz->fPouziti.first()),
            z.fPrikaz);
    // "passports 1 2" gives n = 2 > 1, and the message names z.fArgumenty[1], the first surplus
    // argument.
    if (prikaz->fMaxArgumentu >= 0 && n > prikaz->fMaxArgumentu)
        throw tChybaPouziti(QStringLiteral("Příkaz %1 má nadbytečný argument „%2“.")
                                .arg(prikaz->fNazev, z.fArgumenty[prikaz->fMaxArgumentu]),
                            z.fPrikaz);
    return z;
}

// A known command gets its usage lines, details and options; any other name, the empty one
// included, gets the general help listing every command.
QString NapovedaCli(const QString& aPrikaz) {
    const QString spolecne = QStringLiteral("\nSpolečné volby:\n") + TabulkaVoleb(SpolecneVolbyCli());
    if (const tPrikazCli* p = NajdiPrikaz(aPrikaz)) {
        QString s = QStringLiteral("Použití:\n");
        for (const QString& u : p->fPouziti)
            s += QStringLiteral("  ") + kNazevCli + QStringLiteral(" [společné volby] ") + u +
                 QLatin1Char('\n');
        s += QLatin1Char('\n') + p->fPodrobnosti + QLatin1Char('\n');
        if (!p->fVolby.isEmpty())
            s += QStringLiteral("\nVolby:\n") + TabulkaVoleb(p->fVolby);
        return s + spolecne;
    }
    QList<std::pair<QString, QString>> prikazy;
    for (const tPrikazCli& p : PrikazyCli())
        prikazy.append({p.fNazev, p.fPopis});
    return kNazevCli +
           QStringLiteral(
               " – Fytolist bez okna: stažení katalogu a objednávek z e-shopu, seznamy produktů,\n"
               "objednávek a pasů, kontrola pasů, export rostlinolékařských pasů do archivu PDF a jejich\n"
               "tisk. Pracuje se "
               "stejnou složkou aplikace (Config.ini a Data) jako program Fytolist.\n\n"
               "Použití:\n  ") +
           kNazevCli + QStringLiteral(" [společné volby] PŘÍKAZ [volby] [argumenty]\n  ") + kNazevCli +
           QStringLiteral(" PŘÍKAZ --help\n\nPříkazy:\n") + Tabulka(prikazy) + spolecne +
           QStringLiteral(
               "\nVýsledky jdou na standardní výstup, protokol (řádky s časem) a průběh na chybový.\n"
               "Návratové kódy: 0 úspěch, 1 chyba (také chyba stahování, neznámá objednávka,\n"
               "nezapsaný soubor), 2 chybné použití.\n");
}
