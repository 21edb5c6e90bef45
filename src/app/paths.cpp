#include "app/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString ProgramDir()
{
    const QByteArray home = qgetenv("LORMEN_HOME");
    QString dir = home.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(home);
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    return dir.endsWith('/') ? dir : dir + '/';
}

QString ProgramFile(const QString &relative)
{
    return ProgramDir() + relative;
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
        if (dir.exists() && !dir.isEmpty(QDir::Files))
            return dir.absolutePath();
    }
    return ProgramFile(relative);
}
