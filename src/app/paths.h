#pragma once
#include <QString>

// The program directory: where db/, backups/, bug.log, the private Firebird root and the other
// data of the program live. It is the directory LORMEN_HOME names when that is set; else, for
// the program the system's packages installed, the user's data directory (UserDataDir); else
// the executable's directory (a program run from its build tree or an unpacked folder).
QString ProgramDir();

// A path inside the program directory, e.g. ProgramFile("db/").
QString ProgramFile(const QString &relative);

// The directory of settings.ini: the user's configuration directory (UserConfigDir) for an
// installed program without LORMEN_HOME, else the program directory.
QString ProgramConfigDir();

// True when this is the program the system's packages installed: its executable lives in the
// install prefix's bin directory the build was configured for (InstalledBinDir).
bool IsInstalledProgram();
// The rule itself: the executable's directory is the bin directory (links resolved).
bool IsInstalledPath(const QString &executableDir, const QString &binDir);
// The bin directory an installed program runs from ("/usr/bin" for the Debian package).
QString InstalledBinDir();
// Tests pretend to be installed by naming their own directory here; an empty text restores
// the directory the build was configured for.
void SetInstalledBinDir(const QString &dir);

// The user's own directories of an installed program, ending in "/": "$XDG_DATA_HOME/lormen/"
// (default "~/.local/share/lormen/") and "$XDG_CONFIG_HOME/lormen/" (default
// "~/.config/lormen/"). A relative XDG value is ignored, as the XDG rules say.
QString UserDataDir();
QString UserConfigDir();

// A helper program of ours (e.g. "sendbug"): the program directory's copy when it has one,
// else the one beside the executable; installed, the helpers carry the program's name in
// front ("/usr/bin/lormen-sendbug").
QString HelperProgram(const QString &name);

// A file the program ships (language files and their icons, pictures): the program
// directory's own copy when it has one, else the copy beside the executable, else the one in
// the installed data directory. When none exists, the program directory's path.
QString ShippedFile(const QString &relative);

// A directory the program ships, e.g. ShippedDir("lng"): the program directory's own when it
// holds files, else the one beside the executable, else the installed one.
QString ShippedDir(const QString &relative);
