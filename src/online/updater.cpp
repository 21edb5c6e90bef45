/*
 * Runs the update window: a short timer after the window opens, it checks the configured server
 * address, fetches the server's version text and message list, and then may download new messages
 * and offer or install a newer program. Every download goes through Fetch, which runs a nested
 * event loop with a size cap, a check on each redirect, an overall time limit and cancellation,
 * and turns the outcome into a TFetch value. Updater fetches the signed file list and every listed
 * file into the update folder, checks them, unpacks archives, puts the other files beside the
 * program, then starts a separate replacer and asks the application to end. runJobs sets m_server
 * before any Fetch. m_cancelled and m_connectErrorShown make later steps skip, and m_busy and
 * m_reply let the cancel button or closing the window abort the running step. The window opens
 * either modeless and deleted on close, or as a modal dialog that reports whether the program
 * should end.
 */
#include "online/updater.h"

#include "app/dialogs.h"
#include "app/errorlog.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/paths.h"
#include "app/texttemplate.h"
#include "online/messages.h"
#include "online/updatelogic.h"
#include "online/updatesignature.h"
#include "online/zpravy.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

// The staging folder under the program's files; the list and every update file are written and
// checked here before anything installed is replaced.
QString UpdateFolder()
{
    return ProgramFile(QStringLiteral("update"));
}

namespace {
// QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves a
// file already at `path` as it was; commit also reports an earlier write error.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// Writes a file that must not be there yet: nothing already checked is overwritten.
bool writeNew(const QString &path, const QByteArray &bytes)
{
    // NewOnly makes open fail when the path exists, so a file written earlier in this update is
    // never replaced by a later one; true only when every byte was written and flushed.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size() && file.flush();
}
} // namespace

// Builds the widgets, copies the update settings, key, program path and pid, and starts the
// single-shot timer, so the jobs run only once the window is shown and an event loop is running.
Tfrm_updater::Tfrm_updater(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdater"));
    setWindowTitle(QStringLiteral("Aktualizace"));
    resize(520, 300);
    memoUpdater = new QPlainTextEdit(this);
    memoUpdater->setReadOnly(true);
    progressUpdater = new QProgressBar(this);
    progressUpdater->setRange(0, 100);
    progressUpdater->setValue(0);
    btnCancel = new QPushButton(QStringLiteral("Storno"), this);
    btnCancel->setEnabled(false); // only while something can be stopped
    sbUpdater = new QLabel(this);
    sbUpdater->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout;
    row->addWidget(progressUpdater, 1);
    row->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memoUpdater, 1);
    layout->addLayout(row);
    layout->addWidget(sbUpdater);
    connect(btnCancel, &QPushButton::clicked, this, &Tfrm_updater::btnCancelClick);

    http = new QNetworkAccessManager(this);
    // Only copied here; runJobs turns these into m_server and refuses an address that is not
    // allowed.
    ServerAddress = Settings.Update.Server;
    AllowHttp = Settings.Update.AllowHttp;
    PublicKey = PublisherKey();
    ProgramPath = QCoreApplication::applicationFilePath();
    ProgramPid = QCoreApplication::applicationPid();
    // The replacer is looked for among the program's files first, then in the executable's own
    // folder.
    ReplacerPath = ProgramFile(QStringLiteral("updater"));
    if (!QFileInfo::exists(ReplacerPath))
        ReplacerPath = QCoreApplication::applicationDirPath() + QStringLiteral("/updater");
    // Default end action; OpenUpdaterWindow and RunUpdaterDialog both replace it.
    EndApplication = [] { QCoreApplication::exit(0); };
    SystemPackage = IsInstalledProgram();

    tmrUpdater = new QTimer(this);
    tmrUpdater->setSingleShot(true);
    // After 500 ms tmrUpdaterTimer runs the jobs once.
    tmrUpdater->setInterval(500);
    connect(tmrUpdater, &QTimer::timeout, this, &Tfrm_updater::tmrUpdaterTimer);
    tmrUpdater->start();
    // Runs last, so the localized caption replaces the title set above.
    Jazyk(CurrentLanguageFile());
}

Tfrm_updater::~Tfrm_updater() = default;

// Loads every shown text from the section "frmUpdater" of the language file; the STR_ texts are
// templates that FormatTemplate fills later, so they must be loaded before any job reports.
void Tfrm_updater::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const auto text = [&](const char *key) { return file.Text(QStringLiteral("frmUpdater"), QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    btnCancel->setText(text("btnCancel"));
    STR_UPD_YOURVER = text("STR_UPD_YOURVER");
    STR_UPD_ACTVER = text("STR_UPD_ACTVER");
    STR_UPD_DWNL_FLIST = text("STR_UPD_DWNL_FLIST");
    STR_UPD_DWNL_FILE = text("STR_UPD_DWNL_FILE");
    STR_UPD_DONE = text("STR_UPD_DONE");
    STR_UPD_RECOMMEND = text("STR_UPD_RECOMMEND");
    STR_UPD_INST = text("STR_UPD_INST");
    STR_UPD_AVAIL = text("STR_UPD_AVAIL");
    STR_UPD_PACKAGE = text("STR_UPD_PACKAGE");
    STR_UPD_NOTNEED = text("STR_UPD_NOTNEED");
    STR_CONNECT_ERR = text("STR_CONNECT_ERR");
    STR_CONNECTING = text("STR_CONNECTING");
    STR_NEWMESSAGE = text("STR_NEWMESSAGE");
    STR_NOMESSAGE = text("STR_NOMESSAGE");
    STR_OPENMESSAGES1 = text("STR_OPENMESSAGES1");
    STR_OPENMESSAGES2 = text("STR_OPENMESSAGES2");
    STR_UPD_TOOLARGE = text("STR_UPD_TOOLARGE");
    STR_UPD_REFUSED = text("STR_UPD_REFUSED");
    STR_UPD_BADVERSION = text("STR_UPD_BADVERSION");
    STR_UPD_CHECKSUM = text("STR_UPD_CHECKSUM");
    STR_UPD_ABANDONED = text("STR_UPD_ABANDONED");
    STR_UPD_CANCELLED = text("STR_UPD_CANCELLED");
    STR_UPD_UNZIP_FAILED = text("STR_UPD_UNZIP_FAILED");
    STR_UPD_NOPROGRAM = text("STR_UPD_NOPROGRAM");
    STR_UPD_REPLACER_FAILED = text("STR_UPD_REPLACER_FAILED");
    STR_UPD_UNSIGNED = text("STR_UPD_UNSIGNED");
    STR_UPD_BADSIGNATURE = text("STR_UPD_BADSIGNATURE");
    STR_UPD_SIZE = text("STR_UPD_SIZE");
    STR_UPD_LISTVERSION = text("STR_UPD_LISTVERSION");
    STR_UPD_INSECURE = text("STR_UPD_INSECURE");
    STR_UPD_HTTP = text("STR_UPD_HTTP");
    STR_UPD_REDIRECT = text("STR_UPD_REDIRECT");
    STR_UPD_TIMEOUT = text("STR_UPD_TIMEOUT");
    STR_UPD_UNPACK_UNSAFE = text("STR_UPD_UNPACK_UNSAFE");
    STR_UPD_UNPACK_TOOLARGE = text("STR_UPD_UNPACK_TOOLARGE");
}

// Shows a line in both the log view and the status bar, then processes pending events without user
// input, so the window repaints during long blocking steps.
void Tfrm_updater::Report(const QString &text)
{
    memoUpdater->appendPlainText(text);
    sbUpdater->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Log lines carry the prefix "Update: "; an exception from the log is swallowed so that logging
// never ends a job.
void Tfrm_updater::logLine(const QString &text)
{
    try {
        AppendLog(QStringLiteral("Update: ") + text);
    } catch (const std::exception &) {
        // The log is the only witness; the window already shows it.
    }
}

// Shows the text inside the refused template and logs the bare text; it opens no dialog, so the
// caller decides whether the whole job stops.
void Tfrm_updater::refuse(const QString &text)
{
    Report(FormatTemplate(STR_UPD_REFUSED, {text}));
    logLine(text);
}

// Two report lines and one dialog that holds both the reason and the abandoned note.
void Tfrm_updater::abandon(const QString &text)
{
    Report(text);
    Report(STR_UPD_ABANDONED);
    Dialogs().ShowText(text + QLatin1Char('\n') + STR_UPD_ABANDONED);
}

// The log gets the detailed `logged` text (sizes, hashes, paths) while the user sees the shorter
// `shown` one.
void Tfrm_updater::refuseUpdate(const QString &logged, const QString &shown)
{
    refuse(logged);
    abandon(shown);
}

// Only the first failure of a run gets a dialog; the flag also makes runJobs and
// DownloadNewMessages skip their later steps, so after a timeout in CheckVersions no "no new
// message" dialog follows.
void Tfrm_updater::failOnce(const QString &text)
{
    if (m_connectErrorShown)
        return;
    m_connectErrorShown = true;
    Report(text);
    Dialogs().ShowText(text);
}

QString Tfrm_updater::url(const QString &path) const
{
    QUrl address = m_server;
    QString base = address.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    address.setPath(base + QStringLiteral("/update/") + path);
    return address.toString(QUrl::FullyEncoded);
}

void Tfrm_updater::applyProxy()
{
    if (Settings.Update.ProxyUse && !Settings.Update.ProxyName.trimmed().isEmpty())
        http->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, Settings.Update.ProxyName.trimmed(),
                                     quint16(qBound(0, Settings.Update.ProxyPort, 65535))));
    else
        http->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

// Downloads one server file into `body`, at most `limit` bytes, and needs a valid m_server; once
// cancelled, every later call returns Cancelled at once without sending a request.
Tfrm_updater::TFetch Tfrm_updater::Fetch(const QString &path, qint64 limit, QByteArray &body, bool missingAllowed)
{
    body.clear();
    if (m_cancelled)
        return TFetch::Cancelled;
    if (!m_server.isValid())
        return TFetch::Refused;
    const QUrl address(url(path));
    QNetworkRequest request{address};
    // Ends a transfer that receives nothing for TimeoutMs; the overall timer below covers a
    // download that keeps trickling.
    request.setTransferTimeout(TimeoutMs);
    // Every redirect is looked at before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Lormen/") + Settings.Version);
    QNetworkReply *reply = http->get(request);
    // Kept so btnCancelClick can abort this reply.
    m_reply = reply;
    m_busy = true;
    btnCancel->setEnabled(true);
    progressUpdater->setValue(0);
    bool tooLarge = false;
    bool timedOut = false;
    QUrl refusedRedirect;
    // Reads at most limit + 1 − body.size() bytes, so the body can pass the limit by exactly one
    // byte, which is how too much data is seen: with a limit of 65536, a body of 65537 bytes
    // aborts the download.
    const auto take = [&] {
        body += reply->read(limit + 1 - body.size());
        if (body.size() > limit && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    // A Content-Length above the limit aborts before any of the body arrives.
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    // The target is resolved against the reply's current address, so relative redirects work, and
    // it is compared with the first address, not the previous hop; only a same-origin target is
    // followed.
    connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl &target) {
        const QUrl next = reply->url().resolved(target);
        if (IsSameOrigin(address, next)) {
            emit reply->redirectAllowed();
        } else {
            refusedRedirect = next;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, &loop, take);
    // An unknown total (−1) shows 0 percent.
    connect(reply, &QNetworkReply::downloadProgress, &loop, [this](qint64 received, qint64 total) {
        progressUpdater->setValue(total > 0 ? int(received * 100 / total) : 0);
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // However slowly the data comes, the download ends at its time limit.
    QTimer overall;
    overall.setSingleShot(true);
    // A limit above MaxTextBody can only be a file of an update, which gets the longer
    // FileTimeLimitMs.
    const int timeLimit = limit > MaxTextBody ? FileTimeLimitMs : TextTimeLimitMs;
    connect(&overall, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    overall.start(timeLimit);
    // A reply that already finished has already sent `finished`, so the loop would never be quit.
    if (!reply->isFinished())
        loop.exec();
    overall.stop();
    // The program ending leaves every event loop: what came so far is not used.
    if (!reply->isFinished()) {
        m_cancelled = true;
        reply->abort();
    }
    // Takes the data still buffered; skipped after a refusal for size so the body stays at limit +
    // 1 bytes.
    if (!tooLarge)
        take();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    // Cleared before deleteLater so a later cancel never aborts a deleted reply.
    m_reply = nullptr;
    m_busy = false;
    btnCancel->setEnabled(false);
    reply->deleteLater();

    const QString shownPath = QStringLiteral("/update/") + path;
    // On any failure the caller gets an empty body, never part of a file.
    if (tooLarge || refusedRedirect.isValid() || timedOut || m_cancelled || error != QNetworkReply::NoError)
        body.clear();
    // The own flags are checked before `error`, because each abort above also leaves the reply
    // with an error; size comes first, then redirect, timeout and cancel.
    if (tooLarge) {
        refuse(FormatTemplate(STR_UPD_TOOLARGE, {shownPath}));
        return TFetch::TooLarge;
    }
    if (refusedRedirect.isValid()) {
        // User info is removed and the text cut to 300 characters before it is logged or shown.
        const QString target = refusedRedirect.toString(QUrl::RemoveUserInfo).left(300);
        logLine(QStringLiteral("%1: redirect to %2 refused").arg(address.toString(), target));
        failOnce(FormatTemplate(STR_UPD_REDIRECT, {target}));
        return TFetch::Refused;
    }
    if (timedOut) {
        logLine(QStringLiteral("%1: not downloaded within %2 ms").arg(address.toString()).arg(timeLimit));
        failOnce(FormatTemplate(STR_UPD_TIMEOUT, {shownPath}));
        return TFetch::Refused;
    }
    if (m_cancelled) {
        Report(STR_UPD_CANCELLED);
        return TFetch::Cancelled;
    }
    if (error != QNetworkReply::NoError) {
        logLine(QStringLiteral("%1: %2").arg(address.toString(), errorText));
        // A 404 is logged but not shown when the caller allows a missing file, so a missing
        // signature can be told apart from a broken connection.
        if (missingAllowed && error == QNetworkReply::ContentNotFoundError)
            return TFetch::NotFound;
        failOnce(STR_CONNECT_ERR);
        return TFetch::ConnectError;
    }
    progressUpdater->setValue(100);
    return TFetch::Ok;
}

// Fetch plus writeWhole; a failed write is refused and returned as ConnectError, so callers handle
// it like a failed download.
Tfrm_updater::TFetch Tfrm_updater::DownloadFile(const QString &path, const QString &localPath, qint64 limit)
{
    QByteArray body;
    const TFetch result = Fetch(path, limit, body);
    if (result == TFetch::Ok && !writeWhole(localPath, body)) {
        refuse(localPath);
        return TFetch::ConnectError;
    }
    return result;
}

// Any failed fetch returns an empty TCheck with Reached false, so runJobs skips both jobs; an
// installed version that does not parse is only refused, and Newer stays false.
Tfrm_updater::TCheck Tfrm_updater::CheckVersions()
{
    TCheck check;
    Report(FormatTemplate(STR_UPD_YOURVER, {Settings.Version}));
    const auto installed = ParseVersion(Settings.Version);
    if (!installed)
        refuse(FormatTemplate(STR_UPD_BADVERSION, {Settings.Version.left(40)}));
    Report(STR_CONNECTING);

    QByteArray versionBody;
    if (Fetch(QStringLiteral("currversion.txt"), MaxTextBody, versionBody) != TFetch::Ok)
        return {};
    // Only the first 255 bytes of the version body are decoded.
    check.ServerVersion = DecodeFileText(versionBody.left(255)).trimmed();
    // The message list is saved here so DownloadNewMessages can read it again, along with its
    // SaveAs keys.
    QDir().mkpath(MessagesFolder());
    const QString listPath = MessagesFolder() + QStringLiteral("/filelist.txt");
    if (DownloadFile(QStringLiteral("messages/filelist.txt"), listPath, MaxTextBody) != TFetch::Ok)
        return {};
    const TMessageList list = ReadMessageList(listPath);
    for (const QString &problem : list.Problems)
        refuse(problem);
    check.ServerCount = list.Count;
    check.Reached = true;

    Report(FormatTemplate(STR_UPD_ACTVER, {check.ServerVersion}));
    // An empty server version is neither refused nor newer.
    if (!check.ServerVersion.isEmpty()) {
        const auto server = ParseVersion(check.ServerVersion);
        if (!server)
            refuse(FormatTemplate(STR_UPD_BADVERSION, {check.ServerVersion.left(40)}));
        else if (installed)
            check.Newer = IsNewerVersion(*installed, *server);
    }
    return check;
}

// Fetches each new message section the saved list names and then stores how far the messages are
// complete. For example, with Count 5 and 2 installed the sections of messages 5, 4 and 3 are
// fetched; if 4 is refused, `stored` holds 5 and 3, the count stored is 3, and next time the first
// two sections (5 and 4) are fetched again.
void Tfrm_updater::DownloadNewMessages(int serverCount)
{
    const QString listPath = MessagesFolder() + QStringLiteral("/filelist.txt");
    const TMessageList list = ReadMessageList(listPath);
    const QStringList fetch = MessagesToFetch(list, Settings.Messages);
    if (fetch.isEmpty()) {
        Report(STR_NOMESSAGE);
        Dialogs().ShowText(STR_NOMESSAGE);
        return;
    }
    const TIniFile ini(listPath);
    QSet<QString> stored;
    for (const QString &section : fetch) {
        Report(FormatTemplate(STR_UPD_DWNL_FILE, {QStringLiteral("/update/messages/") + section}));
        const QString saveAs = ini.ReadString(section, QStringLiteral("SaveAs"), QString()).trimmed();
        QString reason;
        // `reason` stays empty for a safe name without ".mes", hence the fallback text.
        if (!IsSafeServerName(saveAs, &reason) || !saveAs.endsWith(QLatin1String(".mes"), Qt::CaseInsensitive)) {
            refuse(QStringLiteral("[%1] SaveAs \"%2\": %3")
                       .arg(section, saveAs.left(MaxServerNameLength),
                            reason.isEmpty() ? QStringLiteral("not a message file name") : reason));
            continue;
        }
        QByteArray body;
        const TFetch result = Fetch(QStringLiteral("messages/") + section, MaxTextBody, body);
        // Fetch already refused and reported it; only this message is skipped.
        if (result == TFetch::TooLarge)
            continue;
        if (result != TFetch::Ok)
            break; // what was saved stays; the rest comes next time
        if (!IsMessageText(body, &reason)) {
            refuse(QStringLiteral("/update/messages/%1: %2").arg(section, reason));
            continue;
        }
        const QString path = MessagesFolder() + QLatin1Char('/') + saveAs;
        // A message fetched again after a refusal of another keeps its read mark.
        const auto here = ReadRegularFile(path, MaxTextBody);
        // A file already holding the same message is left unwritten but still counts as stored.
        if (!(here && IsSameMessage(ParseMessage(*here), ParseMessage(body))) && !writeWhole(path, body)) {
            refuse(path);
            break;
        }
        stored.insert(section);
    }
    const int count = StoredMessageCount(list, Settings.Messages, stored);
    if (count != Settings.Messages)
        logLine(QStringLiteral("messages stored up to %1 of %2").arg(count).arg(serverCount));
    if (m_connectErrorShown || m_cancelled) {
        // Only the failure is said; what arrived counts.
        if (count != Settings.Messages) {
            Settings.Messages = count;
            WriteSettings();
        }
        return;
    }
    // Nothing stored (every message refused) says that there is no message, even though some were
    // listed.
    const QString done = stored.isEmpty() ? STR_NOMESSAGE : STR_NEWMESSAGE;
    Report(done);
    Dialogs().ShowText(done);
    if (count != Settings.Messages) {
        Settings.Messages = count;
        WriteSettings();
    }
    // Only asks when there are unread messages and a way to show them has been set.
    const int unread = NewMessageCount();
    if (unread > 0 && Dialogs().Ask(FormatTemplate(STR_OPENMESSAGES1, {QString::number(unread)}), STR_OPENMESSAGES2)
        && ShowMessages)
        ShowMessages();
}

// Installs the newer version in stages: an empty staging folder, a signed list, every listed file
// checked by size and SHA-256, archives unpacked, other files put beside the program, and then the
// replacer. Every failure stops before the next stage, so nothing is replaced unless every file
// arrived whole.
void Tfrm_updater::Updater(const QString &serverVersion)
{
    // The system's packages own an installed program's files.
    if (SystemPackage)
        return;
    // Nothing of an earlier update stays: every file in "update/" is one checked now.
    const QString folder = UpdateFolder();
    if (!EmptyFolder(folder)) {
        refuseUpdate(folder + QStringLiteral(": cannot be emptied"), FormatTemplate(STR_UPD_REFUSED, {folder}));
        return;
    }
    Report(STR_UPD_DWNL_FLIST);
    const QString listName = QStringLiteral("filelist.txt");
    QByteArray listBody, signature;
    if (Fetch(listName, MaxTextBody, listBody) != TFetch::Ok) {
        abandon(STR_UPD_DWNL_FLIST);
        return;
    }
    // A missing signature (404) is refused as unsigned; any other failure is handled like a failed
    // list download.
    const TFetch signatureFetch = Fetch(SignatureFileName(listName), MaxTextBody, signature, true);
    if (signatureFetch == TFetch::NotFound) {
        refuseUpdate(QStringLiteral("/update/%1: no signature").arg(listName), STR_UPD_UNSIGNED);
        return;
    }
    if (signatureFetch != TFetch::Ok) {
        abandon(STR_UPD_DWNL_FLIST);
        return;
    }
    QString reason;
    // The signature is checked over the exact downloaded bytes before the list is written or read.
    if (!VerifyListSignature(listBody, signature, PublicKey, &reason)) {
        refuseUpdate(QStringLiteral("/update/%1: %2").arg(listName, reason), STR_UPD_BADSIGNATURE);
        return;
    }
    const QString listPath = folder + QLatin1Char('/') + listName;
    if (!writeNew(listPath, listBody)) {
        refuseUpdate(listPath, FormatTemplate(STR_UPD_REFUSED, {listPath}));
        return;
    }
    const TUpdateList list = ReadUpdateList(listPath);
    // Every problem is logged; the dialog names only the first.
    if (!list.Problems.isEmpty()) {
        for (const QString &problem : list.Problems)
            refuse(problem);
        abandon(FormatTemplate(STR_UPD_REFUSED, {list.Problems.first()}));
        return;
    }
    // A list signed for another version (an older release sent again) is not installed.
    const auto listed = ParseVersion(list.Version);
    const auto offered = ParseVersion(serverVersion);
    const auto installed = ParseVersion(Settings.Version);
    // The list's version must equal the offered one in both directions and be newer than the
    // installed one: installed 1.9, offered 1.10 and a list for 1.10 pass; a list for 1.9 fails.
    // `listed` parses, because ReadUpdateList reports a malformed version as a problem.
    if (!offered || !installed || IsNewerVersion(*listed, *offered) || IsNewerVersion(*offered, *listed)
        || !IsNewerVersion(*installed, *listed)) {
        refuseUpdate(QStringLiteral("the signed list is for version %1; offered %2, installed %3")
                         .arg(list.Version, serverVersion.left(40), Settings.Version.left(40)),
                     FormatTemplate(STR_UPD_LISTVERSION, {list.Version}));
        return;
    }

    // Every file into "update/" first: nothing is replaced unless all of them arrived whole.
    for (const TUpdateFile &file : list.Files) {
        const QString shownPath = QStringLiteral("/update/") + file.Section;
        Report(FormatTemplate(STR_UPD_DWNL_FILE, {shownPath}));
        QByteArray body;
        // The listed size is the limit, so a larger body is TooLarge; a smaller one fails
        // MatchesListedFile.
        const TFetch result = Fetch(file.Section, file.Size, body);
        if (result == TFetch::TooLarge) {
            abandon(FormatTemplate(STR_UPD_SIZE, {shownPath}));
            return;
        }
        if (result != TFetch::Ok) {
            abandon(FormatTemplate(STR_UPD_DWNL_FILE, {shownPath}));
            return;
        }
        bool sizeDiffers = false;
        if (!MatchesListedFile(body, file, &sizeDiffers)) {
            // The log records the size and hash received next to the listed ones.
            refuseUpdate(QStringLiteral("%1: %2 bytes, SHA-256 %3; the list says %4 bytes, %5")
                             .arg(shownPath)
                             .arg(body.size())
                             .arg(QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()))
                             .arg(file.Size)
                             .arg(file.Sha256),
                         FormatTemplate(sizeDiffers ? STR_UPD_SIZE : STR_UPD_CHECKSUM, {shownPath}));
            return;
        }
        const QString saved = folder + QLatin1Char('/') + file.SaveAs;
        if (!writeNew(saved, body)) {
            refuseUpdate(saved, FormatTemplate(STR_UPD_REFUSED, {saved}));
            return;
        }
    }

    // Archives unpacked into "update/" (folders inside them dropped); each must hold its program.
    QString newProgram;
    for (const TUpdateFile &file : list.Files) {
        if (!file.Exe)
            continue;
        // Busy and cancellable while unpacking; the stop callback processes every event, user
        // input included, so a click on the cancel button can set m_cancelled.
        m_busy = true;
        btnCancel->setEnabled(true);
        const TUnpackResult unpacked =
            UnpackArchive(folder + QLatin1Char('/') + file.SaveAs, folder, UnpackLimit, [this] {
                QCoreApplication::processEvents();
                return m_cancelled;
            });
        m_busy = false;
        btnCancel->setEnabled(false);
        if (unpacked.Fault != TUnpackFault::None) {
            // UnsafeEntry and Exists share the unsafe text, Stopped shows cancelled, and Broken or
            // WriteFailed show that unpacking failed.
            const QString &text = unpacked.Fault == TUnpackFault::TooLarge ? STR_UPD_UNPACK_TOOLARGE
                                  : unpacked.Fault == TUnpackFault::UnsafeEntry || unpacked.Fault == TUnpackFault::Exists
                                      ? STR_UPD_UNPACK_UNSAFE
                                  : unpacked.Fault == TUnpackFault::Stopped ? STR_UPD_CANCELLED
                                                                            : STR_UPD_UNZIP_FAILED;
            refuseUpdate(file.SaveAs + QStringLiteral(": ") + unpacked.Reason, FormatTemplate(text, {file.SaveAs}));
            return;
        }
        // The program must be a regular file, not a link, named after the archive without its
        // extension; with several archives the last one checked is started.
        const QString program = folder + QLatin1Char('/') + ProgramInArchive(file.SaveAs);
        const QFileInfo info(program);
        if (!info.isFile() || info.isSymLink()) {
            abandon(FormatTemplate(STR_UPD_NOPROGRAM, {file.SaveAs}));
            return;
        }
        newProgram = program;
    }

    // The other files of the update take their places beside the program: read from
    // "update/" without following a link, checked again, and never written through a link.
    for (const TUpdateFile &file : list.Files) {
        if (file.Exe)
            continue;
        const QString source = folder + QLatin1Char('/') + file.SaveAs;
        // Read again through ReadRegularFile and checked against the list once more, since the
        // file waited in the staging folder between stages.
        const auto bytes = ReadRegularFile(source, MaxArchiveBody);
        if (!bytes || !MatchesListedFile(*bytes, file)) {
            refuseUpdate(source + QStringLiteral(": not the file checked"),
                         FormatTemplate(STR_UPD_CHECKSUM, {QStringLiteral("/update/") + file.Section}));
            return;
        }
        // Files that are not archives are replaced even when the update holds no new program; the
        // update then simply ends as done.
        if (!ReplaceFile(ProgramFile(file.SaveAs), *bytes)) {
            refuseUpdate(ProgramFile(file.SaveAs), FormatTemplate(STR_UPD_REFUSED, {ProgramFile(file.SaveAs)}));
            return;
        }
    }

    if (!newProgram.isEmpty()) {
        const QString oldVersion = Settings.Version;
        // The new version is stored before the replacer starts and put back when starting it
        // fails.
        Settings.Version = list.Version;
        WriteSettings();
        QFile::remove(ProgramPath + QStringLiteral(".old"));
        // The new program gets execute permission for its owner before it is handed to the
        // replacer.
        QFile(newProgram).setPermissions(QFile(newProgram).permissions() | QFile::ExeOwner | QFile::ExeUser);
        // The replacer gets the new program, the program to replace and this process's pid; a
        // result of 0 counts as not started.
        const qint64 started =
            Dialogs().StartDetached(ReplacerPath, {newProgram, ProgramPath, QString::number(ProgramPid)});
        if (started == 0) {
            Settings.Version = oldVersion;
            WriteSettings();
            abandon(FormatTemplate(STR_UPD_REPLACER_FAILED, {ReplacerPath}));
            return;
        }
        Report(STR_UPD_DONE);
        // RunUpdaterDialog returns this flag, so its caller learns that the program should end.
        EndRequested = true;
        if (EndApplication)
            EndApplication();
        return;
    }
    Report(STR_UPD_DONE);
}

// Runs twice: the first call runs the jobs, sets m_finished and calls itself, and the second
// closes the window with accept. An exception from the jobs is reported, so the window still
// closes.
void Tfrm_updater::tmrUpdaterTimer()
{
    tmrUpdater->stop();
    applyProxy();
    if (m_finished) {
        accept();
        return;
    }
    // Whatever goes wrong inside (settings that cannot be written) is reported and ends the jobs.
    try {
        runJobs();
    } catch (const std::exception &error) {
        const QString text = QString::fromUtf8(error.what());
        Report(text);
        Dialogs().ShowError(text);
        logLine(text);
    }
    m_finished = true;
    tmrUpdaterTimer();
}

// Turns the setting into m_server, refusing any address not allowed, warns about plain HTTP to
// another host, then runs the version check and the jobs the caller asked for.
void Tfrm_updater::runJobs()
{
    QString reason;
    m_server = UpdateServerUrl(ServerAddress, AllowHttp, &reason);
    if (!m_server.isValid()) {
        logLine(reason);
        failOnce(FormatTemplate(STR_UPD_INSECURE, {ServerAddress.left(200)}));
        return;
    }
    if (IsPlainHttpOutside(m_server)) {
        const QString warning = FormatTemplate(STR_UPD_HTTP, {m_server.host()});
        Report(warning);
        logLine(warning);
    }
    const TCheck check = CheckVersions();
    // After a failure only the failure is said.
    if (DownloadMessages && !m_cancelled && check.Reached) {
        // Already holding the server's count means there is nothing to download.
        if (Settings.Messages >= check.ServerCount) {
            Report(STR_NOMESSAGE);
            Dialogs().ShowText(STR_NOMESSAGE);
        } else if (!m_connectErrorShown) {
            DownloadNewMessages(check.ServerCount);
        }
    }
    if (CheckVersion && !m_cancelled && check.Reached && !m_connectErrorShown) {
        if (check.Newer) {
            Report(STR_UPD_RECOMMEND);
            if (SystemPackage) {
                // Newer is true only when the server version parsed, so this optional holds a
                // value.
                const QString package = PackageFileName(*ParseVersion(check.ServerVersion));
                // The package name fills two places in the template.
                const QString offer = FormatTemplate(STR_UPD_PACKAGE, {check.ServerVersion.trimmed(), package, package});
                if (Dialogs().Ask(offer, STR_UPD_AVAIL))
                    Dialogs().OpenUrl(url(package));
            } else if (Dialogs().Ask(STR_UPD_INST, STR_UPD_AVAIL)) {
                Updater(check.ServerVersion);
            }
        } else {
            Report(STR_UPD_NOTNEED);
            Dialogs().ShowText(STR_UPD_NOTNEED);
        }
    }
}

// Sets the flag and aborts the running download; Fetch then returns Cancelled, and during
// unpacking the stop callback returns true.
void Tfrm_updater::btnCancelClick()
{
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

void Tfrm_updater::reject()
{
    // Closing while a download runs stops it; the jobs then end and close the window.
    if (m_busy) {
        btnCancelClick();
        return;
    }
    // Nothing runs, so the window closes normally.
    QDialog::reject();
}

// A modeless window deleted when it closes; accept at the end of the jobs closes it. ShowMessages
// captures the window's pointer, which lives as long as the window does.
Tfrm_updater *OpenUpdaterWindow(QWidget *parent, bool checkVersion, bool downloadMessages,
                                std::function<void()> endApplication)
{
    auto *updater = new Tfrm_updater(parent);
    updater->setAttribute(Qt::WA_DeleteOnClose);
    updater->setModal(false);
    updater->CheckVersion = checkVersion;
    updater->DownloadMessages = downloadMessages;
    updater->EndApplication = std::move(endApplication);
    updater->ShowMessages = [updater] { ShowMessagesWindow(updater); };
    updater->show();
    return updater;
}

// Blocks in exec until the jobs end. EndApplication is cleared, so Updater only sets EndRequested
// and the caller must end the program itself.
bool RunUpdaterDialog(QWidget *parent, bool checkVersion, bool downloadMessages)
{
    Tfrm_updater updater(parent);
    updater.CheckVersion = checkVersion;
    updater.DownloadMessages = downloadMessages;
    updater.EndApplication = nullptr;
    updater.ShowMessages = [&updater] { ShowMessagesWindow(&updater); };
    updater.exec();
    return updater.EndRequested;
}
