/*
 * Routes every message box, file dialog, colour picker and external launch through one TDialogs
 * object that Dialogs() returns. SetDialogs swaps that object for another, and null restores the
 * built-in one. Boxes take the active window as parent and language-file button texts where there
 * are any. Each box is owned by a unique_ptr and deleted after exec. The boxes that wait for an
 * answer skip showing while the system is ending the program and return a neutral value instead.
 */
#include "app/dialogs.h"
#include "app/errorlog.h"
#include "app/errors.h"
#include "app/globalres.h"
#include "app/termination.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <memory>

namespace {
TDialogs realDialogs;
// SetDialogs replaces this pointer, so Dialogs() always reaches the object set most recently.
TDialogs *current = &realDialogs;

QWidget *parentWindow()
{
    // When no window of the program is active this returns null, and the box then has no parent.
    return QApplication::activeWindow();
}
} // namespace

namespace {
// A button's text from the language file, or Qt's own (translated) text when the file has none.
void setButtonText(QMessageBox *box, QMessageBox::StandardButton which, const QString &text)
{
    if (!text.isEmpty())
        box->button(which)->setText(text);
}
} // namespace

QMessageBox *NewMessageBox(int icon, const QString &caption, const QString &text, QWidget *parent)
{
    auto *box = new QMessageBox(QMessageBox::Icon(icon), caption, text, QMessageBox::Ok, parent);
    setButtonText(box, QMessageBox::Ok, LanguageString.btnOk);
    return box;
}

QMessageBox *NewQuestionBox(const QString &caption, const QString &text, QWidget *parent)
{
    auto *box = new QMessageBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    setButtonText(box, QMessageBox::Yes, LanguageString.btnYes);
    setButtonText(box, QMessageBox::No, LanguageString.btnNo);
    // Enter answers Yes and Escape answers No.
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

void TDialogs::ShowText(const QString &text)
{
    // The program is ending on the system's request: nobody is there to answer.
    if (TerminationRequested())
        return;
    std::unique_ptr<QMessageBox> box(NewMessageBox(QMessageBox::Information, QApplication::applicationName(), text, parentWindow()));
    box->exec();
}

void TDialogs::ShowError(const QString &text, const QString &details)
{
    if (TerminationRequested())
        return;
    std::unique_ptr<QMessageBox> box(NewMessageBox(QMessageBox::Critical, QApplication::applicationName(), text, parentWindow()));
    if (!details.isEmpty())
        box->setDetailedText(details);
    box->exec();
}

bool TDialogs::Ask(const QString &text, const QString &caption)
{
    // While the program is ending, the question counts as answered No.
    if (TerminationRequested())
        return false;
    std::unique_ptr<QMessageBox> box(NewQuestionBox(caption, text, parentWindow()));
    return box->exec() == QMessageBox::Yes;
}

int TDialogs::Choose(const QString &text, const QString &caption, const QStringList &buttons, int escapeButton)
{
    if (TerminationRequested())
        return escapeButton;
    std::unique_ptr<QMessageBox> box(
        new QMessageBox(QMessageBox::Question, caption, text, QMessageBox::NoButton, parentWindow()));
    QList<QAbstractButton *> made;
    // One role for all keeps them in the given order.
    for (const QString &button : buttons)
        made << box->addButton(button, QMessageBox::ActionRole);
    // The first button is the default. An escape index out of range leaves no escape button.
    if (!made.isEmpty())
        box->setDefaultButton(qobject_cast<QPushButton *>(made.first()));
    if (escapeButton >= 0 && escapeButton < made.size())
        box->setEscapeButton(made.at(escapeButton));
    box->exec();
    const int chosen = made.indexOf(box->clickedButton());
    // When the box closes without one of the made buttons, the escape index comes back. For
    // example, with {"Save", "Discard", "Cancel"} and escapeButton 2, closing the box returns 2.
    return chosen >= 0 ? chosen : escapeButton;
}

QString TDialogs::SaveFileName(const QString &filter, const QString &proposed, QString *chosenFilter)
{
    return QFileDialog::getSaveFileName(parentWindow(), QString(), proposed, filter, chosenFilter);
}

QString TDialogs::OpenFileName(const QString &filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), QString(), QString(), filter);
}

QString TDialogs::FolderName(const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, start);
}

QColor TDialogs::ChooseColor(const QColor &initial, TCustomColors &custom)
{
    // Empty custom slots are shown as white. The slots are written back only when a colour was
    // chosen, since cancelling gives an invalid colour.
    for (size_t i = 0; i < custom.size(); ++i)
        QColorDialog::setCustomColor(int(i), custom[i].value_or(QColor(Qt::white)));
    const QColor chosen = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::white), parentWindow());
    if (chosen.isValid())
        for (size_t i = 0; i < custom.size(); ++i)
            custom[i] = QColorDialog::customColor(int(i));
    return chosen;
}

qint64 TDialogs::StartDetached(const QString &program, const QStringList &arguments)
{
    qint64 pid = 0;
    // A failed start returns 0 instead of a process id.
    return QProcess::startDetached(program, arguments, QString(), &pid) ? pid : 0;
}

void TDialogs::OpenUrl(const QString &address)
{
    // fromUserInput turns a plain address or a local path into a URL.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

int TDialogs::RunDialog(QDialog &dialog)
{
    return dialog.exec();
}

TDialogs &Dialogs()
{
    return *current;
}

void SetDialogs(TDialogs *dialogs)
{
    current = dialogs ? dialogs : &realDialogs;
}

void ShowFailure(const QString &text, const QString &details)
{
    try {
        // The log line is the text followed by the details in parentheses, with the details
        // collapsed to one line.
        AppendLog(details.isEmpty() ? text : text + QStringLiteral(" (") + details.simplified() + QLatin1Char(')'));
    } catch (const ELormenError &) {
        // The box still tells it; a log that cannot be written is no reason to say less.
    }
    Dialogs().ShowError(text, details);
}

void ShowText(const QString &text)
{
    Dialogs().ShowText(text);
}

QHBoxLayout *NewButtonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first, so the buttons sit at the right end of the row.
    row->addStretch();
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}
