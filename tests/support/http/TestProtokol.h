#pragma once

#include "shop/UNI.h"

#include <QStringList>

// Collects the protocol lines a connector writes.
struct tTestProtokol {
    QStringList fRadky;
    tProtokolProc Proc() {
        return [this](const QString& aText) { fRadky.append(aText); };
    }
};
