// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class TDataSet;

// Brings data sets up to date with what another desk saved, soon after the server announces it.
// A data set whose row is being edited or inserted, or whose controls are held still by an
// operation under way, is left as it is until it is free again: nothing typed, and no operation,
// is ever disturbed.
class TRefreshOnChange : public QObject {
    Q_OBJECT
public:
    explicit TRefreshOnChange(QObject* parent = nullptr);

    // The data set shows rows of the table.
    void Watch(const QString& table, TDataSet* dataSet);
    // Another desk changed the table; an empty name: any table may have changed.
    void TableChanged(const QString& table);

private:
    void RefreshPending();

    QMultiHash<QString, TDataSet*> FDataSets;
    QSet<TDataSet*> FPending;
    QTimer FTimer;
};
