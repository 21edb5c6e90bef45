/*
 * Loads the program's texts from language INI files under lng/ and checks those files first.
 * LanguageFileFault vets a file before TLanguageFile opens it. A file that fails is swapped for an
 * empty TIniFile, so every Text call then returns its default. Text cuts each text to
 * MaxLanguageTextLength, and before that reports the section and key to one recorder shared by all
 * instances. TLanguageString::Load reads the shared texts of one open file from its Month, frmMain
 * and CommonStrings sections.
 */
#include "app/language.h"
#include "app/errorlog.h"
#include "app/inifile.h"
#include "app/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

TLanguageString::TLanguageString()
{
    // Month names start as their numbers ("1" to "12"), so the months have labels before Load
    // runs.
    for (int i = 0; i < 12; ++i)
        Month[i] = QString::number(i + 1);
}

void TLanguageString::Load(const TLanguageFile &file)
{
    // Keys "1" to "12" of section Month; an absent key falls back to the same number the
    // constructor set, so Load never blanks a month name.
    for (int i = 0; i < 12; ++i)
        Month[i] = file.Text(QStringLiteral("Month"), QString::number(i + 1), QString::number(i + 1));
    CelkemRok = file.Text(QStringLiteral("Month"), QStringLiteral("CelkemRok"), QString());

    const QString main = QStringLiteral("frmMain");
    // Pairs each frmMain key with the field it fills. A new main-window text needs one entry here,
    // with its key as the file spells it; TIniFile ignores letter case when matching.
    struct Key { const char *name; QString *text; };
    const Key keys[] = {
        {"Caption", &Caption},
        {"STR_MAIN_WISH", &STR_MAIN_WISH}, {"STR_MAIN_BUG", &STR_MAIN_BUG},
        {"STR_MAIN_HOWTO", &STR_MAIN_HOWTO}, {"STR_MAIN_MANUAL", &STR_MAIN_MANUAL},
        {"STR_MAIN_SUPPORT", &STR_MAIN_SUPPORT},
        {"popOpenSW", &popOpenSW}, {"popHideSW", &popHideSW},
        {"STR_RESTOREDB_TEXT", &STR_RESTOREDB_TEXT}, {"STR_RESTOREDB_CAPT", &STR_RESTOREDB_CAPT},
        {"STR_RESTOREDB_INFO", &STR_RESTOREDB_INFO}, {"STR_RESTORE_ONLYLOCALDB", &STR_RESTORE_ONLYLOCALDB},
        {"STR_RESTORE_FAILED", &STR_RESTORE_FAILED},
        {"STR_CONNECT_DB_ON", &STR_CONNECT_DB_ON}, {"STR_BACKUP_ONLYLOCALDB", &STR_BACKUP_ONLYLOCALDB},
        {"STR_DB_NOTCONNECT", &STR_DB_NOTCONNECT},
        {"STR_CLOSE_TEXT", &STR_CLOSE_TEXT}, {"STR_CLOSE_CAPT", &STR_CLOSE_CAPT},
        {"STR_ODHLASIT_TEXT", &STR_ODHLASIT_TEXT}, {"STR_ODHLASIT_CAPT", &STR_ODHLASIT_CAPT},
        {"STR_SENDBUG_TEXT", &STR_SENDBUG_TEXT}, {"STR_SENDBUG_CAPT", &STR_SENDBUG_CAPT},
        {"STR_RECORD_NUM_OF", &STR_RECORD_NUM_OF}, {"STR_WAS_RESTORE", &STR_WAS_RESTORE},
        {"STR_WAS_BACKUP_ON", &STR_WAS_BACKUP_ON}, {"STR_MISTAKE_BACKUP", &STR_MISTAKE_BACKUP},
        {"STR_BACKUP_FILTER", &STR_BACKUP_FILTER},
        {"STR_CONNECTING_DB", &STR_CONNECTING_DB}, {"STR_NO_CONNECT_DB", &STR_NO_CONNECT_DB},
        {"STR_TRAYICON_CLICK", &STR_TRAYICON_CLICK}, {"STR_REOPENDB_ERR", &STR_REOPENDB_ERR},
        {"STR_DB_CHARSET", &STR_DB_CHARSET}, {"STR_DB_CREATE_FAILED", &STR_DB_CREATE_FAILED},
        {"STR_DB_UPGRADE_FAILED", &STR_DB_UPGRADE_FAILED},
        {"STR_RESTORE_IN_USE", &STR_RESTORE_IN_USE}, {"STR_RESTORE_FOREIGN", &STR_RESTORE_FOREIGN},
        {"STR_RESTORE_TIMEOUT", &STR_RESTORE_TIMEOUT}, {"STR_RESTORE_CANCELLED", &STR_RESTORE_CANCELLED},
        {"STR_FIREBIRD_FAILED", &STR_FIREBIRD_FAILED}, {"STR_APP_ERROR", &STR_APP_ERROR},
        {"STR_DB_BUSY", &STR_DB_BUSY},
    };
    for (const Key &key : keys)
        *key.text = file.Text(main, QLatin1String(key.name), QString());

    const QString common = QStringLiteral("CommonStrings");
    STR_ONLYLOGIN = file.Text(common, QStringLiteral("STR_ONLYLOGIN"), QString());
    STR_ONLYADMIN = file.Text(common, QStringLiteral("STR_ONLYADMIN"), QString());
    STR_GRAF_Y_POCET = file.Text(common, QStringLiteral("STR_GRAF_Y_POCET"), QString());
    STR_NO_GOODS = file.Text(common, QStringLiteral("STR_NO_GOODS"), QString());
    btnYes = file.Text(common, QStringLiteral("btnYes"), QString());
    btnNo = file.Text(common, QStringLiteral("btnNo"), QString());
    btnOk = file.Text(common, QStringLiteral("btnOk"), QString());
    STR_WRONG_AMOUNT = file.Text(common, QStringLiteral("STR_WRONG_AMOUNT"), QString());
    STR_AMOUNT_TOO_LARGE = file.Text(common, QStringLiteral("STR_AMOUNT_TOO_LARGE"), QString());
    STR_MISSING_TIME = file.Text(common, QStringLiteral("STR_MISSING_TIME"), QString());
    STR_SAVE_FAILED = file.Text(common, QStringLiteral("STR_SAVE_FAILED"), QString());
    STR_SEND_MAIL = file.Text(common, QStringLiteral("STR_SEND_MAIL"), QString());
    STR_NO_MAIL_PROGRAM = file.Text(common, QStringLiteral("STR_NO_MAIL_PROGRAM"), QString());
    // Keys STR_PAYMENT_FORM1 to STR_PAYMENT_FORM3 fill indexes 0 to 2.
    for (int form = 0; form < 3; ++form)
        STR_PAYMENT_FORM[form] = file.Text(common, QStringLiteral("STR_PAYMENT_FORM%1").arg(form + 1), QString());
    btnStorno = file.Text(common, QStringLiteral("btnStorno"), QString());
    STR_EXPORT_NAME = file.Text(common, QStringLiteral("STR_EXPORT_NAME"), QString());
    STR_EXPORT_FILTER = file.Text(common, QStringLiteral("STR_EXPORT_FILTER"), QString());
    STR_EXPORT_OVERWRITE = file.Text(common, QStringLiteral("STR_EXPORT_OVERWRITE"), QString());
    STR_EXPORT_PROGRESS = file.Text(common, QStringLiteral("STR_EXPORT_PROGRESS"), QString());
    STR_EXPORT_FAILED = file.Text(common, QStringLiteral("STR_EXPORT_FAILED"), QString());
    STR_EXPORT_RELOADED = file.Text(common, QStringLiteral("STR_EXPORT_RELOADED"), QString());
    STR_PAGE_OF = file.Text(common, QStringLiteral("STR_PAGE_OF"), QString());
    STR_SAVE_PDF = file.Text(common, QStringLiteral("STR_SAVE_PDF"), QString());
    STR_SAVE_PDF_FAILED = file.Text(common, QStringLiteral("STR_SAVE_PDF_FAILED"), QString());
    STR_MANUAL_CUSTOMER = file.Text(common, QStringLiteral("STR_MANUAL_CUSTOMER"), QString());
}

namespace {
// One recorder for the whole program, kept as a function-local static so it is built on first use.
// It stays empty until SetRecorder gives it a target.
std::function<void(const QString &, const QString &)> &recorder()
{
    static std::function<void(const QString &, const QString &)> instance;
    return instance;
}
} // namespace

QString LanguageFileFault(const QString &path)
{
    const QFileInfo info(path);
    // The checks run cheapest first, and only the first fault found is returned and logged.
    if (!info.isFile())
        return QStringLiteral("missing");
    if (info.size() > MaxLanguageFileSize)
        return QStringLiteral("%1 bytes is more than %2").arg(info.size()).arg(MaxLanguageFileSize);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read: %1").arg(file.errorString());
    // Reading one byte past the limit catches a file that grew after the size check without
    // reading all of it. With the 2097152-byte limit, getting 2097153 bytes back means the file is
    // too large.
    const QByteArray bytes = file.read(MaxLanguageFileSize + 1);
    if (bytes.size() > MaxLanguageFileSize)
        return QStringLiteral("more than %1 bytes").arg(MaxLanguageFileSize);
    if (bytes.contains('\0'))
        return QStringLiteral("holds NUL bytes, not text");
    // A section line: "[" first on a line, after blanks.
    bool lineStart = true;
    // One section header is enough to pass: the first '[' at a line's start returns empty. Bytes
    // EF, BB and BF at a line's start are passed over, so a byte-order mark in front of the first
    // header does not hide it. For example, "\xEF\xBB\xBF[frmMain]" passes, while a file holding
    // only "x[a]" gives "holds no section".
    for (const char c : bytes) {
        if (lineStart && c == '[')
            return QString();
        if (c == '\n' || c == '\r')
            lineStart = true;
        else if (c != ' ' && c != '\t' && !(lineStart && (c == '\xEF' || c == '\xBB' || c == '\xBF')))
            lineStart = false;
    }
    return QStringLiteral("holds no section");
}

bool LanguageFileServes(const QString &path)
{
    const QString fault = LanguageFileFault(path);
    if (fault.isEmpty())
        return true;
    // An empty path, which TLanguageFile passes when there is no name, also returns here without a
    // log line.
    if (!QFileInfo::exists(path))
        return false; // a missing file is no fault worth a report
    // Each fault of a file is logged once per run, not for every window that asks.
    static QSet<QString> logged;
    // The key joins the path and the fault, so one file that is first too large and later holds
    // NUL bytes gets a log line for each.
    const QString entry = path + QLatin1Char('\n') + fault;
    if (logged.contains(entry))
        return false;
    logged.insert(entry);
    try {
        AppendLog(QStringLiteral("Language file %1 ignored: %2").arg(path, fault));
    } catch (...) {
        // An unwritable log must not keep the program from starting.
    }
    return false;
}

TLanguageFile::TLanguageFile(const QString &fileName)
{
    // No name (a first start's settings name no language yet) names no file.
    const QString path = fileName.isEmpty() ? QString() : LanguageFilePath(fileName);
    // A file that cannot serve is swapped for an empty path, and TIniFile then reads nothing
    // because opening that path fails. m_ini is never null, so Ini() and Text need no check.
    m_ini = std::make_unique<TIniFile>(LanguageFileServes(path) ? path : QString());
}

TLanguageFile::~TLanguageFile() = default;

QString TLanguageFile::Text(const QString &section, const QString &key, const QString &def) const
{
    // Each lookup is reported before the read, whether or not the key is found, so the recorder
    // also sees keys the file lacks.
    if (recorder())
        recorder()(section, key);
    // The cut applies to the default as well, because left() works on whatever ReadString returns.
    return m_ini->ReadString(section, key, def).left(MaxLanguageTextLength);
}

void TLanguageFile::SetRecorder(std::function<void(const QString &, const QString &)> newRecorder)
{
    // Setting an empty function stops the recording, and later Text calls skip the recorder.
    recorder() = std::move(newRecorder);
}

QString LanguageFilePath(const QString &name)
{
    return ShippedFile(QStringLiteral("lng/") + name);
}
