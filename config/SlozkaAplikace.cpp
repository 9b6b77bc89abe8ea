#include "config/SlozkaAplikace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Set by the build (config/CMakeLists.txt); a build without them is portable.
#ifndef FYTO_INSTALOVANY
#define FYTO_INSTALOVANY 0
#endif
#ifndef FYTO_SDILENA_SLOZKA
#define FYTO_SDILENA_SLOZKA "../share/fytolist"
#endif

namespace {

QString SeSeparatorem(const QString& aCesta) {
    return aCesta.endsWith(QLatin1Char('/')) ? aCesta : aCesta + QLatin1Char('/');
}

QString SlozkaProgramu() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

} // namespace

bool JeInstalovanySestaveni() {
    return FYTO_INSTALOVANY != 0;
}

QString DejUzivatelskouSlozku() {
    // The window's AppDataLocation ("Fytolist" without an organization), named here so that
    // fytolist-cli, under its own application name, finds the very same folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return SeSeparatorem(QDir::cleanPath(data + QStringLiteral("/Fytolist")));
}

QString UrciSlozkuAplikace(bool aInstalovany, const QString& aSlozkaProgramu, const QString& aZadana) {
    if (!aZadana.isEmpty())
        return SeSeparatorem(QFileInfo(aZadana).absoluteFilePath());
    if (!aInstalovany)
        return SeSeparatorem(QFileInfo(aSlozkaProgramu).absoluteFilePath());
    const QString slozka = DejUzivatelskouSlozku();
    // A folder that cannot be made shows up as a failed write where the program first saves.
    QDir().mkpath(slozka);
    return slozka;
}

QString DejSlozkuAplikace(const QString& aZadana) {
    return UrciSlozkuAplikace(JeInstalovanySestaveni(), SlozkaProgramu(), aZadana);
}

QString TextSlozkyAplikace(const QString& aAppDir) {
    return QStringLiteral("Složka aplikace (nastavení a data): %1")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(aAppDir)));
}

QStringList DejSlozkySouboruProgramu(const QString& aAppDir) {
    QStringList slozky{SeSeparatorem(aAppDir)};
    const QString program = SlozkaProgramu();
    if (!program.isEmpty()) {
        slozky.append(SeSeparatorem(program));
        if (JeInstalovanySestaveni())
            slozky.append(SeSeparatorem(
                QDir::cleanPath(program + QLatin1Char('/') + QStringLiteral(FYTO_SDILENA_SLOZKA))));
    }
    slozky.removeDuplicates();
    return slozky;
}

QString NajdiSouborProgramu(const QString& aAppDir, const QString& aJmeno) {
    const QStringList slozky = DejSlozkySouboruProgramu(aAppDir);
    for (const QString& slozka : slozky)
        if (QFileInfo::exists(slozka + aJmeno))
            return slozka + aJmeno;
    return slozky.first() + aJmeno;
}
