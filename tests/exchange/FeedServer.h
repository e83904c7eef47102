// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A small HTTP/1.1 server on the loopback, in the test's own thread: the fetch's event loop serves
// it. Each path answers with a status and a body, or never answers.
class TFeedServer : public QObject {
public:
    TFeedServer();

    void Serve(const QString& path, const QByteArray& body, int status = 200);
    // Takes the request and never answers it.
    void Hang(const QString& path);
    // Sends the client on to another path.
    void Redirect(const QString& path, const QString& target);
    QString Url(const QString& path) const;
    int Requests() const { return FRequests; }

private:
    struct TAnswer {
        int Status = 200;
        QByteArray Body;
        QByteArray Location;
        bool Hang = false;
    };
    void Answer(class QTcpSocket* socket);

    QTcpServer FServer;
    QHash<QString, TAnswer> FAnswers;
    int FRequests = 0;
};
