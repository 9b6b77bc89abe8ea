// Saves one kind of the program's files again and again through the program's own save
// functions, for the test that kills it at random moments:
//   fyto_ukladani_pomocnik KIND FOLDER
// First each of the two versions is saved once and its bytes kept in FOLDER/vzory/<name>.A and
// .B; then "pripraven" goes to stdout and the versions alternate until the process is killed.
#include "config/ConfigUtil.h"
#include "connectors/MistniKopie.h"
#include "connectors/WebarealUtil.h"
#include "passport/ProduktyUtil.h"
#include "passport/TextUtil.h"
#include "printing/ExportPasu.h"
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <functional>

namespace {

// Large enough that a save takes a while, so kills land inside one.
constexpr int kPocetZaznamu = 20000;

QString Vyplne(char aVerze, int aDelka) {
    return QString(aDelka, QLatin1Char(aVerze));
}

void UlozConfig(const QString& aSlozka, char aVerze) {
    tConfig c(aSlozka);
    c.NactiIniSoubor();
    c.FirmaJmeno = QStringLiteral("Zahradnictví ") + Vyplne(aVerze, 300000);
    c.ApiKey = QStringLiteral("klic-") + QLatin1Char(aVerze);
    c.Password = QStringLiteral("heslo-") + QLatin1Char(aVerze);
    c.ZapisDoIniSouboru();
}

void UlozVlastnosti(const QString& aSoubor, char aVerze) {
    tProduktyVlastnosti vlastnosti;
    for (int i = 0; i < kPocetZaznamu; ++i)
        vlastnosti.ZapisVlastnosti(QString::number(i), QStringLiteral("CZ") + QLatin1Char(aVerze),
                                   QStringLiteral("KÓD-%1").arg(i), QStringLiteral("Erwinia amylovora"),
                                   aVerze == 'A' ? ppAno : ppNe);
    vlastnosti.UlozDoSouboru(aSoubor);
}

void UlozKategorie(const QString& aSoubor, char aVerze) {
    QStringList radky;
    for (int i = 0; i < kPocetZaznamu; ++i)
        radky.append(QStringLiteral("SEMÍNKA %1 ").arg(i) + QLatin1Char(aVerze));
    UlozRadkySouboru(aSoubor, radky, tKodovani::Cp1250);
}

QByteArray Obsah(char aVerze, const QByteArray& aZacatek) {
    return aZacatek + QByteArray(2'000'000, aVerze) + "\n";
}

struct tDruh {
    const char* fNazev;
    QStringList fSoubory; // relative to the folder; the first one is saved
    std::function<void(const QString& aSlozka, char aVerze)> fUloz;
};

std::vector<tDruh> Druhy() {
    return {
        {"config", {"Config.ini"}, UlozConfig},
        {"vlastnosti",
         {"Data/VlastnostiProduktu.txt"},
         [](const QString& s, char v) { UlozVlastnosti(s + "Data/VlastnostiProduktu.txt", v); }},
        {"kategorie",
         {"Data/KategorieBezPasu.txt"},
         [](const QString& s, char v) { UlozKategorie(s + "Data/KategorieBezPasu.txt", v); }},
        {"kopie",
         {"Data/Produkty.xml", "Data/Produkty.bak"},
         [](const QString& s, char v) {
             UlozMistniKopii(s + "Data/Produkty.xml", Obsah(v, "<SHOP>"), true);
         }},
        {"cache",
         {"Data/Objednavky/Obj-17.json"},
         [](const QString&, char v) {
             const QByteArray data = Obsah(v, "{\"id\": 17, \"note\": \"");
             tWebarealCacheObjednavek().ZapisNovouPolozku(17, &data);
         }},
        {"pdf",
         {"Pasy/2025/obj-17.pdf"},
         [](const QString& s, char v) {
             UlozPdfPasu(Obsah(v, "%PDF-1.4\n"), s + "Pasy/2025/obj-17.pdf", {});
         }},
    };
}

void Vzor(const QString& aSlozka, const QString& aSoubor, char aVerze) {
    UlozSouborAtomicky(aSlozka + "vzory/" + QFileInfo(aSoubor).fileName() + '.' + QLatin1Char(aVerze),
                       NactiSoubor(aSlozka + aSoubor));
}

} // namespace

int main(int argc, char** argv) {
    BezSystemovehoUlozisteHesel();
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KIND FOLDER\n", argv[0]);
        return 2;
    }
    const QString slozka = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + '/';
    QDir().mkpath(slozka + "Data");
    tConfig config(slozka); // the data folder of the savers that take their paths from the settings
    tConfig::NastavGlobalni(&config);
    for (const tDruh& d : Druhy()) {
        if (qstrcmp(d.fNazev, argv[1]) != 0)
            continue;
        // After A and B, also the kept previous copy (.bak) is always one of the two.
        d.fUloz(slozka, 'A');
        Vzor(slozka, d.fSoubory.front(), 'A');
        d.fUloz(slozka, 'B');
        Vzor(slozka, d.fSoubory.front(), 'B');
        std::printf("pripraven\n");
        std::fflush(stdout);
        for (;;) {
            d.fUloz(slozka, 'A');
            d.fUloz(slozka, 'B');
        }
    }
    std::fprintf(stderr, "unknown kind %s\n", argv[1]);
    return 2;
}
