/*
 * Moves the program's connection to another database folder and, if that fails, tries to return to
 * the previous one. The new place is written into Settings.Database only after the connection
 * succeeds; on failure the old kind and path are put back. Errors come back as a user message from
 * the settings form's language file, with the file shown in native separators, instead of being
 * thrown.
 */
#include "app/dbchange.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/texttemplate.h"

#include <QDir>
#include <QFileInfo>

namespace {
// One attempt, without the start-up's waits between attempts.
bool connectOnce(TDataModule_main &module, const QString &directory)
{
    const int attempts = module.ConnectRetries;
    // ConnectRetries is set to MaxConnectAttempts for this one ConnectDatabase call and changed
    // again afterwards.
    module.ConnectRetries = TDataModule_main::MaxConnectAttempts;
    const bool opened = module.ConnectDatabase(directory);
    module.ConnectRetries = attempts + 1;
    return opened;
}
} // namespace

QString ChangeDatabaseLocation(TDataModule_main &module, const QString &kind, const QString &directory)
{
    const QString file = TDataModule_main::DatabaseFile(directory);
    const TLanguageFile texts(Settings.Language);
    const auto text = [&texts](const char *key) { return texts.Text(QStringLiteral("frmSettings"), QLatin1String(key)); };
    // A remote database is not checked on the local disk, so a missing file is refused only for
    // the local kinds.
    if (kind != QLatin1String("Remote") && !QFileInfo(file).isFile())
        return FormatTemplate(text("STR_DB_FILE_MISSING"), {QDir::toNativeSeparators(file)});

    const QString oldKind = Settings.Database.Kind, oldPath = Settings.Database.Path;
    const bool wasConnected = Settings.Database.Connected;
    // The current connection is ended before the new one is tried.
    module.SetDisconnected();
    if (connectOnce(module, directory)) {
        Settings.Database.Kind = kind;
        Settings.Database.Path = directory;
        Settings.Database.Connected = true;
        module.RefreshData();
        return {};
    }
    const QString message = FormatTemplate(text("STR_DB_CHANGE_FAILED"), {QDir::toNativeSeparators(file)});
    // The old database is reopened only if the program was connected before, and the old path is
    // passed as the directory.
    if (wasConnected && connectOnce(module, oldPath)) {
        Settings.Database.Connected = true;
        module.RefreshData();
    }
    // Kind and path go back to the old values whether or not reconnecting worked.
    Settings.Database.Kind = oldKind;
    Settings.Database.Path = oldPath;
    return message;
}
