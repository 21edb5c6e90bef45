/*
 * Holds a workstation's write turn as a row lock, using the ibase client API. The constructor
 * opens an attachment of its own and starts a read-committed write transaction that waits at most
 * `waitSeconds` for locks. It then updates lessor row 1 to its own value, which blocks while
 * another turn holds that row. The destructor rolls back and detaches, which releases the lock.
 * Any failure closes whatever was already opened, so the object holds nothing and the caller
 * carries on without the turn.
 */
#include "app/writeturn.h"

#include <QFile>

#include <ibase.h>

#include <vector>

struct TWriteTurn::Handles
{
    // Zero means that no handle is open; end tests for zero and sets both handles back to it.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
};

namespace {
bool failed(const ISC_STATUS *status)
{
    // The status vector reports an error when its first element is 1 and the error code after it
    // is not zero.
    return status[0] == 1 && status[1] != 0;
}

void end(TWriteTurn::Handles &handles)
{
    // Errors from the rollback and the detach are ignored, so ending the turn always succeeds and
    // can run more than once.
    ISC_STATUS_ARRAY ignored{};
    if (handles.tr)
        isc_rollback_transaction(ignored, &handles.tr);
    if (handles.db)
        isc_detach_database(ignored, &handles.db);
    handles.tr = 0;
    handles.db = 0;
}
} // namespace

TWriteTurn::TWriteTurn(const QString &database, const QString &user, const QString &password, int waitSeconds)
    : m_handles(std::make_unique<Handles>())
{
    // Each parameter is a tag byte, a length byte and then the value's bytes, all after a single
    // version byte.
    std::vector<char> dpb{isc_dpb_version1};
    auto add = [&dpb](char tag, const QByteArray &value) {
        dpb.push_back(tag);
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    };
    add(isc_dpb_user_name, user.toUtf8());
    add(isc_dpb_password, password.toUtf8());

    ISC_STATUS_ARRAY status{};
    const QByteArray path = QFile::encodeName(database);
    isc_attach_database(status, 0, path.constData(), &m_handles->db, static_cast<short>(dpb.size()), dpb.data());
    if (failed(status)) {
        end(*m_handles);
        return;
    }

    // Read committed: once the previous turn ends, the update goes through instead of
    // failing on the version the other transaction left.
    std::vector<char> tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version};
    if (waitSeconds > 0) {
        tpb.push_back(isc_tpb_wait);
        tpb.push_back(isc_tpb_lock_timeout);
        // The timeout in seconds is written as four bytes, least significant first: 30 gives 30,
        // 0, 0, 0.
        tpb.push_back(4);
        for (int shift = 0; shift < 32; shift += 8)
            tpb.push_back(static_cast<char>((waitSeconds >> shift) & 0xff));
    } else {
        // With 0 or a negative wait, a row that is locked makes the update fail at once.
        tpb.push_back(isc_tpb_nowait);
    }
    isc_start_transaction(status, &m_handles->tr, 1, &m_handles->db, static_cast<unsigned short>(tpb.size()), tpb.data());
    if (failed(status)) {
        end(*m_handles);
        return;
    }
    // Dialect 3. The update changes nothing, but it locks row 1 until the rollback in end.
    isc_dsql_execute_immediate(status, &m_handles->db, &m_handles->tr, 0,
                               "UPDATE LORMEN SET NAZEV = NAZEV WHERE ID = 1", 3, nullptr);
    if (failed(status))
        end(*m_handles);
}

TWriteTurn::~TWriteTurn()
{
    end(*m_handles);
}
