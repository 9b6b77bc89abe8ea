#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& aText, std::ostream* aOs) {
    *aOs << '"' << aText.toStdString() << '"';
}

// Tests never touch the user's own credential store: unless the secret tests started the
// process inside their private keyring session (FYTO_TEST_KLICENKA), it gets no session bus.
// Call at the start of main, before anything asks the store.
void BezSystemovehoUlozisteHesel();

// A fresh temporary folder, removed with the object; Cesta() ends with '/'.
class tTestDir {
public:
    tTestDir();
    QString Cesta() const { return fDir.path() + '/'; }
    QString Soubor(const QString& aJmeno) const { return Cesta() + aJmeno; }
    void Zapis(const QString& aJmeno, const QByteArray& aData) const;
    QByteArray Precti(const QString& aJmeno) const;
    bool Existuje(const QString& aJmeno) const;

private:
    QTemporaryDir fDir;
};
