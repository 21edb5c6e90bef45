#pragma once
// One row of a code list (goods types, goods states, customer types), as the code lists'
// data module reads and writes it and the code dialogs show it.
#include <QMetaType>
#include <QString>

// BARVA: "-" for no colour, else a colour text (app/colortext.h).
struct TCodeItem
{
    static constexpr int NameMax = 32; // what TYP and STAV hold
    static constexpr int SlevaMax = 100;

    int ID = 0;
    QString Nazev;  // TYP or STAV
    int Sleva = 0;  // customer types only: the default discount in per cent
    QString Barva = QStringLiteral("-");
};

Q_DECLARE_METATYPE(TCodeItem)
