#pragma once
// Controls named and set up the way every window makes them.
#include <QString>

class QComboBox;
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
