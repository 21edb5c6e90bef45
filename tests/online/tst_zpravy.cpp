// The messages window, the about window, and how the main window opens them and the updater.
#include "fixture.h"

#include "app/globalres.h"
#include "shell/main.h"
#include "online/about.h"
#include "online/zpravy.h"

#include <QAction>
#include <QProcess>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Creates the parent folders first so a message can be written into a folder that does not exist
// yet. A failed open makes QVERIFY return from this helper only, so the calling test records the
// failure and still goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened, for example after it was deleted, so a
// following QCOMPARE fails instead of crashing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Scans the top-level rows in order and returns the first whose subject column matches exactly, or
// nullptr when none does, which the QVERIFY checks rely on.
QTreeWidgetItem *rowWithSubject(QTreeWidget *list, const QString &subject)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(Tfrm_zpravy::ColPredmet) == subject)
            return list->topLevelItem(i);
    return nullptr;
}
} // namespace

class TestZpravy : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    // Builds a fresh environment, resets the settings to Czech and writes three messages: a.mes is
    // Czech and unread with CRLF endings and a two-line body, b.mes is Czech and already marked
    // True, and c.mes is English and unread.
    void prepare()
    {
        env = std::make_unique<TestEnv>(false);
        env->installLanguages();
        Settings = TSettings();
        Settings.Language = QStringLiteral("czech.ini");
        writeFile(env->home() + "messages/a.mes", "czech.ini\r\nFalse\r\nNový ceník\r\n1.12.2026\r\n-\r\nPlatí od ledna.\r\nDruhý řádek\r\n");
        writeFile(env->home() + "messages/b.mes", "czech.ini\nTrue\nPřečtená\n2.12.2026\n-\nUž přečteno\n");
        writeFile(env->home() + "messages/c.mes", "english.ini\nFalse\nNew prices\n1.12.2026\n-\nFrom January.\n");
    }

private slots:
    // Runs after each test. Tests that never call prepare leave env empty, and resetting an empty
    // pointer does nothing.
    void cleanup() { env.reset(); }

    // Only the Czech messages are listed and counted while the program runs in Czech.
    void listsTheProgramLanguageOnly()
    {
        prepare();
        Tfrm_zpravy window;
        // Only a.mes counts as unread Czech: b.mes is marked True and c.mes is English. Counting
        // does not fill the list while the window is hidden.
        QCOMPARE(window.nactiZpravy(false), 1);
        QCOMPARE(window.lvMessages->topLevelItemCount(), 0);
        window.show();
        QCOMPARE(window.lvMessages->topLevelItemCount(), 2);
        QVERIFY(rowWithSubject(window.lvMessages, "Nový ceník"));
        QVERIFY(rowWithSubject(window.lvMessages, "Přečtená"));
        QVERIFY(!rowWithSubject(window.lvMessages, "New prices"));
        QCOMPARE(rowWithSubject(window.lvMessages, "Nový ceník")->text(Tfrm_zpravy::ColDatum), QString("1.12.2026"));
        QVERIFY(window.lvMessages->isColumnHidden(Tfrm_zpravy::ColPosition));
        QCOMPARE(window.windowTitle(), QString("Zprávy"));

        Settings.Language = QStringLiteral("english.ini");
        // Passing true refills the list for the new language, so it now holds only c.mes, which is
        // also the one unread message.
        QCOMPARE(window.nactiZpravy(true), 1);
        QCOMPARE(window.lvMessages->topLevelItemCount(), 1);
    }

    // Shown for three seconds, an unread message is marked read: its file is rewritten.
    void marksReadAfterShowing()
    {
        prepare();
        Tfrm_zpravy window;
        window.show();
        QTreeWidgetItem *row = rowWithSubject(window.lvMessages, "Nový ceník");
        window.lvMessages->setCurrentItem(row);
        // The CRLF endings are stripped and the two body lines are joined with a newline.
        QCOMPARE(window.richText->toPlainText(), QString("Platí od ledna.\nDruhý řádek"));
        QVERIFY(window.Timer->isActive());
        QCOMPARE(window.Timer->interval(), 3000);
        // UserRole on the icon column holds 1 for an unread row and 0 once the row is marked read.
        QCOMPARE(row->data(Tfrm_zpravy::ColIcon, Qt::UserRole).toInt(), 1);
        window.TimerTimer();
        QVERIFY(!window.Timer->isActive());
        QCOMPARE(row->data(Tfrm_zpravy::ColIcon, Qt::UserRole).toInt(), 0);
        // The rewritten file has LF endings, the flag set to True and the body lines joined by \v,
        // so the body fits on one line.
        QCOMPARE(readFile(env->home() + "messages/a.mes"),
                 QByteArray("czech.ini\nTrue\nNový ceník\n1.12.2026\n-\nPlatí od ledna.\vDruhý řádek\n"));
        // After marking a.mes read, no unread Czech message is left.
        QCOMPARE(window.nactiZpravy(false), 0);
        // Read again, the one-line body shows as the same lines.
        window.hide();
        // Showing the window again reloads the list from disk, which proves the \v is turned back
        // into a line break.
        window.show();
        window.lvMessages->setCurrentItem(rowWithSubject(window.lvMessages, "Nový ceník"));
        QCOMPARE(window.richText->toPlainText(), QString("Platí od ledna.\nDruhý řádek"));
    }

    // A read message is not rewritten; a message whose file vanished is not written again.
    void readAndVanishedFilesStayAsTheyAre()
    {
        prepare();
        Tfrm_zpravy window;
        window.show();
        window.lvMessages->setCurrentItem(rowWithSubject(window.lvMessages, "Přečtená"));
        const QDateTime modified = QFileInfo(env->home() + "messages/b.mes").lastModified();
        // The file is rewritten with CRLF endings after it was selected. If the timer rewrote it,
        // the endings would change to LF.
        writeFile(env->home() + "messages/b.mes", "czech.ini\r\nTrue\r\nPřečtená\r\n2.12.2026\r\n-\r\nUž přečteno\r\n");
        window.TimerTimer();
        QCOMPARE(readFile(env->home() + "messages/b.mes"),
                 QByteArray("czech.ini\r\nTrue\r\nPřečtená\r\n2.12.2026\r\n-\r\nUž přečteno\r\n"));
        Q_UNUSED(modified);

        QTreeWidgetItem *row = rowWithSubject(window.lvMessages, "Nový ceník");
        window.lvMessages->setCurrentItem(row);
        // The file is deleted while its row is current. The timer must neither recreate the file
        // nor mark the row read.
        QVERIFY(QFile::remove(env->home() + "messages/a.mes"));
        window.TimerTimer();
        QVERIFY(!QFile::exists(env->home() + "messages/a.mes"));
        QCOMPARE(row->data(Tfrm_zpravy::ColIcon, Qt::UserRole).toInt(), 1);
    }

    void noMessagesFolder()
    {
        // There is no prepare here, so the home folder has no messages folder at all.
        TestEnv env(false);
        env.installLanguages();
        Settings = TSettings();
        Tfrm_zpravy window;
        window.show();
        QCOMPARE(window.lvMessages->topLevelItemCount(), 0);
        QCOMPARE(window.nactiZpravy(false), 0);
    }

    // The about window: the installed version, the links from the language file.
    void aboutWindow()
    {
        TestEnv env(false);
        env.installLanguages();
        Settings = TSettings();
        Settings.Language = QStringLiteral("czech.ini");
        Settings.Version = QStringLiteral("1.10");
        // Records every URL the window asks to open, instead of opening it.
        TRecordingDialogs dialogs;
        Tfrm_about about;
        QCOMPARE(about.valueAktVerze->text(), QString("1.10"));
        QCOMPARE(about.windowTitle(), QString("O programu"));
        QVERIFY(!about.STR_WEB_URL.isEmpty());
        about.lblWebClick();
        about.lblMailClick(about.lblMail);
        // A mail label with empty text opens nothing, so only two entries are expected: the web
        // link, then a mailto whose subject has its space encoded as %20.
        about.lblMail2->setText(QString());
        about.lblMailClick(about.lblMail2);
        QCOMPARE(dialogs.opened, QStringList({about.STR_WEB_URL, "mailto:" + about.lblMail->text() + "?Subject=Lormen%202007"}));

        about.lblWeb->SetHot(true);
        QCOMPARE(about.lblWeb->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // A mouse move over the window background at (2,2), away from the link, clears the hot
        // state and turns the link black again.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&about, &move);
        QVERIFY(!about.lblWeb->IsHot());
        QCOMPARE(about.lblWeb->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }

    // A look at the messages window with two messages and at the about window (only under a
    // real display with LORMEN_LOOK_DIR set).
    void look()
    {
        const QString folder = qEnvironmentVariable("LORMEN_LOOK_DIR");
        // Screenshots need a real display and a folder to save them in, so the test is skipped
        // under the offscreen platform.
        if (folder.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("a look needs a display and LORMEN_LOOK_DIR");
        prepare();
        Tfrm_zpravy window;
        window.move(60, 60);
        window.show();
        window.lvMessages->setCurrentItem(rowWithSubject(window.lvMessages, "Nový ceník"));
        // Marks the message read before the capture, so the picture shows the read icon.
        window.TimerTimer();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // Captures the whole screen with the external import tool. A non-zero exit code fails the
        // test.
        QCOMPARE(QProcess::execute("import", {"-window", "root", folder + "/look17-messages.png"}), 0);
        window.hide();

        Settings.Version = QStringLiteral("1.10");
        Tfrm_about about;
        about.move(60, 60);
        about.show();
        about.lblWeb->SetHot(true);
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCoreApplication::processEvents();
        QCOMPARE(QProcess::execute("import", {"-window", "root", folder + "/look17-about.png"}), 0);
    }

    // The main window's items open the updater with one job each, whether connected or not.
    void mainWindowItems()
    {
        TestEnv env(false);
        env.installLanguages();
        Settings = TSettings();
        TTarnovka main({QStringLiteral("lormen")});
        QList<QPair<bool, bool>> jobs;
        // Replaces the real updater with a recorder that logs the two flags of each call and
        // returns false.
        main.UpdaterDialog = [&jobs](bool checkVersion, bool downloadMessages) {
            jobs << qMakePair(checkVersion, downloadMessages);
            return false;
        };
        // Checks that every item is enabled, and puts the item's text in the failure message.
        for (QAction *item : {main.mnuDataZpravy, main.mnuDataZpravyAkt, main.mnuDataAktualizaceSW, main.mnuHlpAbout,
                              main.btnAbout})
            QVERIFY2(item->isEnabled(), qPrintable(item->text()));
        main.mnuDataZpravyAkt->trigger();
        main.mnuDataAktualizaceSW->trigger();
        // The "update messages" item asks only for message download, and the "software update"
        // item asks only for a version check, in the order they were triggered.
        QCOMPARE(jobs, (QList<QPair<bool, bool>>{{false, true}, {true, false}}));
    }
};

// The moc include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestZpravy)
#include "tst_zpravy.moc"
