// The main window's dialog actions: settings, product properties, categories without passports.
#include "app/Main.h"

void TMainForm::aNastaveniExecute() {}

void TMainForm::aProduktyVlastnostiExecute() {}

void TMainForm::aKategorieBezPasuExecute() {}

void TMainForm::aPridatKategoriiBezPasuExecute() {}
