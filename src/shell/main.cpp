/*
 * Builds and runs the program's main window: an MDI area that can paint a background picture, plus
 * the menus, toolbar, three-part status bar and tray menu. It also wires in the list,
 * invoice-book, inspections, settings and lessor windows and the floating panels, which arrive
 * later through the Set methods. Actions made without a handler carry the "unbuilt" property and
 * stay disabled until their window's Set method clears it. SetConnectedState re-applies that rule,
 * together with the database connection, after every change. The global Settings is shared state:
 * LoadSettings fills it at construction, FormShow applies it on the first programmatic show, and
 * SaveSettings writes it, with the panels' and invoice book's sections, into one settings file.
 * ConnectOpenDB opens the database and showConnectedData refreshes every attached window, while
 * TrayState and m_hidden decide what a closed events panel means.
 */
#include "shell/main.h"
#include "app/autostart.h"
#include "app/changeright.h"
#include "app/clock.h"
#include "invoicing/knihaFakt.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/floatpanel.h"
#include "app/globalres.h"
#include "app/placement.h"
#include "app/termination.h"
#include "app/inifile.h"
#include "app/paths.h"
#include "customers/zakaznik.h"
#include "customers/customers.h"
#include "customers/panelZakaznici.h"
#include "goods/goods.h"
#include "goods/inspections.h"
#include "goods/panelZbozi.h"
#include "goods/zbozi.h"
#include "online/about.h"
#include "online/panelUdalosti.h"
#include "online/updater.h"
#include "online/zpravy.h"
#include "rentals/panelzakazky.h"
#include "rentals/vypujcky.h"
#include "users/editUser.h"
#include "settings/my.h"
#include "settings/nastaveni.h"
#include "users/login.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>

// Keeps the picture and mode for paintEvent; the update goes to the viewport because that is the
// widget paintEvent draws on.
void TBackgroundArea::SetPicture(const QPixmap &picture, bool stretch)
{
    m_picture = picture;
    m_stretch = stretch;
    viewport()->update();
}

// Lays the minimized children in rows along the viewport's bottom edge, left to right in creation
// order. A new row opens above when the next window would cross the right edge; windows that are
// not minimized are neither moved nor counted. Example: a viewport 800 wide and 600 high with
// minimized windows of 200 by 30 puts the first four at (0, 570), (200, 570), (400, 570) and (600,
// 570). The fifth would end at 1000 > 800, so it starts a new row at (0, 540).
void TBackgroundArea::ArrangeMinimized()
{
    const QRect area = viewport()->rect();
    int x = area.left();
    // -1 means no row has been started yet, so the first minimized window sets the bottom row from
    // its own height.
    int rowTop = -1;
    for (QMdiSubWindow *window : subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (rowTop < 0) {
            // bottom() is the last pixel row (599 for a height of 600), hence the + 1: the
            // window's lower edge lands on the viewport's last row.
            rowTop = area.bottom() + 1 - size.height();
        } else if (x + size.width() > area.right() + 1) {
            x = area.left();
            // The new row rises by the height of the window that opens it.
            rowTop -= size.height();
        }
        window->move(x, rowTop);
        x += size.width();
    }
}

void TBackgroundArea::ClearPicture()
{
    m_picture = QPixmap();
    viewport()->update();
}

// The MDI area's own background is painted first and the picture over it; a null picture leaves
// that background as it is. Stretched, the picture fills the viewport whatever its aspect ratio.
// Otherwise it keeps its size and is centred, so a picture larger than the viewport is cut on
// every side.
void TBackgroundArea::paintEvent(QPaintEvent *event)
{
    QMdiArea::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    if (m_stretch) {
        painter.drawPixmap(area, m_picture);
    } else {
        QRect target(QPoint(), m_picture.size());
        target.moveCenter(area.center());
        painter.drawPixmap(target, m_picture);
    }
}

// The parts are built first because LoadSettings sets the events-panel item's check and the Set
// methods expect the actions. SetConnectedState(false) then starts with every connection-bound
// item disabled until ConnectOpenDB succeeds.
TTarnovka::TTarnovka(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tarnovka"));
    setWindowTitle(QStringLiteral("Lormen"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/lormen.png")));
    mdiArea = new TBackgroundArea(this);
    setCentralWidget(mdiArea);
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createTray();

    // FormCreate
    const bool trayStart = arguments.size() > 1 && arguments.at(1) == QLatin1String("-m");
    // Only the first argument is looked at. With "-m" the program counts as being in the tray
    // ("hide") and the tray menu's events-panel item is shown; anything else gives "show" and
    // hides that item.
    Settings.TrayState = trayStart ? QStringLiteral("hide") : QStringLiteral("show");
    Zobrazovatpaneludlost1->setVisible(trayStart);
    m_firstShow = true;
    Settings.Database.Connected = false;
    LoadSettings();
    SetConnectedState(false);
}

TTarnovka::~TTarnovka() = default;

// Creates a menu or toolbar action owned by the window. Without a handler the action is marked
// "unbuilt", and SetConnectedState keeps every such action disabled. SetInvoiceBook,
// SetInspectionsWindow or SetLessorWindow clears the mark and connects its own slot.
QAction *TTarnovka::action(const QString &caption, const std::function<void()> &handler)
{
    auto *item = new QAction(caption, this);
    if (handler)
        connect(item, &QAction::triggered, this, handler);
    else
        item->setProperty("unbuilt", true); // its window comes later: stays disabled
    return item;
}

void TTarnovka::createActions()
{
    // Goes to the rentals list's own command; with no list yet the action does nothing, and
    // SetConnectedState keeps it disabled.
    btnNovaZakazka = action(QStringLiteral("Nová zakázka"), [this] {
        if (frmVypujcky)
            frmVypujcky->mnuRentsNewClick();
    });
    btnNovyZakaznik = action(QStringLiteral("Nový zákazník"), [this] { btnNovyZakaznikClick(); });
    btnNoveZbozi = action(QStringLiteral("Přidat nové zboží"), [this] { btnNoveZboziClick(); });
    btnReload = action(QStringLiteral("Aktualizovat data"), [this] { ConnectOpenDB(); });
    btnZaloha = action(QStringLiteral("Záloha dat"), [this] { mnuDataBackupClick(); });
    btnMinimalized = action(QStringLiteral("Minimalizovat"), [this] { btnMinimalizedClick(); });
    // No handler here: SetInvoiceBook connects this toolbar item and the window-menu item to
    // ShowInvoiceBook.
    btnKnihaFaktur = action(QStringLiteral("Kniha faktur"));
    btnSetup = action(QStringLiteral("Nastavení"), [this] { mnuToolsSettingsClick(); });
    btnAbout = action(QStringLiteral("Info"), [this] { mnuHlpAboutClick(); });
    btnAppClose = action(QStringLiteral("Konec"), [this] { btnAppCloseClick(); });

    mnuDataReload = action(QStringLiteral("Aktualizovat data"), [this] { ConnectOpenDB(); });
    mnuDataReload->setShortcut(QKeySequence(Qt::Key_F5));
    mnuDataZpravy = action(QStringLiteral("Zprávy"), [this] { mnuDataZpravyClick(); });
    mnuDataZpravyAkt = action(QStringLiteral("Aktualizace zpráv"), [this] { mnuDataZpravyAktClick(); });
    mnuDataBackup = action(QStringLiteral("Záloha databáze"), [this] { mnuDataBackupClick(); });
    mnuDataRestore = action(QStringLiteral("Obnovit ze zálohy"), [this] { mnuDataRestoreClick(); });
    mnuDataRestore->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuDataAktualizaceSW = action(QStringLiteral("Aktualizace programu"), [this] { mnuDataAktualizaceSWClick(); });
    Prihlas = action(QStringLiteral("Přihlásit"), [this] { PrihlasClick(); });
    Odhlas = action(QStringLiteral("Odhlásit"), [this] { OdhlasClick(); });
    NastavUser = action(QStringLiteral("Nastavení"), [this] { NastavUserClick(); });
    Pehledy1 = action(QStringLiteral("Přehledy"), [this] { Pehledy1Click(); });
    mnuToolsSettings = action(QStringLiteral("Nastavení programu"), [this] { mnuToolsSettingsClick(); });
    // Unbuilt until SetLessorWindow connects mnuToolsOurClick.
    mnuToolsOur = action(QStringLiteral("Údaje o nás"));
    mnuWindowsCascade = action(QStringLiteral("Kaskáda"), [this] { mdiArea->cascadeSubWindows(); });
    mnuWindowsTile = action(QStringLiteral("Vedle sebe"), [this] { mdiArea->tileSubWindows(); });
    mnuWindowsArrange = action(QStringLiteral("Seřadit minimalizovaná"), [this] { mdiArea->ArrangeMinimized(); });
    mnuWindowsKnihaFakt = action(QStringLiteral("Kniha faktur"));
    mnuWindowsKnihaFakt->setCheckable(true);
    mnuWindowsKnihaFakt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Enabled only through SetInspectionsWindow. It is not in SetConnectedState's connection-bound
    // list, so once built it does not follow the connection.
    mnuWindowsKontroly = action(QStringLiteral("Kontroly zboží k provedení"));
    mnuWindowsKontroly->setCheckable(true);
    mnuWindowsKontroly->setProperty("unbuilt", true);
    mnuWindowsRents = action(QStringLiteral("Vypůjčky - filtry"), [this] { TogglePanel(panelRents, mnuWindowsRents); });
    mnuWindowsViewGoods = action(QStringLiteral("Zboží - filtry"), [this] { TogglePanel(panelGoods, mnuWindowsViewGoods); });
    mnuWindowsViewCustomers = action(QStringLiteral("Zákazníci - filtry"),
                                     [this] { TogglePanel(panelCustomers, mnuWindowsViewCustomers); });
    mnuWindowsViewEvents = action(QStringLiteral("Události"), [this] { mnuWindowsViewEventsClick(); });
    mnuWindowsViewTool = action(QStringLiteral("Nástrojová lišta"),
                                [this] { ToolBarUp1->setVisible(mnuWindowsViewTool->isChecked()); });
    // These five items carry a check mark that follows their panel or the toolbar.
    for (QAction *item : {mnuWindowsRents, mnuWindowsViewGoods, mnuWindowsViewCustomers, mnuWindowsViewEvents,
                          mnuWindowsViewTool})
        item->setCheckable(true);
    mnuHlpManual = action(QStringLiteral("Uživatelský manuál"), [this] { OpenHelp(LanguageString.STR_MAIN_MANUAL); });
    mnuHlpHowTo = action(QStringLiteral("Jak správně hlásit chyby"), [this] { OpenHelp(LanguageString.STR_MAIN_HOWTO); });
    mnuHlpBug = action(QStringLiteral("Ohlásit chybu"), [this] { OpenHelp(LanguageString.STR_MAIN_BUG); });
    mnuHlpWish = action(QStringLiteral("Poslat návrh na vylepšení / úpravu"), [this] { OpenHelp(LanguageString.STR_MAIN_WISH); });
    mnuHlpAbout = action(QStringLiteral("O programu"), [this] { mnuHlpAboutClick(); });

    // The tray menu's items. N11's caption switches between the hide and open texts as the window
    // goes to the tray and back.
    N11 = action(QStringLiteral("Skrýt program"), [this] { N11Click(); });
    Zobrazovatpaneludlost1 = action(QStringLiteral("Zobrazovat panel událostí"), [this] { Zobrazovatpaneludlost1Click(); });
    Zobrazovatpaneludlost1->setCheckable(true);
    Koecn1 = action(QStringLiteral("Konec"), [this] { Koecn1Click(); });
}

void TTarnovka::createMenus()
{
    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    mnuData = menuBar()->addMenu(QStringLiteral("Data"));
    mnuData->addActions({mnuDataReload, mnuDataZpravy, mnuDataZpravyAkt});
    mnuData->addSeparator();
    mnuData->addActions({mnuDataBackup, mnuDataRestore, mnuDataAktualizaceSW});
    mnuData->addSeparator();
    mnuDataUsers = mnuData->addMenu(QStringLiteral("Uživatelé"));
    mnuDataUsers->addActions({Prihlas, Odhlas, NastavUser, Pehledy1});

    mnuTools = menuBar()->addMenu(QStringLiteral("Nástroje"));
    mnuTools->addActions({mnuToolsSettings, mnuToolsOur});

    mnuWindows = menuBar()->addMenu(QStringLiteral("Okna"));
    mnuWindows->addActions({mnuWindowsCascade, mnuWindowsTile, mnuWindowsArrange});
    mnuWindows->addSeparator();
    mnuWindows->addActions({mnuWindowsKnihaFakt, mnuWindowsKontroly});
    mnuWindows->addSeparator();
    mnuWindowsView = mnuWindows->addMenu(QStringLiteral("Zobrazit panely"));
    mnuWindowsView->addActions({mnuWindowsRents, mnuWindowsViewGoods, mnuWindowsViewCustomers});
    mnuWindowsView->addSeparator();
    mnuWindowsView->addAction(mnuWindowsViewEvents);
    mnuWindowsView->addSeparator();
    mnuWindowsView->addAction(mnuWindowsViewTool);
    mnuWindows->addSeparator();
    // The list of open child windows follows the last separator.
    connect(mnuWindows, &QMenu::aboutToShow, this, [this] {
        for (QAction *old : mnuWindows->actions())
            if (old->property("windowItem").toBool())
                mnuWindows->removeAction(old);
        for (QMdiSubWindow *child : mdiArea->subWindowList()) {
            QAction *item = mnuWindows->addAction(child->windowTitle(), this, [this, child] {
                mdiArea->setActiveSubWindow(child);
            });
            item->setProperty("windowItem", true);
            item->setCheckable(true);
            item->setChecked(child == mdiArea->activeSubWindow());
        }
    });

    mnuHlp = menuBar()->addMenu(QStringLiteral("Nápověda"));
    mnuHlp->addAction(mnuHlpManual);
    mnuHlp->addSeparator();
    mnuHlp->addActions({mnuHlpHowTo, mnuHlpBug, mnuHlpWish});
    mnuHlp->addSeparator();
    mnuHlp->addAction(mnuHlpAbout);
}

void TTarnovka::createToolBar()
{
    ToolBarUp1 = addToolBar(QStringLiteral("Nástrojová lišta"));
    ToolBarUp1->setObjectName(QStringLiteral("ToolBarUp1"));
    ToolBarUp1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBarUp1->addAction(btnNovaZakazka);
    ToolBarUp1->addSeparator();
    ToolBarUp1->addAction(btnNovyZakaznik);
    ToolBarUp1->addSeparator();
    ToolBarUp1->addAction(btnNoveZbozi);
    ToolBarUp1->addSeparator();
    ToolBarUp1->addActions({btnReload, btnZaloha, btnMinimalized});
    ToolBarUp1->addSeparator();
    ToolBarUp1->addAction(btnKnihaFaktur);
    ToolBarUp1->addSeparator();
    ToolBarUp1->addActions({btnSetup, btnAbout, btnAppClose});
    // Hidden by the user (not by hiding the whole window): the menu's check mark follows.
    connect(ToolBarUp1, &QToolBar::visibilityChanged, this, [this](bool visible) {
        // visibilityChanged(false) also arrives when the whole main window hides or minimizes. The
        // toolbar is then not hidden by itself, so isHidden() is false and the check stays on;
        // only a show or an explicit hide of the toolbar moves it.
        if (visible || ToolBarUp1->isHidden())
            mnuWindowsViewTool->setChecked(visible);
    });
}

void TTarnovka::createStatusBar()
{
    // Panel 0 shows the database state, which ShowDatabaseState elides to these 410 pixels; panels
    // 1 and 2 are only created here.
    const int widths[3] = {410, 150, 100};
    const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setFixedWidth(widths[i]);
        StatusPanel[i]->setAlignment(alignments[i] | Qt::AlignVCenter);
        statusBar()->addWidget(StatusPanel[i]);
    }
}

void TTarnovka::createTray()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addActions({N11, Zobrazovatpaneludlost1});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Koecn1);
    TrayIcon = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon->setToolTip(QStringLiteral("Program"));
    TrayIcon->setContextMenu(PopupMenu1);
    // A double-click on the tray icon only shows a message; the window comes back through the tray
    // menu's N11 item.
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            ShowText(LanguageString.STR_TRAYICON_CLICK);
    });
    // The icon appears only where the platform has a notification area; HasTray uses the same test
    // to choose between hiding and minimizing.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        TrayIcon->show();
}

// Any panel may be null, and its menu item is then disabled by SetConnectedState. Closing a filter
// panel takes its menu check off. Closing the events panel goes to EventsPanelClosed, which
// decides by TrayState what the close means. The final SetConnectedState lets the items of the
// panels now present follow the current connection.
void TTarnovka::SetPanels(TFloatingPanel *rents, TFloatingPanel *goods, TFloatingPanel *customers,
                          TFloatingPanel *events)
{
    panelRents = rents;
    panelGoods = goods;
    panelCustomers = customers;
    panelEvents = events;
    const QList<QPair<TFloatingPanel *, QAction *>> filters = {
        {panelRents, mnuWindowsRents}, {panelGoods, mnuWindowsViewGoods}, {panelCustomers, mnuWindowsViewCustomers}};
    for (const auto &[panel, item] : filters)
        if (panel)
            connect(panel, &TFloatingPanel::Closed, this, [item = item] { item->setChecked(false); });
    if (panelEvents)
        connect(panelEvents, &TFloatingPanel::Closed, this, [this] { EventsPanelClosed(); });
    SetConnectedState(Settings.Database.Connected);
}

// The lists are added as MDI children in the order customers, goods, rentals, and null ones are
// skipped. Each child is shown maximized.
void TTarnovka::SetListWindows(Tfrm_vypujcky *rents, Tfrm_goods *goods, Tfrm_customers *customers)
{
    frmVypujcky = rents;
    frmGoods = goods;
    frmCustomers = customers;
    for (QWidget *list : {static_cast<QWidget *>(customers), static_cast<QWidget *>(goods), static_cast<QWidget *>(rents)}) {
        if (!list)
            continue;
        QMdiSubWindow *child = mdiArea->addSubWindow(list);
        // Closing a list only hides its subwindow, so the list and its subwindow stay for the rest
        // of the run.
        child->setAttribute(Qt::WA_DeleteOnClose, false);
        // Ctrl+W belongs to the list's own commands (the customers' web page); the child window
        // closes with Ctrl+F4.
        if (QMenu *menu = child->systemMenu())
            for (QAction *item : menu->actions()) {
                QList<QKeySequence> keys = item->shortcuts();
                // removeAll returns how many shortcuts it removed, so an item's shortcuts are
                // rewritten only when it had Ctrl+W.
                if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                    item->setShortcuts(keys);
            }
        child->showMaximized();
    }
    SetConnectedState(Settings.Database.Connected);
}

// A null book leaves both of its items unbuilt and disabled. Otherwise the book becomes a hidden
// child placed by its stored WindowState or NormalGeometry, and its Closed callback takes the menu
// check off. Both items then lose the unbuilt mark and open the book through ShowInvoiceBook.
void TTarnovka::SetInvoiceBook(Tfrm_knihaFakt *book)
{
    frmKnihaFakt = book;
    if (!book)
        return;
    QMdiSubWindow *child = addHiddenChild(book);
    if (book->WindowState == QLatin1String("wsMaximized"))
        child->setWindowState(Qt::WindowMaximized);
    else
        child->setGeometry(book->NormalGeometry);
    book->Closed = [this] { mnuWindowsKnihaFakt->setChecked(false); };
    for (QAction *item : {btnKnihaFaktur, mnuWindowsKnihaFakt}) {
        item->setProperty("unbuilt", false);
        connect(item, &QAction::triggered, this, &TTarnovka::ShowInvoiceBook);
    }
    // mnuWindowsKnihaFakt is not in SetConnectedState's connection-bound list, so it stays enabled
    // while disconnected; btnKnihaFaktur follows the connection.
    mnuWindowsKnihaFakt->setEnabled(true);
    book->SetConnectedState(Settings.Database.Connected);
    SetConnectedState(Settings.Database.Connected);
}

// The check that the click toggled is overridden: a refused login takes it off, otherwise it is
// set. So clicking an already checked item does not uncheck it.
void TTarnovka::ShowInvoiceBook()
{
    if (!frmKnihaFakt)
        return;
    if (LoginRequiredRefused()) {
        mnuWindowsKnihaFakt->setChecked(false);
        return;
    }
    mnuWindowsKnihaFakt->setChecked(true);
    // Showing it prepares it; a book already shown is brought up to date.
    if (showChildWindow(frmKnihaFakt))
        frmKnihaFakt->FormActivate();
}

// Adds the window as an MDI child that starts hidden; the Show methods bring it up later.
QMdiSubWindow *TTarnovka::addHiddenChild(QWidget *window)
{
    // Kept when closed: the window keeps its filters and comes back as it was.
    QMdiSubWindow *child = mdiArea->addSubWindow(window);
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->hide();
    return child;
}

// Shows the window and, when it sits in a subwindow, that frame too, then raises and activates it.
// A window without a parent is its own frame. Returns whether the window was already visible
// before the call, which callers use to refresh a window that is already on screen.
bool TTarnovka::showChildWindow(QWidget *window)
{
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    const bool shown = window->isVisible();
    window->show();
    frame->show();
    frame->raise();
    if (auto *child = qobject_cast<QMdiSubWindow *>(frame))
        mdiArea->setActiveSubWindow(child);
    return shown;
}

// A null window leaves its menu item unbuilt. Otherwise the window becomes a hidden child, its
// Closed callback unchecks the item, and the item is connected to ShowKontroly.
void TTarnovka::SetInspectionsWindow(Tfrm_kontroly *window)
{
    frmKontroly = window;
    if (!window)
        return;
    addHiddenChild(window);
    window->Closed = [this] { mnuWindowsKontroly->setChecked(false); };
    mnuWindowsKontroly->setProperty("unbuilt", false);
    connect(mnuWindowsKontroly, &QAction::triggered, this, &TTarnovka::ShowKontroly);
    // The goods list gets this callback only if SetListWindows ran before this call.
    if (frmGoods)
        frmGoods->ShowKontroly = [this] { ShowKontroly(); };
    window->SetConnectedState(Settings.Database.Connected);
    SetConnectedState(Settings.Database.Connected);
}

// Unlike ShowInvoiceBook, there is no login check here.
void TTarnovka::ShowKontroly()
{
    if (!frmKontroly)
        return;
    mnuWindowsKontroly->setChecked(true);
    // Showing it reads the list for today; a window already shown is read again.
    if (showChildWindow(frmKontroly))
        frmKontroly->ViewKontroly();
}

// Loads the global LanguageString from the file and sets every caption from the file's frmMain
// section by key. Each toolbar button's tooltip is its caption. The database state and the title
// are rebuilt last because both are made from language strings.
void TTarnovka::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    LanguageString.Load(file);
    const QString section = QStringLiteral("frmMain");
    auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    const QList<QPair<const char *, QAction *>> buttons = {
        {"tbNovaVypujcka", btnNovaZakazka}, {"tbNovyZakaznik", btnNovyZakaznik}, {"tbNoveZbozi", btnNoveZbozi},
        {"tbObnovit", btnReload}, {"tbBackup", btnZaloha}, {"tbMinimalized", btnMinimalized},
        {"tbKnihaFakt", btnKnihaFaktur}, {"tbSettings", btnSetup}, {"tbAbout", btnAbout}, {"tbClose", btnAppClose}};
    for (const auto &[key, button] : buttons) {
        button->setText(text(key));
        button->setToolTip(text(key));
    }
    const QList<QPair<const char *, QAction *>> items = {
        {"mnuDataAktualizace", mnuDataReload}, {"mnuDataZpravy", mnuDataZpravy},
        {"mnuDataAktualizaceZ", mnuDataZpravyAkt}, {"mnuDataZaloha", mnuDataBackup},
        {"mnuDataObnova", mnuDataRestore}, {"mnuDataAktualizaceSW", mnuDataAktualizaceSW},
        {"mnumnuDataUsersSub1", Prihlas}, {"mnumnuDataUsersSub2", Odhlas}, {"mnumnuDataUsersSub3", NastavUser},
        {"mnumnuDataUsersSub4", Pehledy1}, {"mnuSettingsSW", mnuToolsSettings}, {"mnuSettingsOur", mnuToolsOur},
        {"mnuWindowsBehind", mnuWindowsCascade}, {"mnuWindowsNext", mnuWindowsTile},
        {"mnuWindowsMin", mnuWindowsArrange}, {"mnuWindowsKnihaFakt", mnuWindowsKnihaFakt},
        {"mnuWindowsKontroly", mnuWindowsKontroly},
        {"mnuWindowsPanelySub1", mnuWindowsRents}, {"mnuWindowsPanelySub2", mnuWindowsViewGoods},
        {"mnuWindowsPanelySub3", mnuWindowsViewCustomers}, {"mnuWindowsPanelySub4", mnuWindowsViewEvents},
        {"mnuWindowsPanelySub5", mnuWindowsViewTool}, {"mnuHelpFile", mnuHlpManual}, {"mnuHelpHow", mnuHlpHowTo},
        {"mnuHelpBug", mnuHlpBug}, {"mnuHelpWish", mnuHlpWish}, {"mnuHelpAbout", mnuHlpAbout},
        {"popPanel", Zobrazovatpaneludlost1}, {"popKonec", Koecn1}};
    for (const auto &[key, item] : items)
        item->setText(text(key));
    mnuDataReload->setStatusTip(text("mnuDataAktualizaceHint"));
    const QList<QPair<const char *, QMenu *>> menus = {
        {"mnuData", mnuData}, {"mnumnuDataUsers", mnuDataUsers}, {"mnuSettings", mnuTools},
        {"mnuWindows", mnuWindows}, {"mnuWindowsPanely", mnuWindowsView}, {"mnuHelp", mnuHlp}};
    for (const auto &[key, menu] : menus)
        menu->setTitle(text(key));
    ToolBarUp1->setWindowTitle(text("ToolBarUp1"));
    // In "hide" the window is in the tray, so N11 offers opening it; in any other state it offers
    // hiding.
    N11->setText(Settings.TrayState == QLatin1String("hide") ? LanguageString.popOpenSW : LanguageString.popHideSW);
    ShowDatabaseState();
    ShowTitle();
}

void TTarnovka::ShowTitle()
{
    setWindowTitle(TitleText());
}

void TTarnovka::LoadSettings()
{
    ReadSettingsFile(Settings, SettingsFilePath());
    // Starting with the system is what the system's autostart entry says: the settings dialog's
    // box and the stored value follow it (an entry never made or removed elsewhere is off).
    Settings.AutoRun = QFileInfo::exists(AutostartFile());
    const TWindowPlacement &placement = Settings.MainForm;
    // A maximized window reopens maximized. Any other stored state, "wsMinimized" included, is
    // restored as a normal window from the stored position and size, with a fresh
    // TWindowPlacement's values as the fallback.
    if (placement.WindowState == QLatin1String("wsMaximized")) {
        setWindowState(Qt::WindowMaximized);
    } else {
        const TWindowPlacement defaults;
        RestorePlacement(this, QPoint(placement.Left, placement.Top), QSize(placement.Width, placement.Height),
                         QRect(defaults.Left, defaults.Top, defaults.Width, defaults.Height));
    }
    Zobrazovatpaneludlost1->setChecked(Settings.PanelEvents);
    // Both values are set at every load, whatever the file held. KeepBackups is the first argument
    // FormClose gives DeleteOldBackups.
    Settings.Database.KeepBackups = 30;
    Settings.Database.RefreshByEvent = true;
}

void TTarnovka::SaveSettings()
{
    TWindowPlacement &placement = Settings.MainForm;
    // Position and size are stored only for a normal window. A minimized or maximized one keeps
    // the last normal geometry, so the next start has one to restore.
    if (isMinimized()) {
        placement.WindowState = QStringLiteral("wsMinimized");
    } else if (isMaximized()) {
        placement.WindowState = QStringLiteral("wsMaximized");
    } else {
        placement.WindowState = QStringLiteral("wsNormal");
        placement.Left = StoredPosition(this).x();
        placement.Top = StoredPosition(this).y();
        placement.Width = width();
        placement.Height = height();
    }
    Settings.ToolbarVisible = mnuWindowsViewTool->isChecked();
    if (frmVypujcky)
        frmVypujcky->UlozSloupce();
    if (frmGoods)
        frmGoods->UlozSloupce();
    if (frmCustomers)
        frmCustomers->UlozSloupce();
    const QList<QPair<TFloatingPanel *, TPanelState *>> panels = {
        {panelRents, &Settings.RentsPanel}, {panelGoods, &Settings.GoodsPanel},
        {panelCustomers, &Settings.CustomersPanel}, {panelEvents, &Settings.EventsPanel}};
    for (const auto &[panel, state] : panels) {
        if (!panel)
            continue;
        // A filter panel hidden along with the window in the tray still counts as visible, so it
        // is placed again at the next start.
        state->Visible = panel->Showing() || m_panelsHiddenWithWindow.contains(panel);
        state->Left = StoredPosition(panel).x();
        state->Top = StoredPosition(panel).y();
    }
    // Overwrites what the loop stored for the events panel with the menu item's check.
    if (panelEvents)
        Settings.EventsPanel.Visible = mnuWindowsViewEvents->isChecked();
    // Everything goes into one TIniFile: the settings, each filter panel's checks and the invoice
    // book's section. UpdateFile writes the file once, at the end.
    TIniFile ini(SettingsFilePath());
    SaveSettingsFile(Settings, ini);
    for (TFloatingPanel *panel : {panelRents, panelGoods, panelCustomers})
        if (panel)
            panel->WriteChecks(ini);
    if (frmKnihaFakt)
        frmKnihaFakt->WriteSettings(ini);
    ini.UpdateFile();
}

void TTarnovka::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only shows that the program makes itself (show(), showMaximized()) run FormShow; a
    // spontaneous show from the window system does not.
    if (!event->spontaneous())
        FormShow();
}

void TTarnovka::placePanel(TFloatingPanel *panel, QAction *item, bool wanted, int left, int top)
{
    if (!panel)
        return;
    PlacePanel(panel, left, top);
    // A panel is shown only when it was visible last time, the database is connected and its item
    // is enabled, and the check follows that result. For example, a start without a connection
    // shows no panel, and the next SaveSettings then stores each one as not visible.
    const bool show = wanted && Settings.Database.Connected && item->isEnabled();
    if (show)
        panel->show();
    item->setChecked(show);
}

// Runs at every programmatic show, also when N11Click brings the window back from the tray. The
// toolbar and panel placement run only once, on the first show.
void TTarnovka::FormShow()
{
    showBackground();
    // A "Local" database always lives in the program's db folder, and an empty path falls back to
    // it whatever the kind.
    if (Settings.Database.Path.isEmpty() || Settings.Database.Kind == QLatin1String("Local"))
        Settings.Database.Path = ProgramFile(QStringLiteral("db/"));
    if (Settings.Database.Connected) {
        // Login is offered and logout refused while AutoLogin runs; AutoLogin's result then sets
        // both items.
        Prihlas->setEnabled(true);
        Odhlas->setEnabled(false);
        bool loggedIn = false;
        RunDatabaseWork([&] { loggedIn = AutoLogin(); });
        Prihlas->setEnabled(!loggedIn);
        Odhlas->setEnabled(loggedIn);
        // The login window opens over the main window once that is on screen, not before it.
        if (Settings.User.Id == 0 && Settings.Users.ViewLogScreen)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Checked again when the queued call runs: a login made in between, or a
                    // window no longer visible, skips the dialog.
                    if (Settings.User.Id == 0 && isVisible())
                        ShowLoginDialog();
                },
                Qt::QueuedConnection);
    }
    ShowTitle();
    if (m_firstShow) {
        ToolBarUp1->setVisible(Settings.ToolbarVisible);
        mnuWindowsViewTool->setChecked(Settings.ToolbarVisible);
        placePanel(panelRents, mnuWindowsRents, Settings.RentsPanel.Visible, Settings.RentsPanel.Left, Settings.RentsPanel.Top);
        placePanel(panelGoods, mnuWindowsViewGoods, Settings.GoodsPanel.Visible, Settings.GoodsPanel.Left, Settings.GoodsPanel.Top);
        placePanel(panelCustomers, mnuWindowsViewCustomers, Settings.CustomersPanel.Visible, Settings.CustomersPanel.Left,
                   Settings.CustomersPanel.Top);
        placePanel(panelEvents, mnuWindowsViewEvents, Settings.EventsPanel.Visible, Settings.EventsPanel.Left,
                   Settings.EventsPanel.Top);
        m_firstShow = false;
    }
}

void TTarnovka::ShowLoginDialog()
{
    // No login window opens once termination has been requested. When set, LoginDialog replaces
    // the modal window.
    if (TerminationRequested())
        return;
    if (LoginDialog) {
        LoginDialog();
        return;
    }
    Tfrm_login login(this);
    login.OnLoginState = [this](bool loggedIn) {
        Prihlas->setEnabled(!loggedIn);
        Odhlas->setEnabled(loggedIn);
        ShowTitle();
    };
    login.exec();
}

void TTarnovka::NastavUserClick()
{
    if (AdministratorRefused())
        return;
    // The administrator is in already; everybody else gives the administrator's password.
    if (Settings.User.Name == QLatin1String("admin")) {
        ShowUserAdministration(Tfrm_editUser::Editing);
        return;
    }
    // When set, AdminLoginDialog replaces the administrator's password window and the call ends
    // there.
    if (AdminLoginDialog) {
        AdminLoginDialog();
        return;
    }
    Tfrm_loginAdmin login(this);
    login.OnAccepted = [this] { ShowUserAdministration(Tfrm_editUser::Editing); };
    login.exec();
}

void TTarnovka::Pehledy1Click()
{
    ShowUserAdministration(Tfrm_editUser::Overview);
}

// mode comes from the two menu items, Editing or Overview. When set, UserAdministration replaces
// the modal window. A logout made inside the window re-enables Prihlas, disables Odhlas and renews
// the title.
void TTarnovka::ShowUserAdministration(int mode)
{
    if (UserAdministration) {
        UserAdministration(mode);
        return;
    }
    Tfrm_editUser administration(this);
    administration.Mode = mode;
    administration.OnLoggedOut = [this] {
        Prihlas->setEnabled(true);
        Odhlas->setEnabled(false);
        ShowTitle();
    };
    administration.exec();
}

// The name holds the day, month, four-digit year, hours, minutes and seconds, each zero-padded.
// That keeps it within the a_*.fbk pattern FormClose uses when deleting old automatic backups.
QString TTarnovka::AutomaticBackupName(const QDateTime &when)
{
    return QStringLiteral("a_") + when.toString(QStringLiteral("ddMMyyyy_HHmmss")) + QStringLiteral(".fbk");
}

void TTarnovka::FormClose()
{
    // Settings are saved before anything else. An automatic backup is made only while connected
    // and only when AutoBackups is on.
    SaveSettings();
    if (Settings.Database.Connected && Settings.Database.AutoBackups) {
        const QString dir = ProgramFile(QStringLiteral("backups/"));
        QDir().mkpath(dir);
        // Old automatic backups are deleted before the new one is written. Only files matching
        // a_*.fbk in the backups folder are affected.
        if (Settings.Database.AutoDelBackups)
            TDataModule_main::DeleteOldBackups(Settings.Database.KeepBackups, dir, QStringLiteral("a_*.fbk"));
        DataModule_main().BackupDatabase(dir + AutomaticBackupName(Now()), false);
    }
}

void TTarnovka::closeEvent(QCloseEvent *event)
{
    // m_closing is already set when the question was asked in btnAppCloseClick or Koecn1Click
    // ended the program; otherwise the user is asked, and a No keeps the window open. An accepted
    // close runs FormClose and then quits the application's event loop, so closing the main window
    // ends the program even while panels remain open.
    if (!m_closing && !Dialogs().Ask(LanguageString.STR_CLOSE_TEXT, LanguageString.STR_CLOSE_CAPT)) {
        event->ignore();
        return;
    }
    m_closing = true;
    FormClose();
    event->accept();
    QCoreApplication::quit();
}

void TTarnovka::btnAppCloseClick()
{
    // The question is asked here, and m_closing keeps closeEvent from asking it a second time.
    if (!Dialogs().Ask(LanguageString.STR_CLOSE_TEXT, LanguageString.STR_CLOSE_CAPT))
        return;
    m_closing = true;
    close();
}

void TTarnovka::mnuDataZpravyClick()
{
    ShowMessagesWindow(this);
}

void TTarnovka::OpenUpdaterBeside(bool checkVersion, bool downloadMessages)
{
    // Opens the updater as a separate window and keeps it in Updater. When that window ends the
    // program, it goes through Koecn1Click.
    Updater = OpenUpdaterWindow(this, checkVersion, downloadMessages, [this] { Koecn1Click(); });
}

void TTarnovka::mnuDataZpravyAktClick()
{
    // Message download only, without a version check.
    runUpdater(false, true);
}

void TTarnovka::mnuDataAktualizaceSWClick()
{
    // Version check only, without a message download.
    runUpdater(true, false);
}

// The update window of a menu item: the one already open comes to the front; an update
// that replaces the program ends it.
void TTarnovka::runUpdater(bool checkVersion, bool downloadMessages)
{
    // While Updater holds an open window, both menu items only bring it to the front. When set,
    // UpdaterDialog replaces the modal updater. A true result means the update replaces the
    // program, which then ends through Koecn1Click with no question and no backup.
    if (Updater) {
        Updater->raise();
        Updater->activateWindow();
        return;
    }
    const bool ended = UpdaterDialog ? UpdaterDialog(checkVersion, downloadMessages)
                                     : RunUpdaterDialog(this, checkVersion, downloadMessages);
    if (ended)
        Koecn1Click();
}

void TTarnovka::mnuHlpAboutClick()
{
    Tfrm_about about(this);
    about.exec();
}

void TTarnovka::Koecn1Click()
{
    // Ends at once: no question, no saved layout, no automatic backup.
    m_closing = true;
    QCoreApplication::exit(0);
}

void TTarnovka::ShowDatabaseState()
{
    const QString state = Settings.Database.Connected
                              ? LanguageString.STR_CONNECT_DB_ON + ' ' + TDataModule_main::DatabaseFile(Settings.Database.Path)
                              : LanguageString.STR_NO_CONNECT_DB;
    // A long path is shortened in its middle to the panel's fixed width; the tip shows it whole.
    QLabel *panel = StatusPanel[0];
    // maximumWidth is the 410 fixed in createStatusBar, less the label's margins on both sides.
    panel->setText(panel->fontMetrics().elidedText(state, Qt::ElideMiddle, panel->maximumWidth() - 2 * panel->margin()));
    panel->setToolTip(state);
}

// Each step may override the ones before it. The connection-bound items are set first, then reload
// is forced on, then items of missing panels are turned off, then the new-order button if the
// rentals list is missing. The connection state goes to each attached window, and the unbuilt mark
// is applied last, over everything.
void TTarnovka::SetConnectedState(bool connected)
{
    ShowDatabaseState();
    const QList<QAction *> items = {btnNovaZakazka, btnNovyZakaznik, btnNoveZbozi, btnZaloha, btnKnihaFaktur,
                                    mnuDataReload, mnuDataBackup, mnuWindowsRents, mnuWindowsViewGoods,
                                    mnuWindowsViewCustomers, mnuWindowsViewEvents, mnuToolsOur};
    for (QAction *item : items)
        item->setEnabled(connected && !item->property("unbuilt").toBool());
    // The reload stays possible while disconnected: it is how the user reconnects.
    mnuDataReload->setEnabled(true);
    btnReload->setEnabled(true);
    const QList<QPair<TFloatingPanel *, QAction *>> panels = {{panelRents, mnuWindowsRents},
                                                              {panelGoods, mnuWindowsViewGoods},
                                                              {panelCustomers, mnuWindowsViewCustomers},
                                                              {panelEvents, mnuWindowsViewEvents}};
    for (const auto &[panel, item] : panels)
        if (!panel)
            item->setEnabled(false);
    if (frmVypujcky)
        frmVypujcky->SetConnectedState(connected);
    else
        btnNovaZakazka->setEnabled(false);
    if (frmGoods)
        frmGoods->SetConnectedState(connected);
    if (frmCustomers)
        frmCustomers->SetConnectedState(connected);
    if (frmKnihaFakt)
        frmKnihaFakt->SetConnectedState(connected);
    if (frmKontroly)
        frmKontroly->SetConnectedState(connected);
    // Items whose windows do not exist yet stay disabled whatever the connection.
    for (QAction *item : findChildren<QAction *>())
        if (item->property("unbuilt").toBool())
            item->setEnabled(false);
}

void TTarnovka::ConnectOpenDB()
{
    // F5 pressed again while the attempts wait for the server is the same request.
    if (m_connecting)
        return;
    // The rollback restores false on every return and when an exception leaves the function.
    const QScopedValueRollback<bool> connecting(m_connecting, true);
    TDataModule_main &module = DataModule_main();
    if (Settings.Database.Connected) {
        // A connection that still answers only reloads the data.
        if (module.ConnectionAlive()) {
            module.RefreshData();
            return;
        }
        // The server went away while nothing asked it, and may be back: connect anew at once.
        module.SetDisconnected();
    }
    module.UnregisterListener();
    // The repaint draws the text now, because the connection attempt below holds the event loop
    // and a scheduled update would appear only afterwards.
    StatusPanel[0]->setText(LanguageString.STR_CONNECTING_DB);
    StatusPanel[0]->repaint();
    bool opened = false;
    try {
        TDataModule_main::EnsureLocalDatabase(Settings.Database.Kind, Settings.Database.Path);
        opened = module.ConnectDatabase(Settings.Database.Path);
    } catch (const ELormenError &error) {
        // A failed creation or opening of the local database is reported with its message. The
        // not-connected message below then follows as well, since opened stays false.
        ShowFailure(LanguageString.STR_DB_CREATE_FAILED, error.message());
    }
    if (!opened) {
        Dialogs().ShowText(LanguageString.STR_DB_NOTCONNECT);
        module.SetDisconnected();
        return;
    }
    // Connected is set before the items and windows are enabled, and RefreshData may set it false
    // again.
    Settings.Database.Connected = true;
    SetConnectedState(true);
    module.RefreshData();
    if (!Settings.Database.Connected)
        return; // the reload failed and disconnected again
    showConnectedData();
}

// Called after a successful connection and after a restore that kept the connection; it reads
// every attached window's data anew.
void TTarnovka::showConnectedData()
{
    // The events panel counts again (its recount stopped with the connection).
    if (auto *events = qobject_cast<Tpanel_udalosti *>(panelEvents); events && events->Showing())
        events->FormShow();
    // The lists with their filters, and the filter panels' type boxes.
    if (frmVypujcky) {
        frmVypujcky->ViewRents(0);
        frmVypujcky->Zobraz();
    }
    // The panels' boxes first: a code new since the last start gets its box, and the lists
    // are filtered by them.
    FillFilterBoxes(true, true);
    if (frmGoods)
        frmGoods->ViewGoods();
    if (frmCustomers)
        frmCustomers->ViewCustomers();
    if (frmKnihaFakt) {
        frmKnihaFakt->Odberatele();
        frmKnihaFakt->ViewInvoices();
    }
}

// Shows the background picture from Settings, stretched or centred as stored.
void TTarnovka::showBackground()
{
    TBackground &background = Settings.Background;
    if (background.Show && !background.Path.isEmpty()) {
        QPixmap picture;
        if (QFileInfo::exists(background.Path) && picture.load(background.Path)) {
            mdiArea->SetPicture(picture, background.Stretch);
            return;
        }
        // The picture went away: stop asking for it.
        background.Show = false;
        background.Path.clear();
    }
    mdiArea->ClearPicture();
}

bool TTarnovka::HasTray() const
{
    // When set, TrayAvailable replaces the platform test.
    return TrayAvailable ? TrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TTarnovka::HideApplication()
{
    // The main window is hidden only where a tray exists to bring it back.
    if (!HasTray()) {
        // Nothing in a notification area could bring a hidden window back.
        showMinimized();
        return;
    }
    // Only the three filter panels are hidden and remembered, and the list is rebuilt at each
    // hide. The events panel is left to the callers, which may show it alone while the window is
    // in the tray.
    m_hidden = true;
    m_panelsHiddenWithWindow.clear();
    for (TFloatingPanel *panel : {panelRents, panelGoods, panelCustomers})
        if (panel && panel->Showing()) {
            m_panelsHiddenWithWindow << panel;
            panel->hide();
        }
    hide();
}

// Closes and then shows the events panel so it runs its closing and showing anew, then brings it
// to the front. Callers set TrayState to "no" around the call, so the close is not taken as the
// user closing the panel.
void TTarnovka::reopenEventsPanel()
{
    if (!panelEvents)
        return;
    panelEvents->close();
    panelEvents->show();
    panelEvents->raise();
    panelEvents->activateWindow();
}

// Hides the window to the tray. When the events panel is wanted and the database is connected, the
// panel reopens on its own.
void TTarnovka::btnMinimalizedClick()
{
    if (!HasTray()) {
        showMinimized();
        return;
    }
    HideApplication();
    if (Settings.PanelEvents && Settings.Database.Connected) {
        // While TrayState is "no", EventsPanelClosed matches neither of its cases. So the close
        // inside reopenEventsPanel changes neither PanelEvents nor EventsPanel.Visible.
        Settings.TrayState = QStringLiteral("no");
        reopenEventsPanel();
    }
    Settings.TrayState = QStringLiteral("hide");
    N11->setText(LanguageString.popOpenSW);
    Zobrazovatpaneludlost1->setVisible(true);
    Zobrazovatpaneludlost1->setChecked(Settings.PanelEvents);
}

// Toggles between the tray and the window. Without a tray it only minimizes, and m_hidden says
// which way the toggle goes.
void TTarnovka::N11Click()
{
    if (!m_hidden && !HasTray()) {
        showMinimized();
        return;
    }
    if (!m_hidden) {
        Zobrazovatpaneludlost1->setVisible(true);
        HideApplication();
        // Same "no" bracket as in btnMinimalizedClick: the panel's reopening is not recorded as a
        // close, and the tray menu's check is set from PanelEvents.
        Settings.TrayState = QStringLiteral("no");
        N11->setText(LanguageString.popOpenSW);
        if (Settings.PanelEvents) {
            reopenEventsPanel();
            Zobrazovatpaneludlost1->setChecked(true);
        } else {
            Zobrazovatpaneludlost1->setChecked(false);
        }
        Settings.TrayState = QStringLiteral("hide");
        return;
    }
    Settings.TrayState = QStringLiteral("no");
    m_hidden = false;
    // The window comes back first, then the filter panels hidden with it, in the order they were
    // hidden.
    show();
    for (TFloatingPanel *panel : std::as_const(m_panelsHiddenWithWindow))
        panel->show();
    m_panelsHiddenWithWindow.clear();
    // In the window state the events panel stays open only if the main window wants it. It is
    // closed while TrayState is still "no", so the close is not recorded.
    if (!Settings.EventsPanel.Visible && panelEvents)
        panelEvents->close();
    N11->setText(LanguageString.popHideSW);
    Zobrazovatpaneludlost1->setVisible(false);
    Settings.TrayState = QStringLiteral("show");
}

void TTarnovka::Zobrazovatpaneludlost1Click()
{
    // Checked: the panel is closed under "no", which is not recorded, then shown again under
    // "hide". Unchecked: it is closed under "hide", where EventsPanelClosed also clears
    // PanelEvents and the check.
    if (Zobrazovatpaneludlost1->isChecked()) {
        Settings.TrayState = QStringLiteral("no");
        if (panelEvents)
            panelEvents->close();
        Settings.TrayState = QStringLiteral("hide");
        Settings.PanelEvents = true;
        if (panelEvents)
            panelEvents->show();
    } else {
        Settings.TrayState = QStringLiteral("hide");
        Settings.PanelEvents = false;
        if (panelEvents)
            panelEvents->close();
    }
}

void TTarnovka::EventsPanelClosed()
{
    // A close under "hide" turns off the tray's events-panel option. A close under "show" turns
    // off the window menu item and the stored visibility. Under "no" nothing is recorded.
    if (Settings.TrayState == QLatin1String("hide")) {
        Settings.PanelEvents = false;
        Zobrazovatpaneludlost1->setChecked(false);
    } else if (Settings.TrayState == QLatin1String("show")) {
        mnuWindowsViewEvents->setChecked(false);
        Settings.EventsPanel.Visible = false;
    }
}

void TTarnovka::mnuWindowsViewEventsClick()
{
    if (!panelEvents)
        return;
    // Closing relies on EventsPanelClosed, under TrayState "show", to clear the check and
    // EventsPanel.Visible; showing sets both here.
    if (panelEvents->Showing()) {
        panelEvents->close();
    } else {
        panelEvents->show();
        Settings.EventsPanel.Visible = true;
        mnuWindowsViewEvents->setChecked(true);
    }
}

void TTarnovka::TogglePanel(TFloatingPanel *panel, QAction *item)
{
    if (!panel)
        return;
    if (panel->Showing())
        panel->close();
    else
        panel->show();
    // The check is set from the panel's state after the toggle, not from the click, so it always
    // mirrors the panel.
    item->setChecked(panel->Showing());
}

QString TTarnovka::HelpAddress(const QString &addressTemplate) const
{
    // Each "%s" in the template becomes the window title, and a template without "%s" is returned
    // unchanged.
    return QString(addressTemplate).replace(QLatin1String("%s"), windowTitle());
}

void TTarnovka::OpenHelp(const QString &addressTemplate)
{
    const QString address = HelpAddress(addressTemplate);
    // Only an empty template gives an empty address, and then nothing opens.
    if (!address.isEmpty())
        Dialogs().OpenUrl(address);
}

void TTarnovka::mnuDataBackupClick()
{
    // Backups from the menu are made only for a local database. The ".fbk" suffix is appended to
    // whatever name the dialog returns.
    if (Settings.Database.Kind == QLatin1String("Remote")) {
        ShowText(LanguageString.STR_BACKUP_ONLYLOCALDB);
        return;
    }
    const QString file = Dialogs().SaveFileName(LanguageString.STR_BACKUP_FILTER);
    if (!file.isEmpty())
        DataModule_main().BackupDatabase(file + QStringLiteral(".fbk"), true);
}

void TTarnovka::mnuDataRestoreClick()
{
    // Needs the administrator and a local database; the user confirms after the information text.
    if (AdministratorRefused())
        return;
    if (Settings.Database.Kind == QLatin1String("Remote")) {
        ShowText(LanguageString.STR_RESTORE_ONLYLOCALDB);
        return;
    }
    const QString file = Dialogs().OpenFileName(LanguageString.STR_BACKUP_FILTER);
    if (file.isEmpty())
        return;
    ShowText(LanguageString.STR_RESTOREDB_INFO);
    if (!Dialogs().Ask(LanguageString.STR_RESTOREDB_TEXT, LanguageString.STR_RESTOREDB_CAPT))
        return;
    // The restore waits for gbak while the window keeps answering; the user may cancel it.
    QProgressDialog progress(LanguageString.STR_RESTOREDB_CAPT, LanguageString.btnStorno, 0, 0, this);
    // A range of 0 to 0 shows a busy bar. A minimum duration of 0 with show() puts it on screen at
    // once instead of after Qt's default delay.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    const bool wasConnected = Settings.Database.Connected;
    // The restore polls the first callback to learn of a cancel; the second closes the progress
    // dialog from inside the restore.
    const bool restored = DataModule_main().RestoreDatabase(
        file, [&progress] { return progress.wasCanceled(); }, [&progress] { progress.close(); });
    // Closing here too covers every way RestoreDatabase may return.
    progress.close();
    // Still connected: the items and all lists are refreshed from the restored data. Not
    // connected, but restored or connected before: a new connection is made.
    if (Settings.Database.Connected) {
        SetConnectedState(true);
        showConnectedData();
    } else if (restored || wasConnected) {
        ConnectOpenDB(); // the database was missing or unreachable: it is there now
    }
}

void TTarnovka::PrihlasClick()
{
    ShowLoginDialog();
}

void TTarnovka::OdhlasClick()
{
    // Logging out needs confirmation; afterwards login is offered again and the title renewed.
    if (!Dialogs().Ask(LanguageString.STR_ODHLASIT_TEXT, LanguageString.STR_ODHLASIT_CAPT))
        return;
    Logout();
    Prihlas->setEnabled(true);
    Odhlas->setEnabled(false);
    ShowTitle();
}

void TTarnovka::btnNovyZakaznikClick()
{
    // The customers list's own command when the list exists.
    if (frmCustomers) {
        frmCustomers->mnuCustomersNewClick();
        return;
    }
    // Without the list, the login requirement is checked here and the customer editor opens in
    // insert mode with id 0.
    if (LoginRequiredRefused())
        return;
    OpenCustomerEditor(QStringLiteral("INSERT"), 0);
}

void TTarnovka::FillFilterBoxes(bool goods, bool customers)
{
    // Customer types feed the rentals panel and the customers panel; goods types and states feed
    // the goods panel. A null panel or one of another class fails the qobject_cast and is skipped.
    if (customers) {
        if (auto *rentsPanel = qobject_cast<Tpanel_zakazky *>(panelRents))
            rentsPanel->FillCustomerTypeChecks();
        if (auto *customersPanel = qobject_cast<Tpanel_zakaznici *>(panelCustomers))
            customersPanel->FillCustomerTypeChecks();
    }
    if (goods) {
        if (auto *goodsPanel = qobject_cast<Tpanel_zbozi *>(panelGoods))
            goodsPanel->FillGoodsFilterChecks();
    }
}

void TTarnovka::SetSettingsDialog(Tfrm_nastaveni *dialog)
{
    // dialog must not be null: both of its callbacks are set here.
    frmNastaveni = dialog;
    // The filter panels' boxes are built from the code lists.
    const auto rebuildPanels = [this](bool goods, bool customers) {
        FillFilterBoxes(goods, customers);
        if (customers && frmCustomers)
            frmCustomers->ViewCustomers();
        if (goods && frmGoods)
            frmGoods->ViewGoods();
    };
    dialog->CodeListChanged = [rebuildPanels](TCodeList list) {
        // A customer-type change rebuilds only the customer boxes and the customers list. A goods
        // type or state change rebuilds only the goods ones.
        rebuildPanels(list != TCodeList::CustomerType, list == TCodeList::CustomerType);
    };
    dialog->SettingsSaved = [this, rebuildPanels] {
        // Another database may hold other code lists.
        if (Settings.Database.Connected)
            rebuildPanels(true, true);
        if (frmVypujcky)
            frmVypujcky->ZobrazVybraneSloupce();
        if (frmGoods)
            frmGoods->ZobrazVybraneSloupce();
        if (frmCustomers)
            frmCustomers->ZobrazVybraneSloupce();
        showBackground();
        ShowDatabaseState();
    };
}

void TTarnovka::mnuToolsSettingsClick()
{
    // Nothing opens without the settings dialog or when AdministratorRefused refuses.
    if (!frmNastaveni || AdministratorRefused())
        return;
    // The lists' own column state first: the dialog shows it and writes it back.
    if (frmVypujcky)
        frmVypujcky->UlozSloupce();
    if (frmGoods)
        frmGoods->UlozSloupce();
    if (frmCustomers)
        frmCustomers->UlozSloupce();
    frmNastaveni->Execute();
}

void TTarnovka::SetLessorWindow(Tfrm_my *window)
{
    // A null window leaves "Údaje o nás" unbuilt. Otherwise the item is connected and then follows
    // the connection through SetConnectedState.
    frmMy = window;
    if (!window)
        return;
    mnuToolsOur->setProperty("unbuilt", false);
    connect(mnuToolsOur, &QAction::triggered, this, &TTarnovka::mnuToolsOurClick);
    SetConnectedState(Settings.Database.Connected);
}

void TTarnovka::mnuToolsOurClick()
{
    if (!frmMy || AdministratorRefused())
        return;
    // Every showing reads the details afresh; a window already open comes to the front.
    frmMy->show();
    frmMy->raise();
    frmMy->activateWindow();
}

void TTarnovka::btnNoveZboziClick()
{
    // There is no goods-list command to defer to: after the login check, the goods editor opens
    // directly in insert mode with id 0.
    if (LoginRequiredRefused())
        return;
    OpenGoodsEditor(QStringLiteral("INSERT"), 0);
}
