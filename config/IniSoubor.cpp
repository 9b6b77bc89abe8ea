#include "config/IniSoubor.h"

#include <QFile>
#include <QStringDecoder>

// Config.ini as UTF-8 for the INI reader. Files written by us are UTF-8; a file
// edited in an ANSI editor on Windows is windows-1250 and is converted here.
std::string NactiIniText(const QString& aCesta) {
    QFile f(aCesta);
    if (!f.exists())
        return {};
    QByteArray data = NactiSoubor(aCesta);
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.mid(3).toStdString();
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return DekodujText(data).toUtf8().toStdString();
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(data);
    if (utf8.hasError())
        text = DekodujText(data);
    return text.toUtf8().toStdString();
}
