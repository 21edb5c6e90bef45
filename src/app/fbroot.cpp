#include "app/fbroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <clocale>
#include <langinfo.h>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Points `link` at `target` unless it already does.
bool ensureLink(const QString &target, const QString &link)
{
    const QFileInfo info(link);
    if (info.isSymLink() && info.symLinkTarget() == target)
        return true;
    if (info.exists() || info.isSymLink())
        QFile::remove(link);
    return QFile::link(target, link);
}

bool ensureCopy(const QString &source, const QString &copy)
{
    const QFileInfo from(source), to(copy);
    if (to.exists() && !to.isSymLink() && to.size() == from.size())
        return true;
    QFile::remove(copy);
    return QFile::copy(source, copy);
}

// What a directory or file could not be made: its name and the system's reason.
QString failedPath(const QString &path, const QString &reason = QString())
{
    return reason.isEmpty() ? path : path + QStringLiteral(": ") + reason;
}

} // namespace

void UseUtf8FileNames()
{
    const char *codeset = nl_langinfo(CODESET);
    if (codeset && (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "UTF8") == 0))
        return;
    for (const char *name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (!setlocale(LC_CTYPE, name))
            continue;
        // gbak and the other helpers take their locale from the environment; LC_ALL would
        // override the character type, so its value moves to LANG, the weakest setting.
        const QByteArray all = qgetenv("LC_ALL");
        if (!all.isEmpty()) {
            qputenv("LANG", all);
            qunsetenv("LC_ALL");
        }
        qputenv("LC_CTYPE", name);
        return;
    }
}

QString SystemFirebirdRoot()
{
    const QByteArray forced = qgetenv("LORMEN_SYSTEM_FIREBIRD");
    return forced.isEmpty() ? QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0")
                            : QString::fromLocal8Bit(forced);
}

bool PrepareFirebirdRoot(const QString &rootDir, QString *error)
{
    const QString system = SystemFirebirdRoot();
    if (!QFileInfo(system + "/plugins").isDir())
        return fail(error, failedPath(system + "/plugins"));

    UseUtf8FileNames();
    QDir root(rootDir);
    for (const char *sub : {".", "intl", "lock"})
        if (!root.mkpath(QLatin1String(sub)))
            return fail(error, failedPath(QDir::cleanPath(root.filePath(QLatin1String(sub)))));

    QFile conf(root.filePath("firebird.conf"));
    // The page cache of each attachment: twice the engine's default, so that a search through
    // a register of 20,000 customers finds its pages in memory on the next keystroke.
    const QByteArray wanted = "# Written by the program: embedded engine shared by local processes.\n"
                              "ServerMode = SuperClassic\n"
                              "DefaultDbCachePages = 512\n";
    if (!conf.exists() || (conf.open(QIODevice::ReadOnly) && conf.readAll() != wanted)) {
        conf.close();
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate) || conf.write(wanted) != wanted.size())
            return fail(error, failedPath(conf.fileName(), conf.errorString()));
    }
    conf.close();

    for (const char *name : {"plugins", "plugins.conf", "lib", "UDF", "firebird.msg"}) {
        const QString target = system + '/' + name;
        if (QFileInfo::exists(target) && !ensureLink(target, root.filePath(name)))
            return fail(error, failedPath(root.filePath(name)));
    }
    if (!ensureLink(system + "/intl/fbintl.conf", root.filePath("intl/fbintl.conf")))
        return fail(error, failedPath(root.filePath("intl/fbintl.conf")));
    // Through a link the engine reports the WIN1250 character set as not installed.
    if (!ensureCopy(system + "/intl/libfbintl.so", root.filePath("intl/libfbintl.so")))
        return fail(error, failedPath(root.filePath("intl/libfbintl.so")));

    const QString absolute = QFileInfo(rootDir).absoluteFilePath();
    qputenv("FIREBIRD", QFile::encodeName(absolute));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(absolute + "/lock"));
    return true;
}
