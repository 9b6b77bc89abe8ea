#include "connectors/MistniKopie.h"

#include "config/ConfigUtil.h"
#include "connectors/HttpUtil.h"
#include "core/Chyba.h"
#include "core/Soubory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace TextyProtokolu {
QString ZacinaStahovani(const QString& aUrl) {
    return QStringLiteral("Začíná stahování souboru %1...").arg(aUrl);
}
QString StahovaniDokonceno(qint64 aPocetBajtu) {
    return QStringLiteral("- stahování dokončeno (%1 kB)").arg(aPocetBajtu / 1000);
}
QString Chyba(const QString& aZprava) {
    return QStringLiteral("CHYBA! %1").arg(aZprava);
}
QString Upozorneni(const QString& aZprava) {
    return QStringLiteral("UPOZORNĚNÍ! %1").arg(aZprava);
}
QString NacitaniProduktu() {
    return QStringLiteral("Začíná načítání produktů...");
}
QString NacitaniObjednavek() {
    return QStringLiteral("Začíná načítání objednávek...");
}
QString Hotovo(qint64 aPocetPolozek) {
    return QStringLiteral("- hotovo (počet položek: %1)").arg(aPocetPolozek);
}
} // namespace TextyProtokolu

namespace {

void Zapis(const tProtokolProc& Protokol, const QString& aText) {
    if (Protokol)
        Protokol(aText);
}

QString PredchoziKopie(const QString& aCesta) {
    QFileInfo info(aCesta);
    return info.path() + '/' + info.completeBaseName() + QStringLiteral(".bak");
}

tChyba ChybaUlozeni(const QString& aCesta, const QString& aDuvod) {
    return tChyba(QStringLiteral("Soubor %1 nelze uložit: %2").arg(QDir::toNativeSeparators(aCesta), aDuvod));
}

} // namespace

// The data folder is the program's to create, never a connector's, so a missing one is an error here.
void UlozMistniKopii(const QString& aCesta, const QByteArray& aData, bool aPonechatPredchozi) {
    QSaveFile soubor(aCesta);
    if (!soubor.open(QIODevice::WriteOnly))
        throw ChybaUlozeni(aCesta, soubor.errorString());
    if (soubor.write(aData) != aData.size()) {
        QString duvod = soubor.errorString();
        soubor.cancelWriting();
        throw ChybaUlozeni(aCesta, duvod);
    }
    // The new copy is complete on disk; only now is the old one kept aside. Copied, not
    // renamed: the copy must never be missing, even when the program dies in between.
    // The .bak is the copy this download replaces or none: an older one would pass for it.
    if (aPonechatPredchozi) {
        const QString bak = PredchoziKopie(aCesta);
        bool ulozena = false;
        if (QFileInfo::exists(aCesta)) {
            try {
                UlozSouborAtomicky(bak, NactiSoubor(aCesta)); // replaces the older one at once
                ulozena = true;
            } catch (const tChyba&) {
                // Keeping the previous copy is a courtesy; the download itself goes on.
            }
        }
        if (!ulozena)
            QFile::remove(bak);
    }
    if (!soubor.commit())
        throw ChybaUlozeni(aCesta, soubor.errorString());
}

tVysledekUlohy StazeniDoMistniKopie(const tProtokolProc& Protokol, const QString& aUrl,
                                    const QString& aSoubor, bool aPonechatPredchozi) {
    try {
        Zapis(Protokol, TextyProtokolu::ZacinaStahovani(aUrl));
        const QByteArray telo = StahniTelo(aUrl);
        Zapis(Protokol, TextyProtokolu::StahovaniDokonceno(telo.size()));
        // A cancel that came with the last bytes still keeps the old copy: the user asked for it.
        OverZruseni();
        UlozMistniKopii(Config().DataDir + aSoubor, telo, aPonechatPredchozi);
        return {};
    } catch (const tZruseno&) {
        throw; // the caller ends the job and says so
    } catch (const std::exception& e) {
        const QString text = TextChyby(e);
        Zapis(Protokol, TextyProtokolu::Chyba(text));
        return tVysledekUlohy::Selhani(text);
    }
}

bool CtiMistniKopii(const QString& aSoubor, const tCtenarMistniKopie& aCtenar) {
    QString cesta = Config().DataDir + aSoubor;
    if (!QFileInfo::exists(cesta))
        return false;
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::ReadOnly))
        throw tChyba(QStringLiteral("Soubor %1 nelze otevřít: %2")
                         .arg(QDir::toNativeSeparators(cesta), soubor.errorString()));
    aCtenar(soubor);
    return true;
}

void OverSlozkuDat(const QString& aSoubor) {
    const QString slozka = Config().DataDir;
    if (!QFileInfo(slozka).isDir())
        throw ChybaUlozeni(slozka + aSoubor,
                           QStringLiteral("složka %1 neexistuje.").arg(QDir::toNativeSeparators(slozka)));
}

void UlozDoDat(const QString& aSoubor, const QByteArray& aData) {
    OverSlozkuDat(aSoubor);
    UlozSouborAtomicky(Config().DataDir + aSoubor, aData);
}

void NacteniZMistniKopie(const tProtokolProc& Protokol, const QString& aUvodniText, const QString& aSoubor,
                         const tKolekceMistniKopie& aKolekce, const tCtenarMistniKopie& aCtenar) {
    Zapis(Protokol, aUvodniText);
    aKolekce.Vyprazdni();
    try {
        CtiMistniKopii(aSoubor, aCtenar);
    } catch (...) {
        Zapis(Protokol, TextyProtokolu::Hotovo(aKolekce.Pocet()));
        throw;
    }
    Zapis(Protokol, TextyProtokolu::Hotovo(aKolekce.Pocet()));
}

QByteArray NactiCelyProud(QIODevice& aProud) {
    QByteArray data = aProud.readAll();
    if (auto* soubor = qobject_cast<QFileDevice*>(&aProud); soubor && soubor->error() != QFileDevice::NoError)
        throw tChyba(QStringLiteral("Soubor %1 nelze přečíst: %2")
                         .arg(QDir::toNativeSeparators(soubor->fileName()), soubor->errorString()));
    return data;
}

void PoziceVTextu(const QByteArray& aUtf8, qsizetype aOffset, int& aRadek, int& aSloupec) {
    aOffset = std::clamp<qsizetype>(aOffset, 0, aUtf8.size());
    aRadek = 1;
    aSloupec = 1;
    for (qsizetype i = 0; i < aOffset; ++i) {
        unsigned char c = static_cast<unsigned char>(aUtf8[i]);
        if (c == '\n') {
            ++aRadek;
            aSloupec = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++aSloupec;
        }
    }
}
