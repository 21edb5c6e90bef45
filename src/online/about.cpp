/*
 * Builds the About dialog: the program name, its version and three clickable link labels (one web,
 * two mail) whose texts and web address come from the "frmAbout" section of the language file.
 * Each TLinkLabel turns blue when the pointer enters it and back to black whenever the dialog
 * itself sees a mouse move. A link emits clicked only on a completed left click. The dialog then
 * opens the configured web address or a mailto address built from the label's text.
 */
#include "online/about.h"

#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/weburl.h"
#include "online/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

void TLinkLabel::SetHot(bool hot)
{
    m_hot = hot;
    QPalette colours = palette();
    // Hot links are drawn blue, others black; the constructor calls SetHot(false) so every link
    // starts black.
    colours.setColor(QPalette::WindowText, hot ? QColor(0, 0, 255) : QColor(0, 0, 0));
    setPalette(colours);
}

// Only turns the link hot; turning it back is done by Tfrm_about::mouseMoveEvent.
void TLinkLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    SetHot(true);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Requiring the release inside the label lets a user cancel a click by dragging off it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

Tfrm_about::Tfrm_about(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O programu"));
    // Without tracking the dialog would get move events only while a button is held, and hot links
    // would stay blue.
    setMouseTracking(true);
    setMinimumWidth(400);

    auto *title = new QLabel(QStringLiteral("Lormen"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    lblAktVerze = new QLabel(this);
    valueAktVerze = new QLabel(Settings.Version, this);
    QFont bold = valueAktVerze->font();
    bold.setBold(true);
    valueAktVerze->setFont(bold);
    lblKontakt = new QLabel(this);
    lblWeb = new TLinkLabel(this);
    lblMail = new TLinkLabel(this);
    lblMail2 = new TLinkLabel(this);
    for (TLinkLabel *link : {lblWeb, lblMail, lblMail2}) {
        QFont underlined = link->font();
        underlined.setUnderline(true);
        link->setFont(underlined);
        link->setCursor(Qt::PointingHandCursor);
        link->SetHot(false);
    }
    btnOk = new QPushButton(QStringLiteral("OK"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(lblAktVerze, 0, 0);
    grid->addWidget(valueAktVerze, 0, 1);
    grid->addWidget(lblKontakt, 1, 0, Qt::AlignTop);
    auto *links = new QVBoxLayout;
    links->addWidget(lblWeb);
    links->addWidget(lblMail);
    links->addWidget(lblMail2);
    grid->addLayout(links, 1, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = NewButtonRow({btnOk});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(lblWeb, &TLinkLabel::clicked, this, &Tfrm_about::lblWebClick);
    connect(lblMail, &TLinkLabel::clicked, this, [this] { lblMailClick(lblMail); });
    connect(lblMail2, &TLinkLabel::clicked, this, [this] { lblMailClick(lblMail2); });
    // Texts are loaded once here; calling Jazyk again with another file relabels the open dialog.
    Jazyk(CurrentLanguageFile());
}

void Tfrm_about::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const auto text = [&](const char *key) { return file.Text(QStringLiteral("frmAbout"), QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    lblWeb->setText(text("WebTitle"));
    lblKontakt->setText(text("Kontakt"));
    lblAktVerze->setText(text("Verze1"));
    lblMail->setText(text("Mail1"));
    lblMail2->setText(text("Mail2"));
    STR_WEB_URL = text("STR_WEB_URL");
    // Falls back to "OK" when the shared button text is empty.
    btnOk->setText(LanguageString.btnOk.isEmpty() ? QStringLiteral("OK") : LanguageString.btnOk);
}

void Tfrm_about::lblWebClick()
{
    // A blank address from the language file makes the web link do nothing.
    if (!STR_WEB_URL.trimmed().isEmpty())
        Dialogs().OpenUrl(STR_WEB_URL.trimmed());
}

void Tfrm_about::lblMailClick(const QLabel *link)
{
    // An empty result from MailtoUrl means nothing is opened; otherwise a fixed, percent-encoded
    // subject is appended.
    const QString address = MailtoUrl(link->text());
    if (!address.isEmpty())
        Dialogs().OpenUrl(address + QStringLiteral("?Subject=Lormen%202007"));
}

void Tfrm_about::mouseMoveEvent(QMouseEvent *event)
{
    QDialog::mouseMoveEvent(event);
    // Every move the dialog receives clears all three links, including one that was just entered.
    for (TLinkLabel *link : {lblWeb, lblMail, lblMail2})
        link->SetHot(false);
}
