#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& aText, std::ostream* aOs) {
    *aOs << '"' << aText.toStdString() << '"';
}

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
