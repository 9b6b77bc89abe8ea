#include "core/Lokalizace.h"

#include "core/Currency.h"
#include "core/DatumCas.h"

#include <memory>

namespace {

QLocale VychoziLocale() {
    QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Czech, QLocale::Czechia);
    return system;
}

struct tStav {
    QLocale locale = VychoziLocale();
    std::unique_ptr<QCollator> collator;

    QCollator& Collator() {
        if (!collator) {
            collator = std::make_unique<QCollator>(locale);
            collator->setCaseSensitivity(Qt::CaseInsensitive);
            collator->setNumericMode(false);
        }
        return *collator;
    }
};

tStav& Stav() {
    static tStav stav;
    return stav;
}

} // namespace

QLocale Lokalizace::Locale() {
    return Stav().locale;
}

void Lokalizace::NastavLocale(const QLocale& aLocale) {
    Stav().locale = aLocale;
    Stav().collator.reset();
}

int Lokalizace::PorovnejText(const QString& a, const QString& b) {
    return Stav().Collator().compare(a, b);
}

const QCollator& Lokalizace::Collator() {
    return Stav().Collator();
}

QString Lokalizace::NaVelka(const QString& aText) {
    return Stav().locale.toUpper(aText);
}

QString Lokalizace::FormatCena(const tCurrency& aHodnota) {
    return Stav().locale.toString(aHodnota.ToDouble(), 'f', 2);
}

QString Lokalizace::FormatMnozstvi(const tCurrency& aHodnota) {
    QString plain = aHodnota.ToPlainString();
    return plain.replace('.', Stav().locale.decimalPoint());
}

QString Lokalizace::KratkeDatum(const QDate& aDatum) {
    return Stav().locale.toString(aDatum, QLocale::ShortFormat);
}

QString Lokalizace::DlouhyCas(const QTime& aCas) {
    // Qt's long time format carries the time zone ("t"); the regional long time does not.
    QString format = Stav().locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return Stav().locale.toString(aCas, format.trimmed());
}

QString Lokalizace::DatumACas(const tDateTime& aKdy) {
    if (aKdy.JeNeznamy())
        return {};
    QString text = KratkeDatum(aKdy.Datum());
    if (!aKdy.JePulnoc())
        text += QLatin1Char(' ') + DlouhyCas(aKdy.Cas());
    return text;
}
