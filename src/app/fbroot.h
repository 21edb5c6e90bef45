#pragma once
#include <QString>

// The embedded engine runs in SuperClassic mode from a private Firebird root in the
// program directory, so gbak and other processes on this machine can open the same
// database file while the program is connected. Must run before the client library
// is first used; child processes inherit FIREBIRD and FIREBIRD_LOCK.
// Returns false when the root cannot be prepared; `error` then names the file or directory
// that could not be made (a detail for the user's message, which comes from the language file).
bool PrepareFirebirdRoot(const QString &rootDir, QString *error = nullptr);

// File names reach the engine as UTF-8, the way Qt names files. The engine converts them
// through the character set of the process's locale, so under a locale that is not UTF-8
// (LANG=C) any name with Czech letters fails ("Cannot transliterate character between
// character sets"). Switches this process's character type, and that of the helper programs
// it starts (gbak), to UTF-8; nothing else of the locale changes. PrepareFirebirdRoot does it.
void UseUtf8FileNames();

// The system's Firebird installation the private root links to.
QString SystemFirebirdRoot();
