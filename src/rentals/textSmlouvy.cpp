/*
 * Edits one contract text template: a description and a multi-line text. Fill sets the mode, the
 * ID and both texts before the dialog is shown. Saving refuses an empty description, converts the
 * text to its stored line form, and updates or inserts it through the data module. On success it
 * closes with OK, and SavedId then holds the written ID. Captions and messages come from the
 * language file last given to Jazyk.
 */
#include "rentals/textSmlouvy.h"

#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/textlimit.h"
#include "data/datmod_my.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The one language section for the captions and for both save messages.
const QString section = QStringLiteral("frmTextIvoice");
}

// The data module is held by reference, so it must outlive the dialog.
Tfrm_TextSmlouvy::Tfrm_TextSmlouvy(TDataModule_my &data, QWidget *parent)
    : QDialog(parent),
      grpText(new QGroupBox(QStringLiteral("Text smlouvy"), this)),
      lblInfo(new QLabel(QStringLiteral("Popis:"), grpText)),
      lblText(new QLabel(QStringLiteral("Text:"), grpText)),
      editTyp(new QLineEdit(grpText)),
      richText(new QPlainTextEdit(grpText)),
      btnSave(new QPushButton(QStringLiteral("Uložit"), this)),
      btnStorno(new QPushButton(QStringLiteral("Storno"), this)),
      m_data(data)
{
    setObjectName(QStringLiteral("frm_TextSmlouvy"));
    editTyp->setObjectName(QStringLiteral("editTyp"));
    richText->setObjectName(QStringLiteral("richText"));
    // No more than the columns hold: nothing is ever cut by the database.
    editTyp->setMaxLength(TTextSmlouv::PopisMax);
    new TTextLimit(richText, TTextSmlouv::TextMax);
    lblInfo->setBuddy(editTyp);
    lblText->setBuddy(richText);
    richText->setMinimumSize(560, 360);

    auto *grid = new QGridLayout(grpText);
    grid->addWidget(lblInfo, 0, 0);
    grid->addWidget(editTyp, 0, 1);
    grid->addWidget(lblText, 1, 0, Qt::AlignTop);
    grid->addWidget(richText, 1, 1);

    // Save is the dialog's default button, so Enter in the description field saves. The plain text
    // edit keeps Enter for new lines.
    btnSave->setDefault(true);
    btnSave->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_TextSmlouvy::btnSaveClick);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = NewButtonRow({btnSave, btnStorno});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpText, 1);
    layout->addLayout(buttons);
    // The current language is applied at once, and Jazyk also remembers the file for the messages
    // btnSaveClick shows later.
    Jazyk(Settings.Language);
}

void Tfrm_TextSmlouvy::Fill(const QString &mode, int id, const QString &popis, const QString &storedText)
{
    Mode = mode;
    Id = id;
    editTyp->setText(popis);
    // The stored CR LF lines are converted to the editor's line form, the reverse of StoredLines
    // on saving.
    richText->setPlainText(ShownLines(storedText));
}

void Tfrm_TextSmlouvy::Jazyk(const QString &languageFile)
{
    m_language = languageFile;
    const TLanguageFile file(languageFile);
    setWindowTitle(file.Text(section, QStringLiteral("Caption")));
    grpText->setTitle(file.Text(section, QStringLiteral("TextSmlouvy")));
    lblInfo->setText(file.Text(section, QStringLiteral("Info")));
    lblText->setText(file.Text(section, QStringLiteral("Text")));
    btnSave->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnSave")));
    btnStorno->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnStorno")));
}

void Tfrm_TextSmlouvy::btnSaveClick()
{
    const TLanguageFile file(m_language);
    // The description is trimmed, so one made only of spaces counts as empty and is refused with
    // the focus put back on it.
    const QString popis = editTyp->text().trimmed();
    if (popis.isEmpty()) {
        Dialogs().ShowText(file.Text(section, QStringLiteral("STR_POPIS_EMPTY")));
        editTyp->setFocus();
        return;
    }
    const QString text = StoredLines(richText->toPlainText());
    try {
        // Only the exact text "EDIT" updates. Any other mode, including the default "INSERT",
        // inserts a new template.
        if (Mode == QLatin1String("EDIT")) {
            if (!m_data.UpdateTextContract(Id, popis, text)) {
                // Deleted elsewhere meanwhile: saving again writes it as a new template.
                Dialogs().ShowText(file.Text(section, QStringLiteral("STR_TEXT_MISSING")));
                // The typed text stays in the edits. The next save inserts it and records the new
                // ID.
                Mode = QStringLiteral("INSERT");
                Id = 0;
                return;
            }
            m_savedId = Id;
        } else {
            m_savedId = m_data.InsertTextContract(popis, text);
        }
    } catch (const EDatabaseError &error) {
        // On a database error the dialog stays open with Mode, Id and the typed text unchanged,
        // and m_savedId keeps its earlier value.
        ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        return;
    }
    accept();
}
