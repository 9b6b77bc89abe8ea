// fytolist-cli: the core of Fytolist from the command line, without any widget.
#include "cli/Prikazy.h"
#include "connectors/Registrace.h"
#include "core/Hodiny.h"
#include "shop/UNI.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Only the PDF export and printing paint (fonts, printers need a QGuiApplication); the rest runs on
// the plain core.
bool PotrebujeGrafiku(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* prikaz : {"export-pdf", "print", "printers"})
            if (std::strcmp(argv[i], prikaz) == 0)
                return true;
    return false;
}

// The error output carries the protocol and our messages; Qt's own notes (a missing runtime folder
// of a headless server and the like) stay out of it unless logging was asked for.
void ZpravaQt(QtMsgType aTyp, const QMessageLogContext& aKontext, const QString& aZprava) {
    if (aTyp == QtCriticalMsg || aTyp == QtFatalMsg || !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        std::fputs(qPrintable(qFormatLogMessage(aTyp, aKontext, aZprava)), stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace

int main(int argc, char** argv) {
#ifndef Q_OS_WIN
    // The command line never shows a window, so it needs no display server either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(ZpravaQt);
    std::unique_ptr<QCoreApplication> aplikace;
    if (PotrebujeGrafiku(argc, argv))
        aplikace = std::make_unique<QGuiApplication>(argc, argv);
    else
        aplikace = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fytolist-cli"));

    RegistrujEshopy(RegistrovaneEshopy());
    // The demo shop invents its orders from the one generator, started from the clock as in the window.
    Nahoda::InicializujZHodin();
    return SpustCli(QCoreApplication::arguments().mid(1));
}
