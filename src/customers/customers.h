#pragma once
// The customers list window: the register of customers coloured by type with the rental-out
// marks, the two top-ten charts, e-mail, web page and the export of the grid.
#include "app/listwindow.h"
#include "data/customerslist.h"

#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QTableView;
class TDataModule_main;
class Tpanel_zakaznici;

class Tfrm_customers : public TListWindow
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 20;

    // Creates the list query in the customers group of `main` (it lives as long as `main`) and
    // applies the column settings. The list stays empty until ViewCustomers.
    explicit Tfrm_customers(TDataModule_main &main, QWidget *parent = nullptr);

    // The filter panel whose every change rebuilds the list.
    void SetFilterPanel(Tpanel_zakaznici *panel);

    // Rebuilds and reopens the list (and the charts when they are shown) with the panel's
    // filter and the sort; nothing while the database is not connected.
    void ViewCustomers();
    // Applies Settings.CustomersColumns (visibility and widths) and the titles.
    void ZobrazVybraneSloupce();
    // Copies the columns' current visibility and widths into Settings.CustomersColumns for
    // SaveSettings.
    void UlozSloupce();
    // Menus on while the database is connected; the row position and charts emptied when not.
    void SetConnectedState(bool connected);
    void Jazyk(const QString &languageFile);

    // Menu handlers (window menu and grid popup menu).
    void mnuCustomersNewClick();
    void mnuCustomersEditClick();
    void mnuCustomersShowClick();
    void mnuCustomersDelClick();
    void mnuCustomersEmailClick();
    void mnuCustomersWebClick();
    void mnuZalozka1Click();
    void mnuZalozka2Click();
    void Export1Click();
    // A click on the title of governed column `column` (0 to 19): the same field again
    // toggles the direction, another field sorts ascending.
    void gridCustomersTitleClick(int column);

    // OpenEditor opens the customer editor modally in a mode ("INSERT", "EDIT", "SHOW") with
    // a customer ID (0 for a new one). Nothing opens while it is unset.
    // Deletes the customer with this ID in one transaction, its rentals keeping a copy of its
    // details (throws EDatabaseError, nothing written then). Nothing is deleted while unset.
    std::function<void(int id)> DeleteCustomer;

    // The list query (`IBCustomers`) with its counts, its sort, and its grid.
    QPointer<TCustomersLists> Lists;
    TCustomersSort Sort;
    TListGrid *List = nullptr;

    // Controls.
    QMenuBar *mnuCustomersBar = nullptr;
    QMenu *mnuCustomers = nullptr; // the window menu "Zákazníci"
    QMenu *PopupMenuCustomers = nullptr;
    QAction *mnuCustomersNew, *mnuCustomersEdit, *mnuCustomersShow, *mnuCustomersDel;
    QAction *mnuCustomersEmail, *mnuCustomersWeb, *Export1;
    QAction *mnuZalozka1, *mnuZalozka2;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QTableView *gridCustomers = nullptr;
    // DBChart1: the ten customers who brought most money; DBChart2: the ten customers with
    // most rentals.

    // Message texts read by Jazyk.
    QString STR_ZAKAZNIKU_CELKEM, STR_DEL_ZAK1, STR_DEL_ZAK2, STR_WARNINGDEL, STR_NOEMAIL, STR_NOWEB;
    QString STR_DEL_ZAK_ERR;

protected:
    void editRow() override { mnuCustomersEditClick(); }
    void showRow() override { mnuCustomersShowClick(); }
    void updateStatus() override;
    void readCharts(bool all, QList<TTopTenItem> &first, QList<TTopTenItem> &second) override;

private:
    void updateTitles();

    QPointer<Tpanel_zakaznici> m_panel;
    TCustomersFilter m_filter; // the filter the list was last opened with

    QHash<QString, QString> m_titleTemplates; // by field, before the currency is filled in
};
