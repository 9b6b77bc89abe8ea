// The passports of a big order (300 passport rows): the passport list, the report layout
// and the PDF, as the archive export makes them, against drawing the same elements straight
// onto a QPdfWriter in the same run.
#include "bench/BenchUtil.h"
#include "bench/data/GeneratorDat.h"
#include "config/ConfigUtil.h"
#include "connectors/HeurekaUtil.h"
#include "passport/PasyUtil.h"
#include "printing/ExportPasu.h"
#include "printing/ReportPasu.h"
#include "printing/VlajkaEU.h"
#include "printing/VykresleniReportu.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct tData {
    QTemporaryDir fSlozka;
    tConfig fConfig{fSlozka.path()};
    tHeurekaProdukty fProdukty{BenchData::ParametrLatinskyNazev()};
    tProduktyVlastnosti fVlastnosti;
    tKategorie fKategorie = BenchData::VytvorKategorieBezPasu();
    std::unique_ptr<tJsonObjednavka> fObjednavka;
    tDokumentReportu fDokument; // prepared once, for the baseline

    tData() {
        fConfig.FirmaJmeno = QStringLiteral("Okrasné školky Litomyšl s.r.o.");
        fConfig.FirmaUlice = QStringLiteral("Zahradní 1245");
        fConfig.FirmaPsc = QStringLiteral("570 01");
        fConfig.FirmaMesto = QStringLiteral("Litomyšl");
        fConfig.FirmaRegCislo = QStringLiteral("CZ-12345678");
        fConfig.StdKodVysledovatelnosti = QStringLiteral("2025/04");
        UlozVlajkyEU(fConfig.AppDir);

        const int radku = Bench::Velikost(300);
        QBuffer feed;
        feed.open(QIODevice::ReadWrite);
        BenchData::ZapisFeed(feed, radku * 10);
        feed.seek(0);
        fProdukty.ReadDataFromXmlStream(&feed);
        tProduktyVybrane vse;
        fProdukty.AplikujFiltr(QString(), &vse);
        fVlastnosti = BenchData::VytvorVlastnosti(vse);
        // Plants with names of their own, each needing a passport: one passport row per line.
        QStringList ids;
        QSet<QString> nazvy;
        for (const QString& id : std::as_const(vse)) {
            const tHeurekaProdukt* p = fProdukty.Produkt(id);
            if (ids.size() < radku && p->MaZvlastNazevProPas() && !nazvy.contains(p->DejNazevProPas()) &&
                !VyhodnotPas(fVlastnosti.DejVlastnosti(id), p, fKategorie).fBezPasu) {
                nazvy.insert(p->DejNazevProPas());
                ids.append(id);
            }
        }
        fObjednavka = BenchData::VytvorObjednavku(ids, radku);
        tReportPasu report;
        tPasyDataset dataset;
        Priprav(report, dataset);
        fDokument = report.Priprav();
    }

    // The passport list of the order and the report over it, as the main window sets them.
    int Priprav(tReportPasu& aReport, tPasyDataset& aDataset) {
        tPasyPolozky pasy;
        pasy.SestavPasy(*fObjednavka, fProdukty, fVlastnosti, fKategorie, tNastaveniPasu::Z(fConfig));
        NastavPromenneObjednavky(aReport, *fObjednavka, fConfig);
        aDataset.NastavRadky(RadkyPasu(pasy, fConfig.FirmaRegCislo));
        aReport.NastavDataset(&aDataset);
        return pasy.Pocet();
    }
};

tData& Data() {
    static tData data;
    return data;
}

// What the archive export does before writing the file.
void BM_Pdf_Pasy(benchmark::State& state) {
    tData& d = Data();
    int pasu = 0;
    qsizetype bajtu = 0;
    for (auto _ : state) {
        tReportPasu report;
        tPasyDataset dataset;
        pasu = d.Priprav(report, dataset);
        const QByteArray pdf =
            VytvorPdf(report.Priprav(), VlastnostiPdfPasu(d.fObjednavka->fId, d.fConfig.FirmaJmeno));
        bajtu = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pasu"] = pasu;
    state.counters["stran"] = double(d.fDokument.fStranky.size());
    state.counters["pdf_kB"] = double(bajtu) / 1000;
}

// The parts of BM_Pdf_Pasy on their own: the passport list with the layout, and the PDF of
// the prepared pages.
void BM_Pdf_JenPriprava(benchmark::State& state) {
    tData& d = Data();
    for (auto _ : state) {
        tReportPasu report;
        tPasyDataset dataset;
        d.Priprav(report, dataset);
        benchmark::DoNotOptimize(report.Priprav().fStranky.size());
    }
}
void BM_Pdf_JenVykresleni(benchmark::State& state) {
    tData& d = Data();
    for (auto _ : state) {
        const QByteArray pdf = VytvorPdf(d.fDokument, VlastnostiPdfPasu(d.fObjednavka->fId, d.fConfig.FirmaJmeno));
        benchmark::DoNotOptimize(pdf.data());
    }
}

// Baseline: the prepared elements drawn straight onto a QPdfWriter, nothing else.
void BM_Pdf_ZakladKresleni(benchmark::State& state) {
    tData& d = Data();
    for (auto _ : state) {
        QBuffer vystup;
        vystup.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&vystup);
            pdf.setResolution(1200);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF());
            QPainter p(&pdf);
            for (size_t s = 0; s < d.fDokument.fStranky.size(); ++s) {
                if (s > 0)
                    pdf.newPage();
                p.resetTransform();
                p.scale(1200 / 25.4, 1200 / 25.4);
                for (const tPrvekReportu& prvek : d.fDokument.fStranky[s].fPrvky) {
                    if (prvek.fDruh == tDruhPrvku::Cara) {
                        p.setPen(QPen(Qt::black, kTloustkaCaryMm));
                        p.drawLine(prvek.fCara);
                    } else if (prvek.fDruh == tDruhPrvku::Obrazek) {
                        p.drawImage(prvek.fRamecek, prvek.fObrazek);
                    } else {
                        p.setFont(FontReportu(prvek.fPismo));
                        for (const tRadekTextu& r : prvek.fRadky) {
                            p.save();
                            p.translate(r.fPocatek);
                            p.scale(kMmNaJednotku, kMmNaJednotku);
                            p.drawText(QPointF(), r.fText);
                            p.restore();
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(vystup.data().data());
    }
}

} // namespace

BENCHMARK(BM_Pdf_ZakladKresleni)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pdf_Pasy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pdf_JenPriprava)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pdf_JenVykresleni)->Unit(benchmark::kMillisecond)->UseRealTime();
