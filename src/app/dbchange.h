#pragma once
// Moving the program to another database.
#include <QString>

class TDataModule_main;

// Connects to the database of `kind` ("Local", "LocalOther", "Remote") in `directory`. The
// running work is ended first. A local file that is not there is refused before anything is
// touched (a database is never created here); when the new database cannot be opened the
// program goes back to the one it had. On success Settings.Database holds the new place.
// Returns the message for the user on failure, an empty text on success.
QString ChangeDatabaseLocation(TDataModule_main &module, const QString &kind, const QString &directory);
