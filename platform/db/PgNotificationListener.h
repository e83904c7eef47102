// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;
class TPgConnection;

// Listens on one channel of a connection and reports, from the event loop, each notification
// that another session sent on it. It watches the connection's socket, so nothing polls; when
// the link breaks it goes quiet, and listens again once the connection has mended the link.
class TPgNotificationListener : public QObject {
    Q_OBJECT
public:
    TPgNotificationListener(TPgConnection& connection, const QString& channel, QObject* parent = nullptr);
    ~TPgNotificationListener() override;

signals:
    void Notified(const QString& payload);
    // Listening again on a link made anew: what was sent meanwhile never came.
    void Resumed();

private:
    void Listen();
    void ListenAgain();
    void SocketActivated();
    void Deliver();

    TPgConnection& FConnection;
    QString FChannel;
    std::unique_ptr<QSocketNotifier> FNotifier;
    bool FDeliveryQueued = false;
};
