/*
 * Implements the program's blocking HTTP client over libcurl. A tHttpKlient owns one easy handle
 * and one multi handle, and both Get and Post go through tData::Proved. Proved merges the headers,
 * sets the per-request options, resets the per-transfer flags and runs Prenes. During the transfer
 * libcurl calls three static callbacks with the tData as user pointer: NaHlavicku fills the
 * response behind fOdpoved, NaData stores or streams the body, and NaPrubeh reports progress,
 * checks the cancel token and detects a stall. The callbacks only set flags, which Proved
 * afterwards turns into a returned response or an exception.
 */
#include "connectors/HttpUtil.h"

#include "core/Chyba.h"
#include "core/Uloha.h"

#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <exception>
#include <mutex>

namespace {

// Guards gVychoziLimity, which any thread may read when it constructs a client.
std::mutex gLimityMutex;
tHttpLimity gVychoziLimity;

// HTTP header names compare case-insensitively, so "content-type" matches "Content-Type".
bool StejnyNazev(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Reason phrases are ISO-8859-1 by the old rules, but some servers send UTF-8.
QString DekodujDuvod(const QByteArray& aData) {
    // Latin-1 maps every byte to a character, so the fallback cannot fail and a reason phrase
    // always yields some text.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString s = utf8(aData);
    return utf8.hasError() ? QString::fromLatin1(aData) : s;
}

// Groups curl codes into Czech user-facing text; any code not listed gets the generic message.
// Proved appends the technical detail in parentheses.
QString PopisChyby(CURLcode aKod) {
    switch (aKod) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("Neplatná adresa");
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Server se nepodařilo najít");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("K serveru se nepodařilo připojit");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Server neodpověděl včas");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("Zabezpečené spojení se serverem se nepodařilo navázat");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("Server přesměrovává příliš mnohokrát");
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("Spojení se serverem bylo přerušeno");
    default:
        return QStringLiteral("Chyba při komunikaci se serverem");
    }
}

// Owns a curl header list and frees it on scope exit. curl_slist_append returns null without
// touching the old list, so the old pointer is kept for the destructor to free. Proved clears
// CURLOPT_HTTPHEADER before this object dies.
struct tSlist {
    curl_slist* fSeznam = nullptr;
    ~tSlist() { curl_slist_free_all(fSeznam); }
    void Pridej(const QByteArray& aRadek) {
        curl_slist* s = curl_slist_append(fSeznam, aRadek.constData());
        if (!s)
            throw std::bad_alloc();
        fSeznam = s;
    }
};

} // namespace

void InicializujCurl() {
    static std::once_flag once;
    // If the lambda throws, std::call_once leaves the flag unset, so a later call tries the global
    // init again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw tChyba(QStringLiteral("Knihovnu pro síťovou komunikaci se nepodařilo inicializovat."));
    });
}

QByteArray tHttpOdpoved::Hlavicka(const QByteArray& aNazev) const {
    // Linear scan returning the first match only, so for a repeated header such as Set-Cookie the
    // later values are not returned.
    for (const auto& h : fHlavicky)
        if (StejnyNazev(h.first, aNazev))
            return h.second;
    return {};
}

// Example: "HTTP/1.1 404 Not Found\r\n" loses its line ends, gives mezera1 = 8 and mezera2 = 12,
// so status 404 and text "Not Found". "HTTP/2 200" has no second space, so the text stays empty.
bool RozeberStavovyRadek(const QByteArray& aRadek, long& aStatus, QString& aStatusText) {
    QByteArray r = aRadek;
    while (r.endsWith('\n') || r.endsWith('\r'))
        r.chop(1);
    if (!r.startsWith("HTTP/"))
        return false;
    qsizetype mezera1 = r.indexOf(' ');
    if (mezera1 < 0)
        return false;
    qsizetype mezera2 = r.indexOf(' ', mezera1 + 1);
    // A length of -1 takes the rest of the line when there is no reason phrase.
    QByteArray kod = r.mid(mezera1 + 1, mezera2 < 0 ? -1 : mezera2 - mezera1 - 1);
    bool ok = false;
    long status = kod.toLong(&ok);
    // The three-character check rejects codes like "1000" or "20" even though they parse as
    // numbers.
    if (!ok || kod.size() != 3)
        return false;
    aStatus = status;
    aStatusText = mezera2 < 0 ? QString() : DekodujDuvod(r.mid(mezera2 + 1).trimmed());
    return true;
}

// Per-client state living on the heap behind d, so the pointer handed to the curl callbacks stays
// valid for the client's lifetime.
struct tHttpKlient::tData {
    CURL* fCurl = nullptr;
    // Every request runs through the client's own multi handle: it keeps the open connections
    // between requests and its wait can be woken at once by a cancel.
    CURLM* fMulti = nullptr;
    // May be null; then nothing can cancel the client's requests.
    std::shared_ptr<tZruseni> fZruseni;
    tPrubehProc fPrubeh;
    // Throttles progress reports to one per 100 ms.
    std::chrono::steady_clock::time_point fPosledniHlaseni;
    bool fPrerusenoZrusenim = false;
    // Sum of CURLINFO_NUM_CONNECTS over all requests of this client.
    long fPocetSpojeni = 0;
    tHttpHlavicky fHlavicky;
    bool fCookies = true;
    bool fPresmerovani = true;
    tHttpLimity fLimity;
    // Points at the local response in Proved only while Prenes runs; the callbacks dereference it
    // without a check.
    tHttpOdpoved* fOdpoved = nullptr; // the response being received
    // Stall watch: when bytes last moved, and how many had moved by then.
    std::chrono::steady_clock::time_point fPosledniPohyb;
    // -1 means no baseline yet, so the first callback after connecting always counts as movement.
    curl_off_t fPreneseno = -1;
    bool fZastaveno = false;
    bool fBezPameti = false;
    // Tracks whether the cookie jar is currently on in the handle, so CURLOPT_COOKIEFILE is set
    // only when fCookies changes.
    bool fJarZapnuty = false;
    tHttpKlient::tPrijemTela fPrijemTela;
    bool fTeloStaci = false;           // the receiver stopped the body
    std::exception_ptr fChybaPrijemce; // what the receiver threw

    // A nonzero return makes curl abort with CURLE_ABORTED_BY_CALLBACK. Proved later tells cancel
    // and stall apart by fPrerusenoZrusenim and fZastaveno.
    static int NaPrubeh(void* aUser, curl_off_t aCelkem, curl_off_t aPrijato, curl_off_t,
                        curl_off_t aOdeslano) noexcept {
        auto* self = static_cast<tData*>(aUser);
        if (self->fZruseni && self->fZruseni->JeZruseno()) {
            self->fPrerusenoZrusenim = true;
            return 1;
        }
        auto ted = std::chrono::steady_clock::now();
        if (self->fPrubeh && aPrijato > 0 && ted - self->fPosledniHlaseni >= std::chrono::milliseconds(100)) {
            self->fPosledniHlaseni = ted;
            try {
                // A total of 0 means curl does not know the size yet, reported as -1.
                self->fPrubeh(tPrubeh{{}, qint64(aPrijato), aCelkem > 0 ? qint64(aCelkem) : -1, true});
            } catch (...) {
                // Progress is a courtesy; it never ends a transfer.
            }
        }
        curl_off_t predPrenosem = 0;
        // The pre-transfer time stays 0 until the connection is set up, so the stall watch does
        // not run while connecting.
        curl_easy_getinfo(self->fCurl, CURLINFO_PRETRANSFER_TIME_T, &predPrenosem);
        if (predPrenosem == 0 || aPrijato + aOdeslano != self->fPreneseno) {
            // Still connecting (the connection limit watches that), or data moved.
            self->fPreneseno = predPrenosem == 0 ? -1 : aPrijato + aOdeslano;
            self->fPosledniPohyb = ted;
            return 0;
        }
        // Example: with fZastaveniMs 60000 and 5000 bytes moved at t = 10 s, every callback that
        // still sees 5000 bytes returns 0 until t = 70 s, then the transfer stops as stalled.
        if (ted - self->fPosledniPohyb < std::chrono::milliseconds(self->fLimity.fZastaveniMs))
            return 0;
        self->fZastaveno = true;
        return 1;
    }

    // No exception may cross curl's C code: a failure here aborts the transfer instead.
    static size_t NaHlavicku(char* aData, size_t aVelikost, size_t aPocet, void* aUser) noexcept {
        auto* self = static_cast<tData*>(aUser);
        size_t delka = aVelikost * aPocet;
        // An arriving header line resets the stall clock even though the byte totals NaPrubeh
        // compares do not change.
        self->fPosledniPohyb = std::chrono::steady_clock::now();
        try {
            QByteArray radek(aData, static_cast<qsizetype>(delka));
            tHttpOdpoved& o = *self->fOdpoved;
            long status = 0;
            QString text;
            // Each status line resets status, headers and body, so after a redirect or a 100
            // Continue only the last response remains.
            if (RozeberStavovyRadek(radek, status, text)) {
                // Every response of a redirect chain (and an interim 100) starts anew.
                o.fStatus = status;
                o.fStatusText = text;
                o.fHlavicky.clear();
                o.fTelo.clear();
            } else {
                qsizetype dvojtecka = radek.indexOf(':');
                // A blank end-of-headers line, or any line without a colon after its first
                // character, is skipped; trimming removes the trailing CRLF.
                if (dvojtecka > 0)
                    o.fHlavicky.append({radek.left(dvojtecka).trimmed(), radek.mid(dvojtecka + 1).trimmed()});
            }
            // Returning anything other than the full length makes curl abort the transfer.
            return delka;
        } catch (...) {
            self->fBezPameti = true;
            return 0;
        }
    }

    static size_t NaData(char* aData, size_t aVelikost, size_t aPocet, void* aUser) noexcept {
        auto* self = static_cast<tData*>(aUser);
        size_t delka = aVelikost * aPocet;
        // JeUspech reads the status NaHlavicku stored for the current response, so only a 2xx body
        // is streamed to the receiver.
        if (self->fPrijemTela && self->fOdpoved->JeUspech()) {
            try {
                if (self->fPrijemTela(QByteArrayView(aData, static_cast<qsizetype>(delka))))
                    return delka;
                self->fTeloStaci = true;
            } catch (...) {
                self->fChybaPrijemce = std::current_exception();
            }
            // Returning 0 aborts the transfer with a write error; Proved uses fTeloStaci or
            // fChybaPrijemce to decide what that means.
            return 0;
        }
        try {
            self->fOdpoved->fTelo.append(aData, static_cast<qsizetype>(delka));
            return delka;
        } catch (...) {
            self->fBezPameti = true;
            return 0;
        }
    }

    tHttpOdpoved Proved(const QString& aUrl, const QByteArray* aTelo, const tHttpHlavicky& aHlavicky);

    // One transfer of the prepared handle. The wait for the network is at most a second long
    // (the stall watch runs in between) and a cancel wakes it at once.
    CURLcode Prenes() {
        // A token cancelled before the start throws without any network traffic.
        if (fZruseni && fZruseni->JeZruseno()) {
            fPrerusenoZrusenim = true;
            return CURLE_ABORTED_BY_CALLBACK;
        }
        CURLMcode mk = curl_multi_add_handle(fMulti, fCurl);
        if (mk != CURLM_OK)
            return mk == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
        tZruseni::tOdber odber;
        if (fZruseni)
            odber = fZruseni->PriZruseni([m = fMulti] { curl_multi_wakeup(m); });
        CURLcode kod = CURLE_OK;
        for (;;) {
            if (fZruseni && fZruseni->JeZruseno()) {
                fPrerusenoZrusenim = true;
                kod = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            int bezi = 0;
            mk = curl_multi_perform(fMulti, &bezi);
            if (mk != CURLM_OK) {
                kod = mk == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_RECV_ERROR;
                break;
            }
            if (bezi == 0) {
                int zbyva = 0;
                // Reads all pending messages; only the DONE message for this handle sets kod, and
                // kod stays CURLE_OK if none arrives.
                while (CURLMsg* zprava = curl_multi_info_read(fMulti, &zbyva))
                    if (zprava->msg == CURLMSG_DONE && zprava->easy_handle == fCurl)
                        kod = zprava->data.result;
                break;
            }
            // A one-second timeout bounds each wait so the loop and the progress callback run
            // regularly even on a silent connection.
            mk = curl_multi_poll(fMulti, nullptr, 0, 1000, nullptr);
            if (mk != CURLM_OK) {
                kod = CURLE_RECV_ERROR;
                break;
            }
        }
        // The handle must leave the multi handle before it can be added again for the next
        // request.
        curl_multi_remove_handle(fMulti, fCurl);
        return kod;
    }
};

tHttpKlient::tHttpKlient() : d(std::make_unique<tData>()) {
    InicializujCurl();
    d->fCurl = curl_easy_init();
    if (!d->fCurl)
        throw tChyba(QStringLiteral("Klienta HTTP se nepodařilo vytvořit."));
    d->fMulti = curl_multi_init();
    if (!d->fMulti) {
        // The destructor does not run when a constructor throws, so the easy handle is released
        // here by hand.
        curl_easy_cleanup(d->fCurl);
        throw tChyba(QStringLiteral("Klienta HTTP se nepodařilo vytvořit."));
    }
    d->fLimity = VychoziLimity();
    // Takes the cancel token and progress sink of the job running on the constructing thread.
    d->fZruseni = tKontextUlohy::Aktualni().fZruseni;
    d->fPrubeh = tKontextUlohy::Aktualni().fPrubeh;
    // Settings that are the same for every request of the client.
    CURL* c = d->fCurl;
    // Limits both the first request and any redirect target to http and https.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals, which is needed when clients run on worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Fytolist");
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &tData::NaHlavicku);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, d.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &tData::NaData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, d.get());
    // No byte for fZastaveniMs counts as a stalled server. (curl's low-speed limit averages over
    // several seconds, so after a burst it would notice a stall only much later.)
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &tData::NaPrubeh);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, d.get());
}

tHttpKlient::~tHttpKlient() {
    curl_multi_cleanup(d->fMulti); // closes the connections it kept
    curl_easy_cleanup(d->fCurl);
}

void tHttpKlient::NastavPrijemTela(tPrijemTela aPrijem) {
    d->fPrijemTela = std::move(aPrijem);
}

void tHttpKlient::NastavZruseni(std::shared_ptr<tZruseni> aZruseni) {
    d->fZruseni = std::move(aZruseni);
}

void tHttpKlient::NastavPrubeh(tPrubehProc aPrubeh) {
    d->fPrubeh = std::move(aPrubeh);
}

long tHttpKlient::PocetSpojeni() const {
    return d->fPocetSpojeni;
}

// Replaces the value of the first case-insensitive match, keeping its original name and position;
// otherwise appends.
void tHttpKlient::NastavHlavicku(const QByteArray& aNazev, const QByteArray& aHodnota) {
    for (auto& h : d->fHlavicky)
        if (StejnyNazev(h.first, aNazev)) {
            h.second = aHodnota;
            return;
        }
    d->fHlavicky.append({aNazev, aHodnota});
}

void tHttpKlient::PovolitCookies(bool aAno) {
    d->fCookies = aAno;
}

void tHttpKlient::SledovatPresmerovani(bool aAno) {
    d->fPresmerovani = aAno;
}

void tHttpKlient::NastavLimity(const tHttpLimity& aLimity) {
    d->fLimity = aLimity;
}

const tHttpLimity& tHttpKlient::Limity() const {
    return d->fLimity;
}

tHttpLimity tHttpKlient::VychoziLimity() {
    std::lock_guard lock(gLimityMutex);
    return gVychoziLimity;
}

void tHttpKlient::NastavVychoziLimity(const tHttpLimity& aLimity) {
    std::lock_guard lock(gLimityMutex);
    gVychoziLimity = aLimity;
}

tHttpOdpoved tHttpKlient::Get(const QString& aUrl, const tHttpHlavicky& aHlavicky) {
    return d->Proved(aUrl, nullptr, aHlavicky);
}

tHttpOdpoved tHttpKlient::Post(const QString& aUrl, const QByteArray& aTelo, const tHttpHlavicky& aHlavicky) {
    return d->Proved(aUrl, &aTelo, aHlavicky);
}

tHttpOdpoved tHttpKlient::tData::Proved(const QString& aUrl, const QByteArray* aTelo,
                                        const tHttpHlavicky& aHlavicky) {
    // The client's headers, overridden by the request's own of the same name.
    tHttpHlavicky hlavicky = fHlavicky;
    // Example: client header "Accept: a" and request header "accept: b" give one header, "Accept:
    // b".
    for (const auto& h : aHlavicky) {
        auto it = std::find_if(hlavicky.begin(), hlavicky.end(),
                               [&](const auto& x) { return StejnyNazev(x.first, h.first); });
        if (it != hlavicky.end())
            it->second = h.second;
        else
            hlavicky.append(h);
    }
    tSlist seznam;
    bool maTyp = false;
    for (const auto& h : hlavicky) {
        // Any CR or LF, or a colon in a name, is rejected before anything is sent, so a value
        // cannot inject extra header lines.
        if (h.first.contains('\r') || h.first.contains('\n') || h.first.contains(':') ||
            h.second.contains('\r') || h.second.contains('\n'))
            throw tChyba(QStringLiteral("Hlavička HTTP „%1“ obsahuje nepovolené znaky.")
                             .arg(QString::fromLatin1(h.first)));
        maTyp = maTyp || StejnyNazev(h.first, "Content-Type");
        // "Name;" is curl's way of sending a header with an empty value.
        seznam.Pridej(h.second.isEmpty() ? h.first + ';' : h.first + ": " + h.second);
    }
    if (aTelo) {
        if (!maTyp)
            seznam.Pridej("Content-Type:"); // no form type made up by curl
        seznam.Pridej("Expect:");           // no extra round trip before the body
    }

    tHttpOdpoved odpoved;
    fOdpoved = &odpoved;
    // The error buffer lives on this stack frame, so it is detached from the handle before Proved
    // returns.
    char chyba[CURL_ERROR_SIZE] = {};
    QByteArray url = aUrl.toUtf8();

    // The handle is not reset between requests (with libcurl 7.88 a reset leaks the cookie jar
    // setting), so every setting that differs between requests is set here each time.
    CURL* c = fCurl;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, chyba);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, seznam.fSeznam);
    // max keeps a zero or negative limit from reaching curl as is; it becomes 1 ms.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, fLimity.fSpojeniMs)));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, fPresmerovani ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, fLimity.fMaxPresmerovani);
    if (fCookies != fJarZapnuty) {
        // "" starts an empty in-memory jar; none stops it and drops its cookies.
        curl_easy_setopt(c, CURLOPT_COOKIEFILE, fCookies ? "" : nullptr);
        fJarZapnuty = fCookies;
    }
    if (aTelo) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(aTelo->size()));
        // Only the pointer is passed, and it stays valid because aTelo is the caller's reference
        // for the whole call.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, aTelo->constData());
    } else {
        // Switches a handle last used for a POST back to GET.
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    // tData outlives each request, so every flag the callbacks set must be reset before the next
    // transfer.
    fPosledniPohyb = std::chrono::steady_clock::now();
    fPreneseno = -1;
    fZastaveno = false;
    fBezPameti = false;
    fPrerusenoZrusenim = false;
    fPosledniHlaseni = {};
    fTeloStaci = false;
    fChybaPrijemce = nullptr;

    CURLcode kod = Prenes();
    // Nothing of this call may outlive it inside the handle.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (aTelo)
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
    fOdpoved = nullptr;
    long spojeni = 0;
    if (curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &spojeni) == CURLE_OK)
        fPocetSpojeni += spojeni;
    // The token is checked again because a cancel arriving as the transfer finishes must still
    // throw tZruseno.
    if (fPrerusenoZrusenim || (fZruseni && fZruseni->JeZruseno()))
        throw tZruseno();
    if (fChybaPrijemce)
        std::rethrow_exception(fChybaPrijemce);
    // Checked after the cancel and the receiver's exception, so those two take precedence over
    // running out of memory.
    if (fBezPameti)
        throw tChyba(QStringLiteral("Odpověď serveru se nevešla do paměti."));
    if (fTeloStaci) {
        // The receiver's stop surfaces as curl's write error, which is overridden here into
        // success with a truncated body.
        kod = CURLE_OK;
        odpoved.fTeloPreruseno = true;
    }
    // Checked after fTeloStaci, so a stall wins when both flags are set.
    if (fZastaveno)
        kod = CURLE_OPERATION_TIMEDOUT;
    if (kod != CURLE_OK) {
        // Example: a stall with fZastaveniMs 60000 throws "Server neodpověděl včas (žádná data po
        // dobu 60000 ms)."; otherwise curl's buffer text is used, or curl_easy_strerror when the
        // buffer is empty.
        QString detail = fZastaveno ? QStringLiteral("žádná data po dobu %1 ms").arg(fLimity.fZastaveniMs)
                                    : QString::fromUtf8(chyba).trimmed();
        if (detail.isEmpty())
            detail = QString::fromUtf8(curl_easy_strerror(kod));
        throw tChyba(QStringLiteral("%1 (%2).").arg(PopisChyby(kod), detail));
    }
    long status = 0;
    // curl's own code, when nonzero, takes precedence over the one parsed from the status line.
    if (curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status != 0)
        odpoved.fStatus = status;
    return odpoved;
}

QString tHttpOdpoved::PopisChybnehoStatusu() const {
    // Without a reason phrase, as with HTTP/2, a 503 gives "Server odpověděl chybou 503.".
    QString text = QStringLiteral("Server odpověděl chybou %1").arg(fStatus);
    if (!fStatusText.isEmpty())
        text += QStringLiteral(" %1").arg(fStatusText);
    return text + u'.';
}

QString AdresaBezTajemstvi(const QString& aUrl) {
    const QUrl url(aUrl);
    // An address without a scheme, such as "example.org/a?key=1", is only cut at the first '?' and
    // '#', giving "example.org/a"; user info is not removed on this path.
    if (!url.isValid() || url.scheme().isEmpty())
        return aUrl.section(u'?', 0, 0).section(u'#', 0, 0);
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString TextSelhaniStahovani(const QString& aUrl, const QString& aDuvod) {
    const QString adresa = AdresaBezTajemstvi(aUrl);
    // No address in the settings: say so rather than leave a gap in the sentence.
    if (adresa.trimmed().isEmpty())
        return QStringLiteral("Stahování se nepodařilo, adresa není zadána: %1").arg(aDuvod);
    return QStringLiteral("Stahování z adresy %1 se nepodařilo: %2").arg(adresa, aDuvod);
}

QByteArray StahniTelo(const QString& aUrl) {
    tHttpOdpoved odpoved;
    try {
        // The client is built inside the try, so a failed construction is also wrapped with the
        // address; tZruseno is not caught and passes through.
        tHttpKlient klient;
        odpoved = klient.Get(aUrl);
    } catch (const tChyba& e) {
        throw tChyba(TextSelhaniStahovani(aUrl, e.Zprava()));
    }
    if (!odpoved.JeUspech())
        throw tChyba(TextSelhaniStahovani(aUrl, odpoved.PopisChybnehoStatusu()));
    return std::move(odpoved.fTelo);
}

// Catches tChyba and bad_alloc only, so a cancel still throws tZruseno.
std::optional<QByteArray> StahniUrl(const QString& aUrl) {
    try {
        return StahniTelo(aUrl);
    } catch (const tChyba&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
