/*
 * Implements one goods slot of the rental editor and the availability mark texts its lists show.
 * After BindLists gives the slot the shared goods model and the marks, a row picked in either list
 * is passed on as RowChosen. An item found by typing is passed on as HitChosen, taken from the
 * items of the latest search. Place records the item and its row, sets the enabled state and fills
 * the amounts, and ShowItem redraws both lists from that record. Saved reads the slot back for
 * saving. A delegate colours and marks each list item from its row's flags and the marks.
 */
#include "rentals/slot.h"
#include "app/controls.h"
#include "app/datetext.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/leadingrowmodel.h"
#include "app/searchcombo.h"
#include "app/texttemplate.h"
#include "rentals/rentcalc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// The limit each typed search passes to HledejZbozi.
constexpr int hitLimit = 50;

// Both an empty code and "-" become empty, so a hit's side column shows nothing for them; "A12"
// stays "A12".
QString orDash(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("-") ? QString() : text;
}

// Items of a goods list on red (out) or orange (reserved), each with its availability mark
// for the editor's period; grey in a disabled list.
class TGoodsItemDelegate : public QStyledItemDelegate
{
public:
    // The delegate keeps its list to read whether it is enabled, and the slot to read the marks
    // for the editor's period.
    TGoodsItemDelegate(QComboBox *list, const TGoodsSlot *slot) : QStyledItemDelegate(list), m_list(list), m_slot(slot) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A list shows only one column, so the item's ID and its rented and reservation flags are
        // read from sibling columns of the same row.
        const int id = index.siblingAtColumn(TDataModule_zbozi::colId).data().toInt();
        bool rented = index.siblingAtColumn(TDataModule_zbozi::colPujceni).data().toInt() == 1;
        bool reserved = index.siblingAtColumn(TDataModule_zbozi::colRezervace).data().toInt() >= 1;
        const TDostupnost::TStav stav = m_slot->Znacka(id).Stav;
        // An item counts as out or reserved when either its stored flag or its mark for the period
        // says so.
        rented = rented || stav == TDostupnost::Vypujceno;
        reserved = reserved || stav == TDostupnost::Rezervovano;
        // The mark is appended after an en dash, e.g. "Drill  –  reserved". The leading "no goods"
        // row has ID 0, gets no text and stays bare.
        const QString mark = m_slot->TextZnacky(index);
        if (!mark.isEmpty())
            option->text += QStringLiteral("  –  ") + mark;
        // When GoodsItemBackground yields a red or orange brush, the text is forced black on it.
        // Otherwise only a disabled list greys its text.
        if (const auto background = GoodsItemBackground(rented, reserved, m_list->isEnabled())) {
            option->backgroundBrush = *background;
            option->palette.setColor(QPalette::Text, Qt::black);
        } else if (!m_list->isEnabled()) {
            option->palette.setColor(QPalette::Text, QColor(128, 128, 128));
        }
    }

private:
    QComboBox *m_list;
    const TGoodsSlot *m_slot;
};
} // namespace

// An out item names its planned return date, from the date part of Do. A reserved item gets the
// fixed text. A free item leaves the switch and falls through to the free text.
QString TZnackyZbozi::Text(int goodsId) const
{
    const TDostupnost znacka = Znacka(goodsId);
    switch (znacka.Stav) {
    case TDostupnost::Vypujceno:
        return FormatTemplate(STR_ZBOZI_VYPUJCENO_DO, {DateText(znacka.Do.date())});
    case TDostupnost::Rezervovano:
        return STR_ZBOZI_REZERVOVANO;
    case TDostupnost::Volne:
        break;
    }
    return STR_ZBOZI_VOLNE;
}

// Number is n + 1, so titles and object names count from 1: n = 0 gives "grpZbozi1", "checkZbozi1"
// and so on.
TGoodsSlot::TGoodsSlot(int n, QWidget *parent) : QGroupBox(parent), Number(n + 1)
{
    const QString no = QString::number(Number);
    setTitle(QStringLiteral("Vypůjčené zboží č.%1:").arg(no));
    setObjectName(QStringLiteral("grpZbozi") + no);
    checkZbozi = new QCheckBox(QStringLiteral("Vypůjčit toto zboží"), this);
    checkZbozi->setObjectName(QStringLiteral("checkZbozi") + no);
    comboNazevZbozi = NewQueryList(QStringLiteral("comboNazevZbozi") + no, this);
    // Each list gets its own delegate, tied to that list for its enabled state and to this slot
    // for the marks.
    comboNazevZbozi->setItemDelegate(new TGoodsItemDelegate(comboNazevZbozi, this));
    lblNazevZbozi = NewLabel(QStringLiteral("lblNazevZbozi") + no, QStringLiteral("Název vybraného zboží:"), this,
                             comboNazevZbozi);
    comboKod1Zbozi = NewQueryList(QStringLiteral("comboKod1Zbozi") + no, this);
    comboKod1Zbozi->setItemDelegate(new TGoodsItemDelegate(comboKod1Zbozi, this));
    lblKod1Zbozi = NewLabel(QStringLiteral("lblKod1Zbozi") + no, QStringLiteral("Kód 1 vybraného zboží:"), this,
                            comboKod1Zbozi);

    // Whole amounts only: the price and deposit fields take digits.
    auto *whole = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // Each amount edit gets the shared digits-only validator and right alignment. Its label is
    // named after it with "Label" added and made its buddy, e.g. "editCena1Zbozi1Label" in slot 1.
    auto amount = [&](const QString &name, const QString &caption, QLabel *&label) {
        QLineEdit *edit = NewLineEdit(name + no, 10, this);
        edit->setValidator(whole);
        edit->setAlignment(Qt::AlignRight);
        label = NewLabel(name + no + QStringLiteral("Label"), caption, this, edit);
        return edit;
    };
    editCena1Zbozi = amount(QStringLiteral("editCena1Zbozi"), QStringLiteral("Cena 1:"), lblCena1);
    editCena2Zbozi = amount(QStringLiteral("editCena2Zbozi"), QStringLiteral("Cena 2:"), lblCena2);
    editCena3Zbozi = amount(QStringLiteral("editCena3Zbozi"), QStringLiteral("Cena 3:"), lblCena3);
    editZalohaZbozi = amount(QStringLiteral("editZalohaZbozi"), QStringLiteral("Záloha"), lblZaloha);
    lblMena = NewLabel(QStringLiteral("lblMena") + no, QStringLiteral("Kč"), this);
    lblPoznamky = NewLabel(QStringLiteral("lblPoznamky") + no, QStringLiteral("Poznámky k tomuto zboží při vypůjčení:"), this);
    // Typed here or in the longer edit behind "...".
    editPoznamkyZbozi = NewLineEdit(QStringLiteral("editPoznamkyZbozi") + no, 256, this);
    btnPoznamkyZbozi = new QPushButton(QStringLiteral("..."), this);
    btnPoznamkyZbozi->setObjectName(QStringLiteral("btnPoznamkyZbozi") + no);
    btnPoznamkyZbozi->setMaximumWidth(40);
    btnFotoZbozi = new QPushButton(QStringLiteral("Zobrazit fotografii"), this);
    btnFotoZbozi->setObjectName(QStringLiteral("btnFotoZbozi") + no);
    btnShowZbozi = new QPushButton(QStringLiteral("Zobrazit kompletně zboží"), this);
    btnShowZbozi->setObjectName(QStringLiteral("btnShowZbozi") + no);

    // All four amount edits get one fixed width: eight digits plus 16 pixels.
    const int amountWidth = editCena1Zbozi->fontMetrics().horizontalAdvance(QStringLiteral("99999999")) + 16;
    for (QLineEdit *edit : WholeAmounts())
        edit->setFixedWidth(amountWidth);

    // The labels sit above their lists, and the name column stretches twice as much as the code
    // column.
    auto *lists = new QGridLayout;
    lists->addWidget(lblNazevZbozi, 0, 0);
    lists->addWidget(lblKod1Zbozi, 0, 1);
    lists->addWidget(comboNazevZbozi, 1, 0);
    lists->addWidget(comboKod1Zbozi, 1, 1);
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 1);
    auto *amounts = new QHBoxLayout;
    // Each amount label stands before its edit with 8 pixels after the pair. The currency label
    // follows, and the stretch keeps the row packed to the left.
    for (auto [label, edit] : {std::pair<QLabel *, QLineEdit *>{lblCena1, editCena1Zbozi}, {lblCena2, editCena2Zbozi},
                               {lblCena3, editCena3Zbozi}, {lblZaloha, editZalohaZbozi}}) {
        amounts->addWidget(label);
        amounts->addWidget(edit);
        amounts->addSpacing(8);
    }
    amounts->addWidget(lblMena);
    amounts->addStretch();
    // The two buttons share the row of the note, whose field gives them the room their
    // captions need in any language.
    auto *note = new QHBoxLayout;
    note->addWidget(lblPoznamky);
    note->addWidget(editPoznamkyZbozi, 1);
    note->addWidget(btnPoznamkyZbozi);
    note->addSpacing(8);
    note->addWidget(btnFotoZbozi);
    note->addWidget(btnShowZbozi);
    auto *box = new QVBoxLayout(this);
    box->addWidget(checkZbozi);
    box->addLayout(lists);
    box->addLayout(amounts);
    box->addLayout(note);

    // activated fires only when the user picks a row, not on setCurrentIndex, so ShowItem's
    // redraws never come back as RowChosen.
    for (QComboBox *list : {comboNazevZbozi, comboKod1Zbozi})
        connect(list, qOverload<int>(&QComboBox::activated), this, &TGoodsSlot::RowChosen);

    // Search by typing in both lists, made while the lists are still empty.
    auto search = [this](TDataModule_zbozi::TPole field) {
        return [this, field](const QString &text) {
            QList<TSearchHit> hits;
            m_found.clear();
            for (const TZbozi &z : DataModule_zbozi().HledejZbozi(field, text, hitLimit)) {
                m_found.insert(z.ID, z);
                if (field == TDataModule_zbozi::TPole::Kod1)
                    hits.append({z.ID, z.KOD1, z.NAZEV});
                else
                    hits.append({z.ID, z.NAZEV, orDash(z.KOD1)});
            }
            return hits;
        };
    };
    hledatNazev = new TComboSearch(comboNazevZbozi, search(TDataModule_zbozi::TPole::Nazev));
    hledatKod = new TComboSearch(comboKod1Zbozi, search(TDataModule_zbozi::TPole::Kod1));
    for (TComboSearch *each : {hledatNazev, hledatKod}) {
        // An ID missing from m_found yields a default-constructed TZbozi. When typing is left,
        // ShowItem puts the placed item back into both lists.
        connect(each, &TComboSearch::chosen, this, [this](int id) { emit HitChosen(m_found.value(id)); });
        connect(each, &TComboSearch::left, this, &TGoodsSlot::ShowItem);
    }
}

// Both lists share one model, each showing a different column, so a row number means the same item
// in both and Pozice fits either list.
void TGoodsSlot::BindLists(TLeadingRowModel *goods, const TZnackyZbozi *znacky)
{
    m_znacky = znacky;
    comboNazevZbozi->setModel(goods);
    comboNazevZbozi->setModelColumn(TDataModule_zbozi::colNazev);
    comboKod1Zbozi->setModel(goods);
    comboKod1Zbozi->setModelColumn(TDataModule_zbozi::colKod1);
    // The lists were opened anew: the item keeps its row only when it is "no goods".
    connect(goods, &QAbstractItemModel::modelReset, this, [this] {
        Pozice = Zbozi.ID == 0 ? 0 : -1;
        ShowItem();
    });
}

// With no marks bound, or an ID of 0 or less, the result is a default-constructed TDostupnost.
TDostupnost TGoodsSlot::Znacka(int goodsId) const
{
    return m_znacky && goodsId > 0 ? m_znacky->Znacka(goodsId) : TDostupnost();
}

QString TGoodsSlot::TextZnacky(const QModelIndex &item) const
{
    // The ID comes from the row's ID column. The leading row's 0 gives empty text.
    const int id = item.siblingAtColumn(TDataModule_zbozi::colId).data().toInt();
    return m_znacky && id > 0 ? m_znacky->Text(id) : QString();
}

// With the box unticked, the arguments are ignored: `none` is placed on row 0. setEnabledAll runs
// before ShowItem because ShowItem picks the name list's colour from whether that list is enabled.
// The amounts then come from whichever item was placed.
void TGoodsSlot::Place(const TZbozi &zbozi, int pozice, const TZbozi &none, bool showGoods)
{
    const bool used = checkZbozi->isChecked();
    Zbozi = used ? zbozi : none;
    Pozice = used ? pozice : 0;
    setEnabledAll(used, showGoods);
    ShowItem();
    editCena1Zbozi->setText(QString::number(Zbozi.CENA1));
    editCena2Zbozi->setText(QString::number(Zbozi.CENA2));
    editCena3Zbozi->setText(QString::number(Zbozi.CENA3));
    editZalohaZbozi->setText(QString::number(Zbozi.ZALOHA));
    editPoznamkyZbozi->clear();
}

void TGoodsSlot::setEnabledAll(bool enabled, bool showGoods)
{
    // The checkbox is not in this list, so an unticked slot can still be ticked.
    const QList<QWidget *> controls = {comboNazevZbozi, comboKod1Zbozi, btnFotoZbozi, btnPoznamkyZbozi, editCena1Zbozi,
                                       editCena2Zbozi, editCena3Zbozi, editZalohaZbozi, editPoznamkyZbozi, lblNazevZbozi,
                                       lblKod1Zbozi, lblMena, lblPoznamky, lblCena1, lblCena2, lblCena3, lblZaloha};
    if (enabled)
        EnableControls(controls);
    else
        DisableControls(controls);
    // The show button needs both a used slot and permission to show goods.
    btnShowZbozi->setEnabled(enabled && showGoods);
}

void TGoodsSlot::ShowItem()
{
    // The row is used when it lies within the list. Otherwise the index is cleared and the item's
    // text is typed in: after a typed hit (Pozice -1) both lists show its name and code with no
    // row selected.
    const std::pair<QComboBox *, QString> lists[] = {{comboNazevZbozi, Zbozi.NAZEV}, {comboKod1Zbozi, Zbozi.KOD1}};
    for (const auto &[list, text] : lists) {
        // The blocker keeps index and text changes made here from reaching any listener of the
        // list's signals.
        const QSignalBlocker blocker(list);
        if (Pozice >= 0 && Pozice < list->count()) {
            list->setCurrentIndex(Pozice);
        } else {
            list->setCurrentIndex(-1);
            list->setEditText(text);
        }
    }
    QLineEdit *face = comboNazevZbozi->lineEdit();
    // The palette starts from the list's own each time, so a free item or a disabled list drops
    // any colour an earlier item left on the face.
    QPalette palette = comboNazevZbozi->palette();
    const TDostupnost::TStav stav = Znacka(Zbozi.ID).Stav;
    if (const auto background = GoodsItemBackground(Zbozi.Pujceno || stav == TDostupnost::Vypujceno,
                                                    Zbozi.Rezervovano || stav == TDostupnost::Rezervovano,
                                                    comboNazevZbozi->isEnabled())) {
        palette.setColor(QPalette::Base, *background);
        palette.setColor(QPalette::Text, Qt::black);
    }
    face->setPalette(palette);
}

void TGoodsSlot::Lock()
{
    checkZbozi->setChecked(false);
    DisableControls({checkZbozi, lblNazevZbozi, comboNazevZbozi, lblKod1Zbozi, comboKod1Zbozi, editZalohaZbozi,
                     editCena1Zbozi, editCena2Zbozi, editCena3Zbozi, lblMena, lblPoznamky, btnPoznamkyZbozi});
}

// The item choice is frozen (box and lists disabled) while the amounts and note are editable with
// the saved values. Zbozi and Pozice are left as they were.
void TGoodsSlot::ShowSaved(const TRentSlot &saved, bool showGoods)
{
    DisableControls({checkZbozi, lblNazevZbozi, comboNazevZbozi, lblKod1Zbozi, comboKod1Zbozi});
    EnableControls({editZalohaZbozi, editCena1Zbozi, editCena2Zbozi, editCena3Zbozi, lblMena, lblPoznamky,
                    btnPoznamkyZbozi, btnFotoZbozi});
    btnShowZbozi->setEnabled(showGoods);
    editZalohaZbozi->setText(QString::number(saved.ZALOHA));
    editCena1Zbozi->setText(QString::number(saved.CENA1));
    editCena2Zbozi->setText(QString::number(saved.CENA2));
    editCena3Zbozi->setText(QString::number(saved.CENA3));
    editPoznamkyZbozi->setText(saved.POZNAMKA);
}

void TGoodsSlot::DisableAmounts()
{
    DisableControls({editCena1Zbozi, editCena2Zbozi, editCena3Zbozi, editZalohaZbozi, lblCena1, lblCena2, lblCena3,
                     lblZaloha, lblMena, lblPoznamky});
}

void TGoodsSlot::SetTariffs(const QString &price1, const QString &price2, const QString &price3)
{
    lblCena1->setText(price1);
    lblCena2->setText(price2);
    lblCena3->setText(price3);
}

// The title key carries the slot number, e.g. "Zbozi3" for the third slot. The price labels are
// set by SetTariffs instead.
void TGoodsSlot::Jazyk(const TLanguageFile &file, const QString &section)
{
    auto text = [&file, &section](const char *key) { return file.Text(section, QString::fromUtf8(key)); };
    setTitle(file.Text(section, QStringLiteral("Zbozi%1").arg(Number)));
    checkZbozi->setText(text("ZboziVypujcit"));
    lblNazevZbozi->setText(text("ZboziNazev"));
    lblKod1Zbozi->setText(text("zboziKod"));
    lblZaloha->setText(text("ZboziZaloha"));
    lblPoznamky->setText(text("ZboziPoznamky"));
    btnShowZbozi->setText(text("btnShowGood"));
    btnFotoZbozi->setText(text("btnShowPicture"));
}

// The validator "[0-9]*" accepts empty text, so a cleared amount is written back as "0".
void TGoodsSlot::FillEmptyAmounts()
{
    for (QLineEdit *edit : WholeAmounts())
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
}

QList<QLineEdit *> TGoodsSlot::WholeAmounts() const
{
    return {editCena1Zbozi, editCena2Zbozi, editCena3Zbozi, editZalohaZbozi};
}

// The amounts go through toInt, which gives 0 for empty text and for more digits than an int
// holds, e.g. "3000000000" from a ten-character field. Zbozi is the item as placed.
TUlozenySlot TGoodsSlot::Saved(int rentGoodId) const
{
    TUlozenySlot slot;
    slot.Slot = Number;
    slot.RentGoodId = rentGoodId;
    slot.Zbozi = Zbozi;
    slot.CENA1 = editCena1Zbozi->text().toInt();
    slot.CENA2 = editCena2Zbozi->text().toInt();
    slot.CENA3 = editCena3Zbozi->text().toInt();
    slot.ZALOHA = editZalohaZbozi->text().toInt();
    slot.POZNAMKA = editPoznamkyZbozi->text();
    return slot;
}
