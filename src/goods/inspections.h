#pragma once
// The window of due inspections: every goods control that is overdue or falls within the
// reminder's days, with the item, the control's text, its date and the days left; sorted by a
// click on any title, narrowed by a search text, opening the item on a double click.
#include "app/listwindow.h"
#include "data/goodslist.h"

#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTableView;
class TDataModule_main;

class Tfrm_kontroly : public TListWindow
{
    Q_OBJECT
public:
    // Creates the list query in the goods group of `main` (it lives as long as `main`).
    explicit Tfrm_kontroly(TDataModule_main &main, QWidget *parent = nullptr);

    // Reopens the list for today, the reminder's days (Settings.RemindDays), the search text
    // and the sort; nothing while the database is not connected.
    void ViewKontroly();
    // The number of due controls as last opened.
    int Count() const;
    void SetConnectedState(bool connected);
    void Jazyk(const QString &languageFile);

    void editSearchChange();
    void gridKontrolyTitleClick(int column);
    // The item of the current row in the goods editor: for editing (when the user may change
    // data) or for viewing.
    void mnuKontrolyEditClick();
    void mnuKontrolyShowClick();

    // Tells the shell that the window was closed (its menu item unchecked).
    std::function<void()> Closed;

    QPointer<TInspectionLists> Lists;
    TGoodsSort Sort;
    TListGrid *List = nullptr;

    // Controls.
    QMenuBar *mnuKontroly = nullptr;
    QMenu *mnuMain = nullptr;
    QMenu *PopupMenuKontroly = nullptr;
    QAction *mnuKontrolyEdit, *mnuKontrolyShow, *mnuZalozka1;
    QLineEdit *editSearch = nullptr;
    QTableView *gridKontroly = nullptr;

    QString STR_KONTROLY_CELKEM;

protected:
    void editRow() override { mnuKontrolyEditClick(); }
    void showRow() override { mnuKontrolyShowClick(); }
    void updateStatus() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_searchLabel = nullptr;
};
