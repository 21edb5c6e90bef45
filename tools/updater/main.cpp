// Program replacer: waits for the program to end, puts the new program file in its place,
// keeps the old one as "<program>.old" and starts the new one.
//
//   updater NEW_PROGRAM PROGRAM PID
//
// Arguments come as a list; nothing goes through a shell.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace {
bool running(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

int fail(const QString &text)
{
    QTextStream(stderr) << "updater: " << text << '\n';
    return 1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return fail(QStringLiteral("usage: updater NEW_PROGRAM PROGRAM PID"));
    const QString newProgram = arguments.at(1);
    const QString program = arguments.at(2);
    bool pidOk = false;
    const qint64 pid = arguments.at(3).toLongLong(&pidOk);
    if (!pidOk)
        return fail(QStringLiteral("the process ID is not a number"));
    const QFileInfo source(newProgram);
    if (!source.isFile() || source.isSymLink())
        return fail(QStringLiteral("%1 is not a program file").arg(newProgram));

    // The program may take a while to close its database and write its settings.
    QDeadlineTimer deadline(120000);
    while (running(pid)) {
        if (deadline.hasExpired())
            return fail(QStringLiteral("the program (process %1) did not end").arg(pid));
        QThread::msleep(100);
    }

    const QString backup = program + QStringLiteral(".old");
    const QString fresh = program + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(newProgram, fresh))
        return fail(QStringLiteral("cannot copy %1 to %2").arg(newProgram, fresh));
    QFile::setPermissions(fresh, QFile::permissions(newProgram) | QFile::ExeOwner | QFile::ExeUser
                                     | QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser);
    const bool hadProgram = QFileInfo::exists(program);
    if (hadProgram) {
        QFile::remove(backup);
        if (!QFile::rename(program, backup)) {
            QFile::remove(fresh);
            return fail(QStringLiteral("cannot keep %1 as %2").arg(program, backup));
        }
    }
    if (!QFile::rename(fresh, program)) {
        if (hadProgram)
            QFile::rename(backup, program);
        QFile::remove(fresh);
        return fail(QStringLiteral("cannot put the new program in place of %1").arg(program));
    }
    if (!QProcess::startDetached(program, {}, QFileInfo(program).absolutePath()))
        return fail(QStringLiteral("cannot start %1").arg(program));
    return 0;
}
