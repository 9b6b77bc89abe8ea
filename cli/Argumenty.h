#pragma once

// The command line of fytolist-cli: its commands and options, the Czech help made from
// them, and the reading of the arguments.

#include "core/Chyba.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct tVolbaCli {
    QString fNazev;   // long name without the dashes: "filter"
    QChar fKratka;    // one-letter form ("q" for -q), or none
    QString fHodnota; // what the value stands for in the help ("TEXT"); empty for a switch
    QString fPopis;
};

struct tPrikazCli {
    QString fNazev;
    QStringList fPouziti; // usage lines after the program's name
    QString fPopis;       // one line for the list of commands
    QString fPodrobnosti; // the rest of its help
    QList<tVolbaCli> fVolby;
    int fMinArgumentu = 0;
    int fMaxArgumentu = 0; // -1: no limit
};

// Every command, in the order of the help.
const QList<tPrikazCli>& PrikazyCli();
// The options every command takes.
const QList<tVolbaCli>& SpolecneVolbyCli();

// What the arguments ask for.
struct tZadaniCli {
    QString fPrikaz;                // empty when none was given
    QHash<QString, QString> fVolby; // by long name; a switch holds an empty text
    QStringList fArgumenty;
    bool fNapoveda = false;

    bool Ma(const QString& aVolba) const { return fVolby.contains(aVolba); }
    QString Hodnota(const QString& aVolba) const { return fVolby.value(aVolba); }
};

// A wrong use of the command line (exit code 2); the text says what is wrong.
class tChybaPouziti : public tChyba {
public:
    tChybaPouziti(const QString& aZprava, QString aPrikaz = {})
        : tChyba(aZprava), fPrikaz(std::move(aPrikaz)) {}
    const QString& Prikaz() const { return fPrikaz; }

private:
    QString fPrikaz;
};

// Reads the arguments (without the program's name). Options may stand before or after the
// command and its arguments, as "--name value" or "--name=value"; "--" ends the options.
// A later value of the same option wins. Throws tChybaPouziti.
tZadaniCli RozeberArgumenty(const QStringList& aArgumenty);

// The help of a command, or the overall help for an empty name.
QString NapovedaCli(const QString& aPrikaz = {});

inline const QString kNazevCli = QStringLiteral("fytolist-cli");
