// SPDX-License-Identifier: GPL-3.0-or-later
#include "FeedServer.h"

#include <QTcpSocket>

// listen() with no port lets the system pick a free one, which Url reads back.
TFeedServer::TFeedServer() {
    FServer.listen(QHostAddress::LocalHost);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection. Each socket is parented to the server, so it is freed
        // along with it.
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            socket->setParent(this);
            // The socket is the context object, so the handler goes away with its socket.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
        }
    });
}

void TFeedServer::Serve(const QString& path, const QByteArray& body, int status) {
    // insert replaces any answer set earlier for the same path.
    FAnswers.insert(path, {status, body, {}, false});
}

void TFeedServer::Hang(const QString& path) {
    FAnswers.insert(path, {200, {}, {}, true});
}

void TFeedServer::Redirect(const QString& path, const QString& target) {
    FAnswers.insert(path, {302, {}, Url(target).toUtf8(), false});
}

QString TFeedServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(QString::number(FServer.serverPort()), path);
}

void TFeedServer::Answer(QTcpSocket* socket) {
    // Bytes gather in a socket property across readyRead calls until the blank line ending the
    // headers arrives. Request bodies are ignored.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    // Counts every complete request, including ones that are hung or unknown.
    ++FRequests;
    // For "GET /a.ics HTTP/1.1", word 1 is "/a.ics". value(1) yields an empty path when the line
    // has no space.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromUtf8(words.value(1));
    const auto found = FAnswers.constFind(path);
    TAnswer answer = found != FAnswers.constEnd() ? *found : TAnswer{404, "Introuvable", {}, false};
    // A hung request gets no reply, and the socket stays open until the client gives up.
    if (answer.Hang)
        return;
    // Any status other than 200 or 302 gets the "Not Found" phrase. Content-Length gives the exact
    // body size, and the connection is closed after writing.
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.Status) +
                          (answer.Status == 200   ? " OK"
                           : answer.Status == 302 ? " Found"
                                                  : " Not Found") +
                          "\r\nContent-Type: text/calendar; charset=utf-8\r\nContent-Length: " +
                          QByteArray::number(answer.Body.size()) + "\r\nConnection: close\r\n";
    if (!answer.Location.isEmpty())
        response += "Location: " + answer.Location + "\r\n";
    socket->write(response + "\r\n" + answer.Body);
    socket->disconnectFromHost();
}
