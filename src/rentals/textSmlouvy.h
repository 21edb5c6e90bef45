#pragma once
// The contract text editor: a template's description and text, written as a new template
// ("INSERT") or over an existing one ("EDIT").
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataModule_my;

class Tfrm_TextSmlouvy : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_TextSmlouvy(TDataModule_my &data, QWidget *parent = nullptr);

    QGroupBox *grpText;
    QLabel *lblInfo, *lblText;
    QLineEdit *editTyp;
    QPlainTextEdit *richText;
    QPushButton *btnSave, *btnStorno;

    // Set before showing: "INSERT" or "EDIT", and for "EDIT" the template's ID; the
    // description and text are put into the edits (the text as stored, CR LF between lines).
    QString Mode = QStringLiteral("INSERT");
    int Id = 0;
    void Fill(const QString &mode, int id, const QString &popis, const QString &storedText);
    // The ID written by the last successful save.
    int SavedId() const { return m_savedId; }

    // Texts of section "frmTextIvoice" and the common buttons.
    void Jazyk(const QString &languageFile);
    // Refuses an empty description; writes the template and closes with OK. A failure is
    // shown and the window stays open with what was typed: a character the database cannot
    // hold, or a template deleted elsewhere meanwhile (saving again then adds it anew).
    void btnSaveClick();

private:
    TDataModule_my &m_data;
    QString m_language;
    int m_savedId = 0;
};
