#pragma once
// The publisher's signature of an update list: Ed25519 over the list's whole text, kept in a
// file beside the list ("filelist.txt.sig") as one line of base64 (the 64 signature bytes).
// Public keys are given as base64 of their 32 raw bytes, private keys as PEM (PKCS #8, as
// "openssl genpkey -algorithm ed25519" writes them).
#include <QByteArray>
#include <QString>

#include <optional>

// The name of the signature file beside a list: the list's name + ".sig".
QString SignatureFileName(const QString &listName);

// The publisher's public key compiled into the program (raw 32 bytes).
QByteArray PublisherKey();

// A new key pair: the private key as PEM, the public key raw.
struct TSigningKeys
{
    QByteArray PrivatePem;
    QByteArray PublicKey;
};
std::optional<TSigningKeys> MakeSigningKeys();
// The raw public key of a private key in PEM; empty when the text is not an Ed25519 private key.
QByteArray PublicKeyOf(const QByteArray &privatePem);
// The signature file's text for `list` (base64 and a line end); empty when the key is not an
// Ed25519 private key.
QByteArray SignList(const QByteArray &privatePem, const QByteArray &list);
// Whether `signatureFile` (the text of the signature file) is a signature of exactly these
// bytes by the holder of `publicKey` (raw 32 bytes). Otherwise `reason` says why.
bool VerifyListSignature(const QByteArray &list, const QByteArray &signatureFile, const QByteArray &publicKey,
                         QString *reason = nullptr);
