#pragma once
// The base of the list windows (rentals, goods, customers, the invoice book).
//
// A TListGrid is one list of a window: its grid with the list's governed columns (their order,
// which of them show and how wide they are, from the column settings; every other field of the
// model hidden), the sort a click on a title sets, the current row kept over a reload, the
// popup menu and the double click.
//
// A TListWindow holds its lists and what the windows share around them: commands whose
// shortcuts work anywhere in the window, the window menu and the grids' popup menu with the same
// items, the tabs with their bookmark items, the status bar with the counts ("Row 3 of 120")
// and the tab of the two top-ten charts. A window keeps what is its own: its columns, its
// filter, its commands.
//
//   class Tfrm_goods : public TListWindow { … };
//   List = new TListGrid(QStringLiteral("gridGoods"), Lists->IBQZbozi, GoodsColumnFields,
//                        GoodsColumnTypical, TabSheet1);
//   List->SetSort(&Sort.Field, &Sort.Desc);
//   List->KeepCurrent(3);
//   addList(List);
#include "app/listgrid.h"
#include "app/listmodel.h"
#include "app/settings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>

class QAbstractItemModel;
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
class TLanguageFile;
struct TTopTenItem;

class TListGrid : public QObject
{
    Q_OBJECT
public:
    // The grid `name` over a list model, governing the list's `fields` (governed column i shows
    // field i), which typically show `typical` values.
    template <class Model>
    TListGrid(const QString &name, Model *model, const QStringList &fields, const QList<TTypical> &typical,
              QWidget *parent)
        : TListGrid(name, static_cast<QAbstractItemModel *>(model), static_cast<TListModel *>(model), fields, typical,
                    parent)
    {
    }
    TListGrid(const QString &name, QAbstractItemModel *items, TListModel *rows, const QStringList &fields,
              const QList<TTypical> &typical, QWidget *parent);

    QTableView *const Grid;
    TListModel *const Rows;
    const QStringList Fields;

    // Which governed columns show, and how wide they are (0: none stored, the column starts
    // with its first-start width).
    std::array<bool, TParamsColumn::Count> Visible{};
    std::array<int, TParamsColumn::Count> Widths{};
    // Takes them from column settings, and gives them back: a hidden column keeps the width
    // stored, and so does a column the user never sized (it keeps fitting its title and
    // content in whichever language).
    void LoadColumns(const TParamsColumn &stored);
    void SaveColumns(TParamsColumn &stored) const;
    // Runs before every layout of the columns: a grid whose columns follow settings that can
    // change meanwhile reads them here.
    std::function<void()> Prepare;

    // The window's sort that the titles set: a field of the list and the direction.
    void SetSort(QString *field, bool *desc);
    // A click on the title of governed column `column`: the same field again turns the
    // direction, another field sorts ascending.
    void ClickSort(int column);

    // Lays the governed columns out (every reset of the model does): their order, widths and
    // visibility, every other field hidden, the sort arrow on the sort field.
    void ApplyColumns();
    // Gives governed column `column` the width the user gave it in a grid of the same columns.
    void ResizeColumn(int column, int size);

    // Keeps the current row over every reload: the record that was current when it is among
    // the rows fetched so far, else the first row. The current cell is in the first shown
    // governed column (in governed column `home` while none shows).
    void KeepCurrent(int home);
    // The current row: the selected one, else the first; -1 when the list is empty.
    int CurrentRow() const;
    // The key and a field of the current row (0 and an invalid value when the list is empty).
    int CurrentKey() const;
    QVariant CurrentValue(const QString &field) const;

    // A right click makes the row under the mouse current and pops up `menu`, while
    // `enabledBy` (the window menu) is enabled.
    void SetPopupMenu(QMenu *menu, QMenu *enabledBy);

signals:
    // A click on the title of governed column `column`.
    void TitleClicked(int column);
    // The user resized governed column `column`.
    void ColumnResized(int column, int size);
    // A double click on a row.
    void RowActivated();
    // The model was opened anew (or closed): its columns are laid out, its current row is set.
    void Reopened();

private:
    // The governed column of a model column; -1 for a field the grid does not govern.
    int governed(int logical) const;
    void restoreCurrent();

    QAbstractItemModel *m_items;
    QList<TTypical> m_typical;
    QString *m_sortField = nullptr;
    bool *m_sortDesc = nullptr;
    bool m_applying = false;
    bool m_keepCurrent = false;
    int m_home = 0;
    int m_keptKey = 0;
};

class TListWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TListWindow(QWidget *parent = nullptr);

    // Opens the record editor modally in a mode with a record ID (0 for a new record).
    std::function<void(const QString &mode, int id)> OpenEditor;

    // The tabs, and the bookmarks submenu with an item per tab.
    QTabWidget *PageControl = nullptr;
    QMenu *mnuBookmark = nullptr;
    // The status bar: panel 0 the number of all records, panel 1 the position of the current
    // row in the list.
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    // The tab of the two top-ten charts: the box "for all records" and the charts.
    QCheckBox *checkFiltrGraf = nullptr;
    QChartView *DBChart1 = nullptr, *DBChart2 = nullptr;

    // A double click opens the row: for editing when the user may change data, else for
    // viewing; nothing while the window menu is disabled.
    void gridDblClick();
    void checkFiltrGrafClick();

protected:
    // A command of the window calling `handler`; its shortcut works wherever the focus is
    // inside the window.
    template <class Window>
    QAction *action(const QString &text, void (Window::*handler)())
    {
        QAction *item = newAction(text);
        connect(item, &QAction::triggered, static_cast<Window *>(this), handler);
        return item;
    }
    // The window's menu bar with its menu `title`, and the grids' popup menu: both hold the
    // `groups` of items, a separator after each, then the bookmarks. The items' shortcuts work
    // anywhere in the window.
    void buildMenus(QMenuBar *&bar, QMenu *&menu, QMenu *&popup, const QString &title,
                    const QList<QList<QAction *>> &groups);
    // A tab page (`PageControl`) with its bookmark item: the item of the tab shown is checked.
    QWidget *addTab(QAction *bookmark);
    void selectTab(int index);
    // The menu bar, the tabs and the status bar (when there is one) fill the window.
    void layOut(QMenuBar *bar);
    // The bookmarks' and the tabs' texts (keys "mnuBookmark", "mnuBookmark1", …).
    void tabTexts(const TLanguageFile &file, const QString &section);

    // A list of the window: its double click opens the row, its popup menu is the window's.
    void addList(TListGrid *list);
    // The window menu and its commands are on while the database is connected; the status
    // bar and the charts are emptied while it is not.
    void enableCommands(bool connected, const QList<QAction *> &commands);

    // Opens the record editor (OpenEditor), one at a time.
    virtual void openEditor(const QString &mode, int id);
    // Whether an editor this window opened is open.
    bool editorOpen() const { return m_editorOpen; }
    // The double click's editing and viewing.
    virtual void editRow() {}
    virtual void showRow() {}

    // The status bar under the tabs.
    void buildStatusBar();
    // The counts: `totalText` and `total` in panel 0, the position of the current row of
    // `list` among `filtered` rows in panel 1; both empty while the database is not connected.
    void showCounts(const QString &totalText, int total, const TListGrid *list, int filtered);
    // The window's counts (showCounts); after every reload, move of the current row and
    // change of the connection or the language.
    virtual void updateStatus() {}

    // The two top-ten charts on tab page `tab` (`secondFirst`: the second on the left); a
    // chart that counts money (`money1`, `money2`) has the currency on its axis, the other the
    // language's count of rentals. They are drawn when their tab is shown, and again after a
    // reload while it is.
    void buildCharts(int tab, const QString &allText, bool secondFirst, bool money1, bool money2, TDataModule_main &main);
    // The charts' titles and the count's unit (drawn with the next refreshCharts).
    void chartTexts(const QString &title1, const QString &title2, const QString &countUnit);
    // The bars of the two charts: of every record (`all`), else of the records the window's
    // filter lets through. Throws EDatabaseError.
    virtual void readCharts(bool all, QList<TTopTenItem> &first, QList<TTopTenItem> &second);
    // The list was opened anew: the charts follow it when they are shown next (or now).
    void listReopened();
    // Draws the charts when their tab is shown; otherwise when it is shown next.
    void refreshCharts();

private:
    QAction *newAction(const QString &text);
    void drawCharts(const QList<TTopTenItem> &first, const QList<TTopTenItem> &second);

    QMenu *m_menu = nullptr;
    QMenu *m_popup = nullptr;
    QActionGroup *m_tabs = nullptr;
    bool m_editorOpen = false;
    int m_chartsTab = -1;
    bool m_chartsStale = true;
    QString m_chartTitle[2];
    bool m_chartMoney[2] = {false, false};
    QString m_countUnit;
};
