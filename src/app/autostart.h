#pragma once
// Start with the system: the XDG autostart entry ~/.config/autostart/lormen.desktop (or under
// $XDG_CONFIG_HOME) running the program hidden in the tray ("-m").
#include <QString>

QString AutostartFile();
// The entry's Exec value: the program's path quoted (with the characters the quoting and
// the file's string escapes ask for) and "-m".
QString AutostartExecLine(const QString &program);
// Writes or removes the entry; false when it could not.
bool SetAutostart(bool on, const QString &program);
