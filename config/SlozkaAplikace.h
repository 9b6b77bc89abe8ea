#pragma once

// Where the program keeps what it writes (the app folder: Config.ini, Data/, the archive) and
// where it finds the files it ships (the EU flag pictures, report translations).
//
// A portable build keeps everything beside the executable. An installed build (a system
// package: the executable in a folder the user may not write) keeps the app folder in the
// user's data folder and its own files in the package's share folder. Which of the two a
// build is, is decided when it is built (the CMake option FYTO_INSTALLED), never guessed from
// write permissions at run time: root may write anywhere.

#include <QString>
#include <QStringList>

// Whether this build was made for installation into system folders.
bool JeInstalovanySestaveni();

// The user's own data folder for the program (~/.local/share/Fytolist/ on Linux), with a
// trailing separator.
QString DejUzivatelskouSlozku();

// The app folder, absolute, with a trailing separator: aZadana when not empty (the command
// line's --app-dir, taken as it is), otherwise the user's data folder for an installed build
// (created when missing) and aSlozkaProgramu (the executable's folder) for a portable one.
QString UrciSlozkuAplikace(bool aInstalovany, const QString& aSlozkaProgramu, const QString& aZadana = {});

// The same for this build and the running executable (needs a QCoreApplication).
QString DejSlozkuAplikace(const QString& aZadana = {});

// The protocol line that opens a run: which app folder it uses.
QString TextSlozkyAplikace(const QString& aAppDir);

// Where the files shipped with the program are looked for, in this order: the app folder
// (so a user's own translation file wins), beside the executable, and the package's share
// folder of an installed build. Each ends with a separator; none repeats.
QStringList DejSlozkySouboruProgramu(const QString& aAppDir);

// The first of those folders that holds aJmeno; the app folder's path when none does (a
// missing file then fails, or is left out, where it always did).
QString NajdiSouborProgramu(const QString& aAppDir, const QString& aJmeno);
