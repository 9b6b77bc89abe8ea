/*
 * Sends one e-mail through libcurl's SMTP support. OdesliEmail first checks the server, port and
 * addresses, then sets up a curl handle: the URL with the EHLO name, the TLS mode, credentials,
 * timeouts and a cancel hook. It then sets the envelope sender and recipients, the From, To,
 * Subject, Date and Message-ID headers, and a MIME body of a quoted-printable text part followed
 * by base64 attachments. Helpers in the anonymous namespace turn control characters into spaces
 * and wrap non-ASCII header text in RFC 2047 words. PopisChyby turns a failed transfer into a
 * Czech sentence. The curl handle, lists and MIME tree are held by unique_ptrs with tCurlUvolni,
 * so they are freed on every return and throw.
 */
#include "connectors/SmtpUtil.h"

#include "connectors/HttpUtil.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace {

// A function-local static that holds the CA file path set by NastavCertifikatyAutoritSmtp; while
// it is empty, CURLOPT_CAINFO is not set and libcurl uses its default store.
QByteArray& CertifikatyAutorit() {
    static QByteArray soubor;
    return soubor;
}

// A heading put in front of every tChyba message that OdesliEmail throws, separated from the
// detail by a blank line.
QString Nadpis() {
    return QStringLiteral("E-mail se nepodařilo odeslat.\n\n");
}

// True when every UTF-16 unit lies in 0x20..0x7E; an empty string counts as printable.
bool JeTisknutelneAscii(const QString& aText) {
    for (QChar c : aText)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Control characters (line breaks above all) must never reach a header.
QString BezRidicichZnaku(const QString& aText) {
    // Each unit below 0x20 and DEL becomes a space, then simplified() trims and collapses runs of
    // white space: "a\r\nb" becomes "a  b" and then "a b".
    QString s;
    s.reserve(aText.size());
    for (QChar c : aText)
        s += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(' ') : c;
    return s.simplified();
}

// The host part of the server setting, as the ASCII name or address libcurl gets; empty when invalid.
QByteArray HostServeru(const QString& aServer) {
    QString s = aServer.trimmed();
    static const QRegularExpression schema(QStringLiteral("^smtps?://"),
                                           QRegularExpression::CaseInsensitiveOption);
    s.remove(schema);
    while (s.endsWith('/'))
        s.chop(1);
    static const QRegularExpression ipv6(QStringLiteral("^\\[[0-9A-Fa-f:.]+\\]$"));
    // A bracketed IPv6 literal such as "[::1]" is handed to libcurl unchanged, brackets included,
    // because the URL needs them.
    if (ipv6.match(s).hasMatch())
        return s.toLatin1();
    // toAce converts an internationalised name to its punycode form and returns empty for a name
    // it cannot convert, which then counts as invalid.
    const QByteArray ace = QUrl::toAce(s);
    static const QRegularExpression jmeno(QStringLiteral(
        "^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*\\.?$"));
    if (ace.isEmpty() || !jmeno.match(QString::fromLatin1(ace)).hasMatch())
        return {};
    return ace;
}

// The name this computer gives in EHLO; libcurl's default when ours is not a plain host name.
QByteArray JmenoPocitace() {
    return HostServeru(QSysInfo::machineHostName());
}

// For plain ASCII, the display name becomes a quoted-string with backslashes and quotes escaped:
// Shop "A" becomes "Shop \"A\"". Non-ASCII text, or text holding "=?", which a reader could take
// for the start of an encoded word, goes through ZakodujHlavicku instead.
QByteArray ZobrazovaneJmeno(const QString& aJmeno) {
    const QString jmeno = BezRidicichZnaku(aJmeno);
    if (!JeTisknutelneAscii(jmeno) || jmeno.contains(QStringLiteral("=?")))
        return ZakodujHlavicku(jmeno);
    QByteArray s = jmeno.toLatin1();
    s.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + s + '"';
}

// The libcurl transfer-info callback: a non-zero return makes libcurl abort the transfer. aZruseni
// is the tZruseni set as CURLOPT_XFERINFODATA, kept alive by the shared_ptr in OdesliEmail for the
// whole perform.
int PriPrubehu(void* aZruseni, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const tZruseni*>(aZruseni)->JeZruseno() ? 1 : 0;
}

// Builds "<random.milliseconds@domain>": four 32-bit random values, each written as 8 hex digits
// (32 in all), then the current time from Hodiny. The domain is the field after the first '@' of
// the sender and up to the next '@', with a fixed fallback when that field is empty.
QByteArray IdZpravy(const QString& aOdesilatel) {
    // Qt's system-seeded generator, safe on any thread: sending runs on a worker, where the
    // program's own seeded generator may be in use by a demo download at the same moment.
    QByteArray nahodne;
    for (int i = 0; i < 4; ++i)
        nahodne += QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
    QByteArray domena = aOdesilatel.section('@', 1).toLatin1();
    if (domena.isEmpty())
        domena = "fytolist.invalid";
    return '<' + nahodne + '.' + QByteArray::number(Hodiny::Ted().toMSecsSinceEpoch()) + '@' + domena + '>';
}

// CRLF pairs are first folded to LF so that they are not doubled when every LF becomes CRLF:
// "a\r\nb\rc\nd" gives "a\r\nb\r\nc\r\nd", as SMTP requires.
QString SCrLf(QString aText) {
    aText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    aText.replace('\n', QStringLiteral("\r\n"));
    return aText;
}

// One operator() overload per libcurl type, so that a single deleter type serves tCurlPtr<CURL>,
// tCurlPtr<curl_mime> and tCurlPtr<curl_slist>.
struct tCurlUvolni {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
    void operator()(curl_slist* s) const { curl_slist_free_all(s); }
};
template <class T> using tCurlPtr = std::unique_ptr<T, tCurlUvolni>;

// curl_slist_append returns NULL on failure and leaves the list untouched, so throwing here keeps
// the old list owned and freed. On success it returns the head: the new node on the first append,
// the existing head after that.
void Pridej(tCurlPtr<curl_slist>& aSeznam, const QByteArray& aRadek) {
    curl_slist* novy = curl_slist_append(aSeznam.get(), aRadek.constData());
    if (!novy)
        throw std::bad_alloc();
    (void)aSeznam.release(); // the head stays the same node, now owned again below
    aSeznam.reset(novy);
}

// Known curl codes (DNS, connect, login, STARTTLS, certificate, TLS, timeout) get fixed texts.
// Otherwise curl's error buffer is examined: a detail beginning "RCPT" means a recipient was
// refused, and one beginning "MAIL" means the sender was refused, where reply 530 asks for login.
// After that, any reply of 400 or more, a dropped connection, and finally the raw detail or
// curl_easy_strerror are tried in turn.
QString PopisChyby(CURLcode aKod, long aOdpoved, const QByteArray& aDetail,
                   const tNastaveniEmailu& aNastaveni, const tEmail& aEmail) {
    const QString server = aNastaveni.fServer.trimmed();
    // The reply suffix is added only when libcurl recorded an SMTP reply code; for 550 it is "
    // (odpověď serveru 550)".
    const QString odpoved = aOdpoved > 0 ? QStringLiteral(" (odpověď serveru %1)").arg(aOdpoved) : QString();
    switch (aKod) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral(
                   "Server SMTP „%1“ nebyl nalezen. Zkontrolujte jeho adresu v nastavení odesílání.")
            .arg(server);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("K serveru SMTP %1 na portu %2 se nelze připojit: server spojení odmítl nebo "
                              "není dostupný. Zkontrolujte adresu serveru a port.")
            .arg(server)
            .arg(aNastaveni.fPort);
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return QStringLiteral("Server SMTP odmítl přihlášení. Zkontrolujte uživatelské jméno a heslo.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral(
            "Server SMTP nenabízí zabezpečení STARTTLS. Zvolte jiné zabezpečení nebo port.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QStringLiteral(
            "Certifikát serveru SMTP není platný nebo důvěryhodný, zabezpečené spojení (TLS) "
            "nebylo navázáno.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return QStringLiteral(
            "Zabezpečené spojení (TLS) se serverem SMTP se nepodařilo navázat. Zkontrolujte "
            "zabezpečení a port v nastavení odesílání.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Server SMTP %1 neodpověděl do %2 s. Zkuste to později nebo zkontrolujte "
                              "nastavení odesílání.")
            .arg(server)
            .arg(aNastaveni.fCasovyLimit);
    default:
        break;
    }
    if (aDetail.startsWith("RCPT")) {
        // With exactly one recipient, that address is named; with several, the message cannot tell
        // which one was refused.
        if (aEmail.fPrijemci.size() == 1)
            return QStringLiteral("Server SMTP odmítl adresu příjemce %1%2.")
                .arg(aEmail.fPrijemci.first(), odpoved);
        return QStringLiteral("Server SMTP odmítl některou z adres příjemců%1.").arg(odpoved);
    }
    if (aDetail.startsWith("MAIL")) {
        if (aOdpoved == 530)
            return QStringLiteral("Server SMTP vyžaduje přihlášení. Vyplňte uživatelské jméno a heslo.");
        return QStringLiteral("Server SMTP odmítl adresu odesílatele %1%2.")
            .arg(aEmail.fOdesilatelAdresa, odpoved);
    }
    if (aOdpoved >= 400)
        return QStringLiteral("Server SMTP zprávu nepřijal%1.").arg(odpoved);
    if (aKod == CURLE_SEND_ERROR || aKod == CURLE_RECV_ERROR || aKod == CURLE_GOT_NOTHING)
        return QStringLiteral("Spojení se serverem SMTP bylo přerušeno.");
    const QString popis =
        aDetail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(aKod)) : QString::fromUtf8(aDetail);
    return QStringLiteral("Chyba při komunikaci se serverem SMTP: %1").arg(popis);
}

} // namespace

// The path is stored in the file-system encoding because CURLOPT_CAINFO takes a byte path; an
// empty argument clears it.
void NastavCertifikatyAutoritSmtp(const QString& aSouborPem) {
    CertifikatyAutorit() = QFile::encodeName(aSouborPem);
}

QStringList RozdelAdresy(const QString& aText) {
    static const QRegularExpression oddelovace(QStringLiteral("[,;\\s]+"));
    return aText.split(oddelovace, Qt::SkipEmptyParts);
}

bool JePlatnaAdresa(const QString& aAdresa) {
    // The local part is dot-separated atoms of ASCII letters, digits and the allowed specials. The
    // domain needs at least two labels, so "user@localhost" fails; the whole address is capped at
    // 254 characters.
    static const QRegularExpression adresa(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return aAdresa.size() <= 254 && adresa.match(aAdresa).hasMatch();
}

// Printable ASCII of at most 900 characters without "=?" is returned as it is; longer or other
// text is encoded. The UTF-8 bytes are cut into chunks of at most 45 bytes, each chunk becomes one
// base64 encoded word, and the words are joined by CRLF plus a space so that each sits on its own
// folded line.
QByteArray ZakodujHlavicku(const QString& aText) {
    const QString text = BezRidicichZnaku(aText);
    if (JeTisknutelneAscii(text) && !text.contains(QStringLiteral("=?")) && text.size() <= 900)
        return text.toLatin1();
    // 45 bytes of UTF-8 make 60 base64 characters: with "=?UTF-8?B?" and "?=" 72 in all.
    constexpr int kBajtuNaSlovo = 45;
    QList<QByteArray> slova;
    QByteArray kus;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype delka = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray znak = text.mid(i, delka).toUtf8(); // a character is never split between words
        // A character that would push the chunk past 45 bytes starts a new word. Sixty "é"
        // characters (2 bytes each) give words of 22, 22 and 16 characters, because 44 + 2 > 45.
        if (kus.size() + znak.size() > kBajtuNaSlovo) {
            slova << "=?UTF-8?B?" + kus.toBase64() + "?=";
            kus.clear();
        }
        kus += znak;
        i += delka;
    }
    if (!kus.isEmpty())
        slova << "=?UTF-8?B?" + kus.toBase64() + "?=";
    return slova.join("\r\n ");
}

QByteArray DatumEmailu(const QDateTime& aCas) {
    // Fixed English names, as RFC 5322 dates need, rather than the locale's; dayOfWeek() counts
    // from Monday = 1, hence the -1.
    static const char* const dny[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const mesice[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = aCas.date();
    const QTime t = aCas.time();
    // The offset is turned into signed minutes, then split into hours and minutes of its absolute
    // value: -5400 s gives -90 min, written "-0130".
    const int posun = aCas.offsetFromUtc() / 60;
    const int absPosun = posun < 0 ? -posun : posun;
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(dny[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(QLatin1String(mesice[d.month() - 1]))
        .arg(d.year(), 4, 10, QChar('0'))
        .arg(t.hour(), 2, 10, QChar('0'))
        .arg(t.minute(), 2, 10, QChar('0'))
        .arg(t.second(), 2, 10, QChar('0'))
        .arg(posun < 0 ? QChar('-') : QChar('+'))
        .arg(absPosun / 60, 2, 10, QChar('0'))
        .arg(absPosun % 60, 2, 10, QChar('0'))
        .toLatin1();
}

// Nothing goes to the network until every check has passed. host is computed first, but a blank
// server setting is reported as "fill it in" before the "invalid" message.
void OdesliEmail(const tNastaveniEmailu& aNastaveni, const QString& aHeslo, const tEmail& aEmail) {
    const QByteArray host = HostServeru(aNastaveni.fServer);
    if (aNastaveni.fServer.trimmed().isEmpty())
        throw tChyba(Nadpis() + QStringLiteral("Vyplňte adresu serveru SMTP."));
    if (host.isEmpty())
        throw tChyba(
            Nadpis() +
            QStringLiteral("Adresa serveru SMTP „%1“ není platná.").arg(aNastaveni.fServer.trimmed()));
    if (aNastaveni.fPort < 1 || aNastaveni.fPort > 65535)
        throw tChyba(Nadpis() + QStringLiteral("Port serveru SMTP musí být číslo od 1 do 65535."));
    if (!JePlatnaAdresa(aEmail.fOdesilatelAdresa))
        throw tChyba(Nadpis() +
                     QStringLiteral("Adresa odesílatele „%1“ není platná.").arg(aEmail.fOdesilatelAdresa));
    if (aEmail.fPrijemci.isEmpty())
        throw tChyba(Nadpis() + QStringLiteral("Vyplňte adresu příjemce."));
    for (const QString& p : aEmail.fPrijemci)
        if (!JePlatnaAdresa(p))
            throw tChyba(Nadpis() + QStringLiteral("Adresa příjemce „%1“ není platná.").arg(p));

    InicializujCurl();
    tCurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        throw tChyba(Nadpis() +
                     QStringLiteral("Knihovnu pro odesílání e-mailů se nepodařilo inicializovat."));
    CURL* c = curl.get();

    const bool ssl = aNastaveni.fZabezpeceni == tZabezpeceniSmtp::Ssl;
    QByteArray url = (ssl ? "smtps://" : "smtp://") + host + ':' + QByteArray::number(aNastaveni.fPort) + '/';
    url += JmenoPocitace(); // the EHLO name
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Only smtp and smtps are accepted for this URL.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which is needed because this
    // runs on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // fCasovyLimit is in seconds and bounds both the connect phase and the whole transfer; libcurl
    // reads 0 as no limit.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(aNastaveni.fCasovyLimit));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(aNastaveni.fCasovyLimit));
    // A cancel of the job sending it ends the transfer at the next progress call (at least one
    // a second, also while a server is silent).
    const std::shared_ptr<tZruseni> zruseni = tKontextUlohy::Aktualni().fZruseni;
    if (zruseni) {
        zruseni->Over();
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &PriPrubehu);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, zruseni.get());
    }
    if (aNastaveni.fZabezpeceni == tZabezpeceniSmtp::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray autority = CertifikatyAutorit();
    if (!autority.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, autority.constData());
    // Credentials are set only when a user name is given; without one, libcurl does no AUTH, and
    // the password is ignored.
    const QByteArray uzivatel = aNastaveni.fUzivatel.toUtf8();
    const QByteArray heslo = aHeslo.toUtf8();
    if (!uzivatel.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, uzivatel.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, heslo.constData());
    }
    // Zeroed so that an empty detail in PopisChyby means libcurl wrote nothing into the buffer.
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);

    // toLatin1 is exact here because JePlatnaAdresa accepted only ASCII; the same holds for each
    // recipient below.
    const QByteArray od = '<' + aEmail.fOdesilatelAdresa.toLatin1() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, od.constData());
    tCurlPtr<curl_slist> prijemci;
    QList<QByteArray> komu;
    // Each recipient goes to the RCPT list in angle brackets and, bare, to the To header.
    for (const QString& p : aEmail.fPrijemci) {
        Pridej(prijemci, '<' + p.toLatin1() + '>');
        komu << p.toLatin1();
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, prijemci.get());

    // For an SMTP MIME upload, libcurl sends the CURLOPT_HTTPHEADER list as the headers of the
    // top-level message.
    tCurlPtr<curl_slist> hlavicky;
    QByteArray from = "From: ";
    // The display name and its space are written only when something is left after control
    // characters are removed; otherwise From holds only the address.
    if (!BezRidicichZnaku(aEmail.fOdesilatelJmeno).isEmpty())
        from += ZobrazovaneJmeno(aEmail.fOdesilatelJmeno) + ' ';
    from += od;
    Pridej(hlavicky, from);
    Pridej(hlavicky, "To: " + komu.join(", "));
    Pridej(hlavicky, "Subject: " + ZakodujHlavicku(aEmail.fPredmet));
    Pridej(hlavicky, "Date: " + DatumEmailu(Hodiny::Ted()));
    Pridej(hlavicky, "Message-ID: " + IdZpravy(aEmail.fOdesilatelAdresa));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, hlavicky.get());

    // The text part comes first and the attachments follow it, in the order of fPrilohy.
    tCurlPtr<curl_mime> zprava(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(zprava.get());
    const QByteArray obsah = SCrLf(aEmail.fText).toUtf8();
    curl_mime_data(text, obsah.constData(), size_t(obsah.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const tPrilohaEmailu& p : aEmail.fPrilohy) {
        curl_mimepart* cast = curl_mime_addpart(zprava.get());
        curl_mime_data(cast, p.fData.constData(), size_t(p.fData.size()));
        curl_mime_type(cast, p.fTyp.constData());
        curl_mime_filename(cast, BezRidicichZnaku(p.fNazev).toLatin1().constData());
        curl_mime_encoder(cast, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, zprava.get());

    const CURLcode kod = curl_easy_perform(c);
    // The abort shows as whatever the transfer was doing (e.g. a receive error while waiting
    // for the greeting): after a cancel any failure is the cancel.
    if (kod != CURLE_OK && zruseni && zruseni->JeZruseno())
        throw tZruseno();
    if (kod != CURLE_OK) {
        long odpoved = 0;
        // The last SMTP reply code; it stays 0 when the server never answered.
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &odpoved);
        throw tChyba(Nadpis() + PopisChyby(kod, odpoved, QByteArray(detail), aNastaveni, aEmail));
    }
}
