/*
 * Turns a text into a QR code picture with libqrencode, choosing the smallest version that fits
 * (0), with each dark module one black pixel inside a white border.
 */
#include "app/qrcode.h"

#include <qrencode.h>

QImage QrCodeImage(const QString &text)
{
    const QByteArray data = text.toUtf8();
    QRcode *code = QRcode_encodeString8bit(data.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return QImage();
    constexpr int Quiet = 4;
    const int size = code->width + 2 * Quiet;
    QImage image(size, size, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + Quiet, y + Quiet, 1);
    QRcode_free(code);
    return image;
}
