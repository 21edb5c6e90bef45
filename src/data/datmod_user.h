#pragma once
// The users of the program: the standing query of the USERS table and the statements
// the login dialogs and the automatic login run on it.
#include "app/datamod_main.h"

#include <QList>
#include <QObject>
#include <QSqlQueryModel>
#include <QString>

#include <optional>

// A user's role is kept in USERS.OBSLUHA: 1 for staff, 0 (or no value, a user from before
// there were roles) for an administrator.

// One USERS row as the login dialog offers it.
struct TUserRow
{
    int Id = 0;
    QString Jmeno;
    QString Heslo; // the password's hash (see app/passwordhash.h)
    bool Administrator = true; // else staff
};

// One user as user administration lists it: the logins and the four counts of the
// overview (rentals issued and last edited, invoices issued and last edited).
struct TUserOverview
{
    int Id = 0;
    QString Jmeno;
    int NumLogin = 0;
    int NewRents = 0;
    int EditedRents = 0;
    int NewInvoices = 0;
    int EditedInvoices = 0;
    bool Administrator = true; // else staff
};

class TDataModule_user : public QObject, public TQueryGroup
{
    Q_OBJECT
public:
    // Registers the standing queries with `main` for the users group; the module must live
    // as long as `main` reloads (make it a child of `main` or destroy `main` first).
    explicit TDataModule_user(TDataModule_main &main, QObject *parent = nullptr);
    ~TDataModule_user() override;

    // "SELECT * FROM USERS ORDER BY ID", for the grids; empty while closed.
    QSqlQueryModel *IBQUsers() { return &m_IBQUsers; }

    // Throws EDatabaseError when the query cannot be opened.
    void OpenQueries() override;
    void CloseQueries() override;

    // Each write waits at most this long for the workstation's turn (0: not at all).
    int WriteTurnWaitSeconds = 10;

    // Every user in ID order.
    QList<TUserRow> Users() const;
    // Adds one to the user's login count as it is stored when the write runs, and commits:
    // two workstations logging the same user in at once both count.
    void CountLogin(int id);
    // True when user `id` exists and is named exactly `name` (letter case and spaces count).
    bool IsUser(int id, const QString &name) const;
    // The administrator: the last row in ID order named exactly "admin"; nothing when there
    // is no such row.
    std::optional<TUserRow> Administrator() const;
    // Whether user `id` has the administrator's role (false when there is no such user).
    bool IsAdministrator(int id) const;

    // --- user administration

    // Every user in ID order with the logins and the four counts (each count one grouped
    // query over its table for all users).
    QList<TUserOverview> Overview() const;
    // True when a user of this name exists, letter case ignored ("Admin" beside "admin").
    bool NameTaken(const QString &name) const;
    // A new user with the password's hash and an ID above every user's and every ID the
    // invoices name, and commits; returns the ID, or 0 when the name is taken (letter case
    // ignored) and nothing was written. The new user is staff, unless there is no
    // administrator yet.
    int CreateUser(const QString &name, const QString &password);
    // Gives the user a new password (kept as its hash) and commits; false when there is no
    // such user.
    bool SetPassword(int id, const QString &password);
    enum class TRoleResult { Changed, LastAdministrator, Missing };
    // Gives the user the administrator's role or the staff's and commits. The last
    // administrator stays one (LastAdministrator, nothing written).
    TRoleResult SetAdministrator(int id, bool administrator);
    enum class TDeleteResult { Deleted, Administrator, LastAdministrator, Missing };
    // Deletes the user and sets the rentals' references to it (issued by, last edited by) to
    // 0, all in one transaction; invoices keep the ID. A user named exactly "admin" is never
    // deleted, nor the last administrator. Throws EDatabaseError with nothing changed when
    // any statement fails.
    TDeleteResult DeleteUser(int id);

private:
    TDataModule_main &m_main;
    QSqlQueryModel m_IBQUsers;
};

// Stores `hash` (HashPassword's text) as user `id`'s password on `db`, inside the caller's
// transaction; returns the rows changed (0: no such user). Throws EDatabaseError.
int WritePasswordHash(const QSqlDatabase &db, int id, const QString &hash);

// The program's users module (created at start).
TDataModule_user &DataModule_user();
bool HasDataModule_user();
void SetDataModule_user(TDataModule_user *module);
