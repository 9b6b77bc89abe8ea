/*
 * Prefixes a non-empty text with the time from Hodiny::Ted, to milliseconds.
 */
#include "core/Protokol.h"

#include "core/Hodiny.h"

QString RadekProtokolu(const QString& aText) {
    if (aText.isEmpty())
        return {};
    return Hodiny::Ted().time().toString(QStringLiteral("hh:mm:ss.zzz")) + QStringLiteral("  ") + aText;
}
