/*
 * Implements the passport e-mail dialog. The constructor lays out three groups (message, sender,
 * SMTP settings) and fills them from the opening data and from the settings read from the ini
 * path. Odeslat reads the fields back through Email and Nastaveni and checks the required ones. It
 * saves the settings, then runs the send on the background task while a local event loop waits for
 * its Hotovo signal; reject during that wait cancels the task instead of closing. Passwords are
 * looked up by server and user in a session hash, then in the credential store, and are kept in
 * both only after a successful send.
 */
#include "app/EmailPasu.h"

#include "app/DM_Main.h"
#include "app/Main.h"
#include "config/Tajemstvi.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "core/Uloha.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <optional>

namespace {

// Session memory of passwords: never written to a file, gone when the program ends. With a
// credential store the password is also kept there (NactiHesloEmailu/UlozHesloEmailu).
QHash<QString, QString>& HeslaRelace() {
    // Function-local static shared by every dialog instance, so a password entered once is offered
    // again in a later dialog until ZapomenHesla clears it.
    static QHash<QString, QString> hesla;
    return hesla;
}

QString KlicHesla(const QString& aServer, const QString& aUzivatel) {
    // The server is trimmed and lower-cased, so 'SMTP.Example.cz ' and 'smtp.example.cz' share a
    // key; the user name is used as passed, so keys differ by its case.
    return aServer.trimmed().toLower() + QLatin1Char('\n') + aUzivatel;
}

int VychoziPort(int aZabezpeceni) {
    // The combo index is cast straight to the enum, so this relies on the item order set in the
    // constructor matching the enum's values; an index that is neither StartTls nor Ssl gets port
    // 25.
    switch (static_cast<tZabezpeceniSmtp>(aZabezpeceni)) {
    case tZabezpeceniSmtp::StartTls:
        return 587;
    case tZabezpeceniSmtp::Ssl:
        return 465;
    default:
        return 25;
    }
}

QString Velikost(qsizetype aBajtu) {
    // Below 1024 the exact byte count is shown; from there on kilobytes with one decimal in the
    // program's locale, e.g. 1536 bytes gives 1.5 kB with the locale's decimal sign.
    if (aBajtu < 1024)
        return QStringLiteral("%1 B").arg(aBajtu);
    return Lokalizace::Locale().toString(aBajtu / 1024.0, 'f', 1) + QStringLiteral(" kB");
}

} // namespace

tEmailPasu::tEmailPasu(tEmailPasuUdaje aUdaje, QString aCestaIni, const QHash<QString, QString>& aPreklad,
                       QWidget* aRodic)
    : QDialog(aRodic), fUdaje(std::move(aUdaje)), fCestaIni(std::move(aCestaIni)), fTexty(aPreklad) {
    setObjectName(QStringLiteral("tEmailPasu"));
    setWindowTitle(fTexty("Email.Titulek", QStringLiteral("Odeslat pasy e-mailem")));
    setWindowIcon(TdmMain::Instance().Ikona(TdmMain::icEmail));
    // Read once here; afterwards the fields hold the values, and Nastaveni() rebuilds the settings
    // from them when sending.
    const tNastaveniEmailu nastaveni = NactiNastaveniEmailu(fCestaIni);

    auto radek = [](QWidget* aRodic, const QString& aText, const char* aJmeno) {
        auto* e = new QLineEdit(aText, aRodic);
        e->setObjectName(QLatin1String(aJmeno));
        return e;
    };
    // Captions of the left column, one width in all three groups so the fields line up.
    QList<QLabel*> popisky;
    // Every caption made through this lambda is collected for the common minimum width below; the
    // right-column captions made by pravy are not.
    auto popisek = [&](QWidget* aRodic, const char* aId, const QString& aText, QWidget* aPole = nullptr) {
        auto* l = new QLabel(fTexty(aId, aText), aRodic);
        if (aPole)
            l->setBuddy(aPole);
        popisky << l;
        return l;
    };

    // The message.
    auto* zprava = new QGroupBox(fTexty("Email.Zprava", QStringLiteral("Zpráva")), this);
    auto* zpravaL = new QGridLayout(zprava);
    eKomu = radek(zprava, fUdaje.fKomu, "eKomu");
    eKomu->setToolTip(fTexty("Email.KomuTip", QStringLiteral("Více adres oddělte čárkou nebo středníkem.")));
    ePredmet = radek(zprava, fUdaje.fPredmet, "ePredmet");
    eText = new QPlainTextEdit(fUdaje.fText, zprava);
    eText->setObjectName(QStringLiteral("eText"));
    eText->setTabChangesFocus(true);
    eText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps room for eight text lines even when the dialog is sized down.
    eText->setMinimumHeight(eText->fontMetrics().lineSpacing() * 8);
    auto* priloha = new QWidget(zprava);
    auto* prilohaL = new QHBoxLayout(priloha);
    prilohaL->setContentsMargins(0, 0, 0, 0);
    auto* ikona = new QLabel(priloha);
    // The PDF picture is rendered at the dialog's pixel ratio, so it stays sharp on high-dpi
    // screens.
    ikona->setPixmap(TdmMain::Instance().Obrazek(TdmMain::icPdf, devicePixelRatioF()));
    prilohaL->addWidget(ikona);
    ePriloha = new QLabel(fUdaje.fPriloha.fNazev + QStringLiteral(" (") +
                              Velikost(fUdaje.fPriloha.fData.size()) + QLatin1Char(')'),
                          priloha);
    ePriloha->setObjectName(QStringLiteral("ePriloha"));
    prilohaL->addWidget(ePriloha, 1);
    // Setting the buddy lets the '&' mnemonic of the caption move focus to its field.
    zpravaL->addWidget(popisek(zprava, "Email.Komu", QStringLiteral("&Komu:"), eKomu), 0, 0);
    zpravaL->addWidget(eKomu, 0, 1);
    zpravaL->addWidget(popisek(zprava, "Email.Predmet", QStringLiteral("&Předmět:"), ePredmet), 1, 0);
    zpravaL->addWidget(ePredmet, 1, 1);
    zpravaL->addWidget(popisek(zprava, "Email.Text", QStringLiteral("&Text:"), eText), 2, 0, Qt::AlignTop);
    zpravaL->addWidget(eText, 2, 1);
    zpravaL->addWidget(popisek(zprava, "Email.Priloha", QStringLiteral("Příloha:")), 3, 0);
    zpravaL->addWidget(priloha, 3, 1);
    zpravaL->setColumnStretch(1, 1);
    zpravaL->setRowStretch(2, 1);

    // The sender.
    auto* odesilatel = new QGroupBox(fTexty("Email.Odesilatel", QStringLiteral("Odesílatel")), this);
    auto* odesilatelL = new QGridLayout(odesilatel);
    eOdesilatelJmeno = radek(odesilatel, fUdaje.fOdesilatelJmeno, "eOdesilatelJmeno");
    eOdesilatelAdresa = radek(odesilatel, nastaveni.fOdesilatelAdresa, "eOdesilatelAdresa");
    odesilatelL->addWidget(popisek(odesilatel, "Email.Jmeno", QStringLiteral("&Jméno:"), eOdesilatelJmeno), 0,
                           0);
    odesilatelL->addWidget(eOdesilatelJmeno, 0, 1);
    odesilatelL->addWidget(popisek(odesilatel, "Email.Adresa", QStringLiteral("&E-mail:"), eOdesilatelAdresa),
                           1, 0);
    odesilatelL->addWidget(eOdesilatelAdresa, 1, 1);
    odesilatelL->setColumnStretch(1, 1);

    // The sending settings.
    auto* smtp = new QGroupBox(fTexty("Email.Smtp", QStringLiteral("Odesílání (server SMTP)")), this);
    auto* smtpL = new QGridLayout(smtp);
    eServer = radek(smtp, nastaveni.fServer, "eServer");
    eServer->setPlaceholderText(QStringLiteral("smtp.example.cz"));
    ePort = new QSpinBox(smtp);
    ePort->setObjectName(QStringLiteral("ePort"));
    // The full TCP port range; a default of VychoziPort always falls inside it.
    ePort->setRange(1, 65535);
    ePort->setValue(nastaveni.fPort);
    ePort->setGroupSeparatorShown(false);
    eZabezpeceni = new QComboBox(smtp);
    eZabezpeceni->setObjectName(QStringLiteral("eZabezpeceni"));
    eZabezpeceni->addItem(fTexty("Email.Zadne", QStringLiteral("Žádné")));
    eZabezpeceni->addItem(fTexty("Email.StartTls", QStringLiteral("STARTTLS")));
    eZabezpeceni->addItem(fTexty("Email.Ssl", QStringLiteral("SSL/TLS")));
    // The stored security enum becomes the combo index directly; recording it lets the first
    // change in ZmenaZabezpeceni know which default the port was set to.
    eZabezpeceni->setCurrentIndex(static_cast<int>(nastaveni.fZabezpeceni));
    fPredchoziZabezpeceni = eZabezpeceni->currentIndex();
    eCasovyLimit = new QSpinBox(smtp);
    eCasovyLimit->setObjectName(QStringLiteral("eCasovyLimit"));
    eCasovyLimit->setRange(5, 600);
    eCasovyLimit->setSuffix(QStringLiteral(" s"));
    eCasovyLimit->setValue(nastaveni.fCasovyLimit);
    eUzivatel = radek(smtp, nastaveni.fUzivatel, "eUzivatel");
    eUzivatel->setToolTip(
        fTexty("Email.UzivatelTip", QStringLiteral("Prázdné, když server přihlášení nevyžaduje.")));
    // Starts empty; DoplnHeslo at the end of the constructor fills it from the session or the
    // credential store.
    eHeslo = radek(smtp, QString(), "eHeslo");
    eHeslo->setEchoMode(QLineEdit::Password);
    auto* poznamka = new QLabel(smtp);
    poznamka->setWordWrap(true);
    poznamka->setEnabled(false);
    auto pravy = [&](const char* aId, const QString& aText, QWidget* aPole) {
        auto* l = new QLabel(fTexty(aId, aText), smtp);
        l->setBuddy(aPole);
        return l;
    };
    smtpL->addWidget(popisek(smtp, "Email.Server", QStringLiteral("&Server:"), eServer), 0, 0);
    smtpL->addWidget(eServer, 0, 1);
    smtpL->addWidget(pravy("Email.Port", QStringLiteral("P&ort:"), ePort), 0, 2);
    smtpL->addWidget(ePort, 0, 3);
    smtpL->addWidget(popisek(smtp, "Email.Zabezpeceni", QStringLiteral("&Zabezpečení:"), eZabezpeceni), 1, 0);
    smtpL->addWidget(eZabezpeceni, 1, 1);
    smtpL->addWidget(pravy("Email.CasovyLimit", QStringLiteral("Časový &limit:"), eCasovyLimit), 1, 2);
    smtpL->addWidget(eCasovyLimit, 1, 3);
    smtpL->addWidget(popisek(smtp, "Email.Uzivatel", QStringLiteral("&Uživatel:"), eUzivatel), 2, 0);
    smtpL->addWidget(eUzivatel, 2, 1);
    smtpL->addWidget(pravy("Email.Heslo", QStringLiteral("&Heslo:"), eHeslo), 2, 2);
    smtpL->addWidget(eHeslo, 2, 3);
    smtpL->addWidget(poznamka, 3, 1, 1, 3);
    smtpL->setColumnStretch(1, 1);
    smtpL->setColumnMinimumWidth(3, 150);

    // The widest caption's size hint becomes the minimum width of all collected captions, so the
    // field columns of the three separate grids start at the same x.
    int sirka = 0;
    for (QLabel* l : popisky)
        sirka = std::max(sirka, l->sizeHint().width());
    for (QLabel* l : popisky)
        l->setMinimumWidth(sirka);

    auto* tlacitka = new QDialogButtonBox(this);
    btOdeslat = tlacitka->addButton(fTexty("Email.Odeslat", QStringLiteral("&Odeslat")),
                                    QDialogButtonBox::AcceptRole);
    btOdeslat->setObjectName(QStringLiteral("btOdeslat"));
    btOdeslat->setIcon(TdmMain::Instance().Ikona(TdmMain::icEmail));
    btOdeslat->setDefault(true);
    btZrusit =
        tlacitka->addButton(fTexty("Email.Zrusit", QStringLiteral("Zrušit")), QDialogButtonBox::RejectRole);
    btZrusit->setObjectName(QStringLiteral("btZrusit"));
    // Only the button's clicked signal is connected, not the box's accepted signal, so a failed
    // send leaves the dialog open; Odeslat calls accept itself after success.
    connect(btOdeslat, &QPushButton::clicked, this, [this] { Odeslat(); });
    // Goes to the overridden reject, so during a send the button cancels instead of closing.
    connect(btZrusit, &QPushButton::clicked, this, &tEmailPasu::reject);
    // Owned by the dialog; Odeslat starts the send on it and Odesila/reject ask it whether that
    // send still runs.
    fOdesilani = new tUlohaNaPozadi(this);

    auto* koren = new QVBoxLayout(this);
    koren->addWidget(zprava, 1);
    koren->addWidget(odesilatel);
    koren->addWidget(smtp);
    auto* spodek = new QHBoxLayout();
    eStav = new QLabel(this);
    eStav->setObjectName(QStringLiteral("eStav"));
    spodek->addWidget(eStav, 1);
    spodek->addWidget(tlacitka);
    koren->addLayout(spodek);

    // Connected after the initial index was set, so setting up the combo does not move the port.
    connect(eZabezpeceni, &QComboBox::currentIndexChanged, this, [this] { ZmenaZabezpeceni(); });
    // Leaving the server or user field retries the lookup, but DoplnHeslo changes nothing once a
    // password is present.
    connect(eServer, &QLineEdit::editingFinished, this, [this] { DoplnHeslo(); });
    connect(eUzivatel, &QLineEdit::editingFinished, this, [this] { DoplnHeslo(); });
    DoplnHeslo();
    poznamka->setText(
        Tajemstvi::JeDostupne()
            ? fTexty("Email.HesloPoznamkaUloziste",
                     QStringLiteral("Po úspěšném odeslání se heslo uloží do systémového "
                                    "úložiště hesel, nikdy ne do souboru."))
            : fTexty("Email.HesloPoznamka", QStringLiteral("Heslo se nikam neukládá, program si "
                                                           "ho pamatuje jen do svého ukončení.")));
    // At least 600 pixels wide, otherwise the natural width of the layout.
    resize(std::max(600, sizeHint().width()), sizeHint().height());
    // With a recipient already filled in, the cursor goes to the message text instead.
    if (eKomu->text().isEmpty())
        eKomu->setFocus();
    else
        eText->setFocus();
}

// Example: STARTTLS with port 587, switching to SSL/TLS sets 465; a port of 2525 matches no
// default of the old security and stays as it is.
void tEmailPasu::ZmenaZabezpeceni() {
    // A port left at the usual value of the old security follows the new one.
    if (ePort->value() == VychoziPort(fPredchoziZabezpeceni))
        ePort->setValue(VychoziPort(eZabezpeceni->currentIndex()));
    fPredchoziZabezpeceni = eZabezpeceni->currentIndex();
}

// A password already in the field is left alone. The session hash is tried with the fields as
// typed; otherwise the credential store is asked with the user name trimmed.
void tEmailPasu::DoplnHeslo() {
    if (!eHeslo->text().isEmpty())
        return;
    const auto it = HeslaRelace().constFind(KlicHesla(eServer->text(), eUzivatel->text()));
    eHeslo->setText(it != HeslaRelace().constEnd()
                        ? *it
                        : NactiHesloEmailu(fCestaIni, eServer->text(), eUzivatel->text().trimmed()));
}

void tEmailPasu::ZapomenHesla() {
    HeslaRelace().clear();
}

// The body text is taken untrimmed, unlike the other fields; the attachment is always the one from
// the opening data.
tEmail tEmailPasu::Email() const {
    tEmail e;
    e.fOdesilatelJmeno = eOdesilatelJmeno->text().trimmed();
    e.fOdesilatelAdresa = eOdesilatelAdresa->text().trimmed();
    e.fPrijemci = RozdelAdresy(eKomu->text());
    e.fPredmet = ePredmet->text().trimmed();
    e.fText = eText->toPlainText();
    e.fPrilohy.push_back(fUdaje.fPriloha);
    return e;
}

// The combo index is cast back to the enum, the inverse of the setCurrentIndex in the constructor.
tNastaveniEmailu tEmailPasu::Nastaveni() const {
    tNastaveniEmailu n;
    n.fServer = eServer->text().trimmed();
    n.fPort = ePort->value();
    n.fZabezpeceni = static_cast<tZabezpeceniSmtp>(eZabezpeceni->currentIndex());
    n.fUzivatel = eUzivatel->text().trimmed();
    n.fOdesilatelAdresa = eOdesilatelAdresa->text().trimmed();
    n.fCasovyLimit = eCasovyLimit->value();
    return n;
}

bool tEmailPasu::Odeslat() {
    const tNastaveniEmailu nastaveni = Nastaveni();
    const tEmail email = Email();
    // Only the first missing field, in the order recipient, sender address, server, gets focus;
    // the message names all three.
    QLineEdit* chybi = email.fPrijemci.isEmpty()               ? eKomu
                       : nastaveni.fOdesilatelAdresa.isEmpty() ? eOdesilatelAdresa
                       : nastaveni.fServer.isEmpty()           ? eServer
                                                               : nullptr;
    if (chybi) {
        ZobrazChybu(this, fTexty("Email.Vyplnte", QStringLiteral("Vyplňte prosím adresu příjemce, adresu "
                                                                 "odesílatele a server SMTP.")));
        chybi->setFocus();
        return false;
    }
    try {
        // Saved before sending, so the settings are kept even when the send then fails.
        UlozNastaveniEmailu(fCestaIni, nastaveni);
    } catch (const std::exception& e) {
        ZobrazChybu(this, TextChyby(e)); // the message can still go; only the settings are not remembered
    }
    // Read once and captured by value with the settings and the message, so the worker holds its
    // own copies and never touches the widgets.
    const QString heslo = eHeslo->text();
    // Empty until Hotovo arrives; still empty after the loop means the loop ended for another
    // reason.
    std::optional<tVysledekUlohy> vysledek;
    {
        // Scoped so the loop, and with it the connection made with the loop as context, is
        // destroyed before the result is read; a later Hotovo then reaches no lambda holding dead
        // references.
        QEventLoop smycka;
        connect(fOdesilani, &tUlohaNaPozadi::Hotovo, &smycka, [&](const tVysledekUlohy& aVysledek) {
            vysledek = aVysledek;
            smycka.quit();
        });
        // The protocol callback of the task is ignored; a normal return from OdesliEmail yields a
        // default result.
        fOdesilani->Spust([nastaveni, heslo, email](const tProtokolProc&) {
            OdesliEmail(nastaveni, heslo, email);
            return tVysledekUlohy();
        });
        UkazOdesilani(true);
        // Runs nested events: windows repaint and the Zrušit button, Esc or closing reach reject,
        // which cancels the task while this exec is still on the stack.
        smycka.exec();
        UkazOdesilani(false);
    }
    if (!vysledek) {
        // The loop was ended from outside (the program quits): the sending is not waited for.
        fOdesilani->ZrusACekej();
        return false;
    }
    // A cancelled send only reports in the status label; the dialog stays open for another try.
    if (vysledek->fStav == tVysledekUlohy::tStav::Zruseno) {
        eStav->setText(fTexty("Email.Zruseno", QStringLiteral("Odesílání bylo zrušeno.")));
        return false;
    }
    if (!vysledek->JeUspech()) {
        ZobrazChybu(this, vysledek->fChyba);
        return false;
    }
    // Kept only once the server took it; without a store for this session only.
    if (!nastaveni.fUzivatel.isEmpty()) {
        // Only with a user name: a server without login has no password to keep.
        HeslaRelace().insert(KlicHesla(nastaveni.fServer, nastaveni.fUzivatel), eHeslo->text());
        UlozHesloEmailu(fCestaIni, nastaveni.fServer, nastaveni.fUzivatel, eHeslo->text());
    }
    // Closes the dialog with the Accepted result.
    accept();
    return true;
}

bool tEmailPasu::Odesila() const {
    return fOdesilani->Bezi();
}

void tEmailPasu::UkazOdesilani(bool aOdesila) {
    // Each group box child is toggled, so all fields are locked during the send; the buttons sit
    // outside the groups and are set separately.
    for (QGroupBox* skupina : findChildren<QGroupBox*>())
        skupina->setEnabled(!aOdesila);
    btOdeslat->setEnabled(!aOdesila);
    // Zrušit stays enabled so it can cancel; reject disables it until this call with false enables
    // it again after the loop.
    btZrusit->setEnabled(true);
    eStav->setText(aOdesila ? fTexty("Email.Odesilam", QStringLiteral("Odesílám e-mail…")) : QString());
}

void tEmailPasu::reject() {
    // Esc and closing the window also arrive here, so each path cancels a running send instead of
    // closing.
    if (!Odesila()) {
        QDialog::reject();
        return;
    }
    fOdesilani->Zrus();
    btZrusit->setEnabled(false);
    eStav->setText(fTexty("Email.Rusim", QStringLiteral("Ruším odesílání…")));
}
