#pragma once

#include <QString>
#include <QStringView>

// Removes every character up to U+0020 (spaces, tabs, line breaks, control characters) from both ends.
QString OrizniText(QStringView aText);
