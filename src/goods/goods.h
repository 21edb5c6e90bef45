#pragma once
// The goods list window: the register of goods coloured by type and state, the two top-ten
// charts, and the reminder of due controls.
#include "app/listwindow.h"
#include "data/goodslist.h"

#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QTableView;
class QTimer;
class TDataModule_main;
class Tpanel_zbozi;

class Tfrm_goods : public TListWindow
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 17;
    // The reminder runs this long after the start-up sequence switched its timer on.
    static constexpr int ReminderDelayMs = 7000;

    // Creates the list query in the goods group of `main` (it lives as long as `main`) and
    // applies the column settings. The list stays empty until ViewGoods.
    explicit Tfrm_goods(TDataModule_main &main, QWidget *parent = nullptr);

    // The filter panel whose every change rebuilds the list.
    void SetFilterPanel(Tpanel_zbozi *panel);

    // Rebuilds and reopens the list (and the charts when they are shown) with the panel's
    // filter and the sort; nothing while the database is not connected.
    void ViewGoods();
    // Applies Settings.GoodsColumns (visibility and widths) and the price titles.
    void ZobrazVybraneSloupce();
    // Copies the columns' current visibility and widths into Settings.GoodsColumns for
    // SaveSettings.
    void UlozSloupce();
    // Menus on while the database is connected; the row position and charts emptied when not.
    void SetConnectedState(bool connected);
    void Jazyk(const QString &languageFile);

    // The control reminder: while the database is connected and the reminder is on
    // (Settings.RemindControls), and some control has expired or falls within
    // Settings.RemindDays days, first asks once whether to show the window of due
    // inspections (ShowKontroly). Declined, it asks about each item whose control 1 and then
    // control 2 is due; Yes opens the item in the editor, the third answer ends the reminder
    // for this run. Then asks about new messages when there are any.
    void Kontroly();
    // The timer's handler: switches the timer off (the reminder runs once) and reminds.
    void TimerKontrolyTimer();

    // Menu handlers (window menu and grid popup menu).
    void mnuGoodsNewClick();
    void mnuGoodsEditClick();
    void mnuGoodsShowClick();
    void mnuGoodsDelClick();
    void mnuGoodsKontrolyClick();
    void mnuZalozka1Click();
    void mnuZalozka2Click();
    // A click on the title of governed column `column` (0 to 16): the same field again
    // toggles the direction, another field sorts ascending.
    void gridGoodsTitleClick(int column);

    // OpenEditor opens the goods item editor modally in a mode ("INSERT", "EDIT", "SHOW")
    // with an item ID (0 for a new item). Nothing opens while it is unset.
    // Whether the goods item editor is open (opened from elsewhere); the reminder asks no
    // question meanwhile. Unset: only an editor this window opened counts.
    std::function<bool()> EditorShowing;
    // The number of new messages to tell about (0 while the messages window is open), and
    // the messages window shown modally. Unset: there are none.
    std::function<int()> NewMessageCount;
    std::function<void()> ShowMessages;
    // The window of due inspections (from the menu item, and from the reminder's first
    // question). Unset: the menu item does nothing and the reminder asks about each item.
    std::function<void()> ShowKontroly;

    // The list query (`IBQZbozi`) with its counts, its sort, and its grid.
    QPointer<TGoodsLists> Lists;
    TGoodsSort Sort;
    TListGrid *List = nullptr;

    // Controls.
    QMenuBar *mnuGoods = nullptr;
    QMenu *mnuMain = nullptr;
    QMenu *PopupMenuGoods = nullptr;
    QAction *mnuGoodsNew, *mnuGoodsEdit, *mnuGoodsShow, *mnuGoodsDel, *mnuGoodsKontroly;
    QAction *mnuZalozka1, *mnuZalozka2;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QTableView *gridGoods = nullptr;
    // DBChart1: the ten items rented most often; DBChart2: the ten items that earned most.
    QTimer *TimerKontroly = nullptr;

    // Message texts read by Jazyk.
    QString STR_ZBOZI_CELKEM, STR_DEL_ZBOZI_TEXT, STR_DEL_ZBOZI_CAPT, STR_DEL_ZBOZI_ERR, STR_NODEL1;
    QString STR_KONTROLA_TEXT, STR_KONTROLA_CAPT, STR_KONTROLA_EXP_TEXT, STR_KONTROLA_EXP_CAPT, STR_KONTROLA_KONEC;
    QString STR_KONTROLY_TEXT1, STR_KONTROLY_TEXT2, STR_KONTROLY_TEXT5, STR_KONTROLY_CAPT;
    QString STR_NEW_MSG_TEXT, STR_NEW_MSG_CAPT;

protected:
    void editRow() override { mnuGoodsEditClick(); }
    void showRow() override { mnuGoodsShowClick(); }
    void updateStatus() override;
    void readCharts(bool all, QList<TTopTenItem> &first, QList<TTopTenItem> &second) override;

private:
    void updateTitles();
    bool editorShowing() const;

    QPointer<Tpanel_zbozi> m_panel;
    TGoodsFilter m_filter; // the filter the list was last opened with
    bool m_reminding = false;

    QHash<QString, QString> m_titleTemplates; // by field, before the currency is filled in
};
