#pragma once

// The printer output of the report. It lives in a library of its own (fytoprinting_tisk):
// Qt's printer support brings Qt Widgets along, which the rest of printing/ does without.

#include "printing/ReportPrvky.h"

#include <QString>
#include <QStringList>

class QPrinter;

// Prints every page (or the printer's page range) on the printer at the layout's own size:
// A4 asked for, the paper corner as origin whatever the printer's margins, and the print
// system told not to scale the pages to its printable area. Throws tChyba when the printer
// cannot start or the print system refuses the job.
void Vytiskni(const tDokumentReportu& aDokument, QPrinter& aTiskarna);

// The printers of the system, sorted as the system lists them, and the default one (empty
// when there is none).
QStringList DejTiskarny();
QString DejVychoziTiskarnu();

// Points the printer at the named one, or at the system's default for an empty name.
// Throws tChyba when there is no such printer (a printer that is gone would otherwise turn
// the job silently into a PDF file).
void NastavTiskarnu(QPrinter& aTiskarna, const QString& aNazev);
