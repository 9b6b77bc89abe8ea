/*
 * Starts the program: the font, the settings and the shop registration come first, then the
 * single-instance check, which ends this process with 0 when another instance answers and has been
 * asked to come forward. The window lives in its own block, so it is destroyed before the global
 * settings pointer is cleared.
 */
#include "app/Main.h"
#include "app/DM_Main.h"
#include "app/SingleInstance.h"
#include "config/ConfigUtil.h"
#include "connectors/Registrace.h"
#include "core/Hodiny.h"
#include "shop/UNI.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    NastavAplikaci();
    QFont pismo;
    pismo.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    pismo.setPointSize(9);
    QApplication::setFont(pismo);

    // Program initialization: the settings, then every shop type.
    tConfig config;
    config.NactiIniSoubor();
    config.NactiSirkySloupcuZIni();
    tConfig::NastavGlobalni(&config);
    RegistrujEshopy(RegistrovaneEshopy());

    if (!JedinaInstance(true))
        return 0;
    Nahoda::InicializujZHodin();
    TdmMain::Instance();

    int vysledek = 0;
    {
        TMainForm okno(config, RegistrovaneEshopy());
        okno.show();
        vysledek = QApplication::exec();
    }
    tConfig::NastavGlobalni(nullptr);
    return vysledek;
}
