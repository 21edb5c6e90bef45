/*
 * Adds a percent discount field to the code dialog. Fill shows an item's discount, Item reads it
 * back clamped to 0..SlevaMax, and the OK button corrects the field before the dialog accepts. The
 * texts are reloaded from the language file each time the program shows the dialog.
 */
#include "customers/edittypyzak.h"

#include "app/globalres.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

Tfrm_edittypyzak::Tfrm_edittypyzak(QWidget *parent)
    : TCodeDialog(parent),
      lblSleva(new QLabel(QStringLiteral("Sleva:"), grpTypZak)),
      editSleva(new QLineEdit(grpTypZak)),
      lblProcent(new QLabel(QStringLiteral("%"), grpTypZak))
{
    setObjectName(QStringLiteral("frm_edittypyzak"));
    setWindowTitle(QStringLiteral("Editace typů zákazníka"));
    grpTypZak->setTitle(QStringLiteral("Nastavení typu zákazníka"));
    editSleva->setObjectName(QStringLiteral("editSleva"));
    // Three characters, digits only, allow 0 to 999; values above the maximum are dealt with by
    // btnOkClick and Item.
    editSleva->setMaxLength(SlevaMaxLength);
    // Digits only: any other key, the space included, is swallowed.
    editSleva->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editSleva));
    lblSleva->setBuddy(editSleva);
    m_grid->addWidget(lblSleva, 1, 0);
    m_grid->addWidget(editSleva, 1, 1);
    m_grid->addWidget(lblProcent, 1, 2);

    // The base class's link from OK to accept is replaced, so that the field is corrected before
    // the dialog closes.
    disconnect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnOk, &QPushButton::clicked, this, &Tfrm_edittypyzak::btnOkClick);
    // A default item is filled in, so the discount field shows that item's number rather than
    // staying empty.
    Fill(TCodeItem());
}

void Tfrm_edittypyzak::Fill(const TCodeItem &item)
{
    TCodeDialog::Fill(item);
    editSleva->setText(QString::number(item.Sleva));
}

TCodeItem Tfrm_edittypyzak::Item() const
{
    TCodeItem item = TCodeDialog::Item();
    // An empty or non-numeric field gives 0, and "250" gives SlevaMax.
    item.Sleva = qBound(0, editSleva->text().toInt(), TCodeItem::SlevaMax);
    return item;
}

void Tfrm_edittypyzak::btnOkClick()
{
    // An empty field becomes "0" and "150" becomes SlevaMax, so the field matches what Item
    // returns.
    if (editSleva->text().isEmpty())
        editSleva->setText(QStringLiteral("0"));
    else if (editSleva->text().toInt() > TCodeItem::SlevaMax)
        editSleva->setText(QString::number(TCodeItem::SlevaMax));
    accept();
}

void Tfrm_edittypyzak::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmEditTypeCustomer");
    setWindowTitle(file.Text(section, QStringLiteral("Caption")));
    grpTypZak->setTitle(file.Text(section, QStringLiteral("Nastaveni")));
    lblTyp->setText(file.Text(section, QStringLiteral("Typ")));
    lblSleva->setText(file.Text(section, QStringLiteral("Sleva")));
    chkBarva->setText(file.Text(section, QStringLiteral("Zvyraznit")));
    lblBarva->setText(file.Text(section, QStringLiteral("Barva")));
    btnVybrat->setText(file.Text(section, QStringLiteral("btnVyber")));
    btnOk->setText(file.Text(section, QStringLiteral("btnOk")));
    btnStrono->setText(file.Text(section, QStringLiteral("btnStorno")));
}

void Tfrm_edittypyzak::showEvent(QShowEvent *event)
{
    // Only a show requested by the program reloads the texts; a spontaneous show event sent by the
    // window system skips the reload.
    if (!event->spontaneous())
        Jazyk(Settings.Language);
    TCodeDialog::showEvent(event);
}
