#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

// The mark of a running instance: a local socket named after the program's window class
// and the user, so two users of one machine do not see each other's instance.
QString JmenoZnackyAplikace();
// Another name for the mark of this process (windows made by tests must not answer for,
// or collide with, a real instance); empty = the program's own name.
void NastavJmenoZnacky(const QString& aJmeno);

// Whether a running instance answers under aTridaOkna (an empty name never does). When it
// does and aAktivovat is true, it is asked to come to the front (on Windows it is first allowed
// to take the foreground from this process). aPid, when given, gets the process id the instance
// gave (0 when unknown).
bool NajdiOknoAplikace(const QString& aTridaOkna, bool aAktivovat, qint64* aPid = nullptr);

// True when no other instance runs; otherwise (with aAktivovat) brings it to the front.
bool JedinaInstance(bool aAktivovat);

// Held by the main window: registers the mark and brings the window to the front when a
// second start asks for it.
class tZnackaAplikace : public QObject {
    Q_OBJECT
public:
    tZnackaAplikace(QWidget* aOkno, const QString& aJmeno);
    bool Registrovana() const;

private:
    void Pripojeni();
    QWidget* fOkno;
    QLocalServer* fServer;
};
