#pragma once

// Fixtures of the passport report tests: rows, a prepared report, element lookup.

#include "printing/PasyDataset.h"
#include "printing/ReportPasu.h"
#include "shop/UNI.h"

#include "support/StubEshop.h"
#include "support/TestUtil.h"

#include <QString>
#include <QStringList>
#include <vector>

// An ordinary row (no organisms) or a protected-zone row (with organisms).
inline tRadekPasu Radek(const QString& aNazev, const QString& aOrganismy = {}, const QString& aKod = "L-7",
                        const QString& aZeme = "CZ") {
    return VytvorRadekPasu(aNazev, aKod, aZeme, aOrganismy, "CZ-2025-00917");
}

// n ordinary rows named Rostlina 1 ... n.
inline std::vector<tRadekPasu> Radky(int aPocet, const QString& aOrganismy = {}) {
    std::vector<tRadekPasu> r;
    for (int i = 1; i <= aPocet; ++i)
        r.push_back(Radek(QStringLiteral("Rostlina %1").arg(i), aOrganismy));
    return r;
}

// A report over its own dataset with a full set of variables.
struct tTestReport {
    tPasyDataset fDataset;
    tReportPasu fReport;

    explicit tTestReport(std::vector<tRadekPasu> aRadky, const QString& aVlajka = {}) {
        fDataset.NastavRadky(std::move(aRadky));
        fReport.NastavDataset(&fDataset);
        const std::pair<const char*, const char*> promenne[] = {
            {"CisloObjednavky", "2025-0117"}, {"FirmaJmeno", "Školka Pod Lipou s.r.o."},
            {"FirmaUlice", "Zahradní 12"},    {"FirmaPsc", "779 00"},
            {"FirmaMesto", "Olomouc"},        {"FirmaIco", "12345678"},
            {"FirmaDic", "CZ12345678"},       {"FirmaRegCislo", "CZ-2025-00917"},
            {"OdberatelJmeno", "Jan Novák"},  {"OdberatelUlice", "Lesní 5"},
            {"OdberatelPsc", "500 02"},       {"OdberatelMesto", "Hradec Králové"},
            {"OdberatelIco", "87654321"},     {"OdberatelDic", "CZ87654321"}};
        for (const auto& [nazev, hodnota] : promenne)
            NastavPromennouReportu(fReport, QString::fromUtf8(nazev), QString::fromUtf8(hodnota));
        NastavPromennouReportu(fReport, "PasyVlajkaEU", aVlajka);
    }
    tDokumentReportu Priprav() const { return fReport.Priprav(); }
};

// Elements of a page by name (and label, when given).
inline std::vector<const tPrvekReportu*> Prvky(const tStrankaReportu& aStranka, const QString& aJmeno,
                                               int aStitek = -1) {
    std::vector<const tPrvekReportu*> v;
    for (const tPrvekReportu& p : aStranka.fPrvky)
        if (p.fJmeno == aJmeno && (aStitek < 0 || p.fStitek == aStitek))
            v.push_back(&p);
    return v;
}

// The single element of that name and label; fails the test when there is not exactly one.
const tPrvekReportu& Prvek(const tStrankaReportu& aStranka, const QString& aJmeno, int aStitek = 0);
