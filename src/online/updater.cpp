#include "online/updater.h"

#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/errorlog.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/paths.h"
#include "app/texttemplate.h"
#include "online/messages.h"
#include "online/updatelogic.h"
#include "online/zpravy.h"

#include <QCoreApplication>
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

QString UpdateFolder()
{
    return ProgramFile(QStringLiteral("update"));
}

namespace {
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}
} // namespace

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
    ServerAddress = Settings.Update.Server;
    ProgramPath = QCoreApplication::applicationFilePath();
    ProgramPid = QCoreApplication::applicationPid();
    ReplacerPath = ProgramFile(QStringLiteral("updater"));
    if (!QFileInfo::exists(ReplacerPath))
        ReplacerPath = QCoreApplication::applicationDirPath() + QStringLiteral("/updater");
    EndApplication = [] { QCoreApplication::exit(0); };

    tmrUpdater = new QTimer(this);
    tmrUpdater->setSingleShot(true);
    tmrUpdater->setInterval(500);
    connect(tmrUpdater, &QTimer::timeout, this, &Tfrm_updater::tmrUpdaterTimer);
    tmrUpdater->start();
    Jazyk(CurrentLanguageFile());
}

Tfrm_updater::~Tfrm_updater() = default;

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
}

void Tfrm_updater::Report(const QString &text)
{
    memoUpdater->appendPlainText(text);
    sbUpdater->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tfrm_updater::refuse(const QString &text)
{
    Report(FormatTemplate(STR_UPD_REFUSED, {text}));
    try {
        AppendLog(QStringLiteral("Update: ") + text);
    } catch (const std::exception &) {
        // The log is the only witness; the window already shows it.
    }
}

void Tfrm_updater::abandon(const QString &text)
{
    Report(text);
    Report(STR_UPD_ABANDONED);
    Dialogs().ShowText(text + QLatin1Char('\n') + STR_UPD_ABANDONED);
}

QString Tfrm_updater::url(const QString &path) const
{
    QUrl address(ServerAddress.trimmed());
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

Tfrm_updater::TFetch Tfrm_updater::Fetch(const QString &path, qint64 limit, QByteArray &body)
{
    body.clear();
    if (m_cancelled)
        return TFetch::Cancelled;
    QNetworkRequest request{QUrl(url(path))};
    request.setTransferTimeout(TimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Lormen/") + Settings.Version);
    QNetworkReply *reply = http->get(request);
    m_reply = reply;
    m_busy = true;
    btnCancel->setEnabled(true);
    progressUpdater->setValue(0);
    bool tooLarge = false;
    const auto take = [&] {
        body += reply->read(limit + 1 - body.size());
        if (body.size() > limit && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, &loop, take);
    connect(reply, &QNetworkReply::downloadProgress, &loop, [this](qint64 received, qint64 total) {
        progressUpdater->setValue(total > 0 ? int(received * 100 / total) : 0);
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (!tooLarge)
        take();
    const QNetworkReply::NetworkError error = reply->error();
    m_reply = nullptr;
    m_busy = false;
    btnCancel->setEnabled(false);
    reply->deleteLater();

    if (tooLarge) {
        body.clear();
        refuse(FormatTemplate(STR_UPD_TOOLARGE, {QStringLiteral("/update/") + path}));
        return TFetch::TooLarge;
    }
    if (m_cancelled) {
        body.clear();
        Report(STR_UPD_CANCELLED);
        return TFetch::Cancelled;
    }
    if (error != QNetworkReply::NoError) {
        body.clear();
        try {
            AppendLog(QStringLiteral("Update: %1: %2").arg(url(path), reply->errorString()));
        } catch (const std::exception &) {
        }
        if (!m_connectErrorShown) {
            m_connectErrorShown = true;
            Report(STR_CONNECT_ERR);
            Dialogs().ShowText(STR_CONNECT_ERR);
        }
        return TFetch::ConnectError;
    }
    progressUpdater->setValue(100);
    return TFetch::Ok;
}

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
    check.ServerVersion = DecodeFileText(versionBody.left(255)).trimmed();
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
    if (!check.ServerVersion.isEmpty()) {
        const auto server = ParseVersion(check.ServerVersion);
        if (!server)
            refuse(FormatTemplate(STR_UPD_BADVERSION, {check.ServerVersion.left(40)}));
        else if (installed)
            check.Newer = IsNewerVersion(*installed, *server);
    }
    return check;
}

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
    for (const QString &section : fetch) {
        Report(FormatTemplate(STR_UPD_DWNL_FILE, {QStringLiteral("/update/messages/") + section}));
        const QString saveAs = ini.ReadString(section, QStringLiteral("SaveAs"), QString()).trimmed();
        QString reason;
        if (!IsSafeServerName(saveAs, &reason) || !saveAs.endsWith(QLatin1String(".mes"), Qt::CaseInsensitive)) {
            refuse(QStringLiteral("[%1] SaveAs \"%2\": %3")
                       .arg(section, saveAs.left(MaxServerNameLength),
                            reason.isEmpty() ? QStringLiteral("not a message file name") : reason));
            continue;
        }
        QByteArray body;
        const TFetch result = Fetch(QStringLiteral("messages/") + section, MaxTextBody, body);
        if (result == TFetch::TooLarge)
            continue;
        if (result != TFetch::Ok)
            return; // what was saved stays; the count is not stored, so the rest comes next time
        if (!IsMessageText(body, &reason)) {
            refuse(QStringLiteral("/update/messages/%1: %2").arg(section, reason));
            continue;
        }
        if (!writeWhole(MessagesFolder() + QLatin1Char('/') + saveAs, body)) {
            refuse(MessagesFolder() + QLatin1Char('/') + saveAs);
            return;
        }
    }
    Report(STR_NEWMESSAGE);
    Dialogs().ShowText(STR_NEWMESSAGE);
    Settings.Messages = serverCount;
    WriteSettings();
    const int unread = NewMessageCount();
    if (unread > 0 && Dialogs().Ask(FormatTemplate(STR_OPENMESSAGES1, {QString::number(unread)}), STR_OPENMESSAGES2)
        && ShowMessages)
        ShowMessages();
}

void Tfrm_updater::Updater(const QString &serverVersion)
{
    const QString folder = UpdateFolder();
    QDir().mkpath(folder);
    Report(STR_UPD_DWNL_FLIST);
    const QString listPath = folder + QStringLiteral("/filelist.txt");
    if (DownloadFile(QStringLiteral("filelist.txt"), listPath, MaxTextBody) != TFetch::Ok) {
        abandon(STR_UPD_DWNL_FLIST);
        return;
    }
    const TUpdateList list = ReadUpdateList(listPath);
    if (!list.Problems.isEmpty()) {
        for (const QString &problem : list.Problems)
            refuse(problem);
        abandon(FormatTemplate(STR_UPD_REFUSED, {list.Problems.first()}));
        return;
    }

    // Every file into "update/" first: nothing is replaced unless all of them arrived whole.
    for (const TUpdateFile &file : list.Files) {
        Report(FormatTemplate(STR_UPD_DWNL_FILE, {QStringLiteral("/update/") + file.Section}));
        QByteArray body;
        const TFetch result = Fetch(file.Section, MaxArchiveBody, body);
        if (result != TFetch::Ok) {
            abandon(FormatTemplate(STR_UPD_DWNL_FILE, {QStringLiteral("/update/") + file.Section}));
            return;
        }
        if (!file.Sha256.isEmpty() && !MatchesSha256(body, file.Sha256)) {
            refuse(FormatTemplate(STR_UPD_CHECKSUM, {QStringLiteral("/update/") + file.Section}));
            abandon(FormatTemplate(STR_UPD_CHECKSUM, {QStringLiteral("/update/") + file.Section}));
            return;
        }
        if (!writeWhole(folder + QLatin1Char('/') + file.SaveAs, body)) {
            abandon(FormatTemplate(STR_UPD_REFUSED, {folder + QLatin1Char('/') + file.SaveAs}));
            return;
        }
    }

    // Archives unpacked into "update/" (folders inside them dropped); each must hold its program.
    QString newProgram;
    for (const TUpdateFile &file : list.Files) {
        if (!file.Exe)
            continue;
        const QString program = folder + QLatin1Char('/') + ProgramInArchive(file.SaveAs);
        QFile::remove(program);
        const QString archive = folder + QLatin1Char('/') + file.SaveAs;
        const auto totals = TDataModule_main::RunAndWait(
            QStringLiteral("unzip"), {QStringLiteral("-Z"), QStringLiteral("-t"), archive}, -1, [this] { return m_cancelled; });
        const qint64 unpacked = UnpackedSize(totals.Output);
        if (totals.Ended != TDataModule_main::TRunResult::Finished || unpacked < 0 || unpacked > MaxUnpackedSize) {
            refuse(QStringLiteral("unzip -Z -t %1: %2").arg(file.SaveAs, totals.Output.left(500)));
            abandon(FormatTemplate(STR_UPD_UNZIP_FAILED, {file.SaveAs}));
            return;
        }
        btnCancel->setEnabled(true);
        const auto run = TDataModule_main::RunAndWait(
            QStringLiteral("unzip"),
            {QStringLiteral("-o"), QStringLiteral("-j"), QStringLiteral("-qq"), archive,
             QStringLiteral("-d"), folder},
            -1, [this] { return m_cancelled; });
        btnCancel->setEnabled(false);
        if (run.Ended != TDataModule_main::TRunResult::Finished || run.ExitCode > 1) {
            refuse(QStringLiteral("unzip %1: %2").arg(file.SaveAs, run.Output.left(500)));
            abandon(FormatTemplate(STR_UPD_UNZIP_FAILED, {file.SaveAs}));
            return;
        }
        const QFileInfo info(program);
        if (!info.isFile() || info.isSymLink()) {
            abandon(FormatTemplate(STR_UPD_NOPROGRAM, {file.SaveAs}));
            return;
        }
        newProgram = program;
    }

    // The other files of the update take their places beside the program.
    for (const TUpdateFile &file : list.Files) {
        if (file.Exe)
            continue;
        QFile source(folder + QLatin1Char('/') + file.SaveAs);
        if (!source.open(QIODevice::ReadOnly) || !writeWhole(ProgramFile(file.SaveAs), source.readAll())) {
            abandon(FormatTemplate(STR_UPD_REFUSED, {ProgramFile(file.SaveAs)}));
            return;
        }
    }

    if (!newProgram.isEmpty()) {
        const QString oldVersion = Settings.Version;
        Settings.Version = serverVersion;
        WriteSettings();
        QFile::remove(ProgramPath + QStringLiteral(".old"));
        QFile(newProgram).setPermissions(QFile(newProgram).permissions() | QFile::ExeOwner | QFile::ExeUser);
        const qint64 started =
            Dialogs().StartDetached(ReplacerPath, {newProgram, ProgramPath, QString::number(ProgramPid)});
        if (started == 0) {
            Settings.Version = oldVersion;
            WriteSettings();
            abandon(FormatTemplate(STR_UPD_REPLACER_FAILED, {ReplacerPath}));
            return;
        }
        Report(STR_UPD_DONE);
        EndRequested = true;
        if (EndApplication)
            EndApplication();
        return;
    }
    Report(STR_UPD_DONE);
}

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
        try {
            AppendLog(QStringLiteral("Update: ") + text);
        } catch (const std::exception &) {
        }
    }
    m_finished = true;
    tmrUpdaterTimer();
}

void Tfrm_updater::runJobs()
{
    const TCheck check = CheckVersions();
    // After a failure only the failure is said.
    if (DownloadMessages && !m_cancelled && check.Reached) {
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
            if (Dialogs().Ask(STR_UPD_INST, STR_UPD_AVAIL))
                Updater(check.ServerVersion);
        } else {
            Report(STR_UPD_NOTNEED);
            Dialogs().ShowText(STR_UPD_NOTNEED);
        }
    }
}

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
    QDialog::reject();
}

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
