#pragma once

// The printer output of the report. It lives in a library of its own (fytoprinting_tisk):
// Qt's printer support brings Qt Widgets along, which the rest of printing/ does without.

#include "printing/ReportPrvky.h"

class QPrinter;

// Prints every page (or the printer's page range) on the printer, paper corner as origin.
// Throws tChyba when the printer cannot start.
void Vytiskni(const tDokumentReportu& aDokument, QPrinter& aTiskarna);
