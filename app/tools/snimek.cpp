// Renders the main window on an app folder (Config.ini + Data) into a PNG without a display.
#include "app/DM_Main.h"
#include "app/Main.h"
#include "config/ConfigUtil.h"
#include "connectors/Registrace.h"
#include "shop/UNI.h"

#include <QApplication>
#include <QFont>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: fytolist-snimek APP_DIR OUTPUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    QFont pismo;
    pismo.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    pismo.setPointSize(9);
    QApplication::setFont(pismo);

    tConfig config(QString::fromLocal8Bit(argv[1]));
    config.NactiIniSoubor();
    config.NactiSirkySloupcuZIni();
    tConfig::NastavGlobalni(&config);
    RegistrujEshopy(RegistrovaneEshopy());

    TMainForm okno(config, RegistrovaneEshopy());
    if (argc > 3) {
        QStringList wh = QString::fromLocal8Bit(argv[3]).split('x');
        if (wh.size() == 2)
            okno.resize(wh[0].toInt(), wh[1].toInt());
    }
    okno.show();
    QApplication::processEvents();
    bool ok = okno.grab().save(QString::fromLocal8Bit(argv[2]));
    tConfig::NastavGlobalni(nullptr);
    return ok ? 0 : 1;
}
