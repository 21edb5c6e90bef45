// Sending a printed document by e-mail: the PDF is written into the program's "mail" folder
// and the user's mail program is opened through xdg-email (a stand-in script on the PATH
// records what it was given); without a mail program the user is told and the folder opens.
#include "fixture.h"

#include "app/globalres.h"
#include "app/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtTest>

class TestReportMail : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    QByteArray path;

    // A stand-in xdg-email that writes its arguments, one a line, beside itself and ends with
    // `exitCode`; or none at all.
    QString standIn(int exitCode, bool present = true)
    {
        const QString bin = env->home() + QStringLiteral("bin/");
        QDir().mkpath(bin);
        const QString args = bin + QStringLiteral("args.txt");
        QFile::remove(args);
        QFile script(bin + QStringLiteral("xdg-email"));
        script.remove();
        if (present) {
            script.open(QIODevice::WriteOnly);
            script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\nexit %2\n")
                             .arg(args)
                             .arg(exitCode)
                             .toUtf8());
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin)); // nothing else: never the real mail program
        return args;
    }

    TReport document()
    {
        TReport report;
        report.BeginBand(60);
        report.Text({0, 8, 718, 24}, QStringLiteral("Faktura – Příliš žluťoučký kůň"), TReport::Style(14, true));
        return report;
    }

private slots:
    void init()
    {
        path = qgetenv("PATH");
        env = std::make_unique<TestEnv>();
        dialogs = std::make_unique<TRecordingDialogs>();
        LanguageString.STR_NO_MAIL_PROGRAM = QStringLiteral("no mail program, the file is %s");
    }

    void cleanup()
    {
        qputenv("PATH", path);
        dialogs.reset();
        env.reset();
    }

    void mailProgramGetsTheMessage()
    {
        const QString args = standIn(0);
        TReport report = document();
        report.SetMail(QStringLiteral(" jan.novak@example.cz "), QStringLiteral("Faktura číslo 7 \"O'Neill\""),
                       QStringLiteral("../../faktura-7.pdf"));
        QVERIFY(report.SendByMail());
        // The attachment stays inside the program's mail folder whatever its name says.
        const QString pdf = env->home() + QStringLiteral("mail/faktura-7.pdf");
        QVERIFY(QFileInfo(pdf).size() > 0);
        QFile recorded(args);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{"--utf8", "--subject", "Faktura číslo 7 \"O'Neill\"", "--attach", pdf,
                              "jan.novak@example.cz"}));
        QVERIFY(dialogs->texts.isEmpty());

        // Without the customer's address the mail program asks for one.
        standIn(0);
        report.SetMail(QString(), QStringLiteral("Smlouva"), QStringLiteral("smlouva-3.pdf"));
        QVERIFY(report.SendByMail());
        QFile second(args);
        QVERIFY(second.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromUtf8(second.readAll()).contains(QLatin1Char('@')));
    }

    void withoutAMailProgramTheFolderOpens_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("no mail program set up") << true;
        QTest::newRow("no xdg-email") << false;
    }
    void withoutAMailProgramTheFolderOpens()
    {
        QFETCH(bool, present);
        standIn(3, present);
        TReport report = document();
        report.SetMail(QStringLiteral("eva@example.cz"), QStringLiteral("Faktura"), QStringLiteral("faktura-8.pdf"));
        QVERIFY(!report.SendByMail());
        const QString pdf = env->home() + QStringLiteral("mail/faktura-8.pdf");
        QVERIFY(QFileInfo::exists(pdf));
        QCOMPARE(dialogs->texts, QStringList{QStringLiteral("no mail program, the file is ") + pdf});
        QCOMPARE(dialogs->opened, QStringList{QUrl::fromLocalFile(env->home() + QStringLiteral("mail/")).toString()});
    }
};

QTEST_MAIN(TestReportMail)
#include "tst_reportmail.moc"
