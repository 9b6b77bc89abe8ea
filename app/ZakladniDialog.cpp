/*
 * Builds the frame that the program's dialogs share. The constructor fixes size and modality, and
 * creates the OK and Storno actions with shortcuts that work anywhere in the window. It mirrors
 * each action onto a push button that triggers it and follows its enabled state. SpodniPruh lays
 * those same two buttons into a right-aligned strip. OK always runs through ProvedOk.
 * tNormalniKurzor pushes an arrow override cursor and pops it when destroyed.
 */
#include "app/ZakladniDialog.h"

#include "app/Main.h"
#include "core/Chyba.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

TZakladniDialog::TZakladniDialog(QWidget* aRodic, const QString& aTitulek, QSize aVelikost)
    : QDialog(aRodic, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(aTitulek);
    setFixedSize(aVelikost);
    setModal(true);

    aOk = new QAction(QStringLiteral("&OK"), this);
    aOk->setObjectName(QStringLiteral("aOk"));
    aOk->setShortcut(Qt::Key_F9);
    aOk->setShortcutContext(Qt::WindowShortcut);
    addAction(aOk);
    aStorno = new QAction(QStringLiteral("Storno"), this);
    aStorno->setObjectName(QStringLiteral("aStorno"));
    // Escape reaches the dialog before any of its controls.
    aStorno->setShortcut(Qt::Key_Escape);
    aStorno->setShortcutContext(Qt::WindowShortcut);
    addAction(aStorno);
    connect(aOk, &QAction::triggered, this, [this] { ProvedOk(); });
    connect(aStorno, &QAction::triggered, this, [this] { aStornoExecute(); });

    btOk = new QPushButton(aOk->text(), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btStorno = new QPushButton(aStorno->text(), this);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    // Each button only forwards its click to its action and copies the action's enabled flag, so
    // disabling aOk also disables btOk; auto-default is off so focus never makes either one the
    // dialog's default button.
    for (auto [b, a] : {std::pair{btOk, aOk}, {btStorno, aStorno}}) {
        b->setFixedSize(88, 25);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
    }
}

QWidget* TZakladniDialog::SpodniPruh() {
    auto* pruh = new QWidget(this);
    auto* l = new QHBoxLayout(pruh);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(8);
    l->addStretch(1);
    l->addWidget(btOk);
    l->addWidget(btStorno);
    return pruh;
}

// An exception thrown in aOkExecute skips the override's accept(), so the dialog stays open with
// its values while the error is shown over it.
void TZakladniDialog::ProvedOk() {
    try {
        aOkExecute();
    } catch (const std::exception& e) {
        ZobrazChybu(this, TextChyby(e));
    }
}

tNormalniKurzor::tNormalniKurzor() {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}
tNormalniKurzor::~tNormalniKurzor() {
    QApplication::restoreOverrideCursor();
}
