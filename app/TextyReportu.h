#pragma once

// Texts of the report windows (preview, e-mail dialog): built-in Czech, each replaceable
// through the report translation file (FR_<language>.xml) by its id.

#include <QHash>
#include <QString>

class tTextyReportu {
public:
    explicit tTextyReportu(const QHash<QString, QString>& aPreklad = {}) : fPreklad(aPreklad) {}
    QString operator()(const char* aId, const QString& aVychozi) const {
        const QString t = fPreklad.value(QLatin1String(aId));
        return t.isEmpty() ? aVychozi : t;
    }

private:
    QHash<QString, QString> fPreklad;
};
