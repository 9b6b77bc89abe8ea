/*
 * Turns file bytes into text by their byte-order mark and back, reads whole files and saves them
 * through QSaveFile. ZakodujText writes the same mark that DekodujText looks for, so a saved file
 * is read back in the encoding it was written in. Windows-1250 has no mark and is what DekodujText
 * falls back to.
 */
#include "core/Soubory.h"

#include "core/Chyba.h"
#include "core/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

QString DekodujText(const QByteArray& aData, tKodovani* aZjisteno) {
    auto set = [&](tKodovani k) {
        if (aZjisteno)
            *aZjisteno = k;
    };
    if (aData.startsWith("\xEF\xBB\xBF")) {
        set(tKodovani::Utf8Bom);
        return QString::fromUtf8(aData.mid(3));
    }
    if (aData.startsWith("\xFF\xFE")) {
        set(tKodovani::Utf16LE);
        QStringDecoder d(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return d(aData.mid(2));
    }
    if (aData.startsWith("\xFE\xFF")) {
        set(tKodovani::Utf16BE);
        QStringDecoder d(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return d(aData.mid(2));
    }
    set(tKodovani::Cp1250);
    return Cp1250::Dekoduj(aData);
}

QByteArray ZakodujText(const QString& aText, tKodovani aPreferovane, tKodovani* aPouzito) {
    tKodovani k = aPreferovane;
    QByteArray out;
    // A successful Zakoduj has already filled out with the windows-1250 bytes; on failure the
    // UTF-8 case below overwrites it.
    if (k == tKodovani::Cp1250 && !Cp1250::Zakoduj(aText, out))
        k = tKodovani::Utf8Bom;
    switch (k) {
    case tKodovani::Cp1250:
        break;
    case tKodovani::Utf8Bom:
        out = QByteArray("\xEF\xBB\xBF") + aText.toUtf8();
        break;
    case tKodovani::Utf16LE: {
        QStringEncoder e(QStringConverter::Utf16LE);
        out = QByteArray("\xFF\xFE") + QByteArray(e(aText));
        break;
    }
    case tKodovani::Utf16BE: {
        QStringEncoder e(QStringConverter::Utf16BE);
        out = QByteArray("\xFE\xFF") + QByteArray(e(aText));
        break;
    }
    }
    // After a fallback this is Utf8Bom, not the preferred encoding.
    if (aPouzito)
        *aPouzito = k;
    return out;
}

QByteArray NactiSoubor(const QString& aCesta) {
    QFile f(aCesta);
    if (!f.open(QIODevice::ReadOnly))
        throw tChyba(QStringLiteral("Soubor %1 nelze otevřít: %2")
                         .arg(QDir::toNativeSeparators(aCesta), f.errorString()));
    QByteArray data = f.readAll();
    // The result of readAll does not show a failure, so the error state is checked after it.
    if (f.error() != QFileDevice::NoError)
        throw tChyba(QStringLiteral("Soubor %1 nelze přečíst: %2")
                         .arg(QDir::toNativeSeparators(aCesta), f.errorString()));
    return data;
}

void UlozSouborAtomicky(const QString& aCesta, const QByteArray& aData, tPristupSouboru aPristup) {
    QFileInfo info(aCesta);
    // The result is ignored: a folder that cannot be made shows up as a failure to open below.
    QDir().mkpath(info.absolutePath());
    QSaveFile f(aCesta);
    auto chyba = [&](const QString& aDuvod) {
        return tChyba(
            QStringLiteral("Soubor %1 nelze uložit: %2").arg(QDir::toNativeSeparators(aCesta), aDuvod));
    };
    if (!f.open(QIODevice::WriteOnly))
        throw chyba(f.errorString());
    if (f.write(aData) != aData.size()) {
        QString duvod = f.errorString();
        f.cancelWriting();
        throw chyba(duvod);
    }
    // Set on the temporary file, so the secret is never readable by others under the real name.
    if (aPristup == tPristupSouboru::JenVlastnik &&
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // The reason is read before cancelWriting, which discards the temporary file and leaves
        // any existing file as it was.
        QString duvod = f.errorString();
        f.cancelWriting();
        throw chyba(duvod);
    }
    // Only commit puts the new content under the real name; if it fails, the old file remains.
    if (!f.commit())
        throw chyba(f.errorString());
}
