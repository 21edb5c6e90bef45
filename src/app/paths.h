#pragma once
#include <QString>

// The program directory: where settings.ini, db/, backups/, bug.log and the helper programs
// live. It is the executable's directory unless LORMEN_HOME names another.
QString ProgramDir();

// A path inside the program directory, e.g. ProgramFile("settings.ini").
QString ProgramFile(const QString &relative);

// A file the program ships (language files and their icons, pictures): the program
// directory's own copy when it has one, else the copy beside the executable, else the one in
// the installed data directory. When none exists, the program directory's path.
QString ShippedFile(const QString &relative);

// A directory the program ships, e.g. ShippedDir("lng"): the program directory's own when it
// holds files, else the one beside the executable, else the installed one.
QString ShippedDir(const QString &relative);
