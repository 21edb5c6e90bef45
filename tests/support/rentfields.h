#pragma once
// The rental editor's text fields of a typed-in customer and of the representative, each with
// the RENT column that stores it.
#include <QList>
#include <QString>

#include <utility>

class QLineEdit;
class Tfrm_vypujcka;

QList<std::pair<QLineEdit *, QString>> RentTextFieldColumns(const Tfrm_vypujcka &form);
