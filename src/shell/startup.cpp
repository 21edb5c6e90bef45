/*
 * Prepares the embedded database engine, recognises a tray start, and builds and starts the
 * program's main window with its data modules, list windows, filter panels, invoicing and contract
 * windows. TProgram::Create builds everything in one pass: the sub data modules hang off the main
 * data module, each list window gets its filter panel and callbacks, and most windows and reports
 * register a language handler. Start needs Create to have run first, because it uses the Tarnovka
 * and DataModuleMain pointers that Create sets. Start connects, keeps the start-up picture up for
 * a minimum time or hides in the tray, and may open the updater. Both methods read and write the
 * global Settings, mainly Database.Connected and TrayState.
 */
#include "shell/startup.h"
#include "settings/nastaveni.h"
#include "app/placement.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/fbroot.h"
#include "app/paths.h"
#include "app/floatpanel.h"
#include "app/globalres.h"
#include "app/localisation.h"
#include "shell/main.h"
#include "app/resources.h"
#include "app/screen.h"
#include "app/termination.h"
#include "customers/customers.h"
#include "customers/panelZakaznici.h"
#include "data/datmod_user.h"
#include "online/messages.h"
#include "online/panelUdalosti.h"
#include "online/zpravy.h"
#include "customers/zakaznik.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "data/datmod_faktur.h"
#include "invoicing/knihaFakt.h"
#include "invoicing/prehledFakt.h"
#include "invoicing/repFaktura.h"
#include "invoicing/vystavFakt.h"
#include "app/inifile.h"
#include "goods/goods.h"
#include "goods/inspections.h"
#include "goods/panelZbozi.h"
#include "goods/zbozi.h"
#include "rentals/panelzakazky.h"
#include "rentals/repSmlouva.h"
#include "rentals/repSmlouvaText.h"
#include "rentals/tiskSmlouvy.h"
#include "rentals/vypujcky.h"
#include "settings/firstStart.h"
#include "settings/my.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QThread>

bool PrepareDatabaseEngine()
{
    // PrepareFirebirdRoot fills this with the reason when it fails, and that reason is shown as
    // the failure's detail; a success shows nothing.
    QString error;
    if (PrepareFirebirdRoot(ProgramFile(QStringLiteral("firebird")), &error))
        return true;
    ShowFailure(LanguageString.STR_FIREBIRD_FAILED, error);
    return false;
}

bool IsTrayStart(const QStringList &arguments)
{
    // Only index 1 counts, because index 0 is the program itself: {"lormen", "-m"} is a tray
    // start, while {"lormen", "x", "-m"} and {"lormen"} are not.
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("-m");
}

// TrayStart is decided here, before Create, because Create reads it to decide whether to show the
// start-up picture.
TProgram::TProgram(const QStringList &arguments)
    : TrayStart(IsTrayStart(arguments)), m_arguments(arguments)
{
    // Runs before any window exists, since every window is created later in Create.
    InitLormenResources();
}

TProgram::~TProgram()
{
    // The registered language handlers hold raw pointers to windows, so they are dropped before
    // any of those windows is destroyed.
    ClearJazykWindows();
    // The events panel has no parent widget, so it is not destroyed with the main window and must
    // be released on its own.
    m_eventsPanel.reset();
    m_mainWindow.reset(); // its children, the data modules, go with it
    // Cleared only after the main window has destroyed the data module, so the global no longer
    // points at a deleted object.
    SetDataModule_main(nullptr);
}

void TProgram::Create()
{
    // A tray start shows no picture, so Screen stays null; Start checks it before use.
    if (!TrayStart) {
        Screen = std::make_unique<Tfrm_screen>();
        Screen->show();
        Screen->SetText(QStringLiteral("starting application..."));
    }
    QCoreApplication::setApplicationName(QStringLiteral("Lormen"));

    // m_mainWindow owns the window, and Tarnovka is a plain alias. The lambdas below capture this
    // and read Tarnovka through it, so TProgram must outlive every callback it installs.
    m_mainWindow = std::make_unique<TTarnovka>(m_arguments);
    Tarnovka = m_mainWindow.get();
    auto *panelRents = new Tpanel_zakazky(Tarnovka);
    // Parented to the main window, so the main data module and the four sub modules parented to it
    // are destroyed together with that window.
    DataModuleMain = new TDataModule_main(QStringLiteral("lormen"), Tarnovka);
    SetDataModule_main(DataModuleMain);
    QObject::connect(DataModuleMain, &TDataModule_main::Disconnected, Tarnovka,
                     [this] { Tarnovka->SetConnectedState(false); });
    // A reload request from the data module reconnects and reopens the database.
    QObject::connect(DataModuleMain, &TDataModule_main::ReloadRequested, Tarnovka, [this] { Tarnovka->ConnectOpenDB(); });
    // Codes added or renamed at another workstation get their boxes in the filter panels.
    QObject::connect(DataModuleMain, &TDataModule_main::DatabaseEvent, Tarnovka,
                     [this] {
                         // Skipped while disconnected, when the boxes could not be filled from the
                         // database.
                         if (Settings.Database.Connected)
                             Tarnovka->FillFilterBoxes(true, true);
                     });
    // Each sub module works through the main data module and is its child; the setters make them
    // reachable from the global accessors used below, such as DataModule_zakaznik().
    SetDataModule_vypujcka(new TDataModule_vypujcka(*DataModuleMain, DataModuleMain));
    SetDataModule_zbozi(new TDataModule_zbozi(*DataModuleMain, DataModuleMain));
    SetDataModule_zakaznik(new TDataModule_zakaznik(*DataModuleMain, DataModuleMain));
    SetDataModule_faktura(new TDataModule_faktura(*DataModuleMain, DataModuleMain));
    auto *frmVypujcky = new Tfrm_vypujcky(*DataModuleMain);
    frmVypujcky->SetFilterPanel(panelRents);
    auto *panelGoods = new Tpanel_zbozi(Tarnovka);
    auto *frmGoods = new Tfrm_goods(*DataModuleMain);
    frmGoods->SetFilterPanel(panelGoods);
    auto *panelCustomers = new Tpanel_zakaznici(Tarnovka);
    auto *frmCustomers = new Tfrm_customers(*DataModuleMain);
    frmCustomers->SetFilterPanel(panelCustomers);
    m_eventsPanel = std::make_unique<Tpanel_udalosti>();
    PanelEvents = m_eventsPanel.get();
    DataModuleUser = new TDataModule_user(*DataModuleMain, DataModuleMain);
    SetDataModule_user(DataModuleUser);
    auto *frmGood = new Tfrm_good(Tarnovka);
    SetGoodsEditor(frmGood);
    // The goods list opens the editor through the global opener, which can reach frmGood because
    // SetGoodsEditor registered it just above.
    frmGoods->OpenEditor = [](const QString &mode, int id) { OpenGoodsEditor(mode, id); };
    frmGoods->EditorShowing = [frmGood] { return frmGood->isVisible(); };
    frmGoods->NewMessageCount = [] { return NewMessageCount(); };
    frmGoods->ShowMessages = [this] { ShowMessagesWindow(Tarnovka); };
    auto *frmZakaznik = new Tfrm_zakaznik(Tarnovka);
    SetCustomerEditor(frmZakaznik);
    frmCustomers->OpenEditor = [](const QString &mode, int id) { OpenCustomerEditor(mode, id); };
    // Goes through the global customer module that was registered earlier in this method.
    frmCustomers->DeleteCustomer = [](int id) { DataModule_zakaznik().DeleteCustomer(id); };
    Tarnovka->SetListWindows(frmVypujcky, frmGoods, frmCustomers);
    auto *frmKontroly = new Tfrm_kontroly(*DataModuleMain);
    // The inspections window opens the same goods editor as the goods list.
    frmKontroly->OpenEditor = [](const QString &mode, int id) { OpenGoodsEditor(mode, id); };
    Tarnovka->SetInspectionsWindow(frmKontroly);

    // Invoicing: the book, the invoice window and the two printed documents.
    auto *frmKnihaFakt = new Tfrm_knihaFakt;
    // The invoice book reads its stored settings from the settings file once, here at creation.
    frmKnihaFakt->ReadSettings(TIniFile(SettingsFilePath()));
    auto *frmVystavFakt = new Tfrm_vystavFakt(Tarnovka);
    // The reports are owned by TProgram, so the raw reportFaktura pointer captured below stays
    // valid for TProgram's lifetime.
    m_reportFaktura = std::make_unique<Treport_faktura>();
    m_reportPrehled = std::make_unique<Treport_prehledFakt>();
    Treport_faktura *reportFaktura = m_reportFaktura.get();
    frmKnihaFakt->Invoice = frmVystavFakt;
    frmKnihaFakt->Report = reportFaktura;
    frmKnihaFakt->Overview = m_reportPrehled.get();
    frmVystavFakt->PrintNewInvoice = [this, reportFaktura](int invoiceId, int rentId) {
        reportFaktura->Preview(QStringLiteral("create"), invoiceId, rentId, Tarnovka);
    };
    // Refreshes the invoice book only while it is showing; a hidden book is left as it is.
    frmVystavFakt->InvoicesChanged = [frmKnihaFakt] {
        if (frmKnihaFakt->isVisible())
            frmKnihaFakt->ViewInvoices();
    };
    reportFaktura->ShowBook = [this] { Tarnovka->ShowInvoiceBook(); };
    frmVypujcky->IssueInvoice = [frmVystavFakt](const QSqlRecord &rent) {
        // The invoice window opens only when filling it from the rental succeeded, that is, when
        // RunDatabaseWork returns true.
        if (RunDatabaseWork([&] { frmVystavFakt->SetFromRent(rent); }))
            frmVystavFakt->Open();
    };
    Tarnovka->SetInvoiceBook(frmKnihaFakt);

    // Contracts: the two printed documents and the print dialog for a rental.
    m_reportSmlouva = std::make_unique<Treport_smlouva>();
    m_reportSmlouvaText = std::make_unique<Treport_smlouvaText>();
    frmVypujcky->PrintContract = [this](int rentId, int evidCislo) {
        // Built on the stack for each print, so every print starts with a fresh dialog that is
        // gone once exec returns.
        Tfrm_tiskSmlouvy dialog(*DataModuleMain, *m_reportSmlouva, *m_reportSmlouvaText, rentId, evidCislo, Tarnovka);
        dialog.exec();
    };
    // The lessor window; its VAT switch changes the invoice book's captions at once.
    auto *frmMy = new Tfrm_my(*DataModuleMain, Tarnovka);
    frmMy->VatPayerChanged = [frmKnihaFakt] { frmKnihaFakt->FormShow(); };
    Tarnovka->SetLessorWindow(frmMy);
    Tarnovka->SetPanels(panelRents, panelGoods, panelCustomers, PanelEvents);

    RegisterJazyk([this](const QString &file) { Tarnovka->Jazyk(file); });
    RegisterJazyk([frmVypujcky](const QString &file) { frmVypujcky->Jazyk(file); });
    RegisterJazyk([this](const QString &file) { PanelEvents->Jazyk(file); });
    RegisterJazyk([panelRents](const QString &file) { panelRents->Jazyk(file); });
    RegisterJazyk([panelGoods](const QString &file) { panelGoods->Jazyk(file); });
    RegisterJazyk([frmGoods](const QString &file) { frmGoods->Jazyk(file); });
    RegisterJazyk([frmKontroly](const QString &file) { frmKontroly->Jazyk(file); });
    RegisterJazyk([panelCustomers](const QString &file) { panelCustomers->Jazyk(file); });
    RegisterJazyk([frmCustomers](const QString &file) { frmCustomers->Jazyk(file); });
    RegisterJazyk([frmGood](const QString &file) { frmGood->Jazyk(file); });
    RegisterJazyk([frmZakaznik](const QString &file) { frmZakaznik->Jazyk(file); });
    RegisterJazyk([frmVystavFakt](const QString &file) { frmVystavFakt->Jazyk(file); });
    RegisterJazyk([frmKnihaFakt](const QString &file) { frmKnihaFakt->Jazyk(file); });
    RegisterJazyk([reportFaktura](const QString &file) { reportFaktura->Jazyk(file); });
    RegisterJazyk([this](const QString &file) { m_reportPrehled->Jazyk(file); });
    RegisterJazyk([this](const QString &file) { m_reportSmlouva->Jazyk(file); });
    RegisterJazyk([frmMy](const QString &file) { frmMy->Jazyk(file); });
    // The settings dialog's creation applies the chosen language to every window.
    auto *frmNastaveni = new Tfrm_nastaveni(*DataModuleMain, Tarnovka);
    Tarnovka->SetSettingsDialog(frmNastaveni);
    RegisterJazyk([frmNastaveni](const QString &file) { frmNastaveni->Jazyk(file); });
    // Comes after every RegisterJazyk call, so all of those handlers already exist when the
    // language is applied.
    frmNastaveni->NastavZobrazJazyk();
}

bool TProgram::Start(int minimumMs)
{
    // The minimum display time counts from here and includes the connection. With the default 4000
    // ms and a connection taking 1500 ms, the picture stays about 2500 ms longer.
    QElapsedTimer started;
    started.start();
    if (Screen)
        Screen->SetText(LanguageString.STR_CONNECTING_DB);
    // Reset so the checks below reflect only this attempt; ConnectOpenDB sets the flag again when
    // the connection succeeds.
    Settings.Database.Connected = false;
    DataModuleMain->ConnectRetries = 0;
    // A termination signal ends the connection attempts and any message they show; once
    // the engine is loaded it has handlers of its own, so ours are set again afterwards.
    EndOnTerminationSignal();
    Tarnovka->ConnectOpenDB();
    EndOnTerminationSignal();
    if (TerminationRequested())
        return false;
    // The control reminder, once, a few seconds from now.
    if (Tarnovka->frmGoods)
        Tarnovka->frmGoods->TimerKontroly->start();

    // A tray start on a desktop with no tray becomes a minimised start with the main window in the
    // taskbar.
    if (TrayStart && !Tarnovka->HasTray()) {
        // No notification area to live in: start minimised instead of invisible.
        Screen.reset();
        // Records that the window is showing, which matches the minimised start.
        Settings.TrayState = QStringLiteral("show");
        Tarnovka->Zobrazovatpaneludlost1->setVisible(false);
        Tarnovka->showMinimized();
    } else if (!TrayStart) {
        // Asked to end while waiting (the system shuts down): stop at once.
        while (started.elapsed() < minimumMs) {
            QCoreApplication::processEvents();
            if (TerminationRequested())
                return false;
            QThread::msleep(10);
        }
        // The picture is removed before the first-start set-up and the main window appear.
        Screen.reset();
        // A new database: the shop's set-up before the main window.
        if (Settings.Database.Connected)
            RunFirstStart(*DataModuleMain, *DataModuleUser);
        if (TerminationRequested())
            return false;
        Tarnovka->show();
    } else {
        Tarnovka->HideApplication();
        // The events panel is put at its stored position, but it is shown only when the settings
        // ask for it and the database is connected.
        if (PanelEvents) {
            PlacePanel(PanelEvents, Settings.EventsPanel.Left, Settings.EventsPanel.Top);
            if (Settings.PanelEvents && Settings.Database.Connected)
                PanelEvents->show();
        }
        // Refreshes only when connected; without a connection there is nothing to load.
        if (Settings.Database.Connected)
            DataModuleMain->RefreshData();
        Settings.TrayState = QStringLiteral("hide");
    }
    // The login window the main window asked for comes before the update check.
    QCoreApplication::processEvents();
    if (TerminationRequested())
        return false;
    // The update check and message download asked for by the settings run beside the
    // program's windows: the start does not wait for the server.
    if (Settings.Update.AutoCheckVersion || Settings.Update.AutoDownloadMessages)
        Tarnovka->OpenUpdaterBeside(Settings.Update.AutoCheckVersion, Settings.Update.AutoDownloadMessages);
    // A signal that came while a window at start waited (the login window) ended that wait.
    return !TerminationRequested();
}
