// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TADOConnection;

// One write transaction on the connection for the life of the object: what is checked and
// written inside it happens as one step for every other program using the file. Nothing is kept
// unless Commit is called; leaving the scope otherwise, by an error or a return, rolls the file
// back and puts the data sets' rows back as they were. Guards nest: an inner one is a step of the
// outer that can be undone alone.
class TWriteTransaction {
public:
    explicit TWriteTransaction(TADOConnection& connection);
    ~TWriteTransaction();
    TWriteTransaction(const TWriteTransaction&) = delete;
    TWriteTransaction& operator=(const TWriteTransaction&) = delete;

    void Commit();

private:
    TADOConnection& FConnection;
    bool FOpen = true;
};
