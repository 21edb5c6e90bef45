#pragma once
#include <QString>

#include <memory>

// A workstation's turn to write. Workstations that write at the same moment take turns in
// the order they asked, instead of clashing and trying again: inside the program's
// snapshot transaction, waiting for another workstation's write always ends in an update
// conflict or a duplicate new ID.
//
// The turn is a lock on the lessor row (LORMEN ID 1), taken by a read-committed transaction
// on an attachment of its own, where waiting for the previous turn to end is only a wait.
// The row never changes: the lock transaction is rolled back when the turn ends. Take the
// turn before the write's transaction starts, so that its snapshot sees every write of the
// turns before.
class TWriteTurn
{
public:
    // Waits at most `waitSeconds` (0: not at all) for the turn. Without the turn (the
    // database refused, another workstation kept it too long) the write goes on without it
    // and relies on its retries.
    TWriteTurn(const QString &database, const QString &user, const QString &password, int waitSeconds);
    ~TWriteTurn(); // ends the turn
    TWriteTurn(const TWriteTurn &) = delete;
    TWriteTurn &operator=(const TWriteTurn &) = delete;

    struct Handles;

private:
    std::unique_ptr<Handles> m_handles;
};
