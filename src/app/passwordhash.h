#pragma once
// Passwords are never kept in clear: USERS.HESLO holds a salted PBKDF2 hash written as
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
#include <QSqlDatabase>
#include <QString>

// The work factor of new hashes (about a third of a second on a shop's computer).
constexpr int PasswordHashIterations = 100000;

// The stored text for `password` with a new random salt. An empty password is a password too.
QString HashPassword(const QString &password, int iterations = PasswordHashIterations);

// True when `stored` has the form HashPassword writes.
bool IsPasswordHash(const QString &stored);

// True when `password` is the one `stored` was made from (compared in constant time).
// A stored text that is no hash matches nothing.
bool VerifyPassword(const QString &password, const QString &stored);

// Replaces every password of USERS that is not a hash yet (a clear text, or none, which
// stood for the empty password) by its hash, in one transaction of its own on `db` (no
// transaction may be running on it). A hash is left alone, so running it again changes
// nothing; another workstation converting at the same moment is waited for. Returns how many
// it replaced. Throws EDatabaseError.
int HashClearPasswords(const QSqlDatabase &db);
