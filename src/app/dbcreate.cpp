/*
 * Creates a Firebird database file and runs a schema script on it through the client API, and
 * offers a small attachment class for statements in dialect 1. TFbConnection owns one attachment
 * and at most one transaction handle in its private part. Start must come before Execute, Number
 * or Commit, and each of these throws when no transaction is running. TDatabaseCreator splits the
 * script into statements, runs them on a freshly created attachment, and then reattaches once so
 * that forced writes are switched on. Any failure removes the half-made file.
 */
#include "app/dbcreate.h"
#include "app/errors.h"
#include "app/resources.h"

#include <QFile>
#include <QRegularExpression>

#include <ibase.h>

#include <vector>

namespace {

// fb_interpret advances the vector pointer through the status entries and returns 0 after the last
// one. Each message becomes one part, and the parts are joined with "; ".
QString statusText(const ISC_STATUS *status)
{
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS *vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector))
        parts << QString::fromLocal8Bit(buffer);
    return parts.join(QStringLiteral("; "));
}

// Database parameter buffer for a UTF8 attachment. The file name is given in UTF-8 and the
// engine is told so. Creating also sets dialect 1, the page size and WIN1250 as the default
// character set. `forcedWrites` 0 or 1 switches the database's synchronous writes.
std::vector<char> makeDpb(const QByteArray &user, const QByteArray &password, bool create, int forcedWrites = -1)
{
    // Each entry is written as a tag byte, a length byte and then the value bytes.
    std::vector<char> dpb{isc_dpb_version1};
    auto add = [&dpb](char tag, const QByteArray &value) {
        dpb.push_back(tag);
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    };
    // Numbers are written as 4 bytes, lowest byte first; for example, 8192 becomes 00 20 00 00.
    auto addNumber = [&dpb](char tag, quint32 value) {
        dpb.push_back(tag);
        dpb.push_back(4);
        for (int i = 0; i < 4; ++i)
            dpb.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    add(isc_dpb_user_name, user);
    add(isc_dpb_password, password);
    add(isc_dpb_lc_ctype, "UTF8");
    // The tag carries an empty value; its presence alone marks the file name as UTF-8.
    add(isc_dpb_utf8_filename, QByteArray());
    if (create) {
        addNumber(isc_dpb_sql_dialect, 1);
        addNumber(isc_dpb_page_size, 8192);
        add(isc_dpb_set_db_charset, "WIN1250");
    }
    // The default of -1 adds no entry, so the database keeps its current setting.
    if (forcedWrites >= 0)
        addNumber(isc_dpb_force_write, static_cast<quint32>(forcedWrites));
    return dpb;
}

// Transaction parameter buffer: read committed (the newest committed rows), writing, and
// either no waiting or waiting up to `waitSeconds` for a row another transaction holds.
std::vector<char> makeTpb(int waitSeconds)
{
    std::vector<char> tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version};
    if (waitSeconds <= 0) {
        tpb.push_back(isc_tpb_nowait);
        return tpb;
    }
    tpb.push_back(isc_tpb_wait);
    tpb.push_back(isc_tpb_lock_timeout);
    tpb.push_back(4);
    // The lock timeout is written lowest byte first; for example, 5 seconds becomes 05 00 00 00.
    for (int i = 0; i < 4; ++i)
        tpb.push_back(static_cast<char>((static_cast<quint32>(waitSeconds) >> (8 * i)) & 0xff));
    return tpb;
}

// A descriptor area for `count` columns or parameters.
struct TSqlda
{
    // At least one entry is always allocated, so a statement with no parameters still gets a valid
    // area. The buffer starts zeroed.
    explicit TSqlda(int count)
        : buffer(XSQLDA_LENGTH(qMax(count, 1)), 0)
    {
        area()->version = SQLDA_VERSION1;
        area()->sqln = static_cast<ISC_SHORT>(qMax(count, 1));
    }
    XSQLDA *area() { return reinterpret_cast<XSQLDA *>(buffer.data()); }
    std::vector<char> buffer;
};

} // namespace

QString TDatabaseCreator::BuiltInSchema()
{
    // The resources are initialised before the embedded path is opened, and a missing resource
    // throws.
    InitLormenResources();
    QFile file(QStringLiteral(":/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw ELormenError(QStringLiteral("The database schema is missing from the program."));
    return QString::fromUtf8(file.readAll());
}

QStringList TDatabaseCreator::SplitStatements(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    for (const QString &rawLine : script.split('\n')) {
        const QString line = rawLine.trimmed();
        // Blank lines and "--" lines are dropped only between statements; inside a statement they
        // are kept.
        if (current.isEmpty() && (line.isEmpty() || line.startsWith(QStringLiteral("--"))))
            continue;
        const auto term = setTerm.match(line);
        // SET TERM is recognised only at the start of a statement. For "SET TERM ^;" the capture
        // is "^;", which ends in the current ";", so it is cut to "^". Later, "SET TERM ;^"
        // captures ";^" and is cut back to ";".
        if (current.isEmpty() && term.hasMatch()) {
            QString next = term.captured(1);
            if (next.endsWith(terminator) && next.size() > terminator.size())
                next.chop(terminator.size());
            terminator = next;
            continue;
        }
        current += rawLine + '\n';
        // The statement ends when a trimmed line ends in the terminator. The raw text is trimmed
        // first so the terminator is the last thing to be chopped.
        if (line.endsWith(terminator)) {
            current = current.trimmed();
            current.chop(terminator.size());
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        }
    }
    // Text left without a final terminator still counts as a statement.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void TDatabaseCreator::Create(const QString &file, const QString &schemaSql,
                              const QString &user, const QString &password)
{
    static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s"), QRegularExpression::CaseInsensitiveOption);
    const QStringList statements = SplitStatements(schemaSql);
    {
    TFbConnection db = TFbConnection::Create(file, user, password);
    try {
        // Objects are created together in one transaction (each commit waits for the disk);
        // any other statement runs on its own once what it refers to is committed.
        for (const QString &statement : statements) {
            const bool creates = create.match(statement).hasMatch();
            // Consecutive CREATE statements share one transaction. For "CREATE TABLE A; CREATE
            // TABLE B; INSERT ...", A and B run in one transaction, then that transaction is
            // committed and the INSERT runs and commits in one of its own.
            if (db.InTransaction() && !creates)
                db.Commit();
            if (!db.InTransaction())
                db.Start();
            db.Execute(statement);
            if (!creates)
                db.Commit();
        }
        if (db.InTransaction())
            db.Commit();
    } catch (...) {
        // The database is dropped through the engine before the file is removed, and then the
        // original exception is rethrown.
        db.Drop();
        QFile::remove(file);
        throw;
    }
    }
    // Every write of the new database reaches the disk before the engine goes on (the
    // schema ran without waiting for each page).
    try {
        // The temporary attachment switches forced writes on and detaches again at the end of the
        // statement.
        TFbConnection(file, user, password, true);
    } catch (...) {
        QFile::remove(file);
        throw;
    }
}

// --- TFbConnection

struct TFbConnection::TPrivate
{
    QString file;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;

    // Throws with the engine's text under `what`: after ": " for the file, on a line of its
    // own under a statement.
    void check(const ISC_STATUS *status, const QString &what, const QString &separator = QStringLiteral("\n")) const
    {
        // A status vector reports an error when its first entry is 1 and its second is nonzero.
        if (status[0] == 1 && status[1] != 0)
            throw ELormenError(what + separator + statusText(status));
    }
    void requireTransaction() const
    {
        if (!tr)
            throw ELormenError(file + QStringLiteral(": no transaction is running"));
    }
};

TFbConnection::TFbConnection(const QString &file, const QString &user, const QString &password, bool forcedWrites)
    : d(std::make_unique<TPrivate>())
{
    d->file = file;
    ISC_STATUS_ARRAY status{};
    const QByteArray path = file.toUtf8();
    // When forcedWrites is false no force-write entry is sent, which leaves the database's setting
    // as it is.
    const std::vector<char> dpb = makeDpb(user.toUtf8(), password.toUtf8(), false, forcedWrites ? 1 : -1);
    isc_attach_database(status, 0, path.constData(), &d->db, static_cast<short>(dpb.size()), dpb.data());
    d->check(status, file, QStringLiteral(": "));
}

TFbConnection TFbConnection::Create(const QString &file, const QString &user, const QString &password)
{
    // The private default constructor leaves d empty, so it is filled here. If the check throws,
    // the destructor still runs with d set.
    TFbConnection connection;
    connection.d = std::make_unique<TPrivate>();
    connection.d->file = file;
    ISC_STATUS_ARRAY status{};
    const QByteArray path = file.toUtf8();
    // Pages are written without waiting for the disk until the schema has run.
    const std::vector<char> dpb = makeDpb(user.toUtf8(), password.toUtf8(), true, 0);
    isc_create_database(status, 0, path.constData(), &connection.d->db, static_cast<short>(dpb.size()), dpb.data(), 0);
    connection.d->check(status, file, QStringLiteral(": "));
    return connection;
}

// A moved-from object has a null d, and its destructor returns at once.
TFbConnection::TFbConnection(TFbConnection &&other) noexcept = default;

TFbConnection::~TFbConnection()
{
    if (!d)
        return;
    ISC_STATUS_ARRAY ignored{};
    // Uncommitted work is rolled back and the attachment is ended. Errors are ignored because a
    // destructor must not throw.
    if (d->tr)
        isc_rollback_transaction(ignored, &d->tr);
    if (d->db)
        isc_detach_database(ignored, &d->db);
}

void TFbConnection::Start(int waitSeconds)
{
    if (d->tr)
        throw ELormenError(d->file + QStringLiteral(": a transaction is already running"));
    ISC_STATUS_ARRAY status{};
    const std::vector<char> tpb = makeTpb(waitSeconds);
    isc_start_transaction(status, &d->tr, 1, &d->db, static_cast<unsigned short>(tpb.size()), tpb.data());
    d->check(status, d->file, QStringLiteral(": "));
}

void TFbConnection::Commit()
{
    d->requireTransaction();
    ISC_STATUS_ARRAY status{};
    isc_commit_transaction(status, &d->tr);
    // On a failed commit the engine's text is saved first, and then the transaction is rolled
    // back, so no transaction is left running when the error is thrown. On success the client
    // library clears the handle, which is what InTransaction reads.
    if (status[0] == 1 && status[1] != 0) {
        const QString why = statusText(status);
        Rollback();
        throw ELormenError(d->file + QStringLiteral(": ") + why);
    }
}

void TFbConnection::Rollback()
{
    if (!d->tr)
        return;
    ISC_STATUS_ARRAY ignored{};
    isc_rollback_transaction(ignored, &d->tr);
    d->tr = 0;
}

bool TFbConnection::InTransaction() const
{
    return d->tr != 0;
}

void TFbConnection::Execute(const QString &sql)
{
    d->requireTransaction();
    ISC_STATUS_ARRAY status{};
    const QByteArray text = sql.toUtf8();
    // The 1 passed here is the SQL dialect. The error message holds at most the first 200
    // characters of the statement.
    isc_dsql_execute_immediate(status, &d->db, &d->tr, 0, text.constData(), 1, nullptr);
    d->check(status, sql.left(200));
}

qint64 TFbConnection::Number(const QString &sql, const QVariantList &values)
{
    d->requireTransaction();
    ISC_STATUS_ARRAY status{};
    isc_stmt_handle statement = 0;
    isc_dsql_allocate_statement(status, &d->db, &statement);
    d->check(status, sql.left(200));
    // The guard frees the statement handle on every exit, including a throw.
    struct TFree
    {
        isc_stmt_handle &handle;
        ~TFree()
        {
            ISC_STATUS_ARRAY ignored{};
            isc_dsql_free_statement(ignored, &handle, DSQL_drop);
        }
    } freeStatement{statement};

    TSqlda out(1);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(status, &d->tr, &statement, 0, text.constData(), 1, out.area());
    d->check(status, sql.left(200));

    // Parameters: whole numbers as 64-bit integers, everything else as text in the
    // attachment's character set (UTF8); the engine converts them to the column types.
    TSqlda in(values.size());
    isc_dsql_describe_bind(status, &statement, 1, in.area());
    d->check(status, sql.left(200));
    // The described count has to equal the number of values; with no values the one-entry area
    // must report 0.
    if (in.area()->sqld != values.size())
        throw ELormenError(sql.left(200) + QStringLiteral("\n%1 values for %2 parameters")
                                               .arg(values.size()).arg(in.area()->sqld));
    // All three vectors are sized before any pointers into them are taken, so the bound addresses
    // stay valid until execute.
    std::vector<qint64> numbers(values.size());
    std::vector<QByteArray> texts(values.size());
    std::vector<ISC_SHORT> nullFlags(values.size(), 0);
    for (int i = 0; i < values.size(); ++i) {
        XSQLVAR &var = in.area()->sqlvar[i];
        var.sqlind = &nullFlags[i];
        const QVariant &value = values.at(i);
        // The "+1" on each type tells the engine to read sqlind. A null sets it to -1, and nothing
        // is read from the data.
        if (value.isNull()) {
            nullFlags[i] = -1;
            var.sqltype = SQL_TEXT + 1;
            var.sqllen = 0;
            var.sqldata = texts[i].data();
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            numbers[i] = value.toLongLong();
            var.sqltype = SQL_INT64 + 1;
            var.sqlscale = 0;
            var.sqllen = sizeof(qint64);
            var.sqldata = reinterpret_cast<char *>(&numbers[i]);
        } else {
            texts[i] = value.toString().toUtf8();
            var.sqltype = SQL_TEXT + 1;
            var.sqlsubtype = 0;
            var.sqllen = static_cast<ISC_SHORT>(texts[i].size());
            var.sqldata = texts[i].data();
        }
    }

    qint64 result = 0;
    ISC_SHORT resultNull = 0;
    // A result column is converted by the engine to a 64-bit integer of scale 0. A statement with
    // no column returns 0 after running.
    if (out.area()->sqld > 1)
        throw ELormenError(sql.left(200) + QStringLiteral("\nmore than one result column"));
    const bool hasColumn = out.area()->sqld == 1;
    if (hasColumn) {
        XSQLVAR &var = out.area()->sqlvar[0];
        var.sqltype = SQL_INT64 + 1;
        var.sqlscale = 0;
        var.sqllen = sizeof(qint64);
        var.sqldata = reinterpret_cast<char *>(&result);
        var.sqlind = &resultNull;
    }
    isc_dsql_execute(status, &d->tr, &statement, 1, values.isEmpty() ? nullptr : in.area());
    d->check(status, sql.left(200));
    if (!hasColumn)
        return 0;
    const ISC_STATUS fetched = isc_dsql_fetch(status, &statement, 1, out.area());
    // A fetch result of 100 means there are no rows.
    if (fetched == 100)
        return 0;
    d->check(status, sql.left(200));
    return resultNull ? 0 : result;
}

void TFbConnection::Drop()
{
    ISC_STATUS_ARRAY ignored{};
    // Both handles are zeroed, so the destructor does nothing more afterwards. Errors are ignored
    // because the file is removed anyway by the caller.
    if (d->tr) {
        isc_rollback_transaction(ignored, &d->tr);
        d->tr = 0;
    }
    if (d->db) {
        isc_drop_database(ignored, &d->db);
        d->db = 0;
    }
}
