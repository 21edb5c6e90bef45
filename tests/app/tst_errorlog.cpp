// The error log and the handler of errors that escape an event handler.
#include "fixture.h"

#include "app/errorlog.h"
#include "app/errors.h"
#include "app/globalres.h"
#include "app/language.h"

#include <QFile>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestErrorLog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;

    QString logText() const
    {
        // Returns an empty string when bug.log is missing or cannot be opened, so a check on its
        // contents fails instead of throwing.
        QFile log(env->home() + QStringLiteral("bug.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Lets `failure` escape from a timer handler inside the event loop; returns the loop's exit code.
    int runFailingHandler(const std::function<void()> &failure)
    {
        // The zero-delay timer fires only once exec() is running, so `failure` throws out of a
        // handler inside the event loop, which is the path the error handler must catch.
        QTimer::singleShot(0, qApp, failure);
        // This guard ends the loop with 99 after ten seconds, so a handler that never ends the
        // program shows up as exit code 99 instead of a hung test.
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
        return QCoreApplication::exec();
    }

private slots:
    void init()
    {
        // Each test gets a new TestEnv and TRecordingDialogs, so no test sees the log file or
        // recorded dialogs of an earlier one.
        env = std::make_unique<TestEnv>(false);
        dialogs = std::make_unique<TRecordingDialogs>();
        // These fixed texts let bugReportOffer compare the question it was asked word for word.
        LanguageString.STR_SENDBUG_TEXT = QStringLiteral("Send a report?");
        LanguageString.STR_SENDBUG_CAPT = QStringLiteral("Report");
    }
    void cleanup()
    {
        // The dialogs are torn down before the environment, the reverse of the order init made
        // them in.
        dialogs.reset();
        env.reset();
    }

    void logLineFormat()
    {
        QCOMPARE(LogLine(QDateTime(QDate(2008, 1, 5), QTime(14, 30, 5)), QStringLiteral("Boom")),
                 QStringLiteral("05.01.2008 14:30:05\tBoom"));
        QCOMPARE(LogLine(QDateTime(QDate(2008, 1, 5), QTime(0, 0)), QStringLiteral("Midnight")),
                 QStringLiteral("05.01.2008\tMidnight"));
    }

    void appendCreatesThenAppends()
    {
        // Precondition: no log yet, so the first AppendLog has to create the file and the second
        // has to append to it.
        QVERIFY(!QFile::exists(env->home() + "bug.log"));
        // The non-ASCII text checks that the log is written in UTF-8, the same encoding logText
        // reads it back with.
        AppendLog(QStringLiteral("první"));
        AppendLog(QStringLiteral("second"));
        const QStringList lines = logText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral("\tprvní")));
        QVERIFY(lines[1].endsWith(QStringLiteral("\tsecond")));
    }

    void unwritableSettingsReachTheHandler()
    {
        // Settings written where no file can be: the error ends in the handler, is logged,
        // shown, and ends the program.
        Settings.SendBugReport = false;
        const QString blocked = env->home() + QStringLiteral("blocker");
        // A plain file named blocker makes blocker/settings.ini impossible to create, because its
        // parent is a file and not a directory.
        QFile(blocked).open(QIODevice::WriteOnly);
        const int code = runFailingHandler([&] { WriteSettingsFile(Settings, blocked + "/settings.ini"); });
        // 1 is the exit code the handler ends the program with in every case here.
        QCOMPARE(code, 1);
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY2(dialogs->errors[0].contains(blocked + "/settings.ini"), qPrintable(dialogs->errors[0]));
        // The log line holds exactly the message the dialog showed, after the tab that follows the
        // timestamp.
        QVERIFY(logText().contains('\t' + dialogs->errors[0]));
        // With SendBugReport off, no report question is asked.
        QVERIFY(dialogs->questions.isEmpty());
    }

    void shownInTheLanguageWithTheErrorAsDetail_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("czech") << "czech.ini";
        QTest::newRow("english") << "english.ini";
    }

    void shownInTheLanguageWithTheErrorAsDetail()
    {
        QFETCH(QString, language);
        Settings.SendBugReport = false;
        env->installLanguages();
        LanguageString.Load(TLanguageFile(language));
        QVERIFY(!LanguageString.STR_APP_ERROR.isEmpty());
        const QString engine = QStringLiteral("Dynamic SQL Error SQL error code = -204 Table unknown");
        QCOMPARE(runFailingHandler([&] { throw ELormenError(engine); }), 1);
        // The dialog shows the language's STR_APP_ERROR, a blank line, and then the engine's text
        // unchanged.
        QCOMPARE(dialogs->errors, QStringList{LanguageString.STR_APP_ERROR + QStringLiteral("\n\n") + engine});
        // The log keeps the error itself.
        QVERIFY(logText().endsWith('\t' + engine + '\n'));
    }

    void bugReportOffer_data()
    {
        QTest::addColumn<bool>("helperPresent");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("started");
        QTest::newRow("yes") << true << true << true;
        QTest::newRow("no") << true << false << false;
        QTest::newRow("helper missing") << false << true << false;
    }

    void bugReportOffer()
    {
        QFETCH(bool, helperPresent);
        QFETCH(bool, answer);
        QFETCH(bool, started);
        Settings.SendBugReport = true;
        // An empty file named sendbug in the home directory is enough for the handler to treat the
        // helper as present.
        if (helperPresent)
            QFile(env->home() + QStringLiteral("sendbug")).open(QIODevice::WriteOnly);
        dialogs->answers << answer;
        const int code = runFailingHandler([] { throw std::runtime_error("unexpected"); });
        QCOMPARE(code, 1);
        QCOMPARE(dialogs->questions, QStringList{QStringLiteral("Send a report?")});
        QCOMPARE(dialogs->started.size(), started ? 1 : 0);
        // The helper is started with the path of bug.log as its only argument.
        if (started)
            QCOMPARE(dialogs->started[0],
                     (QStringList{env->home() + QStringLiteral("sendbug"), env->home() + QStringLiteral("bug.log")}));
        QVERIFY(logText().contains(QStringLiteral("\tunexpected")));
    }

    void unwritableLogStillShowsTheError()
    {
        Settings.SendBugReport = false;
        // A directory takes the log's path, so the log cannot be written. The dialog still shows
        // the error first and names bug.log.
        QDir().mkpath(env->home() + QStringLiteral("bug.log")); // a directory where the log should be
        QCOMPARE(runFailingHandler([] { throw ELormenError(QStringLiteral("Disk full")); }), 1);
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY(dialogs->errors[0].startsWith(QStringLiteral("Disk full")));
        QVERIFY(dialogs->errors[0].contains(QStringLiteral("bug.log")));
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before the test runs, because runFailingHandler relies on
    // qApp and QCoreApplication::exec.
    TLormenApplication app(argc, argv);
    TestErrorLog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_errorlog.moc"
