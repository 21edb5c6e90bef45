/*
 * Manages the XDG autostart entry: AutostartFile finds where it lives, AutostartExecLine escapes
 * the program path for the Exec key, and SetAutostart either writes the whole entry at once or
 * removes it.
 */
#include "app/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString AutostartFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules ignore a relative XDG_CONFIG_HOME, so only an absolute one is
    // used.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/lormen.desktop");
}

QString AutostartExecLine(const QString &program)
{
    // Inside the quotes '"', '`', '$' and '\' take a backslash; then every backslash is
    // doubled as in any string value of the file. '%' would start a field code.
    QString quoted;
    for (const QChar c : program) {
        // A '$' in the path, for example, ends up with two backslashes before it in the file; the
        // string escape reads them as one, and the quoting then removes it.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    return QStringLiteral("\"%1\" -m").arg(quoted);
}

bool SetAutostart(bool on, const QString &program)
{
    const QString file = AutostartFile();
    if (!on)
        return !QFileInfo::exists(file) || QFile::remove(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile entry(file);
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Lormen\nExec=%1\n"
                                        "X-GNOME-Autostart-enabled=true\nTerminal=false\n")
                             .arg(AutostartExecLine(program));
    entry.write(text.toUtf8());
    // QSaveFile replaces the file only on commit, so a failed write leaves any earlier entry in
    // place.
    return entry.commit();
}
