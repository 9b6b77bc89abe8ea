#pragma once

// The passport report: variables, the row dataset, and the template that lays the
// passports out as pages (A4, three labels across) in millimetres.

#include "printing/PasyDataset.h"
#include "printing/ReportPrvky.h"

#include <QMap>
#include <QString>
#include <QStringList>

class IObjednavka;
class tConfig;

class tReportPasu {
public:
    // The report's name: the document title of every output.
    static QString Nazev();
    // The variables the template uses, all strings.
    static const QStringList& NazvyPromennych();

    // A variable's value is an expression, as the classic report engines keep it:
    // a string literal in apostrophes ('' inside stands for one), or several joined by +.
    void NastavPromennou(const QString& aNazev, const QString& aVyraz);
    QString VyrazPromenne(const QString& aNazev) const { return fPromenne.value(aNazev); }
    // The evaluated value; an unset variable is empty. A malformed expression throws tChyba.
    QString HodnotaPromenne(const QString& aNazev) const;

    // The dataset the report reads its rows from (a view; none = no rows).
    void NastavDataset(tPasyDataset* aDataset) { fDataset = aDataset; }
    tPasyDataset* Dataset() const { return fDataset; }

    // Lays the report out afresh from the current variables and rows.
    tDokumentReportu Priprav() const;

private:
    QMap<QString, QString> fPromenne;
    tPasyDataset* fDataset = nullptr;
};

// Hands a plain text to the report as a quoted literal, so it prints unchanged:
// O'Neil is set as 'O''Neil'.
void NastavPromennouReportu(tReportPasu& aReport, const QString& aNazev, const QString& aHodnota);

// Sets every variable of the report for an order: its number (or id), the user's company
// from the configuration, the customer, and the flag picture beside the program
// (in colour when the configuration asks for it).
void NastavPromenneObjednavky(tReportPasu& aReport, const IObjednavka& aObjednavka, const tConfig& aConfig);

// The file names of the two flag pictures in the program folder.
QString SouborVlajkyEU(bool aBarevna);

// Page geometry of the template, millimetres.
namespace RozmeryReportu {
inline constexpr double kOkrajLevy = 6, kOkrajPravy = 6, kOkrajHorni = 10, kOkrajDolni = 10;
inline constexpr double kTitulniBlok = 52, kHlavickaDat = 1, kHlavickaSkupiny = 10.5, kRadek = 3;
inline constexpr double kPatickaStranky = 6;
inline constexpr double kSirkaStitku = 65;
inline constexpr double kStitekX[3] = {0, 66.5, 133};
} // namespace RozmeryReportu
