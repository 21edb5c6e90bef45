#pragma once
// One goods slot of the rental editor: the box that uses it, the item chosen from the goods
// lists (by its name or its code, or found by typing in either), the item's prices and
// deposit for this rental, a note, and the buttons that show the item's photo and the item.
// The editor holds fifteen of them and what concerns them together: one item per slot, the
// deposit sum, the pages, loading and saving.
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class TComboSearch;
class TLanguageFile;
class TLeadingRowModel;

// One used goods slot as the save receives it.
struct TUlozenySlot
{
    int Slot = 0;       // 1 to 15
    int RentGoodId = 0; // the slot's RENT_GOOD row of a saved rental, 0 in a new one
    TZbozi Zbozi;       // the item as loaded when the window was opened
    int CENA1 = 0, CENA2 = 0, CENA3 = 0, ZALOHA = 0;
    QString POZNAMKA;
};

// The availability marks of the goods lists for the period the editor shows, and their texts.
struct TZnackyZbozi
{
    QHash<int, TDostupnost> Dostupnost; // the goods that are not free, by ID
    QString STR_ZBOZI_VOLNE, STR_ZBOZI_VYPUJCENO_DO, STR_ZBOZI_REZERVOVANO;

    TDostupnost Znacka(int goodsId) const { return Dostupnost.value(goodsId); }
    // The mark's text: free, out until the date of the planned return, reserved.
    QString Text(int goodsId) const;
};

class TGoodsSlot : public QGroupBox
{
    Q_OBJECT
public:
    // Slot `n` (from 0) of the editor; its controls carry n + 1 in their object names.
    TGoodsSlot(int n, QWidget *parent);

    const int Number; // from 1

    QCheckBox *checkZbozi;
    QLabel *lblNazevZbozi, *lblKod1Zbozi;
    QComboBox *comboNazevZbozi, *comboKod1Zbozi;
    QLabel *lblCena1, *lblCena2, *lblCena3, *lblZaloha;
    QLineEdit *editCena1Zbozi, *editCena2Zbozi, *editCena3Zbozi, *editZalohaZbozi;
    QLabel *lblMena, *lblPoznamky;
    QLineEdit *editPoznamkyZbozi;
    QPushButton *btnPoznamkyZbozi, *btnFotoZbozi, *btnShowZbozi;
    TComboSearch *hledatNazev, *hledatKod;

    TZbozi Zbozi;   // the item placed in the slot (ID 0: none)
    int Pozice = 0; // its row in the goods lists, -1 when not among them

    // The goods lists (the editor's one model behind every slot's two lists) and the marks
    // their items show.
    void BindLists(TLeadingRowModel *goods, const TZnackyZbozi *znacky);
    // The item's availability mark (free for "no goods" and before the lists are bound), and
    // the text of the mark of the item on a row of the lists (empty for "no goods").
    TDostupnost Znacka(int goodsId) const;
    QString TextZnacky(const QModelIndex &item) const;
    // Places `zbozi` (on row `pozice` of the lists, -1 when found by typing) in the slot when
    // its box is ticked, else `none`: its lists show it, its prices and deposit are the
    // item's, the note is empty. `showGoods`: the item can be shown.
    void Place(const TZbozi &zbozi, int pozice, const TZbozi &none, bool showGoods);
    // Both lists show the item, on its row when the lists hold it there; the name list's
    // face takes the item's colour.
    void ShowItem();
    // The slot of a saved rental: its prices, deposit and note as saved; its item stays.
    void ShowSaved(const TRentSlot &saved, bool showGoods);
    // Nothing in the slot can be changed: the box, the lists, the amounts and the note.
    void Lock();
    // Viewing: the amounts and their labels disabled (the note is read-only).
    void DisableAmounts();

    // The tariffs' captions of the price labels.
    void SetTariffs(const QString &price1, const QString &price2, const QString &price3);
    void Jazyk(const TLanguageFile &file, const QString &section);

    // Empty amounts become "0".
    void FillEmptyAmounts();
    // The whole-number amounts: the three prices and the deposit.
    QList<QLineEdit *> WholeAmounts() const;
    // The slot as the save writes it (`rentGoodId`: its RENT_GOOD row, 0 in a new rental).
    TUlozenySlot Saved(int rentGoodId) const;

signals:
    // Row `index` of the goods lists was chosen in one of the slot's lists.
    void RowChosen(int index);
    // An item found by typing was chosen.
    void HitChosen(const TZbozi &zbozi);

private:
    void setEnabledAll(bool enabled, bool showGoods);

    QHash<int, TZbozi> m_found; // the items the last search by typing found
    const TZnackyZbozi *m_znacky = nullptr;
};
