#pragma once
// Test fixture: a fresh program directory and a fresh embedded database per test.
#include "app/clock.h"
#include "app/dialogs.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QSqlDatabase>
#include <QSize>
#include <QSqlRecord>
#include <QVariantList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TestEnv
{
public:
    // withDatabase false gives just the program directory.
    explicit TestEnv(bool withDatabase = true);
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    QString home() const;          // the program directory, ending in "/"
    QString databaseDir() const;   // home() + "db/"
    QString databaseFile() const;  // databaseDir() + "TARN07.GDB"
    // A QIBASE connection of its own to the fixture's database (opened on first use).
    QSqlDatabase connection(const QString &name = QStringLiteral("tst"));

    // The schema of the source tree.
    static QString schema();
    // Copies the shipped language files into the program directory's "lng/".
    void installLanguages() const;
    // The program directory's settings.ini, and a way to give it a content of the test's.
    QString settingsFile() const;
    void writeSettings(const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
    QStringList m_connections;
};

class TDataModule_faktura;
class TDataModule_main;

// A fresh program directory and database with the program's main and invoices data modules
// on it, installed as the program's and connected as the program connects them (`connected`
// tells whether that worked); an invoice write does not wait for the workstation's turn.
class TInvoicingEnv
{
public:
    TInvoicingEnv();
    ~TInvoicingEnv();
    TInvoicingEnv(const TInvoicingEnv &) = delete;
    TInvoicingEnv &operator=(const TInvoicingEnv &) = delete;

    TestEnv env;
    std::unique_ptr<TDataModule_main> main;
    std::unique_ptr<TDataModule_faktura> invoices;
    bool connected = false;
};

// Runs `act` on the modal window of type W as soon as it is open (and is not `other`). A window
// `act` leaves open (a check in it failed) is closed, so that the test goes on to report it
// instead of waiting for the window forever.
template <class W>
void whenOpens(const std::function<void(W &)> &act, QWidget *other = nullptr)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act, other] {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window || window == other)
            return;
        poll->stop();
        poll->deleteLater();
        const QPointer<QWidget> opened(window);
        act(*window);
        if (opened && opened->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(opened.data()))
                dialog->reject();
            else
                opened->close();
        }
    });
    poll->start(20);
}

// Fixes the program's clock ("now" and "today") at `moment` for the guard's life.
class TFixedClock
{
public:
    explicit TFixedClock(const QDateTime &moment) { SetNow(moment); }
    ~TFixedClock() { SetNow(QDateTime()); }
    TFixedClock(const TFixedClock &) = delete;
    TFixedClock &operator=(const TFixedClock &) = delete;
};

// The shop's time zone (Europe/Prague, with its spring and autumn clock changes) for the
// guard's life, whatever zone the machine is in; the previous zone afterwards.
class TShopTimeZone
{
public:
    TShopTimeZone();
    ~TShopTimeZone();
    TShopTimeZone(const TShopTimeZone &) = delete;
    TShopTimeZone &operator=(const TShopTimeZone &) = delete;

private:
    QByteArray m_previous;
    bool m_wasSet = false;
};

// Message boxes and questions answered at once; detached programs recorded (and, when
// `startForReal` is set, also started).
class TRecordingDialogs : public TDialogs
{
public:
    TRecordingDialogs() { SetDialogs(this); }
    ~TRecordingDialogs() override { SetDialogs(nullptr); }

    void ShowText(const QString &text) override { texts << text; }
    void ShowError(const QString &text, const QString &details) override
    {
        errors << text;
        errorDetails << details;
    }
    bool Ask(const QString &text, const QString &caption) override
    {
        questions << text;
        Q_UNUSED(caption);
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    // Answered from `choices` in order, then as if closed without a choice.
    int Choose(const QString &text, const QString &caption, const QStringList &buttons, int escapeButton) override
    {
        questions << text;
        Q_UNUSED(caption);
        choiceButtons << buttons;
        return choices.isEmpty() ? escapeButton : choices.takeFirst();
    }
    // The name from `fileNames`, the filter entry at the index from `filterChoices` (the first
    // entry, as the dialog opens, when none is given); the filter is recorded in `fileFilters`,
    // `proposed` in `proposals`.
    QString SaveFileName(const QString &filter, const QString &proposed, QString *chosenFilter) override
    {
        fileFilters << filter;
        proposals << proposed;
        const int choice = filterChoices.isEmpty() ? 0 : filterChoices.takeFirst();
        if (chosenFilter)
            *chosenFilter = filter.split(QStringLiteral(";;")).value(choice);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString OpenFileName(const QString &filter) override
    {
        fileFilters << filter;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString FolderName(const QString &, const QString &) override
    {
        return folderNames.isEmpty() ? QString() : folderNames.takeFirst();
    }
    // Answered from `colors` in order (an invalid colour: cancelled), then cancelled; a
    // confirmed choice first puts `customChanges` (index → colour) into the custom colours.
    QColor ChooseColor(const QColor &, TCustomColors &custom) override
    {
        const QColor chosen = colors.isEmpty() ? QColor() : colors.takeFirst();
        customSeen << custom;
        if (chosen.isValid())
            for (auto change = customChanges.cbegin(); change != customChanges.cend(); ++change)
                custom[size_t(change.key())] = change.value();
        return chosen;
    }
    qint64 StartDetached(const QString &program, const QStringList &arguments) override
    {
        started << (QStringList{program} + arguments);
        return startForReal ? TDialogs::StartDetached(program, arguments) : 4242;
    }

    void OpenUrl(const QString &address) override { opened << address; }
    // Recorded by object name, and closed at once unless `runDialog` answers it.
    int RunDialog(QDialog &dialog) override
    {
        dialogsRun << dialog.objectName();
        return runDialog ? runDialog(dialog) : int(QDialog::Rejected);
    }

    QStringList texts, errors, errorDetails, questions, fileNames, fileFilters, folderNames, opened, proposals;
    QList<int> filterChoices;
    QList<QColor> colors;
    QMap<int, QColor> customChanges;
    QList<TCustomColors> customSeen; // the custom colours each colour dialog started with
    QList<bool> answers;
    QList<int> choices;
    QList<QStringList> choiceButtons;
    QList<QStringList> started;
    bool startForReal = false;
    QStringList dialogsRun;
    std::function<int(QDialog &)> runDialog;
};

// Writes a picture of one colour (a logo, a background) to `path`; returns the path.
QString WritePicture(const QString &path, const QSize &size, const QColor &color);

// Statements of a test on a connection of its own: every value bound, a failure fails the test.
void ExecChecked(QSqlDatabase db, const QString &sql, const QVariantList &values = {});
// A table's row by ID (empty when there is none) and its number of rows (-1 on failure).
// Table names are the test's own.
QSqlRecord RowOf(QSqlDatabase db, const QString &table, int id);
int CountOf(QSqlDatabase db, const QString &table);

class TDataModule_main;

// Connects the module to the database of Settings.Database.Path as the program does once it
// has started: connected, the shared transaction running and the lists open.
bool ConnectAsProgram(TDataModule_main &module);

// Waits (processing events) until a process that is not our child has ended.
bool WaitForPid(qint64 pid, int timeoutMs = 60000);
