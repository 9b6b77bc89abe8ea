#pragma once

#include <QDialog>

class QAction;
class QPushButton;
class QWidget;

// What the program's dialogs share: a fixed client size with only the close button,
// the bottom strip with "&OK" (F9) and "Storno" right-aligned, Escape as Storno from
// anywhere in the dialog, and errors of OK shown while the dialog stays open.
class TZakladniDialog : public QDialog {
    Q_OBJECT
public:
    TZakladniDialog(QWidget* aRodic, const QString& aTitulek, QSize aVelikost);

    QAction *aOk, *aStorno;
    QPushButton *btOk, *btStorno;

    // The strip with the two buttons; the dialog's layout takes it as its last row.
    QWidget* SpodniPruh();

protected:
    // Takes the values and closes with OK; an exception keeps the dialog open.
    virtual void aOkExecute() { accept(); }
    virtual void aStornoExecute() { reject(); }

private:
    void ProvedOk();
};

// Shows the normal pointer for its lifetime, also under an hourglass of the caller
// (a modal dialog waits for the user, not for work).
class tNormalniKurzor {
public:
    tNormalniKurzor();
    ~tNormalniKurzor();
    tNormalniKurzor(const tNormalniKurzor&) = delete;
    tNormalniKurzor& operator=(const tNormalniKurzor&) = delete;
};
