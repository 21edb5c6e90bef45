/*
 * Builds the customers window's menus, tabs, list grid, charts and status bar. Changes in the
 * filter panel and clicks on column titles both reopen the list through ViewCustomers, which reads
 * the panel's filter and runs the query under RunDatabaseWork. Jazyk replaces the built-in Czech
 * texts and the column title templates, and updateTitles fills the currency into the template for
 * the earned column. Row commands act on the grid's current row, opening the editor through
 * openEditor or deleting through DeleteCustomer.
 */
#include "customers/customers.h"
#include "app/changeright.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/gridexport.h"
#include "app/language.h"
#include "app/texttemplate.h"
#include "app/weburl.h"
#include "customers/panelZakaznici.h"

#include <QCheckBox>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The language file section that holds this window's texts.
const QString section = QStringLiteral("frmCustomers");

} // namespace

Tfrm_customers::Tfrm_customers(TDataModule_main &main, QWidget *parent)
    : TListWindow(parent), Lists(new TCustomersLists(main))
{
    setObjectName(QStringLiteral("frm_customers"));
    setWindowTitle(QStringLiteral("Zákazníci"));

    // --- menus and tabs
    mnuCustomersNew = action(QStringLiteral("Přidat nového"), &Tfrm_customers::mnuCustomersNewClick);
    mnuCustomersNew->setShortcut(Qt::Key_Insert);
    mnuCustomersEdit = action(QStringLiteral("Upravit"), &Tfrm_customers::mnuCustomersEditClick);
    mnuCustomersShow = action(QStringLiteral("Zobrazit"), &Tfrm_customers::mnuCustomersShowClick);
    mnuCustomersDel = action(QStringLiteral("Smazat"), &Tfrm_customers::mnuCustomersDelClick);
    mnuCustomersDel->setShortcut(Qt::Key_Delete);
    mnuCustomersEmail = action(QStringLiteral("Poslat e-mail"), &Tfrm_customers::mnuCustomersEmailClick);
    mnuCustomersEmail->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuCustomersWeb = action(QStringLiteral("Navštívit www stránky"), &Tfrm_customers::mnuCustomersWebClick);
    mnuCustomersWeb->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    Export1 = action(QStringLiteral("Export"), &Tfrm_customers::Export1Click);
    mnuZalozka1 = action(QStringLiteral("Seznam zákazníků"), &Tfrm_customers::mnuZalozka1Click);
    mnuZalozka2 = action(QStringLiteral("Grafy"), &Tfrm_customers::mnuZalozka2Click);
    TabSheet1 = addTab(mnuZalozka1);
    TabSheet2 = addTab(mnuZalozka2);
    // Export is added afterwards, to the window menu only, after a separator and outside the
    // groups passed to buildMenus.
    buildMenus(mnuCustomersBar, mnuCustomers, PopupMenuCustomers, QStringLiteral("Zákazníci"),
               {{mnuCustomersNew, mnuCustomersEdit, mnuCustomersShow, mnuCustomersDel},
                {mnuCustomersEmail, mnuCustomersWeb}});
    mnuCustomers->addSeparator();
    mnuCustomers->addAction(Export1);

    // --- the list
    List = new TListGrid(QStringLiteral("gridCustomers"), Lists->IBCustomers, CustomersColumnFields,
                         CustomersColumnTypical, TabSheet1);
    gridCustomers = List->Grid;
    // The grid keeps the addresses of Sort's field and direction, so ClickSort and ViewCustomers
    // work on the same Sort.
    List->SetSort(&Sort.Field, &Sort.Desc);
    List->KeepCurrent(2);
    addList(List);
    connect(List, &TListGrid::TitleClicked, this, &Tfrm_customers::gridCustomersTitleClick);
    // The counts in the status bar are refreshed after each reopening and each move to another
    // row.
    connect(List, &TListGrid::Reopened, this, &Tfrm_customers::updateStatus);
    connect(gridCustomers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tfrm_customers::updateStatus);
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(2, 2, 2, 2);
    page->addWidget(gridCustomers);

    buildCharts(1, QStringLiteral("Zobrazovat grafy pro všechny zákazníky (bez ohledu na nastavený filtr)"), false, true,
                false, main);
    buildStatusBar();
    layOut(mnuCustomersBar);

    connect(Lists, &TCustomersLists::Reopened, this, &Tfrm_customers::listReopened);

    // Texts until the language file is loaded.
    for (int i = 1; i < ColumnCount; ++i)
        m_titleTemplates.insert(CustomersColumnFields.at(i), CustomersColumnKeys.at(i));
    // The Czech chart captions are used until Jazyk runs, and the Y-axis text stays empty until
    // then.
    chartTexts(QStringLiteral("10 nejvýnosnějších zákazníků"), QStringLiteral("10 zákazníků s nejvíce vypůjčkami"),
               QString());

    // The stored column layout and the titles are applied first; then the commands are enabled or
    // disabled to match the connection.
    ZobrazVybraneSloupce();
    SetConnectedState(Settings.Database.Connected);
}

void Tfrm_customers::SetFilterPanel(Tpanel_zakaznici *panel)
{
    // All connections from the previous panel to this window are dropped, so its changes no longer
    // rebuild this list.
    if (m_panel)
        m_panel->disconnect(this);
    m_panel = panel;
    if (panel)
        connect(panel, &Tpanel_zakaznici::FilterChanged, this, &Tfrm_customers::ViewCustomers);
}

// --- the list

void Tfrm_customers::ViewCustomers()
{
    // Lists is a guarded pointer and becomes null once the lists object is destroyed.
    if (!Settings.Database.Connected || !Lists)
        return;
    // Without a panel the list opens with a default filter; m_filter keeps the filter in use for
    // readCharts.
    m_filter = m_panel ? m_panel->Filter() : TCustomersFilter();
    // A sort field that has no sort expression resets Sort to its default, so the query is never
    // built with an unknown column.
    if (CustomersSortExpression(Sort.Field).isEmpty())
        Sort = TCustomersSort();
    // Runs on every keystroke in the filter panel: a lost database disconnects, the typed
    // filter stays and applies again after the reconnection.
    if (RunDatabaseWork([&] { Lists->Open(m_filter, Sort); }))
        refreshCharts();
}

void Tfrm_customers::gridCustomersTitleClick(int column)
{
    // Only governed columns, 0 to ColumnCount - 1, sort the list; any other index does nothing.
    if (column < 0 || column >= ColumnCount)
        return;
    // ClickSort changes Sort through the stored pointers, and the reopening that follows uses the
    // new sort.
    List->ClickSort(column);
    ViewCustomers();
    // Closed while disconnected: the arrow still shows what the next opening sorts by.
    List->ApplyColumns();
}

void Tfrm_customers::updateStatus()
{
    // The status bar shows the total count and the count that passes the filter, using the
    // window's text.
    showCounts(STR_ZAKAZNIKU_CELKEM, Lists->TotalCount(), List, Lists->FilteredCount());
}

// --- columns

void Tfrm_customers::ZobrazVybraneSloupce()
{
    // Visibility and widths are loaded before the titles, so columns without a stored width fit
    // the titles that follow.
    List->LoadColumns(Settings.CustomersColumns);
    updateTitles();
}

void Tfrm_customers::UlozSloupce()
{
    List->SaveColumns(Settings.CustomersColumns);
}

void Tfrm_customers::updateTitles()
{
    // The copy is filled in, while the stored templates keep their placeholder for the next change
    // of currency.
    QHash<QString, QString> titles = m_titleTemplates;
    // For example, a template "Earned (%s)" with the currency "CZK" gives "Earned (CZK)";
    // operator[] adds an empty entry if the field has no template.
    QString &earned = titles[QStringLiteral("VYDELANO")];
    earned = FormatTemplate(earned, {Settings.Currency});
    // The first field, the rental-out mark, gets an empty title.
    titles.insert(CustomersColumnFields.first(), QString());
    Lists->IBCustomers->SetTitles(titles);
    // Columns without a stored width fit the new titles.
    List->ApplyColumns();
}

// --- state and texts

void Tfrm_customers::SetConnectedState(bool connected)
{
    // These actions follow the connection; the tab actions stay enabled at all times.
    enableCommands(connected, {mnuCustomersNew, mnuCustomersEdit, mnuCustomersShow, mnuCustomersDel, mnuCustomersEmail,
                               mnuCustomersWeb, Export1});
}

void Tfrm_customers::Jazyk(const QString &languageFile)
{
    // The language file is read once, and every text below comes from it.
    const TLanguageFile file(languageFile);
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    mnuCustomers->setTitle(text("mnuMain"));
    mnuCustomersNew->setText(text("mnuAdd"));
    mnuCustomersEdit->setText(text("mnuEdit"));
    mnuCustomersShow->setText(text("mnuShow"));
    mnuCustomersDel->setText(text("mnuDel"));
    mnuCustomersEmail->setText(text("mnuEmail"));
    mnuCustomersWeb->setText(text("mnuWeb"));
    Export1->setText(text("mnuExport"));
    tabTexts(file, section);
    checkFiltrGraf->setText(text("GrafNoFiltr"));
    // The chart captions come from this window's section, and the Y-axis text from the shared
    // CommonStrings section.
    chartTexts(text("Graf1Caption"), text("Graf2Caption"),
               file.Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_GRAF_Y_POCET")));

    STR_ZAKAZNIKU_CELKEM = text("STR_ZAKAZNIKU_CELKEM");
    STR_DEL_ZAK1 = text("STR_DEL_ZAK1");
    STR_DEL_ZAK2 = text("STR_DEL_ZAK2");
    STR_DEL_ZAK_ERR = text("STR_DEL_ZAK_ERR");
    STR_WARNINGDEL = text("STR_WARNINGDEL");
    STR_NOEMAIL = text("STR_NOEMAIL");
    STR_NOWEB = text("STR_NOWEB");

    // The rental-out mark (column 0) has no title.
    for (int i = 1; i < ColumnCount; ++i)
        m_titleTemplates.insert(CustomersColumnFields.at(i),
                                file.Text(QStringLiteral("CustomersColumn"), CustomersColumnKeys.at(i)));
    // The titles come first; the status uses the new STR_ZAKAZNIKU_CELKEM, and the charts pick up
    // their new captions.
    updateTitles();
    updateStatus();
    refreshCharts();
}

// --- commands

void Tfrm_customers::mnuCustomersNewClick()
{
    // Adding a customer requires a login; LoginRequiredRefused handles the refusal itself, and the
    // command stops here.
    if (LoginRequiredRefused())
        return;
    openEditor(QStringLiteral("INSERT"), 0);
}

void Tfrm_customers::mnuCustomersEditClick()
{
    if (LoginRequiredRefused())
        return;
    // Without a current row there is nothing to edit.
    if (List->CurrentRow() < 0)
        return;
    openEditor(QStringLiteral("EDIT"), List->CurrentKey());
}

void Tfrm_customers::mnuCustomersShowClick()
{
    if (List->CurrentRow() < 0)
        return;
    // Showing a customer needs no login, unlike adding or editing.
    openEditor(QStringLiteral("SHOW"), List->CurrentKey());
}

void Tfrm_customers::mnuCustomersDelClick()
{
    // Deleting requires an administrator, and nothing happens while DeleteCustomer is unset.
    if (AdministratorRefused())
        return;
    if (List->CurrentRow() < 0 || !DeleteCustomer)
        return;
    // The ID is taken before any dialog, so the customer deleted is the one that was current when
    // the command was given.
    const int id = List->CurrentKey();
    // A customer with a rental out is deleted too, after the warning: the rental keeps the
    // customer's details.
    if (List->CurrentValue(QStringLiteral("AKT_PUJC")).toInt() > 0)
        Dialogs().ShowText(STR_WARNINGDEL);
    // The warning about a rental still out is only shown; this question alone decides whether the
    // delete goes ahead.
    if (!Dialogs().Ask(STR_DEL_ZAK1, STR_DEL_ZAK2))
        return;
    // One transaction (nothing stays written when it fails); the list comes back with the
    // database event.
    try {
        DeleteCustomer(id);
    } catch (const EDatabaseError &error) {
        // The failure is shown with the window's error text and the database's message; the list
        // stays as it was.
        ShowFailure(STR_DEL_ZAK_ERR, error);
    }
}

void Tfrm_customers::mnuCustomersEmailClick()
{
    if (List->CurrentRow() < 0)
        return;
    // A blank address, or one that is only "@", shows STR_NOEMAIL instead of opening the mail
    // program.
    const QString address = MailtoUrl(List->CurrentValue(QStringLiteral("EMAIL")).toString());
    if (address.isEmpty())
        Dialogs().ShowText(STR_NOEMAIL);
    else
        Dialogs().OpenUrl(address);
}

void Tfrm_customers::mnuCustomersWebClick()
{
    if (List->CurrentRow() < 0)
        return;
    const QString address = WebUrl(List->CurrentValue(QStringLiteral("WEB")).toString());
    if (address.isEmpty())
        Dialogs().ShowText(STR_NOWEB);
    else
        Dialogs().OpenUrl(address);
}

void Tfrm_customers::Export1Click()
{
    // Export works only while the database is connected.
    if (!Settings.Database.Connected)
        return;
    ExportView(gridCustomers, windowTitle());
}

void Tfrm_customers::mnuZalozka1Click()
{
    // Tab 0 is the customer list and tab 1 is the charts.
    selectTab(0);
}

void Tfrm_customers::mnuZalozka2Click()
{
    selectTab(1);
}

// --- charts

void Tfrm_customers::readCharts(bool all, QList<TTopTenItem> &first, QList<TTopTenItem> &second)
{
    // With `all`, a null filter makes the charts cover every customer; otherwise they use the
    // filter the list was last opened with, so they match the grid.
    const TCustomersFilter *filter = all ? nullptr : &m_filter;
    first = CustomersTopTen(TCustomersChart::Vydelano, filter);
    second = CustomersTopTen(TCustomersChart::PocetPronajmu, filter);
}
