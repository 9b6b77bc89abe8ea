#pragma once

// The e-mail dialog of the passports: recipient, subject, text, the PDF attachment, the sender
// and the sending settings. The settings are remembered in Config.ini; the password never goes
// to a file: it is kept in the system's credential store, or without one only in memory until
// the program ends.

#include "app/TextyReportu.h"
#include "connectors/SmtpUtil.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class tUlohaNaPozadi;

// What the dialog opens with.
struct tEmailPasuUdaje {
    QString fKomu;
    QString fOdesilatelJmeno;
    QString fPredmet;
    QString fText;
    tPrilohaEmailu fPriloha;
};

class tEmailPasu : public QDialog {
    Q_OBJECT
public:
    // aCestaIni: Config.ini, where the sending settings are read from and saved to.
    tEmailPasu(tEmailPasuUdaje aUdaje, QString aCestaIni, const QHash<QString, QString>& aPreklad,
               QWidget* aRodic = nullptr);

    // The message and the settings as the fields hold them now.
    tEmail Email() const;
    tNastaveniEmailu Nastaveni() const;

    // The "Odeslat" button: saves the settings, sends and closes the dialog; an error is shown
    // and the dialog stays open. The sending runs on a worker while this waits with the events
    // going on (the windows paint); "Zrušit", Esc or closing the dialog meanwhile cancel the
    // sending and keep the dialog open. Returns whether the message went.
    bool Odeslat();
    bool Odesila() const;
    // Cancels a sending in progress, else closes the dialog as cancelled.
    void reject() override;

    // Passwords remembered in this session (by server and user name).
    static void ZapomenHesla();

    QLineEdit *eKomu, *ePredmet, *eOdesilatelJmeno, *eOdesilatelAdresa, *eServer, *eUzivatel, *eHeslo;
    QPlainTextEdit* eText;
    QSpinBox *ePort, *eCasovyLimit;
    QComboBox* eZabezpeceni;
    QLabel* ePriloha;
    QLabel* eStav; // beside the buttons while sending
    QPushButton *btOdeslat, *btZrusit;

private:
    void ZmenaZabezpeceni();
    void UkazOdesilani(bool aOdesila);
    void DoplnHeslo();

    tEmailPasuUdaje fUdaje;
    QString fCestaIni;
    tTextyReportu fTexty;
    int fPredchoziZabezpeceni = 0;
    tUlohaNaPozadi* fOdesilani;
};
