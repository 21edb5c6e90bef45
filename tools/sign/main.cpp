// The update publisher's command: makes an Ed25519 key pair and signs update lists.
//
//   lormen-sign keygen KEY.pem        writes a new private key, prints its public key
//   lormen-sign public KEY.pem        prints the public key of a private key
//   lormen-sign entry FILE            prints the Size and Sha256 lines of a file for the list
//   lormen-sign sign KEY.pem LIST     checks the list and the files beside it, writes LIST.sig
//
// The public key (base64, one line) is what the program is built with:
// cmake -DLORMEN_UPDATE_KEY=<public key>.
#include "online/updatelogic.h"
#include "online/updatesignature.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {
int fail(const QString &text)
{
    QTextStream(stderr) << "lormen-sign: " << text << '\n';
    return 1;
}

int usage()
{
    return fail(QStringLiteral("usage: lormen-sign keygen KEY.pem | public KEY.pem | entry FILE | sign KEY.pem LIST"));
}

std::optional<QByteArray> readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

int keygen(const QString &path)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return fail(QStringLiteral("%1 is there already; it is not overwritten").arg(path));
    const auto keys = MakeSigningKeys();
    if (!keys)
        return fail(QStringLiteral("no key pair could be made"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(keys->PrivatePem) != keys->PrivatePem.size() || !file.flush())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    QTextStream(stdout) << keys->PublicKey.toBase64() << '\n';
    return 0;
}

int printPublic(const QString &path)
{
    const auto pem = readKey(path);
    const QByteArray key = pem ? PublicKeyOf(*pem) : QByteArray();
    if (key.isEmpty())
        return fail(QStringLiteral("%1 is not an Ed25519 private key in PEM").arg(path));
    QTextStream(stdout) << key.toBase64() << '\n';
    return 0;
}

int entry(const QString &path)
{
    const auto bytes = ReadRegularFile(path, MaxArchiveBody);
    if (!bytes)
        return fail(QStringLiteral("%1 is not a file of at most %2 bytes").arg(path).arg(MaxArchiveBody));
    QTextStream(stdout) << "Size=" << bytes->size() << "\nSha256="
                        << QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex() << '\n';
    return 0;
}

int sign(const QString &keyPath, const QString &listPath)
{
    const auto pem = readKey(keyPath);
    if (!pem || PublicKeyOf(*pem).isEmpty())
        return fail(QStringLiteral("%1 is not an Ed25519 private key in PEM").arg(keyPath));
    const auto list = ReadRegularFile(listPath, MaxTextBody);
    if (!list)
        return fail(QStringLiteral("%1 is not a file of at most %2 bytes").arg(listPath).arg(MaxTextBody));
    // A list the program would refuse is not signed.
    const TUpdateList update = ReadUpdateList(listPath);
    QStringList problems = update.Problems;
    const QString folder = QFileInfo(listPath).absolutePath();
    for (const TUpdateFile &file : update.Files) {
        const auto bytes = ReadRegularFile(folder + QLatin1Char('/') + file.Section, MaxArchiveBody);
        bool sizeDiffers = false;
        if (!bytes)
            problems << QStringLiteral("[%1]: no such file beside the list").arg(file.Section);
        else if (!MatchesListedFile(*bytes, file, &sizeDiffers))
            problems << QStringLiteral("[%1]: the %2 differs from the file beside the list")
                            .arg(file.Section, sizeDiffers ? QStringLiteral("Size") : QStringLiteral("Sha256"));
    }
    if (!problems.isEmpty())
        return fail(problems.join(QLatin1Char('\n')));
    const QByteArray signature = SignList(*pem, *list);
    QSaveFile output(SignatureFileName(listPath));
    if (signature.isEmpty() || !output.open(QIODevice::WriteOnly) || output.write(signature) != signature.size()
        || !output.commit())
        return fail(QStringLiteral("cannot write %1").arg(SignatureFileName(listPath)));
    QTextStream(stdout) << SignatureFileName(listPath) << '\n';
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == QLatin1String("keygen") && arguments.size() == 2)
        return keygen(arguments.at(1));
    if (command == QLatin1String("public") && arguments.size() == 2)
        return printPublic(arguments.at(1));
    if (command == QLatin1String("entry") && arguments.size() == 2)
        return entry(arguments.at(1));
    if (command == QLatin1String("sign") && arguments.size() == 3)
        return sign(arguments.at(1), arguments.at(2));
    return usage();
}
