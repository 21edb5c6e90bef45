#pragma once
// The updater: checks the update server for a newer program version and installs it, and
// downloads new short messages into "messages/". An update is installed only when its list
// carries the publisher's signature and every file matches the size and checksum the list
// gives.
#include "online/updatelogic.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class Tfrm_updater : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_updater(QWidget *parent = nullptr);
    ~Tfrm_updater() override;

    // Texts of the section "frmUpdater".
    void Jazyk(const QString &languageFile);

    // The two jobs, set by whoever opens the window.
    bool CheckVersion = false;
    bool DownloadMessages = false;

    // The update server ("Update", "Server"), e.g. "https://update.lormen.example/"; every
    // address asked for is a path under "/update/" on it. Plain HTTP to another computer only
    // with AllowHttp ("Update", "AllowHttp"); see UpdateServerUrl.
    QString ServerAddress;
    bool AllowHttp = false;
    // The publisher's public key the update list's signature is checked with (raw 32 bytes);
    // the key compiled in unless a test gives its own.
    QByteArray PublicKey;
    // A connection that stalls this long without any data ends with STR_CONNECT_ERR.
    int TimeoutMs = 30000;
    // The longest a whole download may take, however the data trickles in: one of at most
    // MaxTextBody bytes (the version, the lists, a message, a small file) and a larger one.
    int TextTimeLimitMs = 60000;
    int FileTimeLimitMs = 15 * 60000;
    // The most an update archive may unpack to.
    qint64 UnpackLimit = MaxUnpackedSize;
    // The running program an update replaces, the process the replacer waits for, and the
    // replacer program itself.
    QString ProgramPath;
    qint64 ProgramPid = 0;
    QString ReplacerPath;
    // The program the system's packages installed (IsInstalledProgram): a newer version is
    // offered as its package, opened in the web browser for the user to install, and no file
    // of the program is ever replaced.
    bool SystemPackage = false;
    // Opens the messages window (modally).
    std::function<void()> ShowMessages;
    // Ends the program after the replacer started; EndRequested tells whoever opened the window.
    std::function<void()> EndApplication;
    bool EndRequested = false;

    // Appends a line to the log and shows it in the status line.
    void Report(const QString &text);

    enum class TFetch { Ok, ConnectError, NotFound, TooLarge, Refused, Cancelled };
    // GETs "/update/" + `path` into `body`, at most `limit` bytes, with progress shown and the
    // window responsive. A connection error is shown once per window (STR_CONNECT_ERR); a
    // larger body is cut off and refused; a redirect to another scheme, host or port and a
    // download past its time limit are refused (Refused, told once). With `missingAllowed`
    // a file the server does not have gives NotFound and nothing is shown.
    TFetch Fetch(const QString &path, qint64 limit, QByteArray &body, bool missingAllowed = false);
    // Fetch, then writes the body to `localPath` whole or not at all.
    TFetch DownloadFile(const QString &path, const QString &localPath, qint64 limit);

    struct TCheck
    {
        bool Reached = false; // the version and the message list came; false after any failure
        bool Newer = false;
        int ServerCount = 0;
        QString ServerVersion;
    };
    // Asks the server for its version and message list.
    TCheck CheckVersions();
    // Downloads the new messages; the stored count rises to the newest message up to which
    // every one is here (a refused message is fetched again next time).
    void DownloadNewMessages(int serverCount);
    // Downloads and installs the update of `serverVersion` into an emptied "update/": nothing
    // of the program is replaced unless the list is signed by the publisher for that version
    // and every file of it arrived with the size and checksum the list gives.
    void Updater(const QString &serverVersion);
    // Runs the jobs once, then closes the window.
    void tmrUpdaterTimer();
    // Stops the running download; the jobs end.
    void btnCancelClick();

    // Controls.
    QPlainTextEdit *memoUpdater = nullptr;
    QLabel *sbUpdater = nullptr;
    QProgressBar *progressUpdater = nullptr;
    QPushButton *btnCancel = nullptr;
    QNetworkAccessManager *http = nullptr;
    QTimer *tmrUpdater = nullptr;

    // Texts.
    QString STR_UPD_YOURVER, STR_UPD_ACTVER, STR_UPD_DWNL_FLIST, STR_UPD_DWNL_FILE, STR_UPD_DONE,
        STR_UPD_RECOMMEND, STR_UPD_INST, STR_UPD_AVAIL, STR_UPD_NOTNEED, STR_CONNECT_ERR, STR_CONNECTING,
        STR_NEWMESSAGE, STR_NOMESSAGE, STR_OPENMESSAGES1, STR_OPENMESSAGES2;
    QString STR_UPD_TOOLARGE, STR_UPD_REFUSED, STR_UPD_BADVERSION, STR_UPD_CHECKSUM, STR_UPD_ABANDONED,
        STR_UPD_CANCELLED, STR_UPD_UNZIP_FAILED, STR_UPD_NOPROGRAM, STR_UPD_REPLACER_FAILED;
    QString STR_UPD_UNSIGNED, STR_UPD_BADSIGNATURE, STR_UPD_SIZE, STR_UPD_LISTVERSION, STR_UPD_INSECURE,
        STR_UPD_HTTP, STR_UPD_REDIRECT, STR_UPD_TIMEOUT, STR_UPD_UNPACK_UNSAFE, STR_UPD_UNPACK_TOOLARGE;
    QString STR_UPD_PACKAGE;

protected:
    void reject() override;

private:
    // A line in bug.log.
    void logLine(const QString &text);
    // Logs a refused or malformed item from the server (also into bug.log).
    void refuse(const QString &text);
    // Abandons the update: logged and shown.
    void abandon(const QString &text);
    // Both: what was refused into the logs, `shown` to the user.
    void refuseUpdate(const QString &logged, const QString &shown);
    // Shows the first failure of the window; the later ones only go into the log.
    void failOnce(const QString &text);
    QString url(const QString &path) const;
    // The two jobs as the switches ask.
    void runJobs();
    void applyProxy();

    QUrl m_server; // the checked server address, invalid until the jobs start
    bool m_finished = false;
    bool m_connectErrorShown = false;
    bool m_cancelled = false;
    bool m_busy = false;
    QNetworkReply *m_reply = nullptr;
};

// The running program's folder for its update archives, "update/" in the program directory.
QString UpdateFolder();

// Opens the updater modally with the given jobs; the messages it offers open in the messages
// window. Returns true when an update was started and the program has to end; the caller ends
// it.
bool RunUpdaterDialog(QWidget *parent, bool checkVersion, bool downloadMessages);
// Opens the updater beside the program's windows (not modal) and returns at once: its jobs run
// in the program's event loop, the window closes and deletes itself when they are done, and an
// update it started calls `endApplication`.
Tfrm_updater *OpenUpdaterWindow(QWidget *parent, bool checkVersion, bool downloadMessages,
                                std::function<void()> endApplication);
