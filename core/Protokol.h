#pragma once

#include <QString>

// One protocol line as the window and the command line show it: the local time
// (hh:mm:ss.zzz), two spaces and the text. An empty text stays an empty line.
QString RadekProtokolu(const QString& aText);
