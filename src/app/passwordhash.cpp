/*
 * Stores user passwords as PBKDF2-SHA256 hashes written as "pbkdf2-sha256$iterations$salt$hash",
 * with the salt and hash in Base64, and checks a typed password against that form. HashPassword
 * draws a fresh salt for each hash. CheckPassword parses the stored text, derives a key with the
 * same salt, iteration count and length, and compares the bytes. HashClearPasswords turns every
 * stored text that is not in this form into a hash within one transaction, making at most three
 * attempts. NewPasswordFault judges a new password and its repetition before the password is
 * hashed.
 */
#include "app/passwordhash.h"
#include "app/datamod_main.h"

#include <QCryptographicHash>
#include <QList>
#include <QPair>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;

struct TParsedHash
{
    int Iterations = 0;
    QByteArray Salt;
    QByteArray Hash;
};

bool parse(const QString &stored, TParsedHash &parsed)
{
    // There must be exactly four parts separated by '$', as in "pbkdf2-sha256$<n>$<salt>$<hash>";
    // any other count fails.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != scheme)
        return false;
    bool number = false;
    // The count must lie within the allowed range and be written in its plain form: "+1000" or
    // "01000" convert to the same number but differ from QString::number's text, so they fail.
    parsed.Iterations = parts.at(1).toInt(&number);
    if (!number || parsed.Iterations < PasswordHashMinIterations || parsed.Iterations > PasswordHashMaxIterations
        || parts.at(1) != QString::number(parsed.Iterations))
        return false;
    const auto decode = [](const QString &text, QByteArray &bytes) {
        // Invalid Base64 stops the decoding instead of being skipped, and an empty salt or hash
        // also fails.
        const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        bytes = result.decoded;
        return bool(result) && !bytes.isEmpty();
    };
    return decode(parts.at(2), parsed.Salt) && decode(parts.at(3), parsed.Hash);
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              quint64(length));
}

// Compares every byte whatever the first difference, so the time tells nothing.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QString HashPassword(const QString &password, int iterations)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    // fillRange writes whole 32-bit words, so the 16 salt bytes take four words from the system
    // generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), saltBytes / int(sizeof(quint32)));
    const QByteArray hash = derive(password, salt, iterations, hashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(scheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool IsPasswordHash(const QString &stored)
{
    TParsedHash parsed;
    return parse(stored, parsed);
}

TPasswordCheck CheckPassword(const QString &password, const QString &stored)
{
    TParsedHash parsed;
    if (!parse(stored, parsed))
        return TPasswordCheck::Broken;
    // The key is derived at the stored hash's length and with its iteration count, so hashes
    // written with other parameters still verify.
    return sameBytes(derive(password, parsed.Salt, parsed.Iterations, int(parsed.Hash.size())), parsed.Hash)
               ? TPasswordCheck::Right
               : TPasswordCheck::Wrong;
}

bool VerifyPassword(const QString &password, const QString &stored)
{
    return CheckPassword(password, stored) == TPasswordCheck::Right;
}

namespace {
// A password the first builds kept in clear (or none): anything not written in the hash's
// form, damaged or not.
bool isClearPassword(const QString &stored)
{
    // A null or empty stored value also counts as clear and gets hashed.
    return !stored.startsWith(scheme + QLatin1Char('$'));
}

int hashClearPasswordsOnce(QSqlDatabase &db)
{
    // All rows are converted in one transaction on this connection, so either every update commits
    // or the rollback below undoes them all.
    if (!db.transaction())
        throw EDatabaseError(DatabaseErrorText(db.lastError()));
    try {
        QList<QPair<int, QVariant>> clear;
        {
            // The clear values are all collected, and the select is closed, before any update
            // runs.
            QSqlQuery select = PrepareQuery(QStringLiteral("SELECT ID, HESLO FROM USERS ORDER BY ID"), db);
            ExecQuery(select);
            while (select.next())
                if (isClearPassword(select.value(1).toString()))
                    clear.append({select.value(0).toInt(), select.value(1)});
        }
        int replaced = 0;
        for (const auto &[id, password] : std::as_const(clear)) {
            // Only the value read: a password set meanwhile stays as it is.
            QSqlQuery update = PrepareQuery(
                password.isNull() ? QStringLiteral("UPDATE USERS SET HESLO = ? WHERE ID = ? AND HESLO IS NULL")
                                  : QStringLiteral("UPDATE USERS SET HESLO = ? WHERE ID = ? AND HESLO = ?"),
                db);
            QVariantList values{HashPassword(password.toString()), id};
            if (!password.isNull())
                values << password.toString();
            ExecQuery(update, values);
            // Only rows that were actually changed are counted, so a row another workstation
            // converted first is not included.
            replaced += update.numRowsAffected() > 0 ? 1 : 0;
        }
        if (!db.commit())
            throw EDatabaseError(DatabaseErrorText(db.lastError()));
        return replaced;
    } catch (...) {
        // Any failure, including a failed commit, rolls back and rethrows so that the caller sees
        // it.
        db.rollback();
        throw;
    }
}
} // namespace

int HashClearPasswords(const QSqlDatabase &connection)
{
    // The handle is copied so that the transaction calls can be made; the copy refers to the same
    // connection.
    QSqlDatabase db = connection;
    // Another workstation converting at the same moment makes a row conflict: once it has
    // committed, a new transaction finds its hashes and leaves them alone.
    for (int attempt = 1;; ++attempt) {
        try {
            return hashClearPasswordsOnce(db);
        } catch (const EDatabaseError &) {
            // The first and second failures lead to another attempt in a new transaction; the
            // third is passed on.
            if (attempt == 3)
                throw;
        }
    }
}

TNewPasswordFault NewPasswordFault(const QString &password, const QString &again)
{
    // The checks run in this order, so a mismatch is reported before the initial password, and
    // that before the length, and only one fault is returned when several apply.
    if (password != again)
        return TNewPasswordFault::Different;
    if (password == InitialPassword)
        return TNewPasswordFault::Initial;
    if (password.size() < PasswordMinLength)
        return TNewPasswordFault::Short;
    return TNewPasswordFault::None;
}
