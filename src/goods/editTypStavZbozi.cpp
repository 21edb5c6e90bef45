/*
 * Builds the shared type and state dialog on TCodeDialog and, each time the program shows it,
 * reloads its texts from the language file. Rezim picks which keys the caption, the group title
 * and the highlight checkbox take, so it must be set before the dialog is shown.
 */
#include "goods/editTypStavZbozi.h"

#include "app/globalres.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

Tfrm_editTypStavZbozi::Tfrm_editTypStavZbozi(QWidget *parent)
    : TCodeDialog(parent)
{
    setObjectName(QStringLiteral("frm_editTypStavZbozi"));
    setWindowTitle(QStringLiteral("Editace typů a stavů"));
    lblTyp->setText(QStringLiteral("Typ"));
}

void Tfrm_editTypStavZbozi::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmEditTypeStateGood");
    // Any Rezim other than RezimStav, including the default, takes the type texts.
    const bool stav = Rezim == RezimStav;
    setWindowTitle(file.Text(section, stav ? QStringLiteral("CaptionStav") : QStringLiteral("CaptionTyp")));
    grpTypZak->setTitle(file.Text(section, stav ? QStringLiteral("NastaveniStav") : QStringLiteral("NastaveniTyp")));
    chkBarva->setText(file.Text(section, stav ? QStringLiteral("ZvyraznitStav") : QStringLiteral("ZvyraznitTyp")));
    lblTyp->setText(file.Text(section, QStringLiteral("Typ")));
    lblBarva->setText(file.Text(section, QStringLiteral("Barva")));
    btnVybrat->setText(file.Text(section, QStringLiteral("btnVyber")));
    btnOk->setText(file.Text(section, QStringLiteral("btnOk")));
    btnStrono->setText(file.Text(section, QStringLiteral("btnStorno")));
}

void Tfrm_editTypStavZbozi::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only shows the program asks for reload the texts.
    if (!event->spontaneous())
        Jazyk(Settings.Language);
    TCodeDialog::showEvent(event);
}
