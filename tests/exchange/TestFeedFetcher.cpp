// SPDX-License-Identifier: GPL-3.0-or-later
#include "FeedServer.h"
#include "PlatformFeeds.h"

#include "exchange/ical/FeedError.h"
#include "exchange/ical/FeedFetcher.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Checks that calendar feeds are fetched over HTTP, including through a redirect, and from local
// paths or file URLs, and that each failure comes back as one French message. FetchFailure and
// SourceFailure turn a thrown EFeedError into its text, so success and refusal can be compared as
// plain strings in table-driven cases. Fixture files are written into the current directory by
// WriteFile and then named in relative, absolute or file-URL form. TFeedServer serves, redirects
// or hangs given paths, while timeouts and the size cap are passed through TFetchLimits.
QString FetchFailure(const QString& source, const TFetchLimits& limits = {}) {
    try {
        FetchFeed(source, limits);
    } catch (const EFeedError& error) {
        return error.Text();
    }
    return QStringLiteral("(lu sans erreur)");
}

QString SourceFailure(const QString& source) {
    try {
        // A valid source returns its normalized form and a refused one returns its message
        // prefixed with "refusé : ", so both kinds of case share one string comparison.
        return NormalizedFeedSource(source);
    } catch (const EFeedError& error) {
        return QStringLiteral("refusé : ") + error.Text();
    }
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test keeps running
    // after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(FeedFetcher, ReadsFeedsOverHttpAndFromFiles) {
    TFeedServer server;
    server.Serve(QStringLiteral("/calendar/ical/40112233.ics"), PlatformFeeds::Airbnb());
    server.Redirect(QStringLiteral("/ancien.ics"), QStringLiteral("/calendar/ical/40112233.ics"));
    WriteFile(QStringLiteral("booking.ics"), PlatformFeeds::BookingCom());

    EXPECT_EQ(FetchFeed(server.Url(QStringLiteral("/calendar/ical/40112233.ics"))), PlatformFeeds::Airbnb());
    // The redirect from /ancien.ics must be followed to the same bytes as the direct path.
    EXPECT_EQ(FetchFeed(server.Url(QStringLiteral("/ancien.ics"))), PlatformFeeds::Airbnb());
    EXPECT_EQ(FetchFeed(QDir::current().filePath(QStringLiteral("booking.ics"))),
              PlatformFeeds::BookingCom());
    EXPECT_EQ(
        FetchFeed(QUrl::fromLocalFile(QDir::current().filePath(QStringLiteral("booking.ics"))).toString()),
        PlatformFeeds::BookingCom());
}

TEST(FeedFetcher, EveryFailureIsOneFrenchMessage) {
    TFeedServer server;
    server.Hang(QStringLiteral("/lent.ics"));
    server.Serve(QStringLiteral("/gros.ics"), QByteArray(4096, 'x'));
    // Taking a free port from a listening server and then closing it leaves nothing listening
    // there, so the connection is expected to be refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refusing = QStringLiteral("http://127.0.0.1:%1/cal.ics").arg(closed.serverPort());
    closed.close();
    // A 300 ms transfer timeout makes the hanging path fail quickly while the total limit stays
    // well above it.
    TFetchLimits quick;
    quick.TransferTimeoutMs = 300;
    quick.TotalTimeoutMs = 5000;
    // The 4096-byte body at /gros.ics exceeds this 1000-byte cap.
    TFetchLimits small;
    small.MaxBytes = 1000;

    struct Case {
        QString source;
        TFetchLimits limits;
        QString message;
    };
    const Case cases[] = {
        {server.Url(QStringLiteral("/absent.ics")),
         {},
         QStringLiteral("le serveur a répondu 404 Not Found.")},
        {server.Url(QStringLiteral("/lent.ics")), quick,
         QStringLiteral("le serveur ne répond pas (délai dépassé)")},
        {refusing, {}, QStringLiteral("le serveur a refusé la connexion")},
        {server.Url(QStringLiteral("/gros.ics")), small,
         QStringLiteral("envoie plus qu'un calendrier ne peut contenir")},
        {QStringLiteral("/nulle/part/cal.ics"),
         {},
         QStringLiteral("Le fichier « /nulle/part/cal.ics » est introuvable.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const QString failure = FetchFailure(c.source, c.limits);
        // Containment rather than equality, because the full text may wrap the phrase in more
        // context.
        EXPECT_TRUE(failure.contains(c.message)) << failure.toStdString();
    }
    // This server listens but never answers, so only the 300 ms total limit can end the fetch.
    QTcpServer deadline;
    ASSERT_TRUE(deadline.listen(QHostAddress::LocalHost));
    TFetchLimits total;
    total.TotalTimeoutMs = 300;
    EXPECT_TRUE(FetchFailure(QStringLiteral("http://127.0.0.1:%1/x.ics").arg(deadline.serverPort()), total)
                    .contains(QStringLiteral("délai dépassé")));
}

TEST(FeedFetcher, SourcesAreWebAddressesOrExistingFiles) {
    WriteFile(QStringLiteral("abritel.ics"), PlatformFeeds::Abritel());
    const QString absolute = QDir::current().absoluteFilePath(QStringLiteral("abritel.ics"));
    // Surrounding spaces are trimmed, web addresses are kept as written, and a relative file or
    // file URL becomes an absolute path; ftp, an address without a host, a missing file and a
    // blank entry are refused.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(" https://www.airbnb.fr/calendar/ical/40112233.ics?s=5f1e2d3c "),
         QStringLiteral("https://www.airbnb.fr/calendar/ical/40112233.ics?s=5f1e2d3c")},
        {QStringLiteral("webcal://exemple.fr/cal.ics"), QStringLiteral("webcal://exemple.fr/cal.ics")},
        {QStringLiteral("abritel.ics"), absolute},
        {QUrl::fromLocalFile(absolute).toString(), absolute},
        {QStringLiteral("ftp://exemple.fr/cal.ics"),
         QStringLiteral(
             "refusé : L'adresse « ftp://exemple.fr/cal.ics » n'est pas prise en charge : seules les "
             "adresses http, https et les fichiers le sont.")},
        {QStringLiteral("http://"), QStringLiteral("refusé : L'adresse « http:// » n'est pas valide.")},
        {QStringLiteral("absent.ics"), QStringLiteral("refusé : Le fichier « absent.ics » est introuvable.")},
        {QStringLiteral("  "), QStringLiteral("refusé : Indiquez l'adresse ou le fichier du calendrier.")},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(SourceFailure(source), expected) << source.toStdString();
}
