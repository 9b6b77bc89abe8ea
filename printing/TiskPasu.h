#pragma once

// The passports of orders on a printer, one print job an order: the window's batch print and
// the command line's print share this. Part of fytoprinting_tisk (Qt's printer support).

#include "printing/DavkaPasu.h"

class QPrinter;

// Prints each order as the preview's print does, on the printer as it is set (its name, copies
// and whatever its print dialog chose), skipping orders as aVolby says. Each job is named
// "Pasy k objednávce <id>" and logged; a job the printer refuses is logged as "CHYBA! ..." and
// counted, and the run goes on. ShrnutiDavkyPasu gives the closing line.
tVysledekDavkyPasu VytiskniPasyObjednavek(const QList<std::int32_t>& aObjednavky, IObjednavky& aSeznam,
                                          const tPodkladyPasu& aPodklady, const tVolbyDavkyPasu& aVolby,
                                          QPrinter& aTiskarna, const tProtokolProc& aProtokol,
                                          const tPrubehDavkyPasu& aPrubeh);
