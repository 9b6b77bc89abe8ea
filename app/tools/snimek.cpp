// Renders the main window on an app folder (Config.ini + Data) into a PNG without a display;
// with an order id also that order's passport preview, with the passport check folded and unfolded.
#include "app/DM_Main.h"
#include "app/Main.h"
#include "app/NahledPasu.h"
#include "app/PruhKontrolyPasu.h"
#include "config/ConfigUtil.h"
#include "connectors/Registrace.h"
#include "shop/UNI.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    // Offscreen is only a default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: fytolist-snimek APP_DIR OUTPUT.png [WIDTHxHEIGHT [ORDER_ID]]\n");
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
    const QString vystup = QString::fromLocal8Bit(argv[2]);
    const int objednavka = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 0;
    // With an order id, aObjednavkyNacistZeZalohy is triggered and the order is marked before the
    // main window is grabbed, so the first shot already shows that selection.
    if (objednavka > 0) {
        okno.aObjednavkyNacistZeZalohy->trigger();
        okno.OznacObjednavku(objednavka);
    }
    QApplication::processEvents();
    bool ok = okno.grab().save(vystup);
    if (objednavka > 0) {
        // The preview is modal: looked at from inside its exec(), then closed.
        const QFileInfo f(vystup);
        // For example, OUTPUT /tmp/okno.png gives /tmp/okno-nahled.png and
        // /tmp/okno-nahled-rozbaleny.png beside it.
        const QString zaklad = f.dir().filePath(f.completeBaseName());
        bool otevreno = false;
        QTimer casovac;
        // Polls every 10 ms from inside the modal loop that VytiskniPasy enters; it acts only once
        // the active modal widget is a visible tNahledPasu, then stops itself so the shots are
        // taken once.
        QObject::connect(&casovac, &QTimer::timeout, [&] {
            auto* n = qobject_cast<tNahledPasu*>(QApplication::activeModalWidget());
            if (!n || !n->isVisible())
                return;
            casovac.stop();
            otevreno = true;
            QApplication::processEvents();
            ok = n->grab().save(zaklad + QStringLiteral("-nahled.png")) && ok;
            if (auto* pruh = n->findChild<tPruhKontrolyPasu*>()) {
                pruh->Rozbal(true);
                QApplication::processEvents();
                ok = n->grab().save(zaklad + QStringLiteral("-nahled-rozbaleny.png")) && ok;
            }
            // Rejecting ends the preview's exec, which lets VytiskniPasy return to this code.
            n->reject();
        });
        casovac.start(10);
        okno.VytiskniPasy(0);
        // A preview that never opened fails the run even when the earlier grab succeeded; the exit
        // code is 0 only when every save worked.
        ok = ok && otevreno;
    }
    tConfig::NastavGlobalni(nullptr);
    return ok ? 0 : 1;
}
