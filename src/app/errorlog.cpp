/*
 * Turns an exception that escapes an event handler into a failure the user sees and the log keeps.
 * The application's notify catches every exception type and passes its text to AppException.
 * AppException appends the text with a timestamp to bug.log, shows it in the language's error box,
 * may start the bug-report helper on that log, and then ends the event loop with code 1.
 */
#include "app/errorlog.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/globalres.h"
#include "app/paths.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>

QString LogLine(const QDateTime &when, const QString &text)
{
    // A reading at exactly 00:00:00 gets the date alone; any other time adds hours, minutes and
    // seconds after a space, and a tab separates the stamp from the text.
    QString stamp = when.toString(QStringLiteral("dd.MM.yyyy"));
    if (when.time() != QTime(0, 0))
        stamp += ' ' + when.toString(QStringLiteral("HH:mm:ss"));
    return stamp + '\t' + text;
}

void AppendLog(const QString &text)
{
    QFile log(ProgramFile(QStringLiteral("bug.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw ELormenError(QStringLiteral("Cannot write the error log %1: %2").arg(log.fileName(), log.errorString()));
    const QByteArray line = (LogLine(Now(), text) + '\n').toUtf8();
    // A short write or a failed flush also counts as failure, so the caller learns of a line that
    // never reached the file.
    if (log.write(line) != line.size() || !log.flush())
        throw ELormenError(QStringLiteral("Cannot write the error log %1: %2").arg(log.fileName(), log.errorString()));
}

void AppException(const QString &message)
{
    // The user reads the language file's words; the error itself is the detail.
    QString shown = LanguageString.STR_APP_ERROR.isEmpty() ? message
                                                           : LanguageString.STR_APP_ERROR + QStringLiteral("\n\n") + message;
    try {
        AppendLog(message);
    } catch (const ELormenError &logError) {
        // The user still learns what went wrong, and why it is not in the log.
        shown += "\n\n" + logError.message();
    }
    Dialogs().ShowError(shown);
    if (Settings.SendBugReport
        && Dialogs().Ask(LanguageString.STR_SENDBUG_TEXT, LanguageString.STR_SENDBUG_CAPT)) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const QString helper = HelperProgram(QStringLiteral("sendbug"));
        if (QFile::exists(helper))
            Dialogs().StartDetached(helper, {ProgramFile(QStringLiteral("bug.log"))});
        QGuiApplication::restoreOverrideCursor();
    }
    // Only ends the event loop, with return code 1; the helper was started detached and keeps
    // running after the program ends.
    QCoreApplication::exit(1);
}

TLormenApplication::TLormenApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TLormenApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ELormenError &error) {
        AppException(error.message());
    } catch (const std::exception &error) {
        AppException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        AppException(QStringLiteral("Unknown error"));
    }
    // Reached only after AppException has handled an exception from a handler; the event then
    // counts as not handled.
    return false;
}
