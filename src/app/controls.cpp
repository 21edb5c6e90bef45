/*
 * Small factories and a key filter that build the program's standard widgets. Each factory creates
 * its widget under the given parent, sets its object name and the few properties shared across
 * windows, and returns it. DigitsOnlyFieldRefuses is for event filters and judges each key press
 * through DigitKeyPasses. NewSaveCancelRow connects Cancel to reject but leaves Save for the
 * caller.
 */
#include "app/controls.h"
#include "app/dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

QLineEdit *NewLineEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel *NewLabel(const QString &name, const QString &text, QWidget *parent, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QComboBox *NewQueryList(const QString &name, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    // The list sizes itself for sixteen characters plus an icon rather than its longest entry, and
    // shows up to twenty entries before scrolling.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(16);
    list->setMaxVisibleItems(20);
    return list;
}

bool DigitKeyPasses(QChar c)
{
    // Backspace (character 8) passes so the user can still delete.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8);
}

bool DigitsOnlyFieldRefuses(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString text = static_cast<QKeyEvent *>(event)->text();
    // Keys that produce no text, such as the arrows, are never refused.
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Only printable characters and backspace are judged, so control characters such as Tab or
    // Enter pass through.
    return (c.isPrint() || c == QChar(8)) && !DigitKeyPasses(c);
}

void AddTabPages(QTabWidget *tabs, std::initializer_list<QWidget **> pages, const QStringList &captions)
{
    int n = 0;
    for (QWidget **page : pages) {
        *page = new QWidget(tabs);
        (*page)->setObjectName(QStringLiteral("TabSheet%1").arg(n + 1));
        // A missing caption gives an empty tab title; the pages are named TabSheet1, TabSheet2 and
        // so on in order.
        tabs->addTab(*page, captions.value(n));
        ++n;
    }
}

QHBoxLayout *NewSaveCancelRow(QDialog *window, QPushButton *&btnSave, QPushButton *&btnCancel, const QString &cancelName)
{
    btnSave = new QPushButton(QStringLiteral("Uložit"), window);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Storno"), window);
    btnCancel->setObjectName(cancelName);
    // Save is not connected here; the caller connects it.
    QObject::connect(btnCancel, &QPushButton::clicked, window, &QDialog::reject);
    return NewButtonRow({btnSave, btnCancel});
}
