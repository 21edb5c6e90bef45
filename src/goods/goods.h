#pragma once
// The goods list window: the register of goods coloured by type and state, the two top-ten
// charts, and the reminder of due controls.
#include "app/settings.h"
#include "data/goodslist.h"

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
class QTimer;
class TDataModule_main;
class Tpanel_zbozi;

class Tfrm_goods : public QWidget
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
    // (Settings.RemindControls), asks about each item whose control 1 and then control 2
    // has expired or falls within Settings.RemindDays days; Yes opens the item in the
    // editor, the third answer ends the reminder for this run. Then asks about new
    // messages when there are any.
    void Kontroly();
    // The timer's handler: switches the timer off (the reminder runs once) and reminds.
    void TimerKontrolyTimer();

    // Menu handlers (window menu and grid popup menu).
    void mnuGoodsNewClick();
    void mnuGoodsEditClick();
    void mnuGoodsShowClick();
    void mnuGoodsDelClick();
    void mnuZalozka1Click();
    void mnuZalozka2Click();
    // A click on the title of governed column `column` (0 to 16): the same field again
    // toggles the direction, another field sorts ascending.
    void gridGoodsTitleClick(int column);
    // A double click opens the item: for editing when allowed, else for viewing.
    void gridDblClick();
    void checkFiltrGrafClick();

    // Opens the goods item editor modally in a mode ("INSERT", "EDIT", "SHOW") with an item
    // ID (0 for a new item). Nothing opens while it is unset.
    std::function<void(const QString &mode, int id)> OpenEditor;
    // Whether the goods item editor is open (opened from elsewhere); the reminder asks no
    // question meanwhile. Unset: only an editor this window opened counts.
    std::function<bool()> EditorShowing;
    // The number of new messages to tell about (0 while the messages window is open), and
    // the messages window shown modally. Unset: there are none.
    std::function<int()> NewMessageCount;
    std::function<void()> ShowMessages;

    // The list query (`IBQZbozi`) with its counts, and its sort.
    QPointer<TGoodsLists> Lists;
    TGoodsSort Sort;

    // Controls.
    QMenuBar *mnuGoods = nullptr;
    QMenu *mnuMain = nullptr;
    QMenu *mnuBookmark = nullptr;
    QMenu *PopupMenuGoods = nullptr;
    QAction *mnuGoodsNew, *mnuGoodsEdit, *mnuGoodsShow, *mnuGoodsDel;
    QAction *mnuZalozka1, *mnuZalozka2;
    QTabWidget *PageControl = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QTableView *gridGoods = nullptr;
    QCheckBox *checkFiltrGraf = nullptr;
    QChartView *DBChart1 = nullptr; // the ten items rented most often
    QChartView *DBChart2 = nullptr; // the ten items that earned most
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    QTimer *TimerKontroly = nullptr;

    // Message texts read by Jazyk.
    QString STR_ZBOZI_CELKEM, STR_DEL_ZBOZI_TEXT, STR_DEL_ZBOZI_CAPT, STR_DEL_ZBOZI_ERR, STR_NODEL1;
    QString STR_KONTROLA_TEXT, STR_KONTROLA_CAPT, STR_KONTROLA_EXP_TEXT, STR_KONTROLA_EXP_CAPT, STR_KONTROLA_KONEC;
    QString STR_NEW_MSG_TEXT, STR_NEW_MSG_CAPT;

private:
    QAction *action(const QString &text, void (Tfrm_goods::*handler)());
    void buildGrid();
    void buildCharts();
    void applyColumns();
    void columnResized(int logical, int newSize);
    void rememberCurrent();
    void restoreCurrent();
    // The current row: the selected one, else the first; -1 when the list is empty.
    int currentRow() const;
    int currentId() const;
    void openEditor(const QString &mode, int id);
    bool editorShowing() const;
    void selectTab(int index);
    void updateTitles();
    // Status panel 0 (all goods) and 1 (position of the current row in the list).
    void updateStatus();
    // Redraws the charts when their tab is shown; otherwise when it is shown next.
    void refreshCharts();

    QPointer<Tpanel_zbozi> m_panel;
    TGoodsFilter m_filter; // the filter the list was last opened with
    QActionGroup *m_tabs = nullptr;
    std::array<bool, ColumnCount> m_visible{};
    std::array<int, ColumnCount> m_widths{}; // 0: none stored, the first-start width
    bool m_applying = false;
    bool m_chartsStale = true;
    bool m_editorOpen = false;
    bool m_reminding = false;
    int m_keptId = 0; // the current item across a reload

    QHash<QString, QString> m_titleTemplates; // by field, before the currency is filled in
    QString m_graf1, m_graf2, m_grafYPocet;
};
