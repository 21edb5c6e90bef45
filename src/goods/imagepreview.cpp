/*
 * Shows a photograph in a dialog. NactiFoto loads the picture, sizes the window around it within
 * the screen and scales it into the label. An event filter on the label scales it again on every
 * resize, and texts come from the language file on each show the program asks for.
 */
#include "goods/imagepreview.h"
#include "app/dialogs.h"
#include "app/globalres.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

Tfrm_imagePreview::Tfrm_imagePreview(QWidget *parent)
    : QDialog(parent),
      grpFoto(new QGroupBox(QStringLiteral("Fotografie:"), this)),
      lblCestaPopis(new QLabel(QStringLiteral("Cesta:"), grpFoto)),
      lblCesta(new QLabel(QStringLiteral("-"), grpFoto)),
      grpNahled(new QGroupBox(QStringLiteral("Náhled:"), this)),
      imageZbozi(new QLabel(grpNahled)),
      btnStorno(new QPushButton(QStringLiteral("Zavřít"), this))
{
    setObjectName(QStringLiteral("frm_imagePreview"));
    setWindowTitle(QStringLiteral("Náhled fotografie"));
    lblCesta->setObjectName(QStringLiteral("lblCesta"));
    lblCesta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    imageZbozi->setObjectName(QStringLiteral("imageZbozi"));
    imageZbozi->setAlignment(Qt::AlignCenter);
    imageZbozi->setMinimumSize(320, 240);
    // With the Ignored policy the pixmap does not drive the label's size hint, so scaling the
    // picture to the label cannot make the window grow again and again.
    imageZbozi->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Lets eventFilter see the label's resize events and call scalePicture.
    imageZbozi->installEventFilter(this);

    auto *path = new QHBoxLayout(grpFoto);
    path->addWidget(lblCestaPopis);
    path->addWidget(lblCesta, 1);
    auto *picture = new QVBoxLayout(grpNahled);
    picture->addWidget(imageZbozi);

    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = NewButtonRow({btnStorno});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpFoto);
    layout->addWidget(grpNahled, 1);
    layout->addLayout(buttons);
    resize(560, 480);
}

bool Tfrm_imagePreview::NactiFoto(const QString &path)
{
    lblCesta->setText(path);
    // A path that is no loadable image gives a null pixmap; the window then keeps its size and
    // scalePicture clears the label.
    m_picture = QPixmap(path);
    if (!m_picture.isNull())
        fitToPicture();
    scalePicture();
    return !m_picture.isNull();
}

void Tfrm_imagePreview::fitToPicture()
{
    // The window around the picture at its own size, as far as the screen has room.
    layout()->activate();
    // The difference between the window and the laid-out label is the room taken by the frames,
    // the path row and the button row.
    const QSize frame = size() - imageZbozi->size();
    // 90% of the screen's available area, so 1920x1040 gives 1728x936; without a screen the limit
    // is a fixed 1024x768.
    const QSize room = screen() ? screen()->availableGeometry().size() * 9 / 10 : QSize(1024, 768);
    // For example, an 800x600 picture with a 40x120 frame asks for 840x720, which is raised to the
    // minimum size hint and clipped to the room.
    resize((m_picture.size() + frame).expandedTo(minimumSizeHint()).boundedTo(room));
    // Activated again so the label has its new size before scalePicture reads it.
    layout()->activate();
}

void Tfrm_imagePreview::scalePicture()
{
    if (m_picture.isNull()) {
        imageZbozi->clear();
        return;
    }
    // Never larger than the picture itself; smaller only to fit the window.
    const QSize room = imageZbozi->size();
    if (m_picture.width() <= room.width() && m_picture.height() <= room.height())
        imageZbozi->setPixmap(m_picture);
    else
        imageZbozi->setPixmap(m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Tfrm_imagePreview::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmFotoPreview");
    setWindowTitle(file.Text(section, QStringLiteral("Caption")));
    grpFoto->setTitle(file.Text(section, QStringLiteral("Foto")));
    lblCestaPopis->setText(file.Text(section, QStringLiteral("Cesta")));
    grpNahled->setTitle(file.Text(section, QStringLiteral("Nahled")));
    btnStorno->setText(file.Text(section, QStringLiteral("btnZavrit")));
}

void Tfrm_imagePreview::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        Jazyk(Settings.Language);
    QDialog::showEvent(event);
}

bool Tfrm_imagePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imageZbozi && event->type() == QEvent::Resize)
        scalePicture();
    return QDialog::eventFilter(watched, event);
}
