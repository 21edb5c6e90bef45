#pragma once
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QSystemTrayIcon;
class QToolBar;
class TFloatingPanel;
class Tfrm_customers;
class Tfrm_goods;
class Tfrm_knihaFakt;
class Tfrm_kontroly;
class Tfrm_my;
class Tfrm_nastaveni;
class Tfrm_updater;
class Tfrm_vypujcky;

// The client area of the main window: child windows over an optional background picture.
class TBackgroundArea : public QMdiArea
{
    Q_OBJECT
public:
    using QMdiArea::QMdiArea;
    void SetPicture(const QPixmap &picture, bool stretch);
    void ClearPicture();
    bool HasPicture() const { return !m_picture.isNull(); }
    // Lines the minimised child windows up along the bottom edge; the others stay as they are.
    void ArrangeMinimized();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
};

// The program's main window: the frame of the list windows with menus, toolbar,
// status bar, background picture and tray icon.
class TTarnovka : public QMainWindow
{
    Q_OBJECT
public:
    // `arguments` are the program's command line (the first one after the program name decides
    // the tray start).
    explicit TTarnovka(const QStringList &arguments, QWidget *parent = nullptr);
    ~TTarnovka() override;

    void Jazyk(const QString &languageFile);
    void LoadSettings();
    void SaveSettings();
    void FormShow();
    void FormClose();
    void ConnectOpenDB();
    // What a new connection shows: the events panel counting, the lists with their filters.
    void showConnectedData();
    void SetConnectedState(bool connected);
    // The first status bar panel shows whether and where the database is connected.
    void ShowDatabaseState();
    void showBackground();
    void ShowTitle();

    // The floating panels, created by the program entry; any may be missing.
    void SetPanels(TFloatingPanel *rents, TFloatingPanel *goods, TFloatingPanel *customers, TFloatingPanel *events);

    // The list windows, created by the program entry; shown in the client area, the
    // rentals list in front.
    void SetListWindows(Tfrm_vypujcky *rents, Tfrm_goods *goods = nullptr, Tfrm_customers *customers = nullptr);
    // The invoice book, created by the program entry: a child window shown from the toolbar
    // button and the menu item (after the login check).
    void SetInvoiceBook(Tfrm_knihaFakt *book);
    // "Kniha faktur": the login check, then the book shown with the menu item checked.
    void ShowInvoiceBook();
    // The window of due inspections, created by the program entry: a child window shown from
    // the menu item, from the goods list's menu and from the start-up reminder.
    void SetInspectionsWindow(Tfrm_kontroly *window);
    void ShowKontroly();
    // The settings dialog, created by the program entry: after a code list changes the filter
    // panels are rebuilt, after saving the lists take the new columns and price names.
    void SetSettingsDialog(Tfrm_nastaveni *dialog);
    // The filter panels' boxes of the goods states and types and of the customer types, as
    // the code lists now hold them (the lists' filters follow when they are next opened).
    void FillFilterBoxes(bool goods, bool customers);
    // "Nastavení programu": the settings dialog for a user who may change data.
    void mnuToolsSettingsClick();
    // The lessor window, created by the program entry.
    void SetLessorWindow(Tfrm_my *window);
    // "Údaje o nás": the lessor window (not modal) for a user who may change data.
    void mnuToolsOurClick();

    // Tray and visibility.
    void HideApplication();
    void btnMinimalizedClick();
    void N11Click();
    void Zobrazovatpaneludlost1Click();
    void Koecn1Click();
    void EventsPanelClosed();
    bool HiddenInTray() const { return m_hidden; }
    // Whether the desktop has a notification area to hide the program in; without one the
    // program only minimises, so it can always be brought back. Tests replace the question.
    bool HasTray() const;
    std::function<bool()> TrayAvailable;

    // Commands.
    void btnAppCloseClick();
    // "Přidat nové zboží": the goods editor for a new item, for a user who may change data.
    void btnNoveZboziClick();
    // "Nový zákazník": the customer editor for a new customer, for a user who may change data.
    void btnNovyZakaznikClick();
    void mnuDataBackupClick();
    // "Zprávy": the messages window.
    void mnuDataZpravyClick();
    // "Aktualizace zpráv" and "Aktualizace programu": the updater with one of its two jobs;
    // an installed update ends the program.
    void mnuDataZpravyAktClick();
    void mnuDataAktualizaceSWClick();
    // "O programu": the about window.
    void mnuHlpAboutClick();
    // Opens the updater modally; returns whether an update was started. Tests replace it.
    std::function<bool(bool checkVersion, bool downloadMessages)> UpdaterDialog;
    // The check at start-up: the updater beside the program's windows, not holding anything
    // up; an update it starts ends the program. While it runs, the menu items bring it up
    // instead of opening another.
    void OpenUpdaterBeside(bool checkVersion, bool downloadMessages);
    QPointer<Tfrm_updater> Updater;
    void mnuDataRestoreClick();
    void PrihlasClick();
    void OdhlasClick();
    void TogglePanel(TFloatingPanel *panel, QAction *item);
    void mnuWindowsViewEventsClick();
    void OpenHelp(const QString &addressTemplate);
    // The help address with "%s" replaced by the window title.
    QString HelpAddress(const QString &addressTemplate) const;
    // The backup name written at closing, for a moment in time.
    static QString AutomaticBackupName(const QDateTime &when);

    // Opens the login dialog modally; tests replace it.
    void ShowLoginDialog();
    std::function<void()> LoginDialog;
    // "Nastavení" under "Uživatelé": user administration for the logged-in "admin", else the
    // administrator password dialog first (tests replace that dialog with AdminLoginDialog).
    void NastavUserClick();
    std::function<void()> AdminLoginDialog;
    // "Přehledy": user administration in its overview mode, without a password.
    void Pehledy1Click();
    // Opens user administration modally in a mode of Tfrm_editUser; tests replace it.
    void ShowUserAdministration(int mode);
    std::function<void(int mode)> UserAdministration;

    // The start-up wait and other windows may ask whether the first showing has happened.
    bool FirstShowPending() const { return m_firstShow; }

    // Controls.
    TBackgroundArea *mdiArea = nullptr;
    QToolBar *ToolBarUp1 = nullptr;
    QLabel *StatusPanel[3] = {};
    QAction *btnNovaZakazka, *btnNovyZakaznik, *btnNoveZbozi, *btnReload, *btnZaloha, *btnMinimalized,
        *btnKnihaFaktur, *btnSetup, *btnAbout, *btnAppClose;
    QMenu *mnuData, *mnuDataUsers, *mnuTools, *mnuWindows, *mnuWindowsView, *mnuHlp;
    QAction *mnuDataReload, *mnuDataZpravy, *mnuDataZpravyAkt, *mnuDataBackup, *mnuDataRestore,
        *mnuDataAktualizaceSW, *Prihlas, *Odhlas, *NastavUser, *Pehledy1, *mnuToolsSettings, *mnuToolsOur,
        *mnuWindowsCascade, *mnuWindowsTile, *mnuWindowsArrange, *mnuWindowsKnihaFakt, *mnuWindowsKontroly, *mnuWindowsRents,
        *mnuWindowsViewGoods, *mnuWindowsViewCustomers, *mnuWindowsViewEvents, *mnuWindowsViewTool,
        *mnuHlpManual, *mnuHlpHowTo, *mnuHlpBug, *mnuHlpWish, *mnuHlpAbout;
    QSystemTrayIcon *TrayIcon = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N11, *Zobrazovatpaneludlost1, *Koecn1;

    Tfrm_vypujcky *frmVypujcky = nullptr;
    Tfrm_goods *frmGoods = nullptr;
    Tfrm_customers *frmCustomers = nullptr;
    Tfrm_knihaFakt *frmKnihaFakt = nullptr;
    Tfrm_kontroly *frmKontroly = nullptr;
    Tfrm_nastaveni *frmNastaveni = nullptr;
    Tfrm_my *frmMy = nullptr;
    TFloatingPanel *panelRents = nullptr, *panelGoods = nullptr, *panelCustomers = nullptr,
                   *panelEvents = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createTray();
    void runUpdater(bool checkVersion, bool downloadMessages);
    void placePanel(TFloatingPanel *panel, QAction *item, bool wanted, int left, int top);
    // Adds a window to the client area, hidden until it is asked for.
    QMdiSubWindow *addHiddenChild(QWidget *window);
    // Shows a child window of the client area in front; returns whether it was shown already.
    bool showChildWindow(QWidget *window);
    void reopenEventsPanel();
    QAction *action(const QString &caption, const std::function<void()> &handler = {});

    bool m_firstShow = true;
    bool m_hidden = false;
    bool m_closing = false;
    bool m_connecting = false;
    QList<TFloatingPanel *> m_panelsHiddenWithWindow;
};
