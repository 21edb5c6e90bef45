#pragma once
// The data module of the three code lists: goods types, goods states and customer types.
// Their IDs are 1, 2, 3, … without gaps: a combo item at index i stands for the code with
// ID i + 1 and filter box n for the code with ID n. Every write here keeps it so.
#include "app/codeitem.h"
#include "app/datamod_main.h"

#include <QList>
#include <QString>

enum class TCodeList { GoodsType, GoodsState, CustomerType };

class TDataModule_codeLists
{
public:
    explicit TDataModule_codeLists(TDataModule_main &main);

    // Each write waits at most this long for the workstation's turn (0: not at all).
    int WriteTurnWaitSeconds = 10;

    // The list's table, e.g. "TYPE_GOOD".
    static QString TableName(TCodeList list);

    // Every code of the list in ID order.
    QList<TCodeItem> Items(TCodeList list) const;

    // Adds a code after the last one and returns its ID. The ID is read inside the write and
    // taken again when another workstation added a code meanwhile. Throws EDatabaseError.
    int AddCode(TCodeList list, const TCodeItem &item);
    // Writes name, colour (and discount); false when the code no longer exists.
    // Throws EDatabaseError.
    bool EditCode(TCodeList list, const TCodeItem &item);

    enum class TDeleteResult { Deleted, LastOne, InUse, Missing };
    // Deletes the code, moves the codes after it one ID down and every record that points at
    // them with them, all in one transaction: any failure leaves everything as it was.
    // Refuses the list's last code and a code any record uses (whatever a list shows).
    // Throws EDatabaseError.
    TDeleteResult DeleteCode(TCodeList list, int id);
    // Whether any record uses the code, as of the running transaction's snapshot.
    bool OverPouziti(TCodeList list, int id) const;

private:
    TDataModule_main &m_main;
};
