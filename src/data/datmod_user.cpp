/*
 * Gives the program's users module its statements on USERS: a standing query model for the grids,
 * reads for the login dialogs and user administration, and writes that each run inside
 * WriteInTurn. The role comes from administratorColumn, which reads OBSLUHA, and lastAdministrator
 * is asked inside the turn before any write that could leave the database without an
 * administrator. A user named exactly "admin" is kept by DeleteUser whatever its role. Deleting a
 * user zeroes the rentals' references to it but leaves the invoices' references, which is why
 * CreateUser numbers new users above the invoices' IDs as well.
 */
#include "data/datmod_user.h"
#include "app/instance.h"
#include "app/globalres.h"
#include "app/passwordhash.h"
#include "app/writework.h"

#include <QHash>

#include <QSqlError>
#include <QSqlQuery>

TDataModule_user &DataModule_user()
{
    return TProgramInstance<TDataModule_user>::Get();
}

bool HasDataModule_user()
{
    return TProgramInstance<TDataModule_user>::Has();
}

void SetDataModule_user(TDataModule_user *module)
{
    TProgramInstance<TDataModule_user>::Set(module);
}

// The module joins the Users group as it is constructed, so it is a member of that group for its
// whole life.
TDataModule_user::TDataModule_user(TDataModule_main &main, QObject *parent)
    : QObject(parent), m_main(main)
{
    m_main.RegisterGroup(TDataGroup::Users, this);
}

TDataModule_user::~TDataModule_user()
{
    TProgramInstance<TDataModule_user>::Forget(this);
}

void TDataModule_user::OpenQueries()
{
    // The grid model holds every column of every user in ID order; CloseQueries clears it again.
    OpenQueryModel(&m_IBQUsers, QStringLiteral("SELECT * FROM USERS ORDER BY ID"), {}, m_main.IBDatabase1());
}

void TDataModule_user::CloseQueries()
{
    m_IBQUsers.clear();
}

namespace {
// 1 for an administrator, 0 for staff.
const QString administratorColumn = QStringLiteral("IIF(COALESCE(OBSLUHA, 0) = 0, 1, 0)");

// Whether user `id` exists and is named exactly `name`.
bool isUser(const QSqlDatabase &db, int id, const QString &name)
{
    // The name is also compared in SQL, so only candidate rows come back; the exact comparison
    // follows below.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT JMENO FROM USERS WHERE ID = ? AND JMENO = ?"), db);
    ExecQuery(query, {id, name});
    // SQL ignores trailing spaces when it compares texts; the name must match as it stands.
    return query.next() && query.value(0).toString() == name;
}

// Whether user `id` is an administrator and `db` holds no other (0: whether it holds none).
bool lastAdministrator(const QSqlDatabase &db, int id)
{
    // RDB$DATABASE has exactly one row, so this yields a row only when the condition holds. With
    // id 0 the first test is always true, and the result says that no user other than ID 0 is an
    // administrator. With id 5 it says that user 5 is an administrator and no other user is.
    QSqlQuery query = PrepareQuery(
        QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE (? = 0 OR EXISTS (SELECT 1 FROM USERS WHERE ID = ? "
                       "AND COALESCE(OBSLUHA, 0) = 0)) AND NOT EXISTS (SELECT 1 FROM USERS WHERE ID <> ? "
                       "AND COALESCE(OBSLUHA, 0) = 0)"),
        db);
    ExecQuery(query, {id, id, id});
    return query.next();
}
} // namespace

QList<TUserRow> TDataModule_user::Users() const
{
    // The last column is administratorColumn, so a NULL OBSLUHA reads as an administrator.
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ID, JMENO, HESLO, ") + administratorColumn
                                       + QStringLiteral(" FROM USERS ORDER BY ID"),
                                   m_main.IBDatabase1());
    ExecQuery(query);
    QList<TUserRow> users;
    while (query.next())
        users.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(), query.value(3).toBool()});
    return users;
}

void TDataModule_user::CountLogin(int id)
{
    // In a fresh snapshot in the workstation's turn: a count another workstation has just
    // committed is counted on, not overwritten or refused as a conflict.
    WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        ExecWrite(m_main.IBDatabase1(),
                  QStringLiteral("UPDATE USERS SET NUM_LOGIN = COALESCE(NUM_LOGIN, 0) + 1 WHERE ID = ?"), {id});
    });
}

bool TDataModule_user::IsUser(int id, const QString &name) const
{
    return isUser(m_main.IBDatabase1(), id, name);
}

std::optional<TUserRow> TDataModule_user::Administrator() const
{
    const QString admin = QStringLiteral("admin");
    QSqlQuery query = PrepareQuery(
        QStringLiteral("SELECT ID, JMENO, HESLO FROM USERS WHERE JMENO = ? ORDER BY ID DESC"), m_main.IBDatabase1());
    ExecQuery(query, {admin});
    // Rows come highest ID first, and only a row whose name matches exactly is returned. For
    // example, rows 2 "admin" and 7 "admin " both pass the SQL test; row 7 fails the exact
    // comparison, so row 2 is returned.
    while (query.next())
        if (query.value(1).toString() == admin)
            return TUserRow{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()};
    return std::nullopt;
}

bool TDataModule_user::IsAdministrator(int id) const
{
    QSqlQuery query = PrepareQuery(QStringLiteral("SELECT ") + administratorColumn + QStringLiteral(" FROM USERS WHERE ID = ?"),
                                   m_main.IBDatabase1());
    ExecQuery(query, {id});
    // A missing user gives no row and so reads as false, the same as staff.
    return query.next() && query.value(0).toBool();
}

namespace {
// The one name DeleteUser never removes. IS DISTINCT FROM, used below, still lets a row with a
// NULL name be deleted.
const QString administrator = QStringLiteral("admin");
}

QList<TUserOverview> TDataModule_user::Overview() const
{
    const QSqlDatabase db = m_main.IBDatabase1();
    QList<TUserOverview> users;
    {
        QSqlQuery query = PrepareQuery(
            QStringLiteral("SELECT ID, JMENO, NUM_LOGIN, ") + administratorColumn + QStringLiteral(" FROM USERS ORDER BY ID"), db);
        ExecQuery(query);
        while (query.next()) {
            TUserOverview user;
            user.Id = query.value(0).toInt();
            user.Jmeno = query.value(1).toString();
            user.NumLogin = query.value(2).toInt();
            user.Administrator = query.value(3).toBool();
            users.append(user);
        }
    }
    // One grouped count per column for every user at once; a user without rows counts 0.
    struct TCount
    {
        const char *sql;
        // The TUserOverview member that the counts of this query are written into.
        int TUserOverview::*field;
    };
    static const TCount counts[] = {
        {"SELECT USER_PUJC, COUNT(*) FROM RENT GROUP BY USER_PUJC", &TUserOverview::NewRents},
        {"SELECT USER_EDIT, COUNT(*) FROM RENT GROUP BY USER_EDIT", &TUserOverview::EditedRents},
        {"SELECT USER_VYSTAV, COUNT(*) FROM INVOICE GROUP BY USER_VYSTAV", &TUserOverview::NewInvoices},
        {"SELECT USER_EDIT, COUNT(*) FROM INVOICE GROUP BY USER_EDIT", &TUserOverview::EditedInvoices},
    };
    for (const TCount &count : counts) {
        QHash<int, int> byUser;
        QSqlQuery query = PrepareQuery(QString::fromLatin1(count.sql), db);
        ExecQuery(query);
        // A row whose user column is NULL is dropped.
        while (query.next())
            if (!query.value(0).isNull())
                byUser.insert(query.value(0).toInt(), query.value(1).toInt());
        // QHash::value gives 0 for a user the query did not return: counts {3: 12} give user 3
        // twelve and user 4 zero.
        for (TUserOverview &user : users)
            user.*count.field = byUser.value(user.Id);
    }
    return users;
}

namespace {
// Whether `db` holds a user of this name, letter case ignored.
bool nameTaken(const QSqlDatabase &db, const QString &name)
{
    // The cast gives the parameter a text type for UPPER. Both sides are upper-cased, so "Admin"
    // finds "admin".
    QSqlQuery query = PrepareQuery(
        QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM USERS WHERE UPPER(JMENO) = UPPER(CAST(? AS VARCHAR(64))))"), db);
    ExecQuery(query, {name});
    return query.next();
}
} // namespace

bool TDataModule_user::NameTaken(const QString &name) const
{
    return nameTaken(m_main.IBDatabase1(), name);
}

int TDataModule_user::CreateUser(const QString &name, const QString &password)
{
    const QString hash = HashPassword(password);
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = m_main.IBDatabase1();
        // Asked again in the turn's snapshot: another workstation may have made the name.
        if (nameTaken(db, name))
            return 0;
        // Above every ID the invoices still name as well: a new user must not inherit the
        // invoices of a deleted one.
        QSqlQuery highest = PrepareQuery(
            QStringLiteral("SELECT MAX(M) FROM (SELECT MAX(ID) AS M FROM USERS "
                           "UNION ALL SELECT MAX(USER_VYSTAV) FROM INVOICE UNION ALL SELECT MAX(USER_EDIT) FROM INVOICE)"),
            db);
        ExecQuery(highest);
        // For example, USERS up to 5 and invoices naming user 7 give 8. When all three maxima are
        // NULL (empty tables) the value reads as 0 and the first user gets 1; qMax also keeps a
        // negative maximum at 0.
        const int id = (highest.next() ? qMax(0, highest.value(0).toInt()) : 0) + 1;
        // Staff, unless nobody could administer the program otherwise.
        const int staff = lastAdministrator(db, 0) ? 0 : 1;
        ExecWrite(db,
                  QStringLiteral("INSERT INTO USERS (ID, NUM_LOGIN, JMENO, HESLO, POCET_NEWVYP, POCET_EDITVYP, "
                                 "POCET_NEWFAKT, POCET_EDITFAKT, PRAVA, OBSLUHA) VALUES (?, 0, ?, ?, 0, 0, 0, 0, 0, ?)"),
                  {id, name, hash, staff});
        return id;
    });
}

bool TDataModule_user::SetPassword(int id, const QString &password)
{
    const QString hash = HashPassword(password);
    // Zero rows changed means there is no such user.
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] { return WritePasswordHash(m_main.IBDatabase1(), id, hash) > 0; });
}

int WritePasswordHash(const QSqlDatabase &db, int id, const QString &hash)
{
    return ExecWrite(db, QStringLiteral("UPDATE USERS SET HESLO = ? WHERE ID = ?"), {hash, id});
}

TDataModule_user::TRoleResult TDataModule_user::SetAdministrator(int id, bool administrator)
{
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = m_main.IBDatabase1();
        // Asked in the turn's snapshot: another workstation may have demoted the others.
        if (!administrator && lastAdministrator(db, id))
            return TRoleResult::LastAdministrator;
        // OBSLUHA 0 marks an administrator and 1 marks staff. Zero rows changed means the user
        // does not exist.
        if (ExecWrite(db, QStringLiteral("UPDATE USERS SET OBSLUHA = ? WHERE ID = ?"), {administrator ? 0 : 1, id}) == 0)
            return TRoleResult::Missing;
        return TRoleResult::Changed;
    });
}

TDataModule_user::TDeleteResult TDataModule_user::DeleteUser(int id)
{
    return WriteInTurn(m_main, WriteTurnWaitSeconds, [&] {
        const QSqlDatabase db = m_main.IBDatabase1();
        // The administrator's row stays whatever the caller asked, and so does the last user
        // with the administrator's role.
        if (lastAdministrator(db, id))
            return isUser(db, id, administrator) ? TDeleteResult::Administrator : TDeleteResult::LastAdministrator;
        if (ExecWrite(db, QStringLiteral("DELETE FROM USERS WHERE ID = ? AND JMENO IS DISTINCT FROM ?"),
                      {id, administrator})
            == 0) {
            // Zero rows deleted means either a user named "admin" or no user at all; this query
            // tells the two apart.
            QSqlQuery there = PrepareQuery(QStringLiteral("SELECT 1 FROM USERS WHERE ID = ?"), db);
            ExecQuery(there, {id});
            return there.next() ? TDeleteResult::Administrator : TDeleteResult::Missing;
        }
        // The references become 0 rather than naming the deleted ID. INVOICE is left as it is.
        ExecWrite(db, QStringLiteral("UPDATE RENT SET USER_PUJC = 0 WHERE USER_PUJC = ?"), {id});
        ExecWrite(db, QStringLiteral("UPDATE RENT SET USER_EDIT = 0 WHERE USER_EDIT = ?"), {id});
        return TDeleteResult::Deleted;
    });
}
