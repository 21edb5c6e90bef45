/*
 * Works out where the program reads and writes its files. ProgramDir takes LORMEN_HOME when it is
 * set, else the XDG data directory for an installed build, else the executable's directory.
 * ProgramFile, ProgramConfigDir, HelperProgram and the shipped-file lookups all build on it.
 * Whether the build counts as installed compares the executable's directory with a bin directory
 * kept in one function-local static, which SetInstalledBinDir can replace. Apart from that static,
 * each call reads the environment again, and the XDG lookups make their directory when it is
 * missing.
 */
#include "app/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
QString withSlash(const QString &dir)
{
    // absolutePath resolves a relative dir against the working directory, then cleanPath drops "."
    // and ".." parts: "/tmp/x/../y" gives "/tmp/y/". The ending test covers "/", which already
    // ends in a slash.
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    return clean.endsWith('/') ? clean : clean + '/';
}

QString lormenHome()
{
    // An unset variable gives an empty text, which the callers read as "not set".
    return QString::fromLocal8Bit(qgetenv("LORMEN_HOME"));
}

// An XDG base directory: the variable's value when it is an absolute path, else the default
// under the home directory; with "lormen/" added, and made when it is missing: for the user
// alone, as it holds the customers' personal data and the database.
QString xdgDir(const char *variable, const QString &defaultUnderHome)
{
    QString base = QString::fromLocal8Bit(qgetenv(variable));
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + '/' + defaultUnderHome;
    const QString dir = withSlash(base + QStringLiteral("/lormen"));
    // mkpath makes the base with the default permissions, and only the last "lormen" directory
    // gets owner-only bits. When mkpath fails nothing is made, and the path is returned all the
    // same.
    if (!QFileInfo::exists(dir) && QDir().mkpath(base))
        QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

// One static shared by InstalledBinDir and SetInstalledBinDir. Without LORMEN_BIN_DIR it starts
// empty, so IsInstalledPath gives false until a directory is set.
QString &installedBinDir()
{
#ifdef LORMEN_BIN_DIR
    static QString dir = QStringLiteral(LORMEN_BIN_DIR);
#else
    static QString dir;
#endif
    return dir;
}
} // namespace

QString InstalledBinDir()
{
    return installedBinDir();
}

void SetInstalledBinDir(const QString &dir)
{
#ifdef LORMEN_BIN_DIR
    installedBinDir() = dir.isEmpty() ? QStringLiteral(LORMEN_BIN_DIR) : dir;
#else
    installedBinDir() = dir;
#endif
}

bool IsInstalledPath(const QString &executableDir, const QString &binDir)
{
    if (executableDir.isEmpty() || binDir.isEmpty())
        return false;
    // canonicalFilePath resolves links and is empty for a path that does not exist, hence the
    // isEmpty test: two missing directories would otherwise compare equal.
    const QString exe = QFileInfo(executableDir).canonicalFilePath();
    return !exe.isEmpty() && exe == QFileInfo(binDir).canonicalFilePath();
}

bool IsInstalledProgram()
{
    return IsInstalledPath(QCoreApplication::applicationDirPath(), InstalledBinDir());
}

QString UserDataDir()
{
    return xdgDir("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString UserConfigDir()
{
    return xdgDir("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString ProgramDir()
{
    const QString home = lormenHome();
    if (!home.isEmpty())
        return withSlash(home);
    return IsInstalledProgram() ? UserDataDir() : withSlash(QCoreApplication::applicationDirPath());
}

QString ProgramFile(const QString &relative)
{
    return ProgramDir() + relative;
}

QString ProgramConfigDir()
{
    // With LORMEN_HOME, the settings stay with the data. Only an installed program without it
    // keeps its configuration apart.
    return lormenHome().isEmpty() && IsInstalledProgram() ? UserConfigDir() : ProgramDir();
}

QString HelperProgram(const QString &name)
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    if (IsInstalledProgram())
        return beside + QStringLiteral("lormen-") + name;
    const QString own = ProgramFile(name);
    // Not installed: a copy in the program directory wins over the one beside the executable. The
    // latter is returned even when it does not exist.
    return QFileInfo::exists(own) ? own : beside + name;
}

namespace {
// Where shipped files are looked for, in order.
QStringList shippedRoots()
{
    QStringList roots{ProgramDir(), QCoreApplication::applicationDirPath() + QLatin1Char('/')};
#ifdef LORMEN_DATA_DIR
    roots << QStringLiteral(LORMEN_DATA_DIR "/");
#endif
    return roots;
}
} // namespace

QString ShippedFile(const QString &relative)
{
    for (const QString &root : shippedRoots())
        if (QFileInfo(root + relative).isFile())
            return root + relative;
    return ProgramFile(relative);
}

QString ShippedDir(const QString &relative)
{
    for (const QString &root : shippedRoots()) {
        const QDir dir(root + relative);
        // A directory that exists but holds no files is skipped, so an empty lng/ in the program
        // directory does not hide a filled one further down the list.
        if (dir.exists() && !dir.isEmpty(QDir::Files))
            return dir.absolutePath();
    }
    // Found nowhere: the program directory's path, which need not exist.
    return ProgramFile(relative);
}
