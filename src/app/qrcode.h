#pragma once
// QR codes for printed documents.
#include <QImage>
#include <QString>

// The QR code of a text (UTF-8, error correction level M) as a black-and-white picture of one
// pixel per module with the quiet zone of four modules around it; a null picture when the text
// cannot be encoded (too long).
QImage QrCodeImage(const QString &text);
