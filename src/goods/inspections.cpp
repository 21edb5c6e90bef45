/*
 * Lists the goods whose controls fall due, in a TListGrid over TInspectionLists that is sorted by
 * date at first and narrowed by a search box. The list is opened with today's date and
 * Settings.RemindDays on every show, on each keystroke in the search and on each title click. The
 * edit and show commands open the goods editor for the current row, and closing the window calls
 * the Closed callback.
 */
#include "goods/inspections.h"
#include "app/changeright.h"
#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/language.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString section = QStringLiteral("frmKontroly");
// Language keys of the column titles, in the order of InspectionColumnFields.
const QStringList titleKeys = {"Kod1", "Nazev", "Popis", "Datum", "Dny"};
} // namespace

Tfrm_kontroly::Tfrm_kontroly(TDataModule_main &main, QWidget *parent)
    : TListWindow(parent), Lists(new TInspectionLists(main))
{
    setObjectName(QStringLiteral("frm_kontroly"));
    setWindowTitle(QStringLiteral("Kontroly zboží k provedení"));
    Sort.Field = QStringLiteral("DATUM");

    mnuKontrolyEdit = action(QStringLiteral("Upravit zboží"), &Tfrm_kontroly::mnuKontrolyEditClick);
    mnuKontrolyShow = action(QStringLiteral("Zobrazit zboží"), &Tfrm_kontroly::mnuKontrolyShowClick);
    // The single tab's action has no handler, since there is nothing to switch to.
    mnuZalozka1 = new QAction(QStringLiteral("Kontroly"), this);
    QWidget *page = addTab(mnuZalozka1);
    buildMenus(mnuKontroly, mnuMain, PopupMenuKontroly, QStringLiteral("Kontroly"),
               {{mnuKontrolyEdit, mnuKontrolyShow}});

    List = new TListGrid(QStringLiteral("gridKontroly"), Lists->IBQKontroly, InspectionColumnFields,
                         InspectionColumnTypical, page);
    gridKontroly = List->Grid;
    // Every column is shown; nothing is loaded from the settings here, unlike the goods window.
    List->Visible.fill(true);
    List->SetSort(&Sort.Field, &Sort.Desc);
    List->KeepCurrent(1);
    addList(List);
    connect(List, &TListGrid::TitleClicked, this, &Tfrm_kontroly::gridKontrolyTitleClick);
    connect(List, &TListGrid::Reopened, this, &Tfrm_kontroly::updateStatus);
    // The count comes after the rows.
    connect(Lists, &TInspectionLists::Reopened, this, &Tfrm_kontroly::updateStatus);
    connect(gridKontroly->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tfrm_kontroly::updateStatus);

    m_searchLabel = new QLabel(QStringLiteral("Vyhledat:"), page);
    editSearch = new QLineEdit(page);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setClearButtonEnabled(true);
    connect(editSearch, &QLineEdit::textChanged, this, &Tfrm_kontroly::editSearchChange);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(editSearch, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(searchRow);
    layout->addWidget(gridKontroly);

    buildStatusBar();
    layOut(mnuKontroly);
    // Built-in text until Jazyk loads one, so the status bar has a label before any language file
    // is read.
    STR_KONTROLY_CELKEM = QStringLiteral("Kontrol k provedení:");
    SetConnectedState(Settings.Database.Connected);
}

void Tfrm_kontroly::ViewKontroly()
{
    // Without a connection, or once Lists is gone, the list stays as it is.
    if (!Settings.Database.Connected || !Lists)
        return;
    // Runs on every keystroke in the search: a lost database disconnects, the typed text
    // stays and applies again after the reconnection.
    RunDatabaseWork([&] { Lists->Open(Today(), Settings.RemindDays, editSearch->text(), Sort); });
}

int Tfrm_kontroly::Count() const
{
    // Zero once Lists has been destroyed.
    return Lists ? Lists->Count() : 0;
}

void Tfrm_kontroly::editSearchChange()
{
    ViewKontroly();
}

void Tfrm_kontroly::gridKontrolyTitleClick(int column)
{
    // The number of fields bounds the click, since this window has no fixed column count.
    if (column < 0 || column >= InspectionColumnFields.size())
        return;
    List->ClickSort(column);
    ViewKontroly();
    List->ApplyColumns();
}

void Tfrm_kontroly::mnuKontrolyEditClick()
{
    if (LoginRequiredRefused())
        return;
    if (List->CurrentRow() < 0)
        return;
    openEditor(QStringLiteral("EDIT"), List->CurrentKey());
}

void Tfrm_kontroly::mnuKontrolyShowClick()
{
    if (List->CurrentRow() < 0)
        return;
    openEditor(QStringLiteral("SHOW"), List->CurrentKey());
}

void Tfrm_kontroly::updateStatus()
{
    // The total and the filtered count are the same number here, because the search is part of the
    // query and there is no separate unfiltered total.
    showCounts(STR_KONTROLY_CELKEM, Count(), List, Count());
}

void Tfrm_kontroly::SetConnectedState(bool connected)
{
    // Only the edit and show commands exist; this window neither adds nor deletes goods.
    enableCommands(connected, {mnuKontrolyEdit, mnuKontrolyShow});
}

void Tfrm_kontroly::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const auto text = [&](const QString &key) { return file.Text(section, key); };
    setWindowTitle(text(QStringLiteral("Caption")));
    mnuMain->setTitle(text(QStringLiteral("mnuMain")));
    mnuKontrolyEdit->setText(text(QStringLiteral("mnuEdit")));
    mnuKontrolyShow->setText(text(QStringLiteral("mnuShow")));
    tabTexts(file, section);
    m_searchLabel->setText(text(QStringLiteral("Find1")));
    STR_KONTROLY_CELKEM = text(QStringLiteral("STR_KONTROLY_CELKEM"));
    QHash<QString, QString> titles;
    for (int i = 0; i < InspectionColumnFields.size(); ++i)
        titles.insert(InspectionColumnFields.at(i), text(titleKeys.at(i)));
    // The titles are set on the query and then applied to the grid, so columns without a stored
    // width fit them.
    Lists->IBQKontroly->SetTitles(titles);
    List->ApplyColumns();
    updateStatus();
}

void Tfrm_kontroly::showEvent(QShowEvent *event)
{
    // Unlike the dialogs, which reload only their texts, this reopens the list on every show,
    // spontaneous ones included.
    TListWindow::showEvent(event);
    // Today and the reminder's days as they are now.
    ViewKontroly();
}

void Tfrm_kontroly::closeEvent(QCloseEvent *event)
{
    // Closed is called after the base handling of the close; when it is unset, nothing more
    // happens.
    TListWindow::closeEvent(event);
    if (Closed)
        Closed();
}
