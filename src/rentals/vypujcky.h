#pragma once
// The rentals list window: rentals out now, returned rentals and the yearly overview.
#include "app/listwindow.h"
#include "data/rentlist.h"

#include <QHash>
#include <QPointer>
#include <QSqlRecord>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;
class QTableWidget;
class TDataModule_main;
class Tfrm_vypujcka;
class Tpanel_zakazky;

class Tfrm_vypujcky : public TListWindow
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = TParamsColumn::Count;

    // Creates the two list queries in the rentals group of `main` (they live as long as it)
    // and applies the column settings. The lists stay empty until ViewRents.
    explicit Tfrm_vypujcky(TDataModule_main &main, QWidget *parent = nullptr);

    // The filter panel whose every change rebuilds both lists.
    void SetFilterPanel(Tpanel_zakazky *panel);

    // Rebuilds and reopens the lists: 0 both, 1 the out-now list, 2 the returned list.
    void ViewRents(int mode);
    // Recomputes the overview tab for the chosen year and chart type.
    void Zobraz();
    // Applies Settings.RentsColumns (visibility and widths) to both grids.
    void ZobrazVybraneSloupce();
    // Copies the columns' current visibility and widths into Settings.RentsColumns for
    // SaveSettings; a column never sized keeps its stored width, or none.
    void UlozSloupce();
    // Menus and popup menu on while the database is connected.
    void SetConnectedState(bool connected);
    void Jazyk(const QString &languageFile);

    // Menu handlers (window menu and grid popup menu).
    void mnuRentsNewClick();
    void mnuRentsEditClick();
    void mnuRentsShowClick();
    void mnuRentsDelClick();
    void mnuRentsFakturClick();
    void mnuRentsTiskClick();
    void mnuZalozka1Click();
    void mnuZalozka2Click();
    void mnuZalozka3Click();
    // A click on the title of grid column `column` (0 to 32): the same field again toggles
    // the direction, another field sorts ascending; only that list is rebuilt.
    void gridRentsLendTitleClick(int column);
    void gridRentsReturnTitleClick(int column);
    void comboRokChange();
    void comboTypGrafuChange();

    // OpenEditor opens the rental editor modally in a mode with a rental ID (0 for a new
    // rental). While it is unset, the program's editor, made on first use; tests set it.
    // The invoice window for a rental without an invoice, and the contract print dialog;
    // their menu items stay disabled while these are unset.
    std::function<void(const QSqlRecord &rent)> IssueInvoice;
    std::function<void(int rentId, int evidCislo)> PrintContract;

    // The list queries (IBQVypujckyP out now, IBQVypujckyV returned) and their sorts.
    QPointer<TRentLists> Lists;
    TRentSort SortLend, SortReturn;

    // Controls.
    QMenuBar *mnuRents = nullptr;
    QMenu *mnuMain = nullptr;
    QMenu *PopupMenuRents = nullptr;
    QAction *mnuRentsNew, *mnuRentsEdit, *mnuRentsShow, *mnuRentsDel, *mnuRentsFaktur, *mnuRentsTisk;
    QAction *mnuZalozka1, *mnuZalozka2, *mnuZalozka3;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr;
    QTableView *gridRentsLend = nullptr;
    QTableView *gridRentsReturn = nullptr;
    QCheckBox *checkPoTerminu = nullptr; // the out-now list: only rentals past their return
    QLabel *lblRok = nullptr;
    QComboBox *comboRok = nullptr;
    QComboBox *comboTypGrafu = nullptr;
    QChartView *Chart = nullptr;
    QTableWidget *StringGrid = nullptr;

    // Message texts read by Jazyk.
    QString STR_DEL_VYP1, STR_DEL_VYP2, STR_DEL_VYP_ERR, STR_FAKTUREXIST, STR_NOSELECT_RENT;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void openEditor(const QString &mode, int rentId) override;
    void editRow() override { mnuRentsEditClick(); }
    void showRow() override { mnuRentsShowClick(); }

private:
    // One of the two lists with its grid, query, sort and state.
    struct TList
    {
        TListGrid *grid = nullptr;
        TRentListModel *model = nullptr;
        TRentSort *sort = nullptr;
        TRentState state = TRentState::Out;
    };

    void makeList(TList &list, const QString &name, QWidget *page);
    void titleClick(TList &list, int column);
    // The list of the tab shown: 0 or 1, -1 on the overview tab.
    int activeList() const;
    QVariant currentValue(const TList &list, const QString &field) const;
    void fillYears();
    void fitMonthLabels();
    void updateTitles();

    std::array<TList, 2> m_lists;
    QPointer<Tpanel_zakazky> m_panel;
    QPointer<Tfrm_vypujcka> m_editor;

    QHash<QString, QString> m_titleTemplates; // by field, before the currency is filled in
    QString m_months[12];
    QString m_celkemRok, m_grafYPocet;
    QString m_mesic, m_celkCena, m_pocetVypujcek;
};
