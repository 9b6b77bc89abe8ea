#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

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
