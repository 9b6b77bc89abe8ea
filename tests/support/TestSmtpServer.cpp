/*
 * Runs an SMTP server in a Python child process and reads back what it received. The constructor
 * creates a "zpravy" subfolder and, for TLS, makes certificates with openssl. It then writes the
 * embedded script and starts python3 with the folder, user, password and TLS mode, and reads the
 * port the script prints. The script stores each accepted message as numbered JSON, which Zpravy
 * parses into tPrijataZprava. The child lives until its standard input closes, which the
 * destructor does.
 */
#include "TestSmtpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <stdexcept>

namespace {

// The script takes a port by binding port 0 and closing the socket, starts the controller on it,
// and prints "PORT n" only once it runs. Each message is parsed twice: the default policy gives
// decoded fields and defects, and compat32 gives the raw Subject with line breaks removed. Parts
// with a file name become base64 attachments, and the first other text/plain part becomes the
// text. Files are named by the count of existing JSON plus one, padded to four digits, and written
// to .tmp before renaming. Certificates are read from the parent of the message folder.
const char* const kSkript = R"PY(
import base64, json, logging, os, socket, sys, warnings
warnings.simplefilter('ignore')
logging.getLogger('mail.log').setLevel(logging.CRITICAL)
from email import policy
from email.parser import BytesParser
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

slozka, uzivatel, heslo, tls = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]

class Obsluha:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().endswith('@odmitnuto.test'):
            return '550 5.1.1 Mailbox unavailable'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        surova = envelope.original_content
        zprava = BytesParser(policy=policy.default).parsebytes(surova)
        stara = BytesParser(policy=policy.compat32).parsebytes(surova)
        text, prilohy, vady = None, [], [str(v) for v in zprava.defects]
        for cast in zprava.walk():
            vady += [str(v) for v in cast.defects]
            if cast.is_multipart():
                continue
            if cast.get_filename():
                prilohy.append({'nazev': cast.get_filename(), 'typ': cast.get_content_type(),
                                'data': base64.b64encode(cast.get_payload(decode=True)).decode()})
            elif cast.get_content_type() == 'text/plain' and text is None:
                text = cast.get_content()
        od = zprava['From'].addresses[0]
        zaznam = {'mail_from': envelope.mail_from, 'rcpt_tos': envelope.rcpt_tos,
                  'od_jmeno': od.display_name, 'od_adresa': od.addr_spec, 'komu': str(zprava['To']),
                  'predmet': str(zprava['Subject']),
                  'predmet_surovy': str(stara['Subject']).replace('\r\n', '').replace('\n', ''),
                  'datum': str(zprava['Date']), 'id': str(zprava['Message-ID']), 'text': text or '',
                  'prilohy': prilohy, 'vady': vady}
        n = len([f for f in os.listdir(slozka) if f.endswith('.json')]) + 1
        cesta = os.path.join(slozka, '%04d.json' % n)
        with open(cesta + '.tmp', 'w', encoding='utf-8') as f:
            json.dump(zaznam, f)
        os.replace(cesta + '.tmp', cesta)
        return '250 Message accepted for delivery'

def over(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == uzivatel \
        and auth_data.password.decode() == heslo
    return AuthResult(success=ok, handled=False)

s = socket.socket()
s.bind(('127.0.0.1', 0))
port = s.getsockname()[1]
s.close()
volby = dict(hostname='127.0.0.1', port=port, auth_require_tls=False)
if uzivatel:
    volby.update(authenticator=over, auth_required=True)
if tls != 'zadne':
    import ssl
    kontext = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    kontext.load_cert_chain(os.path.join(slozka, '..', 'server.pem'), os.path.join(slozka, '..', 'server.key'))
    if tls == 'starttls':
        volby.update(tls_context=kontext, require_starttls=True)
    else:
        volby.update(ssl_context=kontext)
c = Controller(Obsluha(), **volby)
c.start()
print('PORT', port, flush=True)
sys.stdin.read()
c.stop()
)PY";

QByteArray Base64(const QJsonValue& v) {
    return QByteArray::fromBase64(v.toString().toLatin1());
}

// Runs openssl in aSlozka; throws when it fails.
void Openssl(const QString& aSlozka, const QStringList& aArgumenty) {
    // Merged channels put openssl's error text into the exception message; the run may take up to
    // 60 s.
    QProcess p;
    p.setWorkingDirectory(aSlozka);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("openssl", aArgumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl " + aArgumenty.join(' ').toStdString() + ": " +
                                 p.readAll().toStdString());
}

// A certificate authority of the test's own and a server certificate for 127.0.0.1 signed by it.
void VytvorCertifikaty(const QString& aSlozka) {
    // An unencrypted prime256v1 key (-nodes), so the script loads it without a passphrase.
    const QStringList klic{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // A self-signed authority certificate valid for two days.
    Openssl(aSlozka, QStringList{"req", "-x509"} + klic +
                         QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                     "/CN=Fytolist test CA"});
    // The server's key and signing request, with no extensions yet.
    Openssl(aSlozka,
            QStringList{"req"} + klic +
                QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
    QFile rozsireni(aSlozka + "/server.ext");
    if (!rozsireni.open(QIODevice::WriteOnly) ||
        rozsireni.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                        "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n") < 0)
        throw std::runtime_error("cannot write server.ext");
    rozsireni.close();
    // -CAcreateserial writes the serial file openssl needs on first signing.
    Openssl(aSlozka, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                      "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
}

} // namespace

// Delegates with TLS off.
tTestSmtpServer::tTestSmtpServer(const QString& aUzivatel, const QString& aHeslo)
    : tTestSmtpServer(tTlsTestu::Zadne, aUzivatel, aHeslo) {}

tTestSmtpServer::tTestSmtpServer(tTlsTestu aTls, const QString& aUzivatel, const QString& aHeslo) {
    if (!fSlozka.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir().mkpath(fSlozka.filePath("zpravy"));
    // Certificates exist only for TLS servers, which is the only case where the script loads them.
    if (aTls != tTlsTestu::Zadne)
        VytvorCertifikaty(fSlozka.path());
    QFile skript(fSlozka.filePath("server.py"));
    if (!skript.open(QIODevice::WriteOnly) || skript.write(kSkript) < 0)
        throw std::runtime_error("cannot write the SMTP server script");
    skript.close();
    // Standard error reaches the test output, while standard output stays readable for the port
    // line.
    fProces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // These three words are the exact values the script compares its fourth argument against.
    const QString tls = aTls == tTlsTestu::StartTls ? "starttls" : aTls == tTlsTestu::Ssl ? "ssl" : "zadne";
    fProces.start("/usr/bin/python3",
                  {skript.fileName(), fSlozka.filePath("zpravy"), aUzivatel, aHeslo, tls});
    if (!fProces.waitForStarted(10000))
        throw std::runtime_error("cannot start /usr/bin/python3");
    QByteArray vystup;
    QElapsedTimer cas;
    cas.start();
    // Reads until a full line arrives, 20 s pass, or python exits. The 500 ms waits let an early
    // exit end the loop.
    while (!vystup.contains('\n') && cas.elapsed() < 20000 && fProces.state() == QProcess::Running) {
        fProces.waitForReadyRead(500);
        vystup += fProces.readAllStandardOutput();
    }
    if (!vystup.startsWith("PORT "))
        throw std::runtime_error("the SMTP server did not start: " + vystup.toStdString());
    // "PORT 38211\n" becomes "38211\n" after mid(5), then 38211.
    fPort = vystup.mid(5).trimmed().toInt();
}

tTestSmtpServer::~tTestSmtpServer() {
    // Closing standard input ends the script's blocking read, so it stops the controller and
    // exits; it is killed after 5 s.
    fProces.closeWriteChannel();
    if (!fProces.waitForFinished(5000)) {
        fProces.kill();
        fProces.waitForFinished(5000);
    }
}

// The file exists only when the server was built with TLS.
QString tTestSmtpServer::CertifikatAutority() const {
    return fSlozka.filePath("ca.pem");
}

QList<tPrijataZprava> tTestSmtpServer::Zpravy() const {
    QList<tPrijataZprava> zpravy;
    QDir slozka(fSlozka.filePath("zpravy"));
    // The zero-padded counters make name order the order of arrival. The "*.json" filter skips
    // ".json.tmp" files still being written.
    for (const QString& jmeno : slozka.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile f(slozka.filePath(jmeno));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + jmeno.toStdString());
        // Unparseable JSON gives an empty object, so every field of that message stays empty.
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        tPrijataZprava z;
        z.fMailFrom = o["mail_from"].toString();
        for (const QJsonValue& v : o["rcpt_tos"].toArray())
            z.fRcptTo << v.toString();
        z.fOdesilatelJmeno = o["od_jmeno"].toString();
        z.fOdesilatelAdresa = o["od_adresa"].toString();
        z.fKomu = o["komu"].toString();
        z.fPredmet = o["predmet"].toString();
        z.fPredmetSurovy = o["predmet_surovy"].toString().toUtf8();
        z.fDatum = o["datum"].toString();
        z.fIdZpravy = o["id"].toString();
        z.fText = o["text"].toString();
        for (const QJsonValue& v : o["prilohy"].toArray()) {
            const QJsonObject p = v.toObject();
            z.fPrilohy.push_back({p["nazev"].toString(), p["typ"].toString(), Base64(p["data"])});
        }
        for (const QJsonValue& v : o["vady"].toArray())
            z.fVady << v.toString();
        zpravy.push_back(std::move(z));
    }
    return zpravy;
}

// Port 0 lets the system pick a port. The listener is destroyed on return, so the port is left
// with no listener.
int VolnyPort() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free port");
    return s.serverPort();
}
