/*
 * Runs the goods list window: a TListGrid over the TGoodsLists query, filtered by an attached
 * filter panel and sorted by title clicks, with two top-ten charts and the control reminder. Menu
 * commands check the user's rights and the current row before they open the goods editor or delete
 * an item. Jazyk reads every message text and column title template from the language file, and
 * updateTitles fills the currency and tariff names into the price titles. TimerKontroly starts
 * Kontroly once; it is guarded against reentry and asks about due controls, then about new
 * messages, through callbacks set from outside.
 */
#include "goods/goods.h"
#include "app/changeright.h"
#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/texttemplate.h"
#include "data/datmod_znozi.h"
#include "goods/controldue.h"
#include "goods/panelZbozi.h"

#include <QCheckBox>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString section = QStringLiteral("frmGoods");

QString yesText()
{
    // Falls back to a built-in text while LanguageString.btnYes is empty, for example before any
    // language file has been read.
    return LanguageString.btnYes.isEmpty() ? QStringLiteral("Ano") : LanguageString.btnYes;
}

QString noText()
{
    return LanguageString.btnNo.isEmpty() ? QStringLiteral("Ne") : LanguageString.btnNo;
}

} // namespace

Tfrm_goods::Tfrm_goods(TDataModule_main &main, QWidget *parent)
    : TListWindow(parent), Lists(new TGoodsLists(main))
{
    setObjectName(QStringLiteral("frm_goods"));
    setWindowTitle(QStringLiteral("Zboží"));

    // --- menus and tabs
    mnuGoodsNew = action(QStringLiteral("Přidat nové"), &Tfrm_goods::mnuGoodsNewClick);
    mnuGoodsNew->setShortcut(Qt::Key_Insert);
    mnuGoodsEdit = action(QStringLiteral("Upravit"), &Tfrm_goods::mnuGoodsEditClick);
    mnuGoodsShow = action(QStringLiteral("Zobrazit"), &Tfrm_goods::mnuGoodsShowClick);
    mnuGoodsDel = action(QStringLiteral("Smazat"), &Tfrm_goods::mnuGoodsDelClick);
    mnuGoodsDel->setShortcut(Qt::Key_Delete);
    mnuGoodsKontroly = action(QStringLiteral("Kontroly k provedení"), &Tfrm_goods::mnuGoodsKontrolyClick);
    mnuZalozka1 = action(QStringLiteral("Seznam zboží"), &Tfrm_goods::mnuZalozka1Click);
    mnuZalozka2 = action(QStringLiteral("Grafy"), &Tfrm_goods::mnuZalozka2Click);
    TabSheet1 = addTab(mnuZalozka1);
    TabSheet2 = addTab(mnuZalozka2);
    buildMenus(mnuGoods, mnuMain, PopupMenuGoods, QStringLiteral("Zboží"),
               {{mnuGoodsNew, mnuGoodsEdit, mnuGoodsShow, mnuGoodsDel}, {mnuGoodsKontroly}});

    // --- the list
    List = new TListGrid(QStringLiteral("gridGoods"), Lists->IBQZbozi, GoodsColumnFields, GoodsColumnTypical, TabSheet1);
    gridGoods = List->Grid;
    // The grid reads and writes Sort.Field and Sort.Desc through these pointers, so a title click
    // changes Sort itself and ViewGoods passes that on to Lists->Open.
    List->SetSort(&Sort.Field, &Sort.Desc);
    List->KeepCurrent(3);
    addList(List);
    connect(List, &TListGrid::TitleClicked, this, &Tfrm_goods::gridGoodsTitleClick);
    connect(List, &TListGrid::Reopened, this, &Tfrm_goods::updateStatus);
    // The status is refreshed on every change of the current row as well as on reopening, because
    // showCounts is handed the grid along with the counts.
    connect(gridGoods->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfrm_goods::updateStatus);
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(2, 2, 2, 2);
    page->addWidget(gridGoods);

    buildCharts(1, QStringLiteral("Zobrazovat grafy pro všechno zboží (bez ohledu na nastavený filtr)"), true, false,
                true, main);
    buildStatusBar();
    layOut(mnuGoods);

    TimerKontroly = new QTimer(this);
    TimerKontroly->setObjectName(QStringLiteral("TimerKontroly"));
    // The timer is only set up here, not started. Whoever starts it gets a single run of Kontroly
    // after ReminderDelayMs, because the handler stops the timer first.
    TimerKontroly->setInterval(ReminderDelayMs);
    connect(TimerKontroly, &QTimer::timeout, this, &Tfrm_goods::TimerKontrolyTimer);

    connect(Lists, &TGoodsLists::Reopened, this, &Tfrm_goods::listReopened);

    // Texts until the language file is loaded.
    for (int i = 1; i < ColumnCount; ++i)
        m_titleTemplates.insert(GoodsColumnFields.at(i), GoodsColumnKeys.at(i));
    chartTexts(QStringLiteral("10 nejpůjčovanějších zboží"), QStringLiteral("10 nejvýnosnějších zboží"), QString());

    // Needs m_titleTemplates filled just above, because it ends in updateTitles.
    ZobrazVybraneSloupce();
    SetConnectedState(Settings.Database.Connected);
}

void Tfrm_goods::SetFilterPanel(Tpanel_zbozi *panel)
{
    // Removes every connection from the old panel to this window, so a replaced panel no longer
    // triggers ViewGoods.
    if (m_panel)
        m_panel->disconnect(this);
    m_panel = panel;
    // With a null panel, ViewGoods falls back to a default TGoodsFilter.
    if (panel)
        connect(panel, &Tpanel_zbozi::FilterChanged, this, &Tfrm_goods::ViewGoods);
}

// --- the list

void Tfrm_goods::ViewGoods()
{
    if (!Settings.Database.Connected || !Lists)
        return;
    // Kept in m_filter because readCharts uses it for the filtered charts.
    m_filter = m_panel ? m_panel->Filter() : TGoodsFilter();
    // A sort field for which GoodsSortExpression gives nothing is reset to the default sort before
    // it reaches Lists->Open.
    if (GoodsSortExpression(Sort.Field).isEmpty())
        Sort = TGoodsSort();
    // Runs on every keystroke in the filter panel: a lost database disconnects, the typed
    // filter stays and applies again after the reconnection.
    if (RunDatabaseWork([&] { Lists->Open(m_filter, Sort); }))
        refreshCharts();
}

void Tfrm_goods::gridGoodsTitleClick(int column)
{
    // Clicks outside the 17 columns (0 to 16) are ignored.
    if (column < 0 || column >= ColumnCount)
        return;
    // ClickSort writes through the pointers given to SetSort, so Sort is already changed when
    // ViewGoods reopens the list.
    List->ClickSort(column);
    ViewGoods();
    // Closed while disconnected: the arrow still shows what the next opening sorts by.
    List->ApplyColumns();
}

void Tfrm_goods::updateStatus()
{
    // Passes the count of all goods, the grid for the row position, and the count left after the
    // filter.
    showCounts(STR_ZBOZI_CELKEM, Lists->TotalCount(), List, Lists->FilteredCount());
}

// --- columns

void Tfrm_goods::ZobrazVybraneSloupce()
{
    List->LoadColumns(Settings.GoodsColumns);
    updateTitles();
}

void Tfrm_goods::UlozSloupce()
{
    List->SaveColumns(Settings.GoodsColumns);
}

void Tfrm_goods::updateTitles()
{
    // Works on a copy, so m_titleTemplates keeps its placeholders and can be filled again when the
    // currency or the tariff names change.
    QHash<QString, QString> titles = m_titleTemplates;
    const QString tariffs[3] = {Settings.Tariffs.Name1, Settings.Tariffs.Name2, Settings.Tariffs.Name3};
    for (int n = 1; n <= 3; ++n) {
        // operator[] inserts an empty entry when no template exists, so CENA1 to CENA3 always end
        // up in the map. For example, tariff name "Day" and currency "EUR" give the title "Day
        // EUR".
        QString &title = titles[QStringLiteral("CENA%1").arg(n)];
        // A named tariff is titled by its name and the currency.
        title = tariffs[n - 1].isEmpty() ? FormatTemplate(title, {Settings.Currency})
                                         : tariffs[n - 1] + QStringLiteral(" ") + Settings.Currency;
    }
    // These two titles take the currency as their only template argument.
    for (const char *field : {"ZALOHA", "VYDELANO"}) {
        QString &title = titles[QLatin1String(field)];
        title = FormatTemplate(title, {Settings.Currency});
    }
    // The first field gets an empty title explicitly, because the template loops start at 1 and
    // never fill it.
    titles.insert(GoodsColumnFields.first(), QString());
    Lists->IBQZbozi->SetTitles(titles);
    // Columns without a stored width fit the new titles.
    List->ApplyColumns();
}

// --- state and texts

void Tfrm_goods::SetConnectedState(bool connected)
{
    // The tab actions are not in this list, so switching tabs stays possible while disconnected.
    enableCommands(connected, {mnuGoodsNew, mnuGoodsEdit, mnuGoodsShow, mnuGoodsDel, mnuGoodsKontroly});
}

void Tfrm_goods::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    mnuMain->setTitle(text("mnuMain"));
    mnuGoodsNew->setText(text("mnuAdd"));
    mnuGoodsEdit->setText(text("mnuEdit"));
    mnuGoodsShow->setText(text("mnuShow"));
    mnuGoodsDel->setText(text("mnuDel"));
    mnuGoodsKontroly->setText(text("mnuKontroly"));
    tabTexts(file, section);
    checkFiltrGraf->setText(text("checkFiltrGraf"));
    // The axis title is shared with other windows, so it is read from CommonStrings rather than
    // from frmGoods.
    chartTexts(text("Graf1"), text("Graf2"), file.Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_GRAF_Y_POCET")));

    // These strings are only used later, by the status bar, deletion and the reminder; until Jazyk
    // has run they are empty, and so are the reminder's questions.
    STR_ZBOZI_CELKEM = text("STR_ZBOZI_CELKEM");
    STR_DEL_ZBOZI_TEXT = text("STR_DEL_ZBOZI_TEXT");
    STR_DEL_ZBOZI_CAPT = text("STR_DEL_ZBOZI_CAPT");
    STR_DEL_ZBOZI_ERR = text("STR_DEL_ZBOZI_ERR");
    STR_NODEL1 = text("STR_NODEL1");
    STR_KONTROLA_TEXT = text("STR_KONTROLA_TEXT");
    STR_KONTROLA_CAPT = text("STR_KONTROLA_CAPT");
    STR_KONTROLA_EXP_TEXT = text("STR_KONTROLA_EXP_TEXT");
    STR_KONTROLA_EXP_CAPT = text("STR_KONTROLA_EXP_CAPT");
    STR_KONTROLA_KONEC = text("STR_KONTROLA_KONEC");
    STR_KONTROLY_TEXT1 = text("STR_KONTROLY_TEXT1");
    STR_KONTROLY_TEXT2 = text("STR_KONTROLY_TEXT2");
    STR_KONTROLY_TEXT5 = text("STR_KONTROLY_TEXT5");
    STR_KONTROLY_CAPT = text("STR_KONTROLY_CAPT");
    STR_NEW_MSG_TEXT = text("STR_NEW_MSG_TEXT");
    STR_NEW_MSG_CAPT = text("STR_NEW_MSG_CAPT");

    // The rented mark (column 0) has no title.
    for (int i = 1; i < ColumnCount; ++i)
        m_titleTemplates.insert(GoodsColumnFields.at(i), file.Text(QStringLiteral("GoodsColumn"), GoodsColumnKeys.at(i)));
    // The order matters: updateTitles needs the templates just read, and updateStatus needs
    // STR_ZBOZI_CELKEM.
    updateTitles();
    updateStatus();
    refreshCharts();
}

// --- commands

bool Tfrm_goods::editorShowing() const
{
    // True while the editor this window opened is up, or when the EditorShowing callback reports
    // one opened elsewhere; an unset callback counts as false.
    return editorOpen() || (EditorShowing && EditorShowing());
}

void Tfrm_goods::mnuGoodsNewClick()
{
    if (LoginRequiredRefused())
        return;
    // ID 0 marks a new item.
    openEditor(QStringLiteral("INSERT"), 0);
}

void Tfrm_goods::mnuGoodsEditClick()
{
    if (LoginRequiredRefused())
        return;
    // A current row of -1 means there is nothing to edit.
    if (List->CurrentRow() < 0)
        return;
    openEditor(QStringLiteral("EDIT"), List->CurrentKey());
}

void Tfrm_goods::mnuGoodsShowClick()
{
    // Viewing asks for no login, unlike adding and editing.
    if (List->CurrentRow() < 0)
        return;
    openEditor(QStringLiteral("SHOW"), List->CurrentKey());
}

void Tfrm_goods::mnuGoodsDelClick()
{
    // Deleting is for administrators only, a stricter check than the login that adding and editing
    // ask for.
    if (AdministratorRefused())
        return;
    if (List->CurrentRow() < 0)
        return;
    const int id = List->CurrentKey();
    // An item that is in any rental, out or returned, is never deleted.
    bool inRental = false;
    // If the database work fails, RunDatabaseWork returns false and nothing is asked or deleted.
    if (!RunDatabaseWork([&] { inRental = DataModule_zbozi().JeZboziVeVypujcce(id); }))
        return;
    if (inRental) {
        Dialogs().ShowText(STR_NODEL1);
        return;
    }
    if (!Dialogs().Ask(STR_DEL_ZBOZI_TEXT, STR_DEL_ZBOZI_CAPT))
        return;
    // The item goes with its reservations in one transaction (nothing stays written when
    // it fails); the list comes back with the database event.
    bool deleted = false;
    try {
        deleted = DataModule_zbozi().SmazZbozi(id);
    } catch (const EDatabaseError &error) {
        ShowFailure(STR_DEL_ZBOZI_ERR, error);
        return;
    }
    // A false result without an exception is reported with the same text as an item that is in a
    // rental.
    if (!deleted)
        Dialogs().ShowText(STR_NODEL1);
}

void Tfrm_goods::mnuGoodsKontrolyClick()
{
    if (ShowKontroly)
        ShowKontroly();
}

void Tfrm_goods::mnuZalozka1Click()
{
    // The tab indexes follow the order of the addTab calls in the constructor.
    selectTab(0);
}

void Tfrm_goods::mnuZalozka2Click()
{
    selectTab(1);
}

// --- charts

void Tfrm_goods::readCharts(bool all, QList<TTopTenItem> &first, QList<TTopTenItem> &second)
{
    // Without `all` the charts use m_filter, the filter of the last ViewGoods, not whatever the
    // panel shows right now.
    const TGoodsFilter *filter = all ? nullptr : &m_filter;
    first = GoodsTopTen(TGoodsChart::PocetPujc, filter);
    second = GoodsTopTen(TGoodsChart::Vydelano, filter);
}

// --- the control reminder

void Tfrm_goods::TimerKontrolyTimer()
{
    // Stopping first keeps the reminder to one run, even when its modal dialogs stay open longer
    // than the interval.
    TimerKontroly->stop();
    Kontroly();
}

void Tfrm_goods::Kontroly()
{
    // Modal dialogs below run the event loop, so another call can arrive while one is still
    // running; m_reminding turns such a call away.
    if (!Settings.Database.Connected || m_reminding)
        return;
    // Restores false on every return path, including the early returns after failed database work.
    const QScopedValueRollback<bool> reminding(m_reminding, true);
    const int days = Settings.RemindDays;
    // With the setting off, `ended` skips both the summary question and the per-item loop, but the
    // question about new messages is still asked.
    bool ended = !Settings.RemindControls;
    // One question for all of them first: the window of due inspections, or the questions
    // about each item.
    if (!ended && ShowKontroly && !editorShowing()) {
        // Sums the items GoodsControlsDue returns for controls 1 and 2 up to now plus RemindDays;
        // for example, 2 items for control 1 and 1 for control 2 give 3.
        int count = 0;
        if (!RunDatabaseWork([&] {
                for (int control = 1; control <= 2; ++control)
                    count += int(GoodsControlsDue(control, Now().addDays(days)).size());
            }))
            return;
        // Only a Yes here ends the reminder; declining the question moves on to the per-item
        // questions.
        if (count > 0
            && Dialogs().Ask(CountTemplate(count, STR_KONTROLY_TEXT1, STR_KONTROLY_TEXT2, STR_KONTROLY_TEXT5),
                             STR_KONTROLY_CAPT)) {
            ShowKontroly();
            ended = true;
        }
    }
    for (int control = 1; control <= 2 && !ended; ++control) {
        // Read again for each control: an item opened meanwhile may have new dates.
        QList<TGoodsControl> due;
        if (!RunDatabaseWork([&] { due = GoodsControlsDue(control, Now().addDays(days)); }))
            return;
        for (const TGoodsControl &item : std::as_const(due)) {
            // Checked for every item because the dialogs between items can outlast the connection.
            if (!Settings.Database.Connected)
                return;
            // An item is skipped while an editor is open, and it is not asked about again in this
            // run.
            if (editorShowing())
                continue;
            // Judged again against the current time, and an item that is now NotDue is skipped.
            // For example, with 3 days, now at 15:00 and the control tomorrow at 0:00, it is
            // DueSoon with 9 hours / 86400 = 0, plus 1, giving 1 day.
            const TControlDue state = ControlDue(item.Date, Now(), days);
            QString text, caption;
            if (state.State == TControlState::Expired) {
                // The two templates take their arguments in different orders: name then control
                // here, control, name and days for a due control.
                text = FormatTemplate(STR_KONTROLA_EXP_TEXT, {item.Nazev, QString::number(control)});
                caption = STR_KONTROLA_EXP_CAPT;
            } else if (state.State == TControlState::DueSoon) {
                text = FormatTemplate(STR_KONTROLA_TEXT, {QString::number(control), item.Nazev, QString::number(state.Days)});
                caption = STR_KONTROLA_CAPT;
            } else {
                continue;
            }
            // Yes opens the item, No goes on with the next one, the third ends the reminder.
            const int answer = Dialogs().Choose(text, caption, {yesText(), noText(), STR_KONTROLA_KONEC}, 1);
            // Any answer other than 0 and 2 moves on to the next item.
            if (answer == 0) {
                // Opened for editing only to a user who may change data, else for viewing.
                openEditor(MayChangeData() ? QStringLiteral("EDIT") : QStringLiteral("SHOW"), item.Id);
            } else if (answer == 2) {
                // break leaves this control's items and `ended` stops the outer loop, so control 2
                // is not asked about.
                ended = true;
                break;
            }
        }
    }

    // Messages are asked about even after the reminder was ended or switched off; only a lost
    // connection or an unset NewMessageCount skips them.
    if (!Settings.Database.Connected || !NewMessageCount)
        return;
    const int count = NewMessageCount();
    // ShowMessages is checked last, so when it is unset the question is still asked but Yes does
    // nothing.
    if (count > 0 && Dialogs().Ask(FormatTemplate(STR_NEW_MSG_TEXT, {QString::number(count)}), STR_NEW_MSG_CAPT)
        && ShowMessages)
        ShowMessages();
}
