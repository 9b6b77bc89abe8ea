#pragma once

// Config.ini through SimpleIni: names without regard to case, UTF-8 inside, unknown
// sections, keys and comments kept; the whole file rewritten atomically on saving.
// Only for the settings code in this folder.

#include "core/Chyba.h"
#include "core/Soubory.h"

#include <QDir>
#include <QString>

#include <SimpleIni.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

// Config.ini as UTF-8 for the INI reader (an ANSI-edited file is converted).
std::string NactiIniText(const QString& aCesta);

class tIni {
public:
    // Reads the file; throws tChyba when it exists but cannot be read.
    explicit tIni(const QString& aCesta) : tIni(aCesta, true) {}
    // Without what the file holds: saving it writes only what was set.
    static tIni Prazdny(const QString& aCesta) { return tIni(aCesta, false); }
    // Reads the file; one that cannot be read gives an empty one and aChyba says why.
    static tIni NactiNeboPrazdny(const QString& aCesta, QString& aChyba) {
        aChyba.clear();
        try {
            return tIni(aCesta);
        } catch (const tChyba& e) {
            aChyba = e.Zprava();
        }
        return Prazdny(aCesta);
    }

    bool MaSekci(const char* aSekce) const { return fIni.GetSection(aSekce) != nullptr; }

    std::optional<QString> Text(const char* aSekce, const char* aKlic) const {
        const char* v = fIni.GetValue(aSekce, aKlic, nullptr);
        if (!v)
            return std::nullopt;
        return QString::fromUtf8(v);
    }

    // A value that is not a 32-bit decimal integer counts as missing.
    std::optional<std::int32_t> Cislo(const char* aSekce, const char* aKlic) const {
        auto t = Text(aSekce, aKlic);
        if (!t)
            return std::nullopt;
        bool ok = false;
        int v = t->trimmed().toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        return v;
    }

    QString Text(const char* aSekce, const char* aKlic, const QString& aVychozi) const {
        return Text(aSekce, aKlic).value_or(aVychozi);
    }
    std::int32_t Cislo(const char* aSekce, const char* aKlic, std::int32_t aVychozi, std::int32_t aMin,
                       std::int32_t aMax) const {
        return std::clamp(Cislo(aSekce, aKlic).value_or(aVychozi), aMin, aMax);
    }
    bool Logicka(const char* aSekce, const char* aKlic, bool aVychozi) const {
        auto v = Cislo(aSekce, aKlic);
        return v ? *v != 0 : aVychozi;
    }

    void Zapis(const char* aSekce, const char* aKlic, const QString& aHodnota) {
        // One value is one line: a line break in a value would split it into a bogus key.
        QString jednoradkova = aHodnota;
        jednoradkova.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        fIni.SetValue(aSekce, aKlic, jednoradkova.toUtf8().constData());
    }
    void Zapis(const char* aSekce, const char* aKlic, std::int32_t aHodnota) {
        fIni.SetValue(aSekce, aKlic, QByteArray::number(aHodnota).constData());
    }
    void Zapis(const char* aSekce, const char* aKlic, bool aHodnota) {
        fIni.SetValue(aSekce, aKlic, aHodnota ? "1" : "0");
    }

    void Uloz(tPristupSouboru aPristup = tPristupSouboru::Vychozi) const {
        std::string out;
        if (fIni.Save(out, false) < 0)
            throw tChyba(QStringLiteral("Nastavení nelze zapsat do souboru %1.")
                             .arg(QDir::toNativeSeparators(fCesta)));
        UlozSouborAtomicky(fCesta, QByteArray::fromStdString(out), aPristup);
    }

private:
    tIni(const QString& aCesta, bool aNacist) : fCesta(aCesta) {
        fIni.SetUnicode(true);
        fIni.SetMultiKey(false);
        fIni.SetMultiLine(false);
        if (!aNacist)
            return;
        std::string text = NactiIniText(aCesta);
        if (!text.empty())
            fIni.LoadData(text.data(), text.size());
    }

    QString fCesta;
    CSimpleIniA fIni;
};
