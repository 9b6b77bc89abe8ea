/*
 * Checks the SMTP sender against a local tTestSmtpServer that records and parses what it receives.
 * The cases cover message content and encoding, login, several recipients, STARTTLS and TLS with a
 * trusted authority, header encoding and date format, error messages and address parsing. Each
 * test starts its own server on a local port and builds settings with Nastaveni. The Chyba helper
 * turns a thrown tChyba into its message, so failure cases are compared as text.
 */
#include "connectors/SmtpUtil.h"
#include "core/Chyba.h"
#include "support/TestSmtpServer.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Sets only server, port, sender and a 20 s limit; each test changes just the fields it needs.
tNastaveniEmailu Nastaveni(int aPort) {
    tNastaveniEmailu n;
    n.fServer = "127.0.0.1";
    n.fPort = aPort;
    n.fOdesilatelAdresa = "skolka@example.cz";
    n.fCasovyLimit = 20;
    return n;
}

// i*7 mod 256 runs through all 256 byte values every 256 steps, because 7 and 256 share no factor.
// Any change from line-end or text handling therefore shows up in the byte comparison.
QByteArray UkazkovePdf() {
    QByteArray pdf = "%PDF-1.7\n";
    for (int i = 0; i < 3000; ++i)
        pdf += char(i * 7 % 256); // every byte value, CR and LF and NUL among them
    return pdf + "\n%%EOF\n";
}

// The body holds a line with a lone dot, which in the SMTP data phase ends the message unless the
// sender doubles it.
tEmail UkazkovyEmail() {
    tEmail e;
    e.fOdesilatelJmeno = "Zahradnictví Říčany s.r.o.";
    e.fOdesilatelAdresa = "skolka@example.cz";
    e.fPrijemci = {"jana.dvorakova@example.cz"};
    e.fPredmet = "Rostlinolékařské pasy k objednávce č. 10023";
    e.fText = "Dobrý den,\nv příloze posíláme rostlinolékařské pasy.\n.\nS pozdravem";
    e.fPrilohy.push_back({"obj-10023.pdf", "application/pdf", UkazkovePdf()});
    return e;
}

// Returns '<odesláno>' when sending succeeds, so an unexpected success fails a contains() check
// instead of passing unnoticed.
QString Chyba(const tNastaveniEmailu& aNastaveni, const tEmail& aEmail, const QString& aHeslo = {}) {
    try {
        OdesliEmail(aNastaveni, aHeslo, aEmail);
    } catch (const tChyba& e) {
        return e.Zprava();
    }
    return "<odesláno>";
}

TEST(Smtp, MessageArrivesWithDecodedHeadersTextAndTheAttachmentByteForByte) {
    tTestSmtpServer server;
    OdesliEmail(Nastaveni(server.Port()), {}, UkazkovyEmail());

    const auto zpravy = server.Zpravy();
    ASSERT_EQ(zpravy.size(), 1);
    const tPrijataZprava& z = zpravy[0];
    EXPECT_EQ(z.fMailFrom, "skolka@example.cz");
    EXPECT_EQ(z.fRcptTo, QStringList{"jana.dvorakova@example.cz"});
    EXPECT_EQ(z.fKomu.toStdString(), "jana.dvorakova@example.cz");
    EXPECT_EQ(z.fOdesilatelJmeno.toStdString(), "Zahradnictví Říčany s.r.o.");
    EXPECT_EQ(z.fOdesilatelAdresa.toStdString(), "skolka@example.cz");
    EXPECT_EQ(z.fPredmet.toStdString(), "Rostlinolékařské pasy k objednávce č. 10023");
    // The raw subject is a base64 encoded word because the text has non-ASCII letters.
    EXPECT_TRUE(z.fPredmetSurovy.startsWith("=?UTF-8?B?")) << z.fPredmetSurovy.toStdString();
    EXPECT_EQ(z.fText.toStdString(),
              "Dobrý den,\r\nv příloze posíláme rostlinolékařské pasy.\r\n.\r\nS pozdravem")
        << "line ends as CRLF, the lone dot kept";
    ASSERT_EQ(z.fPrilohy.size(), 1);
    EXPECT_EQ(z.fPrilohy[0].fNazev, "obj-10023.pdf");
    EXPECT_EQ(z.fPrilohy[0].fTyp, "application/pdf");
    EXPECT_EQ(z.fPrilohy[0].fData, UkazkovePdf());
    // The date has the day-name form checked in HeaderEncoding. The message id is hex digits, a
    // dot, digits and the sender's domain.
    EXPECT_TRUE(QRegularExpression(R"(^\w{3}, \d{2} \w{3} \d{4} \d{2}:\d{2}:\d{2} [+-]\d{4}$)")
                    .match(z.fDatum)
                    .hasMatch())
        << z.fDatum.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(^<[0-9a-f]+\.\d+@example\.cz>$)").match(z.fIdZpravy).hasMatch())
        << z.fIdZpravy.toStdString();
    // fVady lists problems the server found while parsing the message; none are expected.
    EXPECT_TRUE(z.fVady.isEmpty()) << z.fVady.join("; ").toStdString();
}

TEST(Smtp, LoginSeveralRecipientsAndALongSubjectWithALineBreakInIt) {
    tTestSmtpServer server("pasy@example.cz", "tajné heslo");
    tNastaveniEmailu n = Nastaveni(server.Port());
    n.fUzivatel = "pasy@example.cz";
    tEmail e = UkazkovyEmail();
    // Addresses are split on ';' and ',' and each part is trimmed.
    e.fPrijemci = RozdelAdresy(" eva@example.cz;objednavky@example.cz,  petr@example.cz ");
    // The CR LF in the subject is expected to arrive as one space inside the subject, so the text
    // after it never becomes a header of its own. The sender name's trailing newline is expected
    // to be dropped.
    e.fPredmet = QString("Pasy ").repeated(8) + "– žluťoučký kůň úpěl ďábelské ódy\r\nBcc: cizi@example.cz";
    e.fOdesilatelJmeno = "Školka \"U Lesa\"\n";
    OdesliEmail(n, "tajné heslo", e);

    const auto zpravy = server.Zpravy();
    ASSERT_EQ(zpravy.size(), 1);
    const tPrijataZprava& z = zpravy[0];
    EXPECT_EQ(z.fRcptTo, (QStringList{"eva@example.cz", "objednavky@example.cz", "petr@example.cz"}));
    EXPECT_EQ(z.fPredmet.toStdString(),
              (QString("Pasy ").repeated(8) + "– žluťoučký kůň úpěl ďábelské ódy Bcc: cizi@example.cz")
                  .toStdString());
    EXPECT_EQ(z.fOdesilatelJmeno.toStdString(), "Školka \"U Lesa\"");
    EXPECT_TRUE(z.fVady.isEmpty()) << z.fVady.join("; ").toStdString();
}

// Secured connections succeed against a server whose certificate the client is told to trust,
// and fail against the same server when it is not (the check is on).
TEST(Smtp, StartTlsAndTlsDeliverWithATrustedCertificate) {
    // Clears the trusted authorities on every exit, including after a failed ASSERT, so later
    // tests do not trust this server's certificate.
    struct tVratAutority {
        ~tVratAutority() { NastavCertifikatyAutoritSmtp({}); }
    } vrat;
    for (auto [tls, zabezpeceni] : {std::pair{tTlsTestu::StartTls, tZabezpeceniSmtp::StartTls},
                                    std::pair{tTlsTestu::Ssl, tZabezpeceniSmtp::Ssl}}) {
        SCOPED_TRACE(int(zabezpeceni));
        tTestSmtpServer server(tls, "pasy@example.cz", "tajné heslo");
        tNastaveniEmailu n = Nastaveni(server.Port());
        n.fZabezpeceni = zabezpeceni;
        n.fUzivatel = "pasy@example.cz";

        // With no extra authority the certificate check rejects the server, and nothing is
        // delivered.
        NastavCertifikatyAutoritSmtp({});
        const QString chyba = Chyba(n, UkazkovyEmail(), "tajné heslo");
        EXPECT_TRUE(chyba.contains("Certifikát serveru SMTP není platný nebo důvěryhodný"))
            << chyba.toStdString();
        EXPECT_TRUE(server.Zpravy().isEmpty());

        NastavCertifikatyAutoritSmtp(server.CertifikatAutority());
        OdesliEmail(n, "tajné heslo", UkazkovyEmail());
        const auto zpravy = server.Zpravy();
        ASSERT_EQ(zpravy.size(), 1);
        EXPECT_EQ(zpravy[0].fRcptTo, QStringList{"jana.dvorakova@example.cz"});
        ASSERT_EQ(zpravy[0].fPrilohy.size(), 1);
        EXPECT_EQ(zpravy[0].fPrilohy[0].fData, UkazkovePdf());
    }
}

TEST(Smtp, HeaderEncoding) {
    EXPECT_EQ(ZakodujHlavicku("Pasy k objednavce 7"), "Pasy k objednavce 7");
    EXPECT_EQ(ZakodujHlavicku("č"), "=?UTF-8?B?xI0=?=");
    // Long texts: words of at most 75 characters on folded lines, no character split between two words.
    const QByteArray dlouhy = ZakodujHlavicku(QString("žluťoučký kůň 🌿 ").repeated(10));
    const QList<QByteArray> slova = dlouhy.split('\n');
    EXPECT_GT(slova.size(), 3);
    QByteArray utf8;
    for (QByteArray s : slova) {
        s = s.trimmed();
        EXPECT_LE(s.size(), 75);
        ASSERT_TRUE(s.startsWith("=?UTF-8?B?") && s.endsWith("?="));
        // mid(10, size-12) strips the 10-character '=?UTF-8?B?' prefix and the 2-character '?='
        // suffix. Each piece must decode to whole characters, including the four-byte leaf.
        const QByteArray kus = QByteArray::fromBase64(s.mid(10, s.size() - 12));
        EXPECT_FALSE(QString::fromUtf8(kus).contains(QChar::ReplacementCharacter)) << s.toStdString();
        utf8 += kus;
    }
    // The joined pieces equal the input without its trailing space.
    EXPECT_EQ(QString::fromUtf8(utf8), QString("žluťoučký kůň 🌿 ").repeated(10).trimmed());
    // Weekday and month are English abbreviations, and the offset comes from the QDateTime itself:
    // 3600 s gives +0100, and −5.5 h gives -0530.
    EXPECT_EQ(DatumEmailu(QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5), Qt::OffsetFromUTC, 3600)),
              "Fri, 14 Mar 2025 09:30:05 +0100");
    EXPECT_EQ(DatumEmailu(QDateTime(QDate(2024, 12, 1), QTime(23, 0), Qt::OffsetFromUTC, -5 * 3600 - 1800)),
              "Sun, 01 Dec 2024 23:00:00 -0530");
}

TEST(Smtp, ErrorsAreDescribedInCzech) {
    tTestSmtpServer server;
    tTestSmtpServer sPrihlasenim("pasy", "heslo");
    QTcpServer mlcici; // accepts the connection and never says a word
    ASSERT_TRUE(mlcici.listen(QHostAddress::LocalHost, 0));

    struct tPripad {
        const char* nazev;
        tNastaveniEmailu nastaveni;
        QString heslo;
        QStringList prijemci;
        QString ocekavano;
    };
    // Copies a settings value, applies one change and returns the copy, so the shared base stays
    // as it was.
    auto s = [](tNastaveniEmailu n, auto zmena) {
        zmena(n);
        return n;
    };
    const tNastaveniEmailu zaklad = Nastaveni(server.Port());
    const QStringList jana{"jana@example.cz"};
    const tPripad pripady[] = {
        {"refused", Nastaveni(VolnyPort()), {}, jana, "se nelze připojit: server spojení odmítl"},
        {"wrong password", s(Nastaveni(sPrihlasenim.Port()), [](auto& n) { n.fUzivatel = "pasy"; }), "špatné",
         jana, "odmítl přihlášení. Zkontrolujte uživatelské jméno a heslo"},
        {"login required", Nastaveni(sPrihlasenim.Port()), {}, jana, "vyžaduje přihlášení"},
        {"TLS on a plain port",
         s(zaklad, [](auto& n) { n.fZabezpeceni = tZabezpeceniSmtp::Ssl; }),
         {},
         jana,
         "Zabezpečené spojení (TLS) se serverem SMTP se nepodařilo navázat"},
        {"no STARTTLS",
         s(zaklad, [](auto& n) { n.fZabezpeceni = tZabezpeceniSmtp::StartTls; }),
         {},
         jana,
         "nenabízí zabezpečení STARTTLS"},
        {"time-out",
         s(Nastaveni(mlcici.serverPort()), [](auto& n) { n.fCasovyLimit = 1; }),
         {},
         jana,
         "neodpověděl do 1 s"},
        {"recipient refused",
         zaklad,
         {},
         {"nikdo@odmitnuto.test"},
         "odmítl adresu příjemce nikdo@odmitnuto.test (odpověď serveru 550)"},
        {"bad recipient",
         zaklad,
         {},
         {"jana@example.cz", "jana.example.cz"},
         "Adresa příjemce „jana.example.cz“ není platná"},
        {"no recipient", zaklad, {}, {}, "Vyplňte adresu příjemce"},
        {"server with a path",
         s(zaklad, [](auto& n) { n.fServer = "mail.example.cz/x?y"; }),
         {},
         jana,
         "Adresa serveru SMTP „mail.example.cz/x?y“ není platná"},
        {"no server", s(zaklad, [](auto& n) { n.fServer = " "; }), {}, jana, "Vyplňte adresu serveru SMTP"},
        {"bad sender",
         s(zaklad, [](auto& n) { n.fOdesilatelAdresa = "skolka"; }),
         {},
         jana,
         "Adresa odesílatele „skolka“ není platná"},
    };
    for (const tPripad& p : pripady) {
        tEmail e = UkazkovyEmail();
        e.fPrijemci = p.prijemci;
        // The message sender follows the settings, so the bad-sender case has the invalid address
        // in both places.
        e.fOdesilatelAdresa = p.nastaveni.fOdesilatelAdresa;
        const QString chyba = Chyba(p.nastaveni, e, p.heslo);
        EXPECT_TRUE(chyba.startsWith("E-mail se nepodařilo odeslat.\n\n"))
            << p.nazev << ": " << chyba.toStdString();
        EXPECT_TRUE(chyba.contains(p.ocekavano)) << p.nazev << ": " << chyba.toStdString();
        // Every text contains the empty string, so for an empty password the check uses '\x01',
        // which the messages never contain.
        EXPECT_FALSE(chyba.contains(p.heslo.isEmpty() ? QString("\x01") : p.heslo)) << p.nazev;
    }
    // No case got as far as delivering a message.
    EXPECT_TRUE(server.Zpravy().isEmpty());
    EXPECT_TRUE(sPrihlasenim.Zpravy().isEmpty());
}

TEST(Smtp, Addresses) {
    // Accepted here: dots, plus, underscore and hyphen in the local part, and a dotted domain.
    // Rejected: missing parts, a domain without a dot, a display name, embedded CR LF, a space, a
    // double dot, a domain starting with '-', and a non-ASCII letter.
    for (const char* a : {"jana@example.cz", "j.novak+pasy@mail.example.co.uk", "x_y-z@a-b.cz"})
        EXPECT_TRUE(JePlatnaAdresa(a)) << a;
    for (const char* a : {"", "jana", "jana@", "@example.cz", "jana@example", "Jana <jana@example.cz>",
                          "jana@example.cz\r\nRCPT TO:<x@y.cz>", "ja na@example.cz", "jana..x@example.cz",
                          "jana@-example.cz", "jána@example.cz"})
        EXPECT_FALSE(JePlatnaAdresa(a)) << a;
    // Commas, semicolons and newlines all separate addresses, and whitespace-only input gives an
    // empty list.
    EXPECT_EQ(RozdelAdresy(" a@b.cz, c@d.cz;e@f.cz\n g@h.cz "),
              (QStringList{"a@b.cz", "c@d.cz", "e@f.cz", "g@h.cz"}));
    EXPECT_TRUE(RozdelAdresy("  ").isEmpty());
}

} // namespace
