// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/PgNotificationListener.h"

#include "platform/db/PgConnection.h"

#include <QSocketNotifier>

TPgNotificationListener::TPgNotificationListener(TPgConnection& connection, const QString& channel,
                                                 QObject* parent)
    : QObject(parent), FConnection(connection), FChannel(channel) {
    // Notifications that arrive with the result of a statement are handed out once the event loop
    // runs again, never in the middle of the caller's work.
    FConnection.OnNotificationsPending = [this] {
        if (FDeliveryQueued)
            return;
        FDeliveryQueued = true;
        QMetaObject::invokeMethod(this, &TPgNotificationListener::Deliver, Qt::QueuedConnection);
    };
    FConnection.OnReconnected = [this] { ListenAgain(); };
    Listen();
}

TPgNotificationListener::~TPgNotificationListener() {
    FConnection.OnNotificationsPending = nullptr;
    FConnection.OnReconnected = nullptr;
}

void TPgNotificationListener::Listen() {
    QString quoted = FChannel;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    FConnection.Execute(QStringLiteral("LISTEN \"%1\"").arg(quoted));
    FNotifier = std::make_unique<QSocketNotifier>(FConnection.Socket(), QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, &TPgNotificationListener::SocketActivated);
}

void TPgNotificationListener::ListenAgain() {
    Listen();
    emit Resumed();
}

void TPgNotificationListener::SocketActivated() {
    // A closed socket stays readable: watching it further would spin.
    if (!FConnection.ReadIncoming()) {
        FNotifier->setEnabled(false);
        return;
    }
    Deliver();
}

void TPgNotificationListener::Deliver() {
    FDeliveryQueued = false;
    for (const TPgNotification& notification : FConnection.TakeNotifications())
        if (notification.Channel == FChannel)
            emit Notified(notification.Payload);
}
