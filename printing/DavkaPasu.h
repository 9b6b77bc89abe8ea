#pragma once

// The passports of many orders in one run, into the archive or onto a printer: the window's batch
// actions and the command line share this loop. Painting needs a QGuiApplication (fonts).

#include "printing/ExportPasu.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct tVolbyDavkyPasu {
    // An order none of whose lines needs a passport gets no file: a title block alone is no record.
    bool fPreskocitBezPasu = true;
    // A deleted (cancelled) order ships nothing, so it gets no file either.
    bool fPreskocitSmazane = true;
};

// What a run does with each order's passports; it names the run in the protocol.
enum class tDruhDavkyPasu { Export, Tisk };

struct tVysledekDavkyPasu {
    tDruhDavkyPasu fDruh = tDruhDavkyPasu::Export;
    int fCelkem = 0;     // orders asked for
    int fZpracovano = 0; // orders gone through before the end or a stop
    int fSouboru = 0;    // files written, or print jobs sent
    int fBezPasu = 0;
    int fSmazanych = 0;
    int fBezId = 0; // orders whose id could not be read (0 or less)
    int fChyb = 0;
    // Files whose passport check found an error; files with warnings and no error.
    int fSChybouKontroly = 0;
    int fSUpozornenimKontroly = 0;
    bool fPreruseno = false;
    QStringList fSoubory; // the files written, in order

    bool MaChyby() const { return fChyb > 0; }
};

// Called before each order (aHotovo orders of aCelkem done, aObjednavkaId next) and once at the
// end (aHotovo == aCelkem, aObjednavkaId -1). Returning false stops the run before that order.
using tPrubehDavkyPasu = std::function<bool(int aHotovo, int aCelkem, int aObjednavkaId)>;

// Hands each order's report to the output (files it, prints it), which returns the file written
// (empty when it wrote none) or throws tChyba. Orders are skipped as aVolby says.
using tVystupDavkyPasu =
    std::function<QString(const tReportObjednavky& aReport, const IObjednavka& aObjednavka)>;
tVysledekDavkyPasu ZpracujPasyObjednavek(const QList<std::int32_t>& aObjednavky, IObjednavky& aSeznam,
                                         const tPodkladyPasu& aPodklady, const tVolbyDavkyPasu& aVolby,
                                         tDruhDavkyPasu aDruh, const tVystupDavkyPasu& aVystup,
                                         const tProtokolProc& aProtokol, const tPrubehDavkyPasu& aPrubeh);

// Exports the orders in the given order, each as the single export does (one protocol line a file,
// an existing file replaced). An order whose id could not be read (0 or less) is skipped and
// counted, as the single export never takes one: its file would be another such order's too. An order the
// list does not know, or one whose file cannot be written, is logged as "CHYBA! ..." and counted; the run
// goes on with the next one. Skipped orders get a line of their own; the findings of the passport check of a
// filed order follow its file's line. Ends with nothing written to the protocol; ShrnutiDavkyPasu is the last
// line.
tVysledekDavkyPasu ExportujPasyObjednavek(const QList<std::int32_t>& aObjednavky, IObjednavky& aSeznam,
                                          const tPodkladyPasu& aPodklady, const tVolbyDavkyPasu& aVolby,
                                          const tProtokolProc& aProtokol, const tPrubehDavkyPasu& aPrubeh);

// The closing protocol line: files written or jobs printed (and of them those with errors or only warnings
// in the passport check), orders without passports, deleted ones skipped, errors, and how far a stopped run
// came.
QString ShrnutiDavkyPasu(const tVysledekDavkyPasu& aVysledek);
