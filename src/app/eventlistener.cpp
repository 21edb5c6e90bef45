/*
 * Watches one named database event over a separate attachment and turns each posting into a Posted
 * signal on the listener's thread. Start attaches, builds an event block for the watched name and
 * a private primer name, queues interest, posts the primer and waits for the engine's answer to
 * fix the baseline counts, then queues again. The engine calls eventCallback on its own thread; it
 * copies the results under the mutex and queues a call to delivered, which reads the new counts,
 * queues again and emits. Stop sets the stopping flag before cancelling, so late callbacks do
 * nothing, then detaches and frees both buffers.
 */
#include "app/eventlistener.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>

#include <ibase.h>

#include <atomic>
#include <vector>

struct TEventListener::State
{
    isc_db_handle db = 0;
    ISC_LONG eventId = 0;
    ISC_UCHAR *eventBuffer = nullptr;
    ISC_UCHAR *resultBuffer = nullptr;
    // Byte size of each event buffer as isc_event_block returned it; the callback never copies
    // more than this.
    short length = 0;
    QByteArray name, primer;
    std::atomic<bool> stopping{false};
    // False until the answer to the primer has arrived, which tells the baseline answer apart from
    // real postings.
    std::atomic<bool> primed{false};
    QSemaphore baseline;
    QMutex resultLock; // guards resultBuffer between the engine's thread and ours
    // A guarded pointer, so a callback that comes after the listener is destroyed queues nothing.
    QPointer<TEventListener> owner;
};

namespace {
void eventCallback(void *data, ISC_USHORT length, const ISC_UCHAR *updated)
{
    auto *state = static_cast<TEventListener::State *>(data);
    if (state->stopping || !updated || length == 0)
        return;
    {
        QMutexLocker locker(&state->resultLock);
        std::copy(updated, updated + qMin<int>(length, state->length), state->resultBuffer);
        if (!state->primed) {
            // The answer to our own primer: the counts so far become the baseline.
            ISC_ULONG counts[2]{};
            // Copies the result counts into the event buffer, so the next queued request fires
            // only on postings after this moment; the returned differences are dropped.
            isc_event_counts(counts, state->length, state->eventBuffer, state->resultBuffer);
            state->primed = true;
            state->baseline.release();
            return;
        }
    }
    if (state->owner)
        QMetaObject::invokeMethod(state->owner.data(), "delivered", Qt::QueuedConnection);
}

bool failed(const ISC_STATUS *status)
{
    // In a status vector, 1 in the first slot marks an error code in the second; a zero code means
    // success.
    return status[0] == 1 && status[1] != 0;
}

QString statusText(const ISC_STATUS *status)
{
    char buffer[512];
    const ISC_STATUS *vector = status;
    QStringList parts;
    // Each call yields one message and moves `vector` on; it returns false at the end of the
    // vector.
    while (fb_interpret(buffer, sizeof buffer, &vector))
        parts << QString::fromLocal8Bit(buffer);
    return parts.join(QStringLiteral("; "));
}

bool queue(TEventListener::State &state, ISC_STATUS *status)
{
    isc_que_events(status, &state.db, &state.eventId, state.length, state.eventBuffer, eventCallback, &state);
    return !failed(status);
}

// Posts an event only this listener knows, so the engine answers at once with the current
// counts of every event: those become the baseline and nothing posted later is missed.
bool postPrimer(TEventListener::State &state, ISC_STATUS *status)
{
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, &state.db, 0, nullptr);
    if (failed(status))
        return false;
    const QByteArray sql = "EXECUTE BLOCK AS BEGIN POST_EVENT '" + state.primer + "'; END";
    // Dialect 3 SQL; the engine delivers the primer only when the transaction commits.
    isc_dsql_execute_immediate(status, &state.db, &tr, 0, sql.constData(), 3, nullptr);
    if (failed(status)) {
        ISC_STATUS_ARRAY ignored{};
        isc_rollback_transaction(ignored, &tr);
        return false;
    }
    isc_commit_transaction(status, &tr);
    return !failed(status);
}
} // namespace

TEventListener::TEventListener(QObject *parent) : QObject(parent) {}

TEventListener::~TEventListener()
{
    Stop();
}

bool TEventListener::Active() const
{
    return m_state != nullptr;
}

bool TEventListener::Start(const QString &database, const QString &user, const QString &password,
                           const QString &eventName, QString *error)
{
    Stop();
    auto state = std::make_shared<State>();
    state->owner = this;
    state->name = eventName.toLatin1();
    static std::atomic<int> serial{0};
    // The process ID and a counter keep this primer's name apart from those of other processes and
    // of earlier Starts in this one.
    state->primer = QStringLiteral("LORMEN_PRIMER_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial).toLatin1();

    // Parameter block: a version byte, then each item as its tag, one length byte and the value's
    // bytes; the file-name flag has an empty value.
    std::vector<char> dpb{isc_dpb_version1};
    auto add = [&dpb](char tag, const QByteArray &value) {
        dpb.push_back(tag);
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    };
    add(isc_dpb_user_name, user.toUtf8());
    add(isc_dpb_password, password.toUtf8());
    add(isc_dpb_utf8_filename, QByteArray()); // the name below is UTF-8

    ISC_STATUS_ARRAY status{};
    const QByteArray path = database.toUtf8();
    isc_attach_database(status, 0, path.constData(), &state->db, static_cast<short>(dpb.size()), dpb.data());
    if (failed(status)) {
        if (error)
            *error = statusText(status);
        return false;
    }
    // Two names: the watched event at index 0 and the primer at index 1; the counts arrays follow
    // that order.
    state->length = static_cast<short>(isc_event_block(&state->eventBuffer, &state->resultBuffer, 2,
                                                       state->name.constData(), state->primer.constData()));
    // The order matters: interest is queued before the primer is posted, so its answer is not
    // missed; the baseline is awaited for up to 10 seconds; the second queue then waits for the
    // first real posting.
    const bool ready = queue(*state, status) && postPrimer(*state, status)
                       && state->baseline.tryAcquire(1, 10000) && queue(*state, status);
    if (!ready) {
        // A timeout leaves the status clear; a network error code is set so the message has a
        // reason to report.
        if (!failed(status))
            status[0] = 1, status[1] = isc_network_error;
        state->stopping = true;
        ISC_STATUS_ARRAY cancelled{};
        isc_cancel_events(cancelled, &state->db, &state->eventId);
        if (error)
            *error = statusText(status);
        ISC_STATUS_ARRAY ignored{};
        isc_detach_database(ignored, &state->db);
        isc_free(reinterpret_cast<ISC_SCHAR *>(state->eventBuffer));
        isc_free(reinterpret_cast<ISC_SCHAR *>(state->resultBuffer));
        return false;
    }
    m_state = state;
    return true;
}

void TEventListener::Stop()
{
    if (!m_state)
        return;
    // Moved out first, so Active is false at once and a queued delivered returns early.
    std::shared_ptr<State> state = std::move(m_state);
    state->stopping = true;
    ISC_STATUS_ARRAY status{};
    // Returns once no callback is running any more.
    isc_cancel_events(status, &state->db, &state->eventId);
    isc_detach_database(status, &state->db);
    isc_free(reinterpret_cast<ISC_SCHAR *>(state->eventBuffer));
    isc_free(reinterpret_cast<ISC_SCHAR *>(state->resultBuffer));
}

void TEventListener::delivered()
{
    if (!m_state)
        return;
    State &state = *m_state;
    ISC_ULONG counts[2]{};
    {
        QMutexLocker locker(&state.resultLock);
        // Under the lock, since the engine thread may be writing the result buffer; the counts are
        // postings since the previous call, and the event buffer takes the new totals.
        isc_event_counts(counts, state.length, state.eventBuffer, state.resultBuffer);
    }
    ISC_STATUS_ARRAY status{};
    if (!state.stopping)
        queue(state, status);
    // Only postings of the watched event count; a primer answer leaves the first count at zero.
    if (counts[0] > 0)
        emit Posted();
}
