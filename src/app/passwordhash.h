#pragma once
// Passwords are never kept in clear: USERS.HESLO holds a salted PBKDF2 hash written as
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
#include <QSqlDatabase>
#include <QString>

// The work factor of new hashes (about a third of a second on a shop's computer).
constexpr int PasswordHashIterations = 100000;
// A stored work factor outside these bounds marks a damaged row: it is refused without any
// hashing (a huge one would block the login window for many seconds).
constexpr int PasswordHashMinIterations = 10000;
constexpr int PasswordHashMaxIterations = 1000000;

// Every password field takes up to this many characters.
constexpr int PasswordMaxLength = 64;
// The administrator's password in a new database. A login with it must choose another first,
// of at least PasswordMinLength characters.
inline const QString InitialPassword = QStringLiteral("admin");
constexpr int PasswordMinLength = 8;

// Why a new password typed twice is refused: the two differ, it is the initial password, or
// it is shorter than PasswordMinLength (checked in that order); None when it may be stored.
enum class TNewPasswordFault { None, Different, Initial, Short };
TNewPasswordFault NewPasswordFault(const QString &password, const QString &again);

// The stored text for `password` with a new random salt. An empty password is a password too.
QString HashPassword(const QString &password, int iterations = PasswordHashIterations);

// True when `stored` has the form HashPassword writes, with a work factor within the bounds.
bool IsPasswordHash(const QString &stored);

// Right when `password` is the one `stored` was made from (compared in constant time);
// Broken, with nothing hashed, when `stored` is no hash this program takes (not the form
// HashPassword writes, or a work factor outside the bounds): no password can match it.
enum class TPasswordCheck { Right, Wrong, Broken };
TPasswordCheck CheckPassword(const QString &password, const QString &stored);
// CheckPassword gives Right.
bool VerifyPassword(const QString &password, const QString &stored);

// Replaces every password of USERS that is not a hash yet (a clear text, or none, which
// stood for the empty password) by its hash; a damaged hash stays as it is (refused at login), in one transaction of its own on `db` (no
// transaction may be running on it). A hash is left alone, so running it again changes
// nothing; another workstation converting at the same moment is waited for. Returns how many
// it replaced. Throws EDatabaseError.
int HashClearPasswords(const QSqlDatabase &db);
