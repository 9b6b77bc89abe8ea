/*
 * Runs each fytolist-cli command and maps its outcome to an exit code: 0 for success, 1 for
 * failure, 2 for a usage error, and 130 for a download cancelled by Ctrl+C. SpustCli parses the
 * arguments, prints the help or hands over to Proved. Proved first checks option values with
 * OverPouziti, so usage errors come before any loading, and it runs the two commands that need no
 * shop objects. For every other command it builds a tSezeni, which opens the app folder, reads
 * Config.ini, publishes it as the global config and creates the configured shop's catalogue and
 * orders. Each command loads what it needs through the session and writes its result to standard
 * output as tab-separated text or JSON. The protocol, progress and errors go to standard error
 * through tProtokolCli.
 */
#include "cli/Prikazy.h"

#include "cli/Argumenty.h"
#include "cli/JsonVystup.h"
#include "config/ConfigUtil.h"
#include "config/SlozkaAplikace.h"
#include "config/Tajemstvi.h"
#include "connectors/MistniKopie.h"
#include "connectors/TestSpojeni.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "core/Protokol.h"
#include "passport/KategorieUtil.h"
#include "passport/KontrolaPasu.h"
#include "passport/PasyUtil.h"
#include "passport/ProduktyUtil.h"
#include "passport/VyberProduktu.h"
#include "printing/DavkaPasu.h"
#include "printing/ExportPasu.h"
#include "printing/TiskPasu.h"
#include "printing/TiskReportu.h"
#include "shop/ObjednavkyVybrane.h"
#include "shop/UNI.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Flushes after every write, so the text reaches the terminal or pipe at once and stdout and
// stderr interleave in the order they were written.
void Pis(std::FILE* aProud, const QByteArray& aText) {
    std::fwrite(aText.constData(), 1, size_t(aText.size()), aProud);
    std::fflush(aProud);
}

// Standard output gets the command's result as UTF-8 and no line break is added here; the callers
// end their own lines.
void Vypis(const QString& aText) {
    Pis(stdout, aText.toUtf8());
}

// Error output, one message per call, with the line break appended.
void Hlaseni(const QString& aText) {
    Pis(stderr, aText.toUtf8() + '\n');
}

// A text cell of the tab-separated output: tabs and line breaks would split it.
QString Bunka(QString aText) {
    // Replaces each tab, LF or CR with a space in place, so "a\tb" becomes "a b" and cannot add a
    // column or a row.
    for (QChar& c : aText)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return aText;
}

// Every cell is flattened by Bunka before the join, so a row is always exactly one line whose
// cells are separated by single tabs.
QString RadekTabulky(const QStringList& aBunky) {
    QStringList b;
    b.reserve(aBunky.size());
    for (const QString& t : aBunky)
        b.append(Bunka(t));
    return b.join(u'\t') + u'\n';
}

// The protocol on the error output, with the time as the window shows it, and the progress of a
// download on the line below it when the error output is a terminal (never in scripts or logs).
class tProtokolCli {
public:
    // fTerminal is fixed once, when the object is built: only an interactive stderr ever shows
    // progress.
    explicit tProtokolCli(bool aTichy) : fTichy(aTichy), fTerminal(JeTerminal(stderr)) {}
    // Wipes any progress line still shown, so nothing written after the command lands on top of
    // it.
    ~tProtokolCli() { SmazPrubeh(); }
    tProtokolCli(const tProtokolCli&) = delete;
    tProtokolCli& operator=(const tProtokolCli&) = delete;

    void Zapis(const QString& aText) {
        // In quiet mode only lines starting with CHYBA pass. The progress line is wiped first so
        // that the protocol line starts at column 0.
        if (!fTichy || aText.startsWith(QLatin1String("CHYBA"))) {
            SmazPrubeh();
            Hlaseni(RadekProtokolu(aText));
        }
    }
    tProtokolProc Proc() {
        // The callback captures this, so it must not be called after the protocol is destroyed.
        return [this](const QString& aText) { Zapis(aText); };
    }
    bool Tichy() const { return fTichy; }

    // Progress of the download running on this thread; nothing unless shown on a terminal.
    tPrubehProc Prubeh() {
        // An empty function is returned when progress must not be drawn.
        if (!fTerminal || fTichy)
            return {};
        return [this](const tPrubeh& aPrubeh) { UkazPrubeh(aPrubeh.Popis()); };
    }
    // The progress line goes away before anything else is written below it.
    void SmazPrubeh() {
        if (fDelkaPrubehu == 0)
            return;
        // Overwrites the shown width with spaces between two carriage returns, leaving the cursor
        // at the start of an empty line.
        Pis(stderr, '\r' + QByteArray(fDelkaPrubehu, ' ') + '\r');
        fDelkaPrubehu = 0;
    }

private:
    static bool JeTerminal(std::FILE* aProud) {
#ifdef Q_OS_WIN
        return _isatty(_fileno(aProud)) != 0;
#else
        return isatty(fileno(aProud)) != 0;
#endif
    }
    void UkazPrubeh(const QString& aText) {
        // A few redraws a second are enough for the eye and cheap for a slow terminal.
        const auto ted = std::chrono::steady_clock::now();
        // Redraws are skipped within 100 ms of the last one, but only while something is already
        // shown, so the first update always appears.
        if (fDelkaPrubehu > 0 && ted - fPosledniPrubeh < std::chrono::milliseconds(100))
            return;
        fPosledniPrubeh = ted;
        const QByteArray radek = (QStringLiteral("  ") + aText).toUtf8();
        // The width is counted in characters of the decoded text, not in UTF-8 bytes.
        const qsizetype delka = QString::fromUtf8(radek).size();
        // A shorter line is padded to cover the tail of the previous one: if 30 characters were
        // shown and the new line has 22, 8 spaces follow it.
        Pis(stderr, '\r' + radek + QByteArray(std::max<qsizetype>(0, fDelkaPrubehu - delka), ' '));
        // Keeps the widest width so far, so SmazPrubeh clears everything ever drawn.
        fDelkaPrubehu = std::max(fDelkaPrubehu, delka);
    }

    bool fTichy;
    bool fTerminal;
    qsizetype fDelkaPrubehu = 0; // characters of the progress line shown, 0 none
    std::chrono::steady_clock::time_point fPosledniPrubeh;
};

// The window's app folder unless --app-dir names another; either must exist.
QString SlozkaAplikace(const tZadaniCli& aZadani) {
    const bool zadana = aZadani.Ma(QStringLiteral("app-dir"));
    const QString zadanaSlozka = zadana ? aZadani.Hodnota(QStringLiteral("app-dir")) : QString();
    // An --app-dir given with no text fails at once instead of falling back to the default folder.
    // Otherwise DejSlozkuAplikace resolves the given path, or the default when the option is
    // absent, and the result must be an existing folder. The error names the path as the user gave
    // it when --app-dir was used.
    const QString slozka = zadana && zadanaSlozka.isEmpty() ? QString() : DejSlozkuAplikace(zadanaSlozka);
    if (slozka.isEmpty() || !QFileInfo(slozka).isDir())
        throw tChyba(QStringLiteral("Složka aplikace %1 neexistuje.")
                         .arg(QDir::toNativeSeparators(zadana ? zadanaSlozka : slozka)));
    return slozka;
}

// Config.ini read; one that exists but cannot be read ends the command (the window would
// run on defaults, a batch job must not).
void NactiNastaveni(tConfig& aConfig) {
    aConfig.NactiIniSoubor();
    if (!aConfig.ChybaCteni().isEmpty())
        throw tChyba(QStringLiteral("Nastavení nelze načíst. ") + aConfig.ChybaCteni());
}

// Notices of the credential store go to the protocol while the session lives.
class tHlaseniUloziste {
public:
    // Registers the protocol's callback on construction and clears it in the destructor, so the
    // store is not left holding a callback into a destroyed protocol.
    explicit tHlaseniUloziste(tProtokolCli& aProtokol) { Tajemstvi::NastavHlaseni(aProtokol.Proc()); }
    ~tHlaseniUloziste() { Tajemstvi::NastavHlaseni({}); }
    tHlaseniUloziste(const tHlaseniUloziste&) = delete;
    tHlaseniUloziste& operator=(const tHlaseniUloziste&) = delete;
};

// The app folder with its settings, the shop of the configured type and the passport facts,
// as the window holds them.
class tSezeni {
public:
    // Member order matters here. fConfig is built first from the app folder, and fHlaseniUloziste
    // can take fProtokol because fProtokol is declared, and so constructed, before it.
    explicit tSezeni(const tZadaniCli& aZadani)
        : fConfig(SlozkaAplikace(aZadani)), fProtokol(aZadani.Ma(QStringLiteral("quiet"))),
          fHlaseniUloziste(fProtokol) {
        fProtokol.Zapis(TextSlozkyAplikace(fConfig.AppDir));
        NactiNastaveni(fConfig);
        // Made global only after the settings were read without error.
        tConfig::NastavGlobalni(&fConfig);
        // The shop type from the settings picks the registered shop. An unknown type ends the
        // command and names the ini file that sets it.
        tRegistrovanyEshopClass eshop = RegistrovaneEshopy().Najdi(fConfig.TypEshopu);
        if (!eshop)
            throw tChyba(QStringLiteral("Typ e-shopu %1 nastavený v %2 program nezná.")
                             .arg(fConfig.TypEshopu)
                             .arg(QDir::toNativeSeparators(fConfig.CestaIni())));
        fProduktyObjekt = eshop->VytvorProdukty();
        fObjednavkyObjekt = eshop->VytvorObjednavky();
        fProdukty = DejIface<IProdukty>(fProduktyObjekt.get());
        fObjednavky = DejIface<IObjednavky>(fObjednavkyObjekt.get());
        // A shop object may lack either interface, and every command using the session needs both.
        if (!fProdukty || !fObjednavky)
            throw tChyba(
                QStringLiteral("E-shop %1 nemá katalog nebo seznam objednávek.").arg(eshop->NazevEshopu()));
    }
    ~tSezeni() {
        // The shop objects are released before the global config they were created under is
        // cleared.
        fObjednavkyObjekt.reset();
        fProduktyObjekt.reset();
        tConfig::NastavGlobalni(nullptr);
    }
    tSezeni(const tSezeni&) = delete;
    tSezeni& operator=(const tSezeni&) = delete;

    // The connectors write into the data folder but never create it.
    void PripravDataDir() {
        // mkpath also succeeds when the folder already exists, so this only fails when the folder
        // cannot be made.
        if (!QDir().mkpath(fConfig.DataDir))
            throw tChyba(
                QStringLiteral("Složku %1 nelze vytvořit.").arg(QDir::toNativeSeparators(fConfig.DataDir)));
    }
    void NactiProdukty() { fProdukty->NactiProdukty(fProtokol.Proc()); }
    void NactiObjednavky() { fObjednavky->NactiObjednavky(fProtokol.Proc()); }
    void NactiVlastnostiPasu() {
        fKategorie.NactiZeSouboru(SouborKategoriiBezPasu(fConfig));
        fVlastnosti.NactiZeSouboru(SouborVlastnostiProduktu(fConfig));
    }
    // Holds references into this session, so it is valid only while the session lives.
    tPodkladyPasu Podklady() { return {*fProdukty, fVlastnosti, fKategorie, fConfig}; }
    // The order of the local copy; a missing one fails.
    const IObjednavka& Objednavka(int aId) {
        const IObjednavka* o = fObjednavky->DejObjednavkaIface(aId);
        if (!o)
            throw tChyba(QStringLiteral("Objednávka %1 v místní kopii objednávek není.").arg(aId));
        return *o;
    }

    // The fields are public, so commands reach the config, protocol, shop interfaces and passport
    // facts directly.
    tConfig fConfig;
    tProtokolCli fProtokol;
    tHlaseniUloziste fHlaseniUloziste;
    std::unique_ptr<tEshopObjekt> fProduktyObjekt;
    std::unique_ptr<tEshopObjekt> fObjednavkyObjekt;
    IProdukty* fProdukty = nullptr;
    IObjednavky* fObjednavky = nullptr;
    tKategorie fKategorie;
    tProduktyVlastnosti fVlastnosti;
};

int IdObjednavky(const QString& aText, const QString& aPrikaz) {
    bool ok = false;
    // Text such as "12a" is refused, and so are 0 and negative numbers. The command name goes into
    // the error so the help hint points at that command.
    const int id = aText.toInt(&ok);
    if (!ok || id <= 0)
        throw tChybaPouziti(QStringLiteral("„%1“ není ID objednávky (kladné celé číslo).").arg(aText),
                            aPrikaz);
    return id;
}

// --- commands ----------------------------------------------------------------------------------

// Ctrl+C while a download runs cancels it (the local copies stay as they were); a second one ends
// the program at once, as usual. The signal handler only raises a flag; a watcher hands it to the
// cancel token, whose wake-ups are no work for a signal handler.
std::atomic<bool> gCtrlC{false};

void NaCtrlC(int) {
    // Storing into the atomic is all the handler does; the default handler is put back at once, so
    // a second Ctrl+C ends the process.
    gCtrlC.store(true);
    std::signal(SIGINT, SIG_DFL);
}

class tZruseniCtrlC {
public:
    tZruseniCtrlC() : fZruseni(std::make_shared<tZruseni>()) {
        // Clears a flag left by an earlier run before the handler is installed, so an old press
        // cannot cancel this download.
        gCtrlC.store(false);
        fPredchozi = std::signal(SIGINT, &NaCtrlC);
        // The watcher checks the flag every 50 ms while holding the mutex. When the flag is set it
        // cancels the token once and ends.
        fHlidac = std::thread([this] {
            std::unique_lock lock(fMutex);
            while (!fKonec) {
                if (gCtrlC.load()) {
                    fZruseni->Zrus();
                    return;
                }
                // The wait ends either on the timeout or on the destructor's notify, and fKonec is
                // always read under the lock.
                fProbud.wait_for(lock, std::chrono::milliseconds(50));
            }
        });
    }
    ~tZruseniCtrlC() {
        {
            std::lock_guard lock(fMutex);
            // Setting fKonec under the lock and then notifying wakes the watcher at once, so join
            // does not wait out a full poll.
            fKonec = true;
        }
        fProbud.notify_all();
        fHlidac.join();
        // The handler in place before the download is restored; when installing ours returned
        // SIG_ERR, the default handler is used instead.
        std::signal(SIGINT, fPredchozi == SIG_ERR ? SIG_DFL : fPredchozi);
    }
    tZruseniCtrlC(const tZruseniCtrlC&) = delete;
    tZruseniCtrlC& operator=(const tZruseniCtrlC&) = delete;
    const std::shared_ptr<tZruseni>& Zruseni() const { return fZruseni; }

private:
    std::shared_ptr<tZruseni> fZruseni;
    void (*fPredchozi)(int) = SIG_DFL;
    std::mutex fMutex;
    std::condition_variable fProbud;
    bool fKonec = false;
    std::thread fHlidac;
};

// A download into the local copy and the load from it, as the window's buttons do. The exit code
// is the download's outcome: 1 when it failed, 0 when it succeeded, also when records were
// skipped (they are named on the error output); 130 when Ctrl+C cancelled it.
int Stahni(tSezeni& s, const tPraceUlohy& aStahni, void (tSezeni::*aNacti)()) {
    s.PripravDataDir();
    tVysledekUlohy v;
    {
        // The scope stops the watcher and restores the previous SIGINT handler before anything is
        // loaded or reported, so a Ctrl+C after this point no longer cancels.
        const tZruseniCtrlC ctrlC;
        v = ProvedUlohu(aStahni, s.fProtokol.Proc(), ctrlC.Zruseni(), s.fProtokol.Prubeh());
    }
    s.fProtokol.SmazPrubeh();
    if (v.fStav == tVysledekUlohy::tStav::Zruseno)
        return 130; // the protocol says so; nothing changed, so nothing is loaded
    // A failure the download did not write (a refused login): the error display says it.
    if (v.fVyjimka)
        std::rethrow_exception(v.fVyjimka);
    (s.*aNacti)();
    switch (v.fStav) {
    case tVysledekUlohy::tStav::Uspech:
        return 0;
    case tVysledekUlohy::tStav::Varovani:
        // A warning outcome still exits 0. The skipped records are counted on one line and then
        // listed one per line.
        Hlaseni(kNazevCli + QStringLiteral(": Staženo, přeskočeno (%1):").arg(v.fVarovani.size()));
        for (const QString& preskoceno : v.fVarovani)
            Hlaseni(QStringLiteral("  ") + preskoceno);
        return 0;
    case tVysledekUlohy::tStav::Chyba:
    // Zruseno has already returned above; both cases fall through to the error report.
    case tVysledekUlohy::tStav::Zruseno:
        break;
    }
    Hlaseni(kNazevCli + QStringLiteral(": CHYBA! ") + v.fChyba +
            QStringLiteral(" Co se nestáhlo, zůstalo v místní kopii, jak bylo."));
    return 1;
}

tFiltrPasu FiltrPasu(const tZadaniCli& z) {
    const QString h = z.Hodnota(QStringLiteral("passport"));
    // No --passport, or the value "any", keeps every product. Values are compared exactly, so
    // "YES" is a usage error.
    if (!z.Ma(QStringLiteral("passport")) || h == QLatin1String("any"))
        return tFiltrPasu::Vse;
    if (h == QLatin1String("yes"))
        return tFiltrPasu::VyzadujePas;
    if (h == QLatin1String("no"))
        return tFiltrPasu::BezPasu;
    throw tChybaPouziti(QStringLiteral("Volba --passport má hodnotu yes, no nebo any, ne „%1“.").arg(h),
                        z.fPrikaz);
}

QString TextPasu(const tVyhodnoceniPasu& aPas) {
    if (aPas.fBezPasu)
        return QStringLiteral("ne");
    // Gives "ne" when no passport is needed, "ano, CHZ" for a protected zone, and "ano" otherwise.
    return aPas.fPasCHZ ? QStringLiteral("ano, CHZ") : QStringLiteral("ano");
}

int VypisProdukty(tSezeni& s, const tZadaniCli& z) {
    // The filter value is checked before anything slow is loaded. The passport facts and the
    // catalogue are both loaded because VyberProdukty uses them.
    const tFiltrPasu filtrPasu = FiltrPasu(z);
    s.NactiVlastnostiPasu();
    s.NactiProdukty();
    tProduktyVybrane vybrane;
    VyberProdukty(s.fProdukty, z.Hodnota(QStringLiteral("filter")), filtrPasu, s.fVlastnosti, s.fKategorie,
                  vybrane);
    if (z.Ma(QStringLiteral("json"))) {
        Pis(stdout, TextJson(JsonProduktu(*s.fProdukty, vybrane, s.fVlastnosti, s.fKategorie)));
        return 0;
    }
    // The shop's own grid columns as text, and the passport decision.
    tConfigSirkySloupcu sirky;
    s.fProdukty->DejSirkuSloupcu(sirky);
    // The number of columns comes from the shop's column widths. Row 0 of ZobrazeniVProduktech
    // gives the header texts and the data rows are asked for as r + 1, so the text table matches
    // the window's grid plus one "Pas" column.
    const int sloupcu = int(sirky.size());
    QStringList titulky;
    for (int c = 0; c < sloupcu; ++c)
        titulky.append(s.fProdukty->ZobrazeniVProduktech(c, 0, QString(), nullptr, false, false).fText);
    titulky.append(QStringLiteral("Pas"));
    QString text = RadekTabulky(titulky);
    for (int r = 0; r < vybrane.size(); ++r) {
        const QString& id = vybrane[r];
        const tProduktVlastnosti* v = s.fVlastnosti.DejVlastnosti(id);
        const tVyhodnoceniPasu pas =
            VyhodnotPas(v, s.fProdukty->DejProduktIface(id, QString()), s.fKategorie);
        QStringList bunky;
        for (int c = 0; c < sloupcu; ++c)
            bunky.append(s.fProdukty->ZobrazeniVProduktech(c, r + 1, id, v, pas.fBezPasu, pas.fPasCHZ).fText);
        bunky.append(TextPasu(pas));
        text += RadekTabulky(bunky);
    }
    Vypis(text);
    return 0;
}

// Sort keys by the names of the JSON fields they sort by.
tObjednavkyRazeni KlicRazeni(const QString& aNazev, const QString& aPrikaz) {
    // Looked up by a linear scan. With no match, the error lists every key in table order.
    static const QList<std::pair<QString, tObjednavkyRazeni>> klice{
        {QStringLiteral("id"), orId},
        {QStringLiteral("invoice"), orFaktura},
        {QStringLiteral("number"), orCisloObjednavky},
        {QStringLiteral("status"), orStatus},
        {QStringLiteral("customer"), orJmeno},
        {QStringLiteral("street"), orUlice},
        {QStringLiteral("postcode"), orPsc},
        {QStringLiteral("city"), orMesto},
        {QStringLiteral("created"), orVytvoreno},
        {QStringLiteral("company"), orFirma},
        {QStringLiteral("email"), orEmail}};
    QStringList nazvy;
    for (const auto& [nazev, klic] : klice) {
        if (nazev == aNazev)
            return klic;
        nazvy.append(nazev);
    }
    throw tChybaPouziti(
        QStringLiteral("Neznámý klíč řazení „%1“; klíče: %2.").arg(aNazev, nazvy.join(QStringLiteral(", "))),
        aPrikaz);
}

int VypisObjednavky(tSezeni& s, const tZadaniCli& z) {
    tObjednavkyVybrane vybrane;
    if (z.Ma(QStringLiteral("sort"))) {
        const tObjednavkyRazeni klic = KlicRazeni(z.Hodnota(QStringLiteral("sort")), z.fPrikaz);
        // The sort key is changed only when it differs from the one the selection already has.
        if (klic != vybrane.DejRazeni())
            vybrane.NastavNoveRazeni(klic);
    }
    // Descending unless --asc is given; OverPouziti already refuses --asc together with --desc.
    vybrane.NastavSestupne(!z.Ma(QStringLiteral("asc")));
    const bool json = z.Ma(QStringLiteral("json"));
    if (json)
        s.NactiProdukty(); // the passport names of the lines
    s.NactiObjednavky();
    VyberObjednavky(s.fObjednavky, z.Hodnota(QStringLiteral("filter")), vybrane);
    if (json) {
        Pis(stdout, TextJson(JsonObjednavek(*s.fObjednavky, vybrane, s.fProdukty)));
        return 0;
    }
    QString text =
        RadekTabulky({QStringLiteral("ID"), QStringLiteral("Číslo obj."), QStringLiteral("Vytvořeno"),
                      QStringLiteral("Jméno odběratele"), QStringLiteral("Firma"), QStringLiteral("Město"),
                      QStringLiteral("E-mail"), QStringLiteral("Položek"), QStringLiteral("Stav")});
    for (std::int32_t id : std::as_const(vybrane)) {
        const IObjednavka* o = s.fObjednavky->DejObjednavkaIface(id);
        if (!o)
            continue;
        // Deleted takes precedence over invoiced, and an order that is neither gets an empty cell.
        const QString stav = o->DejJeSmazana()       ? QStringLiteral("smazaná")
                             : o->DejJeFakturovana() ? QStringLiteral("fakturovaná")
                                                     : QString();
        text += RadekTabulky({QString::number(o->DejIdObjednavky()), o->DejCisloObjednavky(),
                              Lokalizace::DatumACas(o->DejDatumACasVytvoreni()), o->DejJmenoOdberatele(),
                              o->DejFirmu(), o->DejMesto(), o->DejEmail(),
                              QString::number(o->DejPocetRadku()), stav});
    }
    Vypis(text);
    return 0;
}

int VypisPasy(tSezeni& s, const tZadaniCli& z) {
    // The order id text was already checked by OverPouziti, so this conversion does not fail here.
    const int id = IdObjednavky(z.fArgumenty.first(), z.fPrikaz);
    s.NactiVlastnostiPasu();
    s.NactiProdukty();
    s.NactiObjednavky();
    tPasyPolozky pasy;
    // The passport rows are built with the passport settings taken from the config.
    pasy.SestavPasy(s.Objednavka(id), *s.fProdukty, s.fVlastnosti, s.fKategorie,
                    tNastaveniPasu::Z(s.fConfig));
    if (z.Ma(QStringLiteral("json"))) {
        Pis(stdout, TextJson(JsonPasu(pasy)));
        return 0;
    }
    QString text = RadekTabulky({QStringLiteral("Název"), QStringLiteral("Kód vysledovatelnosti"),
                                 QStringLiteral("Země původu"), QStringLiteral("Škodlivé organismy")});
    for (const tPasyPolozka& p : pasy)
        text += RadekTabulky({p.Nazev, p.KodVysledovatelnosti, p.ZemePuvodu, p.SkodliveOrganismy});
    Vypis(text);
    return 0;
}

QDate DatumOd(const QString& aText, const QString& aPrikaz) {
    // ISO YYYY-MM-DD is tried first, then D.M.YYYY, which also accepts a one-digit day and month.
    // Surrounding spaces are trimmed for both formats.
    QDate d = QDate::fromString(aText.trimmed(), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(aText.trimmed(), QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        throw tChybaPouziti(QStringLiteral("„%1“ není datum; zadejte RRRR-MM-DD nebo D.M.RRRR.").arg(aText),
                            aPrikaz);
    return d;
}

// The orders a command names, or with --all those the orders grid would list (narrowed by
// --filter and --since), in the grid's order. Loads the passport facts, the catalogue and the orders.
QList<std::int32_t> ObjednavkyPrikazu(tSezeni& s, const tZadaniCli& z) {
    QList<std::int32_t> objednavky;
    // Duplicates are dropped and the first position is kept, so "7 3 7" gives 7, 3.
    for (const QString& a : z.fArgumenty)
        if (const int id = IdObjednavky(a, z.fPrikaz); !objednavky.contains(id))
            objednavky.append(id);
    std::optional<QDate> od;
    if (z.Ma(QStringLiteral("since")))
        od = DatumOd(z.Hodnota(QStringLiteral("since")), z.fPrikaz);

    s.NactiVlastnostiPasu();
    s.NactiProdukty();
    s.NactiObjednavky();
    // With --all there are no named ids, because OverPouziti refuses both at once, so the list
    // holds only the grid's orders.
    if (z.Ma(QStringLiteral("all"))) {
        tObjednavkyVybrane vybrane;
        VyberObjednavky(s.fObjednavky, z.Hodnota(QStringLiteral("filter")), vybrane);
        for (std::int32_t id : std::as_const(vybrane)) {
            const IObjednavka* o = s.fObjednavky->DejObjednavkaIface(id);
            // An unknown creation time cannot be shown to fall on or after the date.
            if (od &&
                (!o || o->DejDatumACasVytvoreni().JeNeznamy() || o->DejDatumACasVytvoreni().Datum() < *od))
                continue;
            objednavky.append(id);
        }
    }
    return objednavky;
}

// What a batch command (export-pdf, print) skips: with --all what the window's batch export skips;
// orders named one by one are taken as the window's F6 or F9 takes them, whatever they hold.
tVolbyDavkyPasu VolbyDavky(const tZadaniCli& z) {
    tVolbyDavkyPasu volby;
    // With --all the defaults of tVolbyDavkyPasu stay; otherwise both skips are turned off.
    if (!z.Ma(QStringLiteral("all"))) {
        volby.fPreskocitBezPasu = false;
        volby.fPreskocitSmazane = false;
    }
    return volby;
}

// Progress lines of a batch of several orders on the error output.
tPrubehDavkyPasu PrubehDavky(const tSezeni& s, qsizetype aPocet) {
    // Progress lines are written only when not quiet and when there is more than one order. A call
    // with aId below 0 writes nothing, aHotovo is shown plus one, and the callback answers true
    // every time.
    const bool prubeh = !s.fProtokol.Tichy() && aPocet > 1;
    return [prubeh](int aHotovo, int aCelkem, int aId) {
        if (prubeh && aId >= 0)
            Hlaseni(QStringLiteral("[%1/%2] objednávka %3").arg(aHotovo + 1).arg(aCelkem).arg(aId));
        return true;
    };
}

int ExportujPdf(tSezeni& s, const tZadaniCli& z) {
    const QList<std::int32_t> objednavky = ObjednavkyPrikazu(s, z);
    const tVysledekDavkyPasu v =
        ExportujPasyObjednavek(objednavky, *s.fObjednavky, s.Podklady(), VolbyDavky(z), s.fProtokol.Proc(),
                               PrubehDavky(s, objednavky.size()));
    // Each written file's path goes to standard output, one per line, while the summary goes to
    // the protocol on the error output.
    for (const QString& soubor : v.fSoubory)
        Vypis(QDir::toNativeSeparators(soubor) + u'\n');
    s.fProtokol.Zapis(ShrnutiDavkyPasu(v));
    // Exits 1 when the batch reports errors, even if some files were written.
    return v.MaChyby() ? 1 : 0;
}

int PocetKopii(const tZadaniCli& z) {
    if (!z.Ma(QStringLiteral("copies")))
        return 1;
    bool ok = false;
    // Surrounding spaces are trimmed, so " 3" is taken as 3, and anything outside 1 to 999 is a
    // usage error.
    const int kopie = z.Hodnota(QStringLiteral("copies")).trimmed().toInt(&ok);
    if (!ok || kopie < 1 || kopie > 999)
        throw tChybaPouziti(QStringLiteral("Volba --copies má hodnotu 1 až 999, ne „%1“.")
                                .arg(z.Hodnota(QStringLiteral("copies"))),
                            z.fPrikaz);
    return kopie;
}

// The printer is found before anything is loaded: a wrong name costs no time.
int Tiskni(tSezeni& s, const tZadaniCli& z) {
    QPrinter tiskarna(QPrinter::HighResolution);
    try {
        NastavTiskarnu(tiskarna, z.Hodnota(QStringLiteral("printer")));
    } catch (const tChyba& e) {
        Hlaseni(kNazevCli + QStringLiteral(": CHYBA! ") + e.Zprava() + QStringLiteral(" Seznam tiskáren: ") +
                kNazevCli + QStringLiteral(" printers"));
        return 1;
    }
    // The copy count is set on the printer itself, so it applies to every order of the batch.
    tiskarna.setCopyCount(PocetKopii(z));
    const QList<std::int32_t> objednavky = ObjednavkyPrikazu(s, z);
    const tVysledekDavkyPasu v =
        VytiskniPasyObjednavek(objednavky, *s.fObjednavky, s.Podklady(), VolbyDavky(z), tiskarna,
                               s.fProtokol.Proc(), PrubehDavky(s, objednavky.size()));
    s.fProtokol.Zapis(ShrnutiDavkyPasu(v));
    return v.MaChyby() ? 1 : 0;
}

int VypisTiskarny(const tZadaniCli& z) {
    const QStringList tiskarny = DejTiskarny();
    const QString vychozi = DejVychoziTiskarnu();
    if (z.Ma(QStringLiteral("json"))) {
        nlohmann::ordered_json pole = nlohmann::ordered_json::array();
        for (const QString& t : tiskarny)
            pole.push_back({{"name", t.toStdString()}, {"default", t == vychozi}});
        Pis(stdout, TextJson(pole));
        return 0;
    }
    QString text = RadekTabulky({QStringLiteral("Tiskárna"), QStringLiteral("Výchozí")});
    for (const QString& t : tiskarny)
        text += RadekTabulky({t, t == vychozi ? QStringLiteral("ano") : QString()});
    Vypis(text);
    return 0;
}

// The passport check of each order: one finding a line (or JSON), exit 1 when one is an error.
int Zkontroluj(tSezeni& s, const tZadaniCli& z) {
    const QList<std::int32_t> objednavky = ObjednavkyPrikazu(s, z);
    const bool json = z.Ma(QStringLiteral("json"));
    nlohmann::ordered_json nalezy = nlohmann::ordered_json::array();
    QString text = RadekTabulky({QStringLiteral("Objednávka"), QStringLiteral("Závažnost"),
                                 QStringLiteral("Kód"), QStringLiteral("Produkt"), QStringLiteral("Zpráva")});
    int zkontrolovano = 0, sChybou = 0, sUpozornenim = 0;
    bool chybi = false;
    for (std::int32_t id : objednavky) {
        // Orders without an id above 0 are never printed.
        if (id <= 0)
            continue;
        const IObjednavka* o = s.fObjednavky->DejObjednavkaIface(id);
        if (!o) {
            chybi = true;
            s.fProtokol.Zapis(QStringLiteral("CHYBA! Objednávka %1 v místní kopii objednávek není.").arg(id));
            continue;
        }
        const tKontrolaPasu kontrola = ZkontrolujPasyObjednavky(*o, s.Podklady());
        ++zkontrolovano;
        // An order with an error counts only among those with errors, even if it also has
        // warnings. Only an order without errors that is not clean counts as warning-only.
        if (kontrola.MaChyby())
            ++sChybou;
        else if (!kontrola.JeCista())
            ++sUpozornenim;
        if (json)
            PridejJsonNalezu(nalezy, id, kontrola);
        else
            for (const tNalezKontroly& n : kontrola.fNalezy)
                text += RadekTabulky(
                    {QString::number(id), TextZavaznosti(n.fZavaznost), n.fKod, n.fProduktId, n.fZprava});
    }
    if (json)
        Pis(stdout, TextJson(nalezy));
    else
        Vypis(text);
    s.fProtokol.Zapis(
        QStringLiteral("Kontrola pasů dokončena, objednávek: %1 (s chybou: %2, jen s upozorněním: %3).")
            .arg(zkontrolovano)
            .arg(sChybou)
            .arg(sUpozornenim));
    // Also exits 1 when a named order is missing, even if every order found was clean.
    return sChybou > 0 || chybi ? 1 : 0;
}

// The connection test of the saved settings: no shop objects, nothing loaded or written.
int VyzkousejSpojeni(const tZadaniCli& z) {
    // Builds its own config, protocol and store notices instead of a tSezeni, so it never looks up
    // the shop type or creates shop objects.
    tConfig config(SlozkaAplikace(z));
    tProtokolCli protokol(z.Ma(QStringLiteral("quiet")));
    tHlaseniUloziste hlaseni(protokol);
    protokol.Zapis(TextSlozkyAplikace(config.AppDir));
    NactiNastaveni(config);
    const tVysledekTestuSpojeni v = TestSpojeni::VyzkousejSpojeni(config, RegistrovaneEshopy());
    if (z.Ma(QStringLiteral("json"))) {
        Pis(stdout, TextJson(JsonTestuSpojeni(v)));
        // In JSON mode standard output holds only the document. The note goes to the error output,
        // and only when it is an error.
        if (v.fPoznamkaJeChyba)
            Hlaseni(kNazevCli + QStringLiteral(": CHYBA! ") + v.fPoznamka);
    } else {
        QString text;
        if (!v.fPoznamka.isEmpty())
            text += v.fPoznamka + u'\n';
        for (const tKontrolaSpojeni& k : v.fKontroly)
            text += (k.fOk ? QStringLiteral("OK     ") : QStringLiteral("CHYBA  ")) + k.Radek() + u'\n';
        Vypis(text);
    }
    return v.JeUspech() ? 0 : 1;
}

// Wrong values and combinations are usage errors, found before anything is loaded.
void OverPouziti(const tZadaniCli& z) {
    const QString& p = z.fPrikaz;
    if (p == QLatin1String("products")) {
        // Called only for the usage error it may throw.
        FiltrPasu(z);
    } else if (p == QLatin1String("orders")) {
        if (z.Ma(QStringLiteral("asc")) && z.Ma(QStringLiteral("desc")))
            throw tChybaPouziti(QStringLiteral("Volby --asc a --desc nelze použít zároveň."), p);
        if (z.Ma(QStringLiteral("sort")))
            KlicRazeni(z.Hodnota(QStringLiteral("sort")), p);
    } else if (p == QLatin1String("passports")) {
        IdObjednavky(z.fArgumenty.first(), p);
    } else if (p == QLatin1String("export-pdf") || p == QLatin1String("check") ||
               p == QLatin1String("print")) {
        const bool vse = z.Ma(QStringLiteral("all"));
        if (vse && !z.fArgumenty.isEmpty())
            throw tChybaPouziti(QStringLiteral("Zadejte buď ID objednávek, nebo --all, ne obojí."), p);
        if (!vse && z.fArgumenty.isEmpty())
            throw tChybaPouziti(QStringLiteral("Zadejte ID objednávek nebo --all."), p);
        // --filter and --since only narrow --all, so they are refused when ids are named.
        for (const char* volba : {"filter", "since"})
            if (!vse && z.Ma(QLatin1String(volba)))
                throw tChybaPouziti(QStringLiteral("Volba --%1 patří k --all.").arg(QLatin1String(volba)), p);
        for (const QString& a : z.fArgumenty)
            IdObjednavky(a, p);
        if (z.Ma(QStringLiteral("since")))
            DatumOd(z.Hodnota(QStringLiteral("since")), p);
        // The copy count is checked for all three batch commands, so a bad --copies fails as a
        // usage error even for export-pdf and check.
        PocetKopii(z);
        if (z.Ma(QStringLiteral("printer")) && z.Hodnota(QStringLiteral("printer")).trimmed().isEmpty())
            throw tChybaPouziti(QStringLiteral("Volba --printer vyžaduje název tiskárny."), p);
    }
}

int Proved(const tZadaniCli& z) {
    OverPouziti(z);
    // These two commands run before a tSezeni is built, so neither needs the shop objects.
    if (z.fPrikaz == QLatin1String("test-connection"))
        return VyzkousejSpojeni(z);
    if (z.fPrikaz == QLatin1String("printers"))
        return VypisTiskarny(z);
    tSezeni s(z);
    const QString& p = z.fPrikaz;
    if (p == QLatin1String("download-products"))
        return Stahni(
            s, [&](const tProtokolProc& aProtokol) { return s.fProdukty->StahniProdukty(aProtokol); },
            &tSezeni::NactiProdukty);
    if (p == QLatin1String("download-orders"))
        return Stahni(
            s, [&](const tProtokolProc& aProtokol) { return s.fObjednavky->StahniObjednavky(aProtokol); },
            &tSezeni::NactiObjednavky);
    if (p == QLatin1String("products"))
        return VypisProdukty(s, z);
    if (p == QLatin1String("orders"))
        return VypisObjednavky(s, z);
    if (p == QLatin1String("passports"))
        return VypisPasy(s, z);
    if (p == QLatin1String("export-pdf"))
        return ExportujPdf(s, z);
    if (p == QLatin1String("check"))
        return Zkontroluj(s, z);
    if (p == QLatin1String("print"))
        return Tiskni(s, z);
    // No command name is attached here, so the help hint is the overall one.
    throw tChybaPouziti(QStringLiteral("Neznámý příkaz „%1“.").arg(p));
}

void ChybaPouziti(const tChybaPouziti& e) {
    // The hint names the command when the error carries one, giving for example "fytolist-cli
    // orders --help".
    QString napoveda = kNazevCli;
    if (!e.Prikaz().isEmpty())
        napoveda += u' ' + e.Prikaz();
    Hlaseni(kNazevCli + QStringLiteral(": ") + e.Zprava() + QStringLiteral("\nNápověda: ") + napoveda +
            QStringLiteral(" --help"));
}

} // namespace

int SpustCli(const QStringList& aArgumenty) {
    tZadaniCli z;
    try {
        // A parse error exits 2 before any help or command runs.
        z = RozeberArgumenty(aArgumenty);
    } catch (const tChybaPouziti& e) {
        ChybaPouziti(e);
        return 2;
    }
    // When help was asked for, it is printed instead of running the command, and the exit code is
    // 0.
    if (z.fNapoveda) {
        Vypis(NapovedaCli(z.fPrikaz));
        return 0;
    }
    try {
        return Proved(z);
    } catch (const tChybaPouziti& e) {
        ChybaPouziti(e);
        return 2;
    } catch (const std::exception& e) {
        Hlaseni(kNazevCli + QStringLiteral(": CHYBA! ") + TextChyby(e));
        return 1;
    }
}
