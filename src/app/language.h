#pragma once
#include <QString>

#include <functional>
#include <memory>

class TIniFile;

// Limits of a language file: a larger file is treated as missing (with a line in bug.log),
// a longer text is cut. The shipped files hold about 30 KB; texts of megabytes put on the
// windows would keep the text layout busy for minutes.
constexpr qint64 MaxLanguageFileSize = 2 * 1024 * 1024;
constexpr int MaxLanguageTextLength = 2000;

// Why the language file at `path` cannot serve: it is missing, larger than
// MaxLanguageFileSize, unreadable, holds NUL bytes (no text file) or holds no section.
// Empty when it can serve.
QString LanguageFileFault(const QString &path);
// Whether the file can serve; a fault of a file that exists is written to bug.log, once per
// run.
bool LanguageFileServes(const QString &path);

// A language file "lng/<name>" opened for one window's Jazyk: absent keys, an empty name and
// a missing file give empty texts, and so does a file that cannot serve (LanguageFileServes).
class TLanguageFile
{
public:
    explicit TLanguageFile(const QString &fileName);
    ~TLanguageFile();
    QString Text(const QString &section, const QString &key, const QString &def = QString()) const;
    const TIniFile &Ini() const { return *m_ini; }

    // Reports every section and key asked for (used to check that both language files hold them).
    static void SetRecorder(std::function<void(const QString &section, const QString &key)> recorder);

private:
    std::unique_ptr<TIniFile> m_ini;
};

// Message texts shared by several windows, loaded with the main window's texts.
struct TLanguageString
{
    QString Month[12];
    QString CelkemRok;
    QString Caption;
    QString STR_MAIN_WISH, STR_MAIN_BUG, STR_MAIN_HOWTO, STR_MAIN_MANUAL, STR_MAIN_SUPPORT;
    QString STR_GRAF_Y_POCET;
    QString STR_NO_GOODS; // the goods lists' first entry
    QString popOpenSW, popHideSW;
    QString STR_RESTOREDB_TEXT, STR_RESTOREDB_CAPT, STR_RESTOREDB_INFO, STR_RESTORE_ONLYLOCALDB;
    QString STR_RESTORE_FAILED;
    QString STR_CONNECT_DB_ON, STR_BACKUP_ONLYLOCALDB, STR_DB_NOTCONNECT;
    QString STR_CLOSE_TEXT, STR_CLOSE_CAPT, STR_ODHLASIT_TEXT, STR_ODHLASIT_CAPT;
    QString STR_SENDBUG_TEXT, STR_SENDBUG_CAPT;
    QString STR_RECORD_NUM_OF, STR_WAS_RESTORE, STR_WAS_BACKUP_ON, STR_MISTAKE_BACKUP;
    QString STR_BACKUP_FILTER; // the backup file chooser's filter
    QString STR_ONLYLOGIN, STR_ONLYADMIN, STR_CONNECTING_DB, STR_NO_CONNECT_DB, STR_TRAYICON_CLICK;
    QString STR_REOPENDB_ERR;
    QString STR_DB_CHARSET, STR_DB_CREATE_FAILED, STR_DB_UPGRADE_FAILED;
    // Buttons of message boxes and questions, and the amount messages every editor shares.
    QString btnYes, btnNo, btnOk;
    QString STR_WRONG_AMOUNT, STR_AMOUNT_TOO_LARGE;
    QString STR_MISSING_TIME; // a date and time the clock skips in spring ("%s" the reading)
    QString STR_PAYMENT_FORM[3]; // the payment forms 1 (cash), 2 (transfer), 3 (cash on delivery)
    QString STR_RESTORE_IN_USE, STR_RESTORE_FOREIGN, STR_RESTORE_TIMEOUT, STR_RESTORE_CANCELLED;
    QString STR_FIREBIRD_FAILED, STR_APP_ERROR;
    QString btnStorno;
    QString STR_DB_BUSY; // a write that kept clashing with other workstations
    QString STR_SAVE_FAILED; // a change the database refused (its text goes to the details)
    QString STR_SEND_MAIL, STR_NO_MAIL_PROGRAM; // the previews' e-mail button; no mail program ("%s" the PDF)
    // The export of a list grid: the save dialog's filter, the progress text, the failure.
    QString STR_EXPORT_NAME, STR_EXPORT_FILTER, STR_EXPORT_OVERWRITE, STR_EXPORT_PROGRESS, STR_EXPORT_FAILED,
        STR_EXPORT_RELOADED;
    // Printed documents: the footer's page text ("%1" page, "%2" pages) and saving as PDF.
    QString STR_PAGE_OF, STR_SAVE_PDF, STR_SAVE_PDF_FAILED;
    QString STR_MANUAL_CUSTOMER;

    TLanguageString();
    // Reads the shared texts from an open language file; absent keys give empty texts,
    // absent month names give the month's number.
    void Load(const TLanguageFile &file);
};

// The language file "lng/<name>": the program directory's own, else the shipped one.
QString LanguageFilePath(const QString &name);
