#pragma once
// The customers list window: the register of customers coloured by type with the rental-out
// marks, the two top-ten charts, e-mail, web page and the export of the grid.
#include "app/settings.h"
#include "data/customerslist.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QChartView;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QTableView;
class TDataModule_main;
class Tpanel_zakaznici;

class Tfrm_customers : public QWidget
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
    // A double click opens the customer: for editing when allowed, else for viewing.
    void gridDblClick();
    void checkFiltrGrafClick();

    // Opens the customer editor modally in a mode ("INSERT", "EDIT", "SHOW") with a customer
    // ID (0 for a new one). Nothing opens while it is unset.
    std::function<void(const QString &mode, int id)> OpenEditor;
    // Deletes the customer with this ID in one transaction, its rentals keeping a copy of its
    // details (throws EDatabaseError, nothing written then). Nothing is deleted while unset.
    std::function<void(int id)> DeleteCustomer;

    // The list query (`IBCustomers`) with its counts, and its sort.
    QPointer<TCustomersLists> Lists;
    TCustomersSort Sort;

    // Controls.
    QMenuBar *mnuCustomersBar = nullptr;
    QMenu *mnuCustomers = nullptr; // the window menu "Zákazníci"
    QMenu *mnuBookmark = nullptr;
    QMenu *PopupMenuCustomers = nullptr;
    QAction *mnuCustomersNew, *mnuCustomersEdit, *mnuCustomersShow, *mnuCustomersDel;
    QAction *mnuCustomersEmail, *mnuCustomersWeb, *Export1;
    QAction *mnuZalozka1, *mnuZalozka2;
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QTableView *gridCustomers = nullptr;
    QCheckBox *checkFiltrGraf = nullptr;
    QChartView *DBChart1 = nullptr; // the ten customers who brought most money
    QChartView *DBChart2 = nullptr; // the ten customers with most rentals
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;

    // Message texts read by Jazyk.
    QString STR_ZAKAZNIKU_CELKEM, STR_DEL_ZAK1, STR_DEL_ZAK2, STR_WARNINGDEL, STR_NOEMAIL, STR_NOWEB;
    QString STR_DEL_ZAK_ERR;

private:
    QAction *action(const QString &text, void (Tfrm_customers::*handler)());
    void buildGrid();
    void buildCharts();
    void applyColumns();
    void columnResized(int logical, int newSize);
    void rememberCurrent();
    void restoreCurrent();
    // The current row: the selected one, else the first; -1 when the list is empty.
    int currentRow() const;
    int currentId() const;
    QVariant currentValue(const QString &field) const;
    void openEditor(const QString &mode, int id);
    void selectTab(int index);
    void updateTitles();
    // Status panel 0 (all customers) and 1 (position of the current row in the list).
    void updateStatus();
    // Redraws the charts when their tab is shown; otherwise when it is shown next.
    void refreshCharts();

    QPointer<Tpanel_zakaznici> m_panel;
    TCustomersFilter m_filter; // the filter the list was last opened with
    QActionGroup *m_tabs = nullptr;
    std::array<bool, ColumnCount> m_visible{};
    std::array<int, ColumnCount> m_widths{}; // 0: none stored, the first-start width
    bool m_applying = false;
    bool m_chartsStale = true;
    bool m_editorOpen = false;
    int m_keptId = 0; // the current customer across a reload

    QHash<QString, QString> m_titleTemplates; // by field, before the currency is filled in
    QString m_graf1, m_graf2, m_grafYPocet;
};
