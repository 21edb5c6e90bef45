#pragma once
#include "app/colortext.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QWidget;

// The one seam for message boxes, questions, file choosers and detached processes.
// The program uses the real implementation; tests install one that answers at once.
class TDialogs
{
public:
    virtual ~TDialogs() = default;
    virtual void ShowText(const QString &text);
    // An error box with the language's text; `details` (the database's own words) under the
    // box's details button when there are any.
    virtual void ShowError(const QString &text, const QString &details = QString());
    virtual bool Ask(const QString &text, const QString &caption);
    // A question answered by one of the given buttons (left to right); returns the index of
    // the button chosen, `escapeButton` when the box is closed without a choice.
    virtual int Choose(const QString &text, const QString &caption, const QStringList &buttons, int escapeButton);
    // The save dialog with the entries of `filter`, opened at `proposed` (a folder and a file
    // name; empty: where the dialog likes). Returns the file chosen or typed (empty when
    // cancelled) and, in `chosenFilter`, the entry of `filter` chosen.
    virtual QString SaveFileName(const QString &filter, const QString &proposed = QString(),
                                 QString *chosenFilter = nullptr);
    virtual QString OpenFileName(const QString &filter);
    // A folder chosen starting at `start`; empty when cancelled.
    virtual QString FolderName(const QString &caption, const QString &start);
    // The colour dialog (solid colours, any colour) starting at `initial` with `custom` as its
    // sixteen custom colours; returns the chosen colour, an invalid one when cancelled. After a
    // confirmed choice `custom` holds the dialog's custom colours.
    virtual QColor ChooseColor(const QColor &initial, TCustomColors &custom);
    // Starts a program without waiting for it; returns its process ID, 0 when it cannot start.
    virtual qint64 StartDetached(const QString &program, const QStringList &arguments);
    // Hands an address or document to the system to open.
    virtual void OpenUrl(const QString &address);
    // Runs a window of several steps (the first start's set-up) modally; returns its result.
    virtual int RunDialog(QDialog &dialog);
};

// The dialogs in use; never null.
TDialogs &Dialogs();
// Installs another implementation (the caller keeps ownership); nullptr restores the real one.
void SetDialogs(TDialogs *dialogs);

// Shows the text in a message box with an OK button.
void ShowText(const QString &text);

// A failure told in the language's words, with what the database or the system said under the
// error box's details and, with the time, in bug.log.
void ShowFailure(const QString &text, const QString &details);

class QMessageBox;
// The message boxes the real dialogs show, their buttons in the chosen language.
QMessageBox *NewMessageBox(int icon, const QString &caption, const QString &text, QWidget *parent);
QMessageBox *NewQuestionBox(const QString &caption, const QString &text, QWidget *parent);

// The row of a dialog's buttons at its bottom right (OK/Save first, then Cancel).
QHBoxLayout *NewButtonRow(std::initializer_list<QWidget *> buttons);
