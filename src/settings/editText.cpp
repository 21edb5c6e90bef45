/*
 * A modal dialog for one line of note text, limited to MaxLength characters. Storno rejects; Save
 * accepts, and as the default button it also takes the Enter key. Its captions start in Czech and
 * are replaced from the language file in Settings.Language each time the program shows the dialog.
 */
#include "settings/editText.h"
#include "app/dialogs.h"
#include "app/globalres.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Tfrm_editText::Tfrm_editText(QWidget *parent)
    : QDialog(parent),
      grpPoznamka(new QGroupBox(QStringLiteral("Poznámka:"), this)),
      lblText(new QLabel(QStringLiteral("Text poznámky:"), grpPoznamka)),
      editText(new QLineEdit(grpPoznamka)),
      btnSave(new QPushButton(QStringLiteral("Uložit"), this)),
      btnStorno(new QPushButton(QStringLiteral("Storno"), this))
{
    setObjectName(QStringLiteral("frm_editText"));
    setWindowTitle(QStringLiteral("Poznámky...."));
    editText->setObjectName(QStringLiteral("editText"));
    // Typing stops at MaxLength, and text set longer than that is cut to it.
    editText->setMaxLength(MaxLength);
    editText->setMinimumWidth(420);
    lblText->setBuddy(editText);

    auto *group = new QVBoxLayout(grpPoznamka);
    group->addWidget(lblText);
    group->addWidget(editText);

    // As the default button, Enter pressed in editText accepts the dialog.
    btnSave->setDefault(true);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = NewButtonRow({btnSave, btnStorno});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpPoznamka);
    layout->addLayout(buttons);
}

void Tfrm_editText::Jazyk(const QString &languageFile)
{
    // Group title and label come from the dialog's own section, the two buttons from
    // CommonStrings.
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("frmEditTextGoodRent");
    setWindowTitle(file.Text(section, QStringLiteral("Caption")));
    grpPoznamka->setTitle(file.Text(section, QStringLiteral("Poznamky")));
    lblText->setText(file.Text(section, QStringLiteral("TextPoznamky")));
    btnSave->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnSave")));
    btnStorno->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnStorno")));
}

void Tfrm_editText::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only a show() called by the program reloads the texts, so a language change is
    // picked up on the next opening.
    if (!event->spontaneous())
        Jazyk(Settings.Language);
    QDialog::showEvent(event);
}
