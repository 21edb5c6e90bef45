#pragma once
// Controls named and set up the way every window makes them.
#include <QChar>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QEvent;
class QLabel;
class QLineEdit;
class QWidget;

// A line edit named `name` that takes at most `maxLength` characters.
QLineEdit *NewLineEdit(const QString &name, int maxLength, QWidget *parent);
// A label named `name`; the caption of `buddy` when one is given.
QLabel *NewLabel(const QString &name, const QString &text, QWidget *parent, QWidget *buddy = nullptr);
// A drop-down list over a database query, named `name`: sized by a fixed width, not by
// measuring every item.
QComboBox *NewQueryList(const QString &name, QWidget *parent);

// The key filter of the digits-only fields: digits and backspace pass.
bool DigitKeyPasses(QChar c);
// Whether a digits-only field discards `event`: a key press of a character other than a digit
// or backspace. Keys without a character (arrows, Delete, Tab) keep their meaning.
bool DigitsOnlyFieldRefuses(QEvent *event);

// The pages of a record window's tabs: each of `pages` becomes a page of `tabs`, named
// "TabSheet1", "TabSheet2", … in order, with its caption.
void AddTabPages(QTabWidget *tabs, std::initializer_list<QWidget **> pages, const QStringList &captions);
// A record window's Save button ("btnSave", the default one) and its cancel button (named
// `cancelName`; it closes `window` without saving), and the row that holds them. The window
// connects Save to its own save.
QHBoxLayout *NewSaveCancelRow(QDialog *window, QPushButton *&btnSave, QPushButton *&btnCancel,
                              const QString &cancelName = QStringLiteral("btnStorno"));
