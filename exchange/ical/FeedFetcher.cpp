// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ical/FeedFetcher.h"

#include "exchange/ical/FeedError.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// webcal counts as a web address. WebUrl fetches it over https, while the stored source keeps the
// webcal text.
bool IsWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("webcal");
}

// Turns a Qt network error into a French clause that completes the sentence built in Download.
QString NetworkFailure(QNetworkReply::NetworkError error, const QString& detail) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("le serveur a refusé la connexion");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("le serveur est introuvable");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("le serveur a fermé la connexion avant la fin");
    case QNetworkReply::TimeoutError:
    // Qt ends a reply whose transfer timeout runs out with OperationCanceledError. The user's own
    // cancel is caught by a flag in Download before this point.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("le serveur ne répond pas (délai dépassé)");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("la connexion sécurisée a échoué (%1)").arg(detail);
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("l'adresse renvoie vers une autre qui n'est pas suivie");
    default:
        return QStringLiteral("erreur du réseau (%1)").arg(detail);
    }
}

// Three checks before reading: the path exists, it is a regular file that opens, and it is no
// larger than MaxBytes.
QByteArray ReadFile(const QString& path, const TFetchLimits& limits) {
    const QFileInfo info(path);
    if (!info.exists())
        throw EFeedError(QStringLiteral("Le fichier « %1 » est introuvable.").arg(path));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw EFeedError(QStringLiteral("Le fichier « %1 » ne peut pas être lu.").arg(path));
    if (file.size() > limits.MaxBytes)
        throw EFeedError(
            QStringLiteral("Le fichier « %1 » est trop volumineux pour un calendrier.").arg(path));
    return file.readAll();
}

// Blocks in a local event loop until the reply finishes. Three aborts can end it early, each with
// its own flag. The flags are checked in order (cancel, size, deadline), then the HTTP status,
// then any other network error.
QByteArray Download(const QUrl& url, const TFetchLimits& limits, const std::function<bool()>& keepGoing) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.TransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quimbels"));
    QNetworkReply* reply = network.get(request);
    bool tooLarge = false;
    bool timedOut = false;
    bool cancelled = false;
    QEventLoop loop;
    QTimer user;
    // Polls the callback every 100 ms; an empty callback never cancels. The flag keeps a second
    // refusal from aborting twice.
    QObject::connect(&user, &QTimer::timeout, reply, [&] {
        if (keepGoing && !keepGoing() && !cancelled) {
            cancelled = true;
            reply->abort();
        }
    });
    user.start(100);
    QTimer deadline;
    deadline.setSingleShot(true);
    // The total deadline bounds the whole download, while the transfer timeout only bounds a
    // stall.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // Aborts as soon as the bytes received pass MaxBytes, so an oversized feed is never held in
    // full.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (received > limits.MaxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(limits.TotalTimeoutMs);
    // A reply that already finished has emitted finished, so the loop would never be told to quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QNetworkReply::NetworkError error = reply->error();
    // The body is read only when the reply ended without error.
    const QByteArray body = error == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString detail = reply->errorString();
    delete reply;

    // User info is removed, so credentials in the address never reach an error text.
    const QString address = url.toDisplayString(QUrl::RemoveUserInfo);
    if (cancelled)
        throw EFeedError(QStringLiteral("La lecture de l'adresse « %1 » a été annulée.").arg(address));
    if (tooLarge)
        throw EFeedError(
            QStringLiteral("L'adresse « %1 » envoie plus qu'un calendrier ne peut contenir.").arg(address));
    if (timedOut)
        throw EFeedError(
            QStringLiteral("L'adresse « %1 » n'a pas pu être lue : le serveur ne répond pas (délai dépassé).")
                .arg(address));
    // With no HTTP response the status reads as 0 and this test is skipped. The replace removes
    // the gap an empty reason leaves: "répondu 404 ." becomes "répondu 404.".
    if (status >= 300)
        throw EFeedError(QStringLiteral("L'adresse « %1 » n'a pas pu être lue : le serveur a répondu %2 %3.")
                             .arg(address, QString::number(status), reason)
                             .replace(QStringLiteral(" ."), QStringLiteral(".")));
    if (error != QNetworkReply::NoError)
        throw EFeedError(QStringLiteral("L'adresse « %1 » n'a pas pu être lue : %2.")
                             .arg(address, NetworkFailure(error, detail)));
    return body;
}

// webcal is fetched as https; any other scheme is kept.
QUrl WebUrl(const QString& source) {
    QUrl url(source.trimmed(), QUrl::StrictMode);
    if (url.scheme().toLower() == QLatin1String("webcal"))
        url.setScheme(QStringLiteral("https"));
    return url;
}

} // namespace

QString NormalizedFeedSource(const QString& source) {
    const QString text = source.trimmed();
    if (text.isEmpty())
        throw EFeedError(QStringLiteral("Indiquez l'adresse ou le fichier du calendrier."));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A web address is checked for validity and a host, then returned as typed, trimmed.
    if (IsWebScheme(scheme)) {
        if (!url.isValid() || url.host().isEmpty())
            throw EFeedError(QStringLiteral("L'adresse « %1 » n'est pas valide.").arg(text));
        return text;
    }
    // A scheme of one letter would be a drive, which this system has not: only "file:" remains.
    if (!scheme.isEmpty() && scheme != QLatin1String("file") && text.contains(QLatin1String("://")))
        throw EFeedError(
            QStringLiteral("L'adresse « %1 » n'est pas prise en charge : seules les adresses http, "
                           "https et les fichiers le sont.")
                .arg(text));
    // file: addresses become local paths; any other text is taken as a path. The result must be an
    // existing regular file and is stored as an absolute path.
    const QString path = scheme == QLatin1String("file") ? url.toLocalFile() : text;
    const QFileInfo info(path);
    if (!info.isFile())
        throw EFeedError(QStringLiteral("Le fichier « %1 » est introuvable.").arg(path));
    return info.absoluteFilePath();
}

QByteArray FetchFeed(const QString& source, const TFetchLimits& limits,
                     const std::function<bool()>& keepGoing) {
    // Sorts sources the way NormalizedFeedSource does, so a stored source goes down the path it
    // was checked for.
    const QUrl url(source.trimmed(), QUrl::StrictMode);
    if (IsWebScheme(url.scheme().toLower()))
        return Download(WebUrl(source), limits, keepGoing);
    return ReadFile(url.scheme().toLower() == QLatin1String("file") ? url.toLocalFile() : source, limits);
}
