#pragma once

// Sending one e-mail over SMTP (libcurl): a plain text and attachments, headers encoded
// for any language, errors described in Czech. No windows here; the caller asks the user.

#include "config/NastaveniEmailu.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

struct tPrilohaEmailu {
    QString fNazev; // file name shown to the recipient; keep it ASCII (written raw into the headers)
    QByteArray fTyp = "application/octet-stream";
    QByteArray fData;
};

struct tEmail {
    QString fOdesilatelJmeno; // display name of the From header; may be empty
    QString fOdesilatelAdresa;
    QStringList fPrijemci;
    QString fPredmet;
    QString fText;
    std::vector<tPrilohaEmailu> fPrilohy;
};

// The addresses of a field as users type them: separated by commas, semicolons or white space.
QStringList RozdelAdresy(const QString& aText);

// A plain address local@domain (ASCII, no display name, no spaces, controls or brackets).
bool JePlatnaAdresa(const QString& aAdresa);

// A header value: unchanged when it is printable ASCII, else RFC 2047 encoded words (UTF-8,
// base64) of at most 75 characters each, folded onto continuation lines.
QByteArray ZakodujHlavicku(const QString& aText);

// The Date header's value, e.g. "Fri, 14 Mar 2025 09:30:00 +0100" (English names, local offset).
QByteArray DatumEmailu(const QDateTime& aCas);

// For tests: the certificate authorities (a PEM file) that the server's certificate is checked
// against instead of the system's; empty restores the system's. The check itself is never off.
void NastavCertifikatyAutoritSmtp(const QString& aSouborPem);

// Sends the message with the settings and the password (empty: none). Checks the addresses
// and the server first. Throws tChyba with a plain Czech description when anything fails;
// a cancel of the job running it (core/Uloha.h) ends the transfer within a second and throws
// tZruseno.
void OdesliEmail(const tNastaveniEmailu& aNastaveni, const QString& aHeslo, const tEmail& aEmail);
