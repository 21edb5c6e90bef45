#pragma once
// Writes of several rows as one unit: each in a fresh transaction of its own, taken in turn
// with the other workstations, and tried again when another workstation clashed with it.
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/writeturn.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>
#include <QVariantList>

#include <type_traits>

// Another workstation's write clashed with ours (it took the same new ID, or changed a
// row we write since our snapshot began); the whole write is tried again.
class EWriteConflict : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// Other workstations kept writing the same rows through every attempt; the message is the
// database's text, the text for the user the language file's STR_DB_BUSY.
class EWriteBusy : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// Whether a failed statement clashed with another workstation's write (a duplicate key,
// an update conflict, a deadlock).
bool IsWriteConflict(const QSqlError &error);

// Prepares (inside the running transaction) and executes one write with bound values and
// returns the number of rows it changed. A clash throws EWriteConflict, any other failure
// EDatabaseError with the readable text. An empty text is stored as an empty text.
int ExecWrite(const QSqlDatabase &db, const QString &sql, const QVariantList &values);

// How long a clashing write is tried again: at least MinAttempts times and for as long as
// MaxRetryMs have not passed since the first attempt. A clash surfaces when the other
// workstation commits, and that one goes straight on to its next write: the waits stay
// short so the loser is not always the one left behind.
struct TWriteRetry
{
    static constexpr int MinAttempts = 12;
    static constexpr int MaxRetryMs = 3000;
    // The longest wait in milliseconds before the attempt after `attempt` (the wait may be 0).
    static int WaitLimitMs(int attempt) { return qMin(attempt, 10); }
};

// Runs `write` (which reads its new IDs itself) after waiting at most `turnWaitSeconds` for
// the workstation's turn (0: not at all), in a fresh transaction of its own that it commits;
// the shared transaction is committed first. Any failure rolls everything back; a clash is
// tried again with a fresh snapshot after a short wait of random length, and throws
// EWriteBusy when the retries are used up. Returns what `write` returns.
template <class Write>
auto WriteInTurn(TDataModule_main &main, int turnWaitSeconds, Write write)
{
    QElapsedTimer retrying;
    retrying.start();
    for (int attempt = 1;; ++attempt) {
        try {
            // Our turn first, then a fresh snapshot: it sees every write of the turns before,
            // and no workstation that waits for its turn writes until this one has committed.
            const QSqlDatabase connection = main.IBDatabase1();
            const TWriteTurn turn(connection.databaseName(), connection.userName(), connection.password(),
                                  turnWaitSeconds);
            main.CommitWork();
            TWorkTransaction work(main);
            if constexpr (std::is_void_v<decltype(write())>) {
                write();
                work.Commit();
                return;
            } else {
                auto result = write();
                work.Commit();
                return result;
            }
        } catch (const EWriteConflict &conflict) {
            if (attempt >= TWriteRetry::MinAttempts && retrying.hasExpired(TWriteRetry::MaxRetryMs))
                throw EWriteBusy(conflict.message(), LanguageString.STR_DB_BUSY);
            // Waits of random length keep two workstations that clashed from meeting again
            // in the same steps.
            QThread::msleep(QRandomGenerator::global()->bounded(TWriteRetry::WaitLimitMs(attempt) + 1));
        }
    }
}
