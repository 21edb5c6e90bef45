// The database server goes away under the running program: a private Firebird server is
// killed under the program (the events panel counting on its timer, the rental editor open
// with what was typed, the lists being filtered), started again, and F5 must reconnect. The
// program never ends, keeps every window and what was typed, and says once that it is
// disconnected. The application object is the program's own, so an error that escapes to its
// handler shows up as a recorded error box.
#include "fbserver.h"
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/errorlog.h"
#include "app/globalres.h"
#include "shell/main.h"
#include "app/searchcombo.h"
#include "shell/startup.h"
#include "online/panelUdalosti.h"
#include "goods/goods.h"
#include "goods/panelZbozi.h"
#include "customers/customers.h"
#include "customers/panelZakaznici.h"
#include "invoicing/knihaFakt.h"
#include "rentals/panelzakazky.h"
#include "rentals/vypujcka.h"
#include "rentals/vypujcky.h"
#include "users/login.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// Runs `work` on the rental editor as soon as it is open modally; whatever happens, the
// editor is closed afterwards when `work` left it open, so the test goes on.
void whenEditorOpens(const std::function<void(Tfrm_vypujcka &)> &work)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, work] {
        auto *editor = qobject_cast<Tfrm_vypujcka *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        poll->stop();
        poll->deleteLater();
        work(*editor);
        if (editor->isVisible())
            editor->reject();
    });
    poll->start(20);
}

int rows(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    return model->rowCount();
}

const QString Representative = QStringLiteral("Zástupce O'Neill; --");
const QString Note = QStringLiteral("Příliš žluťoučký kůň \"úpěl\"");
} // namespace

class TestServerLoss : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFirebirdServer> server;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TProgram> program;

    // A standing list that runs the test's code when a reload opens it.
    struct TDyingList : TQueryGroup
    {
        std::function<void()> onOpen;
        void OpenQueries() override
        {
            if (onOpen)
                onOpen();
        }
        void CloseQueries() override {}
    };
    std::unique_ptr<TDyingList> dying;

    Tfrm_vypujcky *list() const { return program->Tarnovka->frmVypujcky; }
    Tpanel_zakazky *filters() const { return qobject_cast<Tpanel_zakazky *>(program->Tarnovka->panelRents); }
    Tpanel_udalosti *events() const { return qobject_cast<Tpanel_udalosti *>(program->PanelEvents); }

    // A connection of the test's own to the server's database, made anew for each use (the
    // last one may have died with the server).
    QSqlDatabase check()
    {
        const QString name = QStringLiteral("check");
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(server->DatabasePath() + QStringLiteral("TARN07.GDB"));
        db.setUserName(Settings.Database.User);
        db.setPassword(Settings.Database.Password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open())
            qWarning("check connection: %s", qPrintable(db.lastError().text()));
        return db;
    }

    void exec(const QString &sql)
    {
        QSqlDatabase db = check();
        QSqlQuery query(db);
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + "\n" + sql));
    }

    QVariant value(const QString &sql)
    {
        QSqlDatabase db = check();
        QSqlQuery query(db);
        if (!query.exec(sql) || !query.next())
            return QVariant();
        return query.value(0);
    }

    // The program started as the staff start it, on the server's database.
    void startProgram()
    {
        env->writeSettings(QStringLiteral("[Database]\nTyp=Remote\nCesta=%1\n"
                                          "[UsersSettings]\nAutoLoginName=admin\nAutoLoginId=1\n"
                                          "[panelEvents]\nVisible=True\n[panelRents]\nVisible=True\n")
                               .arg(server->DatabasePath())
                               .toUtf8());
        program = std::make_unique<TProgram>(QStringList{QStringLiteral("lormen")});
        program->Create();
        // A failed attempt does not wait for the next one.
        program->DataModuleMain->Pause = [](int) {};
        QVERIFY(program->Start(0));
        QVERIFY(Settings.Database.Connected);
        QVERIFY(events() && events()->isVisible());
        QVERIFY(filters() && filters()->isVisible());
        // The recount's timer as it is, only faster, so the test need not wait six seconds.
        events()->TimerMain->setInterval(100);
        QVERIFY(events()->TimerMain->isActive());
        QCOMPARE(events()->lblCelkPujc->text(), QStringLiteral("1"));
        QCOMPARE(rows(list()->gridRentsLend), 1);
    }

    // What every case must show once the server is gone and the program noticed.
    void verifyDisconnectedOnce()
    {
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        QVERIFY(!Settings.Database.Connected);
        QCOMPARE(dialogs->texts, QStringList{LanguageString.STR_REOPENDB_ERR});
        QCOMPARE(program->Tarnovka->StatusPanel[0]->text(), LanguageString.STR_NO_CONNECT_DB);
        QVERIFY(!program->Tarnovka->btnNovaZakazka->isEnabled());
        QVERIFY(program->Tarnovka->mnuDataReload->isEnabled());
        QVERIFY(events()->Showing()); // stepped aside while an editor is open
        // The recount stops at its next turn and shows zeros (a panel stepped aside for an
        // editor shows them when it comes back).
        QTRY_VERIFY(!events()->TimerMain->isActive());
        if (events()->isVisible())
            QCOMPARE(events()->lblCelkPujc->text(), QStringLiteral("0"));
    }

    // After F5 with the server back: connected, the lists and the panel's recount running.
    void verifyReconnected(int rentalsOut = 1)
    {
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        QVERIFY(Settings.Database.Connected);
        QVERIFY(program->Tarnovka->btnNovaZakazka->isEnabled());
        QVERIFY(program->DataModuleMain->InTransaction());
        QVERIFY(program->DataModuleMain->ListenerRegistered());
        QVERIFY(events()->TimerMain->isActive());
        QCOMPARE(events()->lblCelkPujc->text(), QString::number(rentalsOut));
    }

    // The server back, F5 in the main window.
    void startServerAndReload()
    {
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        dialogs->texts.clear();
        program->Tarnovka->mnuDataReload->trigger();
    }

    // Connected again without a word, and the lists read again (the rental out is listed).
    void verifyReconnectedQuietly()
    {
        verifyReconnected();
        QVERIFY2(dialogs->texts.isEmpty(), qPrintable(dialogs->texts.join('\n')));
        QCOMPARE(rows(list()->gridRentsLend), 1);
    }

    // The operator's typing in a new rental: a register customer, goods in slot 1, a price,
    // the representative and a note.
    static void typeRental(Tfrm_vypujcka &editor)
    {
        emit editor.comboJmeno->activated(editor.comboJmeno->findText(QStringLiteral("Jan Novák")));
        editor.Slot[0]->checkZbozi->setChecked(true);
        editor.checkZboziClick(0);
        emit editor.Slot[0]->comboNazevZbozi->activated(editor.Slot[0]->comboNazevZbozi->findText(QStringLiteral("Vrtačka")));
        editor.Slot[0]->editPoznamkyZbozi->setText(Note);
        editor.editZastupJmeno->setText(Representative);
        editor.editCenaCelk->setValue(450);
    }

    static void verifyTyped(Tfrm_vypujcka &editor)
    {
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.Zakaznik.JMENO, QStringLiteral("Jan Novák"));
        QCOMPARE(editor.comboJmeno->currentText(), QStringLiteral("Jan Novák"));
        QVERIFY(editor.Slot[0]->checkZbozi->isChecked());
        QCOMPARE(editor.Slot[0]->Zbozi.NAZEV, QStringLiteral("Vrtačka"));
        QCOMPARE(editor.Slot[0]->editPoznamkyZbozi->text(), Note);
        QCOMPARE(editor.editZastupJmeno->text(), Representative);
        QCOMPARE(editor.editCenaCelk->value(), 450.0);
    }

    void verifySaved()
    {
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM RENT")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("SELECT ZAS_JMENO FROM RENT WHERE ID=2")).toString(), Representative);
        QCOMPARE(value(QStringLiteral("SELECT P.POZNAMKA FROM RENT A JOIN RENT_GOOD P ON A.ID_ZBOZI1=P.ID WHERE A.ID=2")).toString(),
                 Note);
        QCOMPARE(value(QStringLiteral("SELECT AKT_PUJC FROM CUSTOMERS WHERE ID=1")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("SELECT PUJCENI FROM GOODS WHERE ID=1")).toInt(), 1);
    }

private slots:
    void init()
    {
        server = std::make_unique<TFirebirdServer>();
        QVERIFY2(server->Ready(), qPrintable(server->Error()));
        QVERIFY2(server->Start(), qPrintable(server->Error()));
        env = std::make_unique<TestEnv>(false);
        env->installLanguages();
        dialogs = std::make_unique<TRecordingDialogs>();
        QVERIFY2(server->CreateDatabase(), qPrintable(server->Error()));
        // A customer with one rental out (goods "Pila"), and goods "Vrtačka" in stock.
        exec("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
             "VALUES (1, 'Jan Novák', 'Stavby s.r.o.', 1, 1, 0, 0)");
        exec("INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, ZALOHA, POCET_PUJC, "
             "VYDELANO, REZERVACE) VALUES (1, 'Vrtačka', 'VR-1', 1, 1, 0, 100, 300, 1500, 2000, 0, 0, 0)");
        exec("INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, ZALOHA, POCET_PUJC, "
             "VYDELANO, REZERVACE) VALUES (2, 'Pila', 'PI-1', 1, 1, 1, 80, 200, 900, 1000, 0, 0, 0)");
        exec("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) VALUES (1, 2, 80, 200, 900, 1000, '')");
        exec("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ID_ZBOZI1) "
             "VALUES (1, 1, 1, CURRENT_TIMESTAMP - 1, CURRENT_TIMESTAMP + 2, 300, 1, 1)");
    }

    void cleanup()
    {
        program.reset();
        dying.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        dialogs.reset();
        env.reset();
        server.reset();
    }

    // ------------------------------------------------------------ under an open editor

    // Another workstation, a process of its own on the same server database, saves a rental,
    // an item, a customer, an invoice and a goods type: each shows up in this workstation's
    // lists through the database's event, without a key pressed.
    void changesOfAnotherWorkstationAppear()
    {
        startProgram();
        TTarnovka *main = program->Tarnovka;
        QVERIFY(main->frmGoods && main->frmCustomers && main->frmKnihaFakt);
        const int goodsBefore = rows(main->frmGoods->gridGoods);
        // Every customer listed, also those without a rental out.
        auto *customersPanel = qobject_cast<Tpanel_zakaznici *>(main->panelCustomers);
        QVERIFY(customersPanel);
        customersPanel->checkZakVypujceno->setChecked(false);
        main->frmCustomers->ViewCustomers();
        const int customersBefore = rows(main->frmCustomers->gridCustomers);
        const int invoicesBefore = rows(main->frmKnihaFakt->gridInvoices);
        auto *goodsPanel = qobject_cast<Tpanel_zbozi *>(main->panelGoods);
        QVERIFY(goodsPanel);
        QVERIFY(goodsPanel->checkZboziTyp(4)->text() != QStringLiteral("Přívěsy"));

        QProcess peer;
        peer.setProcessChannelMode(QProcess::MergedChannels);
        peer.start(QStringLiteral(LORMEN_BINARY_DIR "/tests/lormen_peer"),
                   {server->DatabasePath(), QStringLiteral("B"), QStringLiteral("one-of-each"), QStringLiteral("1")});
        QVERIFY(peer.waitForFinished(60000));
        const QString output = QString::fromUtf8(peer.readAll());
        QVERIFY2(output.contains(QLatin1String("done 5 refused 0 failed 0")), qPrintable(output));

        QTRY_COMPARE_WITH_TIMEOUT(rows(list()->gridRentsLend), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(main->frmGoods->gridGoods), goodsBefore + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(main->frmCustomers->gridCustomers), customersBefore + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rows(main->frmKnihaFakt->gridInvoices), invoicesBefore + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(goodsPanel->checkZboziTyp(4)->text(), QStringLiteral("Přívěsy"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(events()->lblCelkPujc->text(), QStringLiteral("2"), 10000);
        QVERIFY2(dialogs->texts.isEmpty() && dialogs->errors.isEmpty(), qPrintable((dialogs->texts + dialogs->errors).join('\n')));
    }

    void serverLostUnderOpenEditor_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("events panel recount on its timer") << "timer";
        QTest::newRow("customer search keystroke") << "customer search";
        QTest::newRow("goods search keystroke") << "goods search";
        QTest::newRow("customer list sort choice") << "sort";
        QTest::newRow("save pressed") << "save";
    }
    void serverLostUnderOpenEditor()
    {
        QFETCH(QString, trigger);
        startProgram();
        bool checked = false;
        whenEditorOpens([&](Tfrm_vypujcka &editor) {
            typeRental(editor);
            server->Stop();
            if (trigger == QLatin1String("timer")) {
                // Nothing pressed: the idle panel's recount finds the server gone.
                QTRY_VERIFY_WITH_TIMEOUT(!Settings.Database.Connected, 20000);
            } else if (trigger == QLatin1String("customer search")) {
                QTest::keyClicks(editor.comboFirma->lineEdit(), QStringLiteral("Sta"));
            } else if (trigger == QLatin1String("goods search")) {
                editor.Slot[1]->checkZbozi->setChecked(true);
                editor.checkZboziClick(1);
                QTest::keyClicks(editor.Slot[1]->comboKod1Zbozi->lineEdit(), QStringLiteral("VR"));
            } else if (trigger == QLatin1String("sort")) {
                emit editor.comboRazeni->activated(2);
            } else if (trigger == QLatin1String("save")) {
                editor.btnSave->click();
            }
            verifyDisconnectedOnce();
            verifyTyped(editor);
            // Whatever the operator does meanwhile tells nothing new and ends nothing.
            QTest::keyClicks(editor.comboJmeno->lineEdit(), QStringLiteral("No"));
            QCOMPARE(dialogs->texts.size(), 1);
            QVERIFY(dialogs->errors.isEmpty());
            editor.comboJmeno->setEditText(QStringLiteral("Jan Novák"));

            // The server comes back; F5 in the editor reconnects.
            QVERIFY2(server->Start(), qPrintable(server->Error()));
            editor.actReload->trigger();
            verifyReconnected();
            verifyTyped(editor);
            dialogs->texts.clear();
            editor.btnSave->click();
            QVERIFY2(dialogs->texts.isEmpty(), qPrintable(dialogs->texts.join('\n')));
            QVERIFY(!editor.isVisible());
            checked = true;
        });
        program->Tarnovka->btnNovaZakazka->trigger();
        QVERIFY(checked);
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        verifySaved();
        QTRY_COMPARE_WITH_TIMEOUT(rows(list()->gridRentsLend), 2, 10000);
    }

    // The save itself reconnects once the server is back, without F5.
    void saveReconnects()
    {
        startProgram();
        bool checked = false;
        whenEditorOpens([&](Tfrm_vypujcka &editor) {
            typeRental(editor);
            server->Stop();
            QTRY_VERIFY_WITH_TIMEOUT(!Settings.Database.Connected, 20000);
            verifyDisconnectedOnce();
            QVERIFY2(server->Start(), qPrintable(server->Error()));
            dialogs->texts.clear();
            editor.btnSave->click();
            QVERIFY2(dialogs->texts.isEmpty(), qPrintable(dialogs->texts.join('\n')));
            QVERIFY(!editor.isVisible());
            checked = true;
        });
        program->Tarnovka->btnNovaZakazka->trigger();
        QVERIFY(checked);
        verifySaved();
        // The save's database event reloads the lists; the recount finds the new rental.
        QTRY_COMPARE_WITH_TIMEOUT(rows(list()->gridRentsLend), 2, 10000);
        QTRY_COMPARE(events()->lblCelkPujc->text(), QStringLiteral("2"));
        verifyReconnected(2);
    }

    // ------------------------------------------------------------ lists and windows

    void serverLostUnderLists_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("evidence number search keystroke") << "evidence search";
        QTest::newRow("borrower search keystroke") << "borrower search";
        QTest::newRow("goods search keystroke") << "goods search";
        QTest::newRow("customer type box click") << "type box";
        QTest::newRow("list title click") << "title";
        QTest::newRow("overview chart type") << "chart";
        QTest::newRow("opening a rental") << "edit";
        QTest::newRow("opening a new rental") << "new";
        QTest::newRow("opening the login window") << "login";
    }
    void serverLostUnderLists()
    {
        QFETCH(QString, trigger);
        startProgram();
        list()->gridRentsLend->setCurrentIndex(list()->gridRentsLend->model()->index(0, 0));
        server->Stop();
        if (trigger == QLatin1String("evidence search")) {
            QTest::keyClicks(filters()->editSearchRents3, QStringLiteral("1"));
        } else if (trigger == QLatin1String("borrower search")) {
            QTest::keyClicks(filters()->editSearchRents1, QStringLiteral("Nov"));
        } else if (trigger == QLatin1String("goods search")) {
            QTest::keyClicks(filters()->editSearchRents2, QStringLiteral("Pi"));
        } else if (trigger == QLatin1String("type box")) {
            filters()->checkVypZakTyp[0]->click();
            filters()->checkVypZakTyp[0]->click();
        } else if (trigger == QLatin1String("title")) {
            list()->gridRentsLendTitleClick(2);
        } else if (trigger == QLatin1String("chart")) {
            list()->comboTypGrafu->setCurrentIndex(1);
        } else if (trigger == QLatin1String("edit") || trigger == QLatin1String("new")) {
            // The editor that cannot read what it shows closes again by itself.
            if (trigger == QLatin1String("edit"))
                list()->mnuRentsEditClick();
            else
                list()->mnuRentsNewClick();
            QVERIFY(!QApplication::activeModalWidget());
        } else if (trigger == QLatin1String("login")) {
            Tfrm_login login;
            login.show();
            QVERIFY(login.isVisible());
            QCOMPARE(login.comboUser->count(), 0);
        }
        verifyDisconnectedOnce();
        // Typed filters stay as they were typed.
        if (trigger == QLatin1String("evidence search"))
            QCOMPARE(filters()->editSearchRents3->text(), QStringLiteral("1"));
        if (trigger == QLatin1String("borrower search"))
            QCOMPARE(filters()->editSearchRents1->text(), QStringLiteral("Nov"));

        // F5 while the server is still away: the attempt fails and says so; nothing ends.
        dialogs->texts.clear();
        program->Tarnovka->mnuDataReload->trigger();
        QVERIFY(!Settings.Database.Connected);
        QCOMPARE(dialogs->texts, QStringList{LanguageString.STR_DB_NOTCONNECT});
        QVERIFY(dialogs->errors.isEmpty());

        // The server is back: F5 reconnects and everything works again; the lists apply the
        // filters typed meanwhile (each one still finds the rental).
        startServerAndReload();
        verifyReconnectedQuietly();
        bool opened = false;
        whenEditorOpens([&](Tfrm_vypujcka &editor) {
            opened = true;
            QCOMPARE(editor.editCislo->text(), QStringLiteral("1"));
        });
        list()->mnuRentsEditClick();
        QVERIFY(opened);
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
    }

    // ------------------------------------------------------------ a restart while idle

    // The server restarts while nothing asks it (the events panel between two recounts, no
    // key pressed): the program still thinks itself connected. The first F5 finds the dead
    // connection, connects anew and reloads, without a word; with the server still away it
    // says once that it cannot connect, and the next F5 connects.
    void serverRestartedWhileIdle_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("back");
        QTest::newRow("F5 in the main window") << "main" << true;
        QTest::newRow("F5 in the rental editor") << "editor" << true;
        QTest::newRow("F5 with the server still away") << "main" << false;
    }
    void serverRestartedWhileIdle()
    {
        QFETCH(QString, where);
        QFETCH(bool, back);
        startProgram();
        // Idle: the events of the start (the login's count) taken in, and between two recounts,
        // so nothing asks the server until F5. Another workstation changes a rental meanwhile.
        QSignalSpy settled(program->DataModuleMain, &TDataModule_main::DatabaseEvent);
        exec("UPDATE GOODS SET CENA2 = 300 WHERE ID = 1");
        QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 10000);
        events()->TimerMain->stop();
        auto restart = [&] {
            server->Stop();
            QCoreApplication::processEvents();
            if (back) {
                QVERIFY2(server->Start(), qPrintable(server->Error()));
                exec("UPDATE RENT SET CENA_CELK = 310 WHERE ID = 1");
            }
            QCoreApplication::processEvents();
            QVERIFY(Settings.Database.Connected);
            QVERIFY(dialogs->texts.isEmpty());
        };
        if (where == QLatin1String("editor")) {
            // Typing in an open editor asks the server nothing either.
            bool checked = false;
            whenEditorOpens([&](Tfrm_vypujcka &editor) {
                typeRental(editor);
                restart();
                editor.actReload->trigger();
                verifyReconnected();
                verifyTyped(editor);
                checked = true;
            });
            program->Tarnovka->btnNovaZakazka->trigger();
            QVERIFY(checked);
        } else {
            restart();
            program->Tarnovka->mnuDataReload->trigger();
        }
        if (!back) {
            QVERIFY(!Settings.Database.Connected);
            QCOMPARE(dialogs->texts, QStringList{LanguageString.STR_DB_NOTCONNECT});
            QCOMPARE(program->Tarnovka->StatusPanel[0]->text(), LanguageString.STR_NO_CONNECT_DB);
            QVERIFY(!program->Tarnovka->btnNovaZakazka->isEnabled());
            startServerAndReload();
        }
        verifyReconnectedQuietly();
        // The new connection reads what was committed meanwhile and hears the events again.
        QSqlQuery price = PrepareQuery(QStringLiteral("SELECT CENA_CELK FROM RENT WHERE ID = 1"));
        ExecQuery(price);
        QVERIFY(price.next());
        QCOMPARE(price.value(0).toInt(), back ? 310 : 300);
        QSignalSpy heard(program->DataModuleMain, &TDataModule_main::DatabaseEvent);
        exec("UPDATE GOODS SET CENA1 = 120 WHERE ID = 1");
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), 10000);
        QVERIFY(dialogs->texts.isEmpty() && dialogs->errors.isEmpty());
    }

    // ------------------------------------------------------------ a reload failed half-way

    void reloadFailedHalfWayThenF5_data()
    {
        QTest::addColumn<QString>("reload");
        QTest::newRow("F5") << "F5";
        QTest::newRow("database event") << "event";
    }
    void reloadFailedHalfWayThenF5()
    {
        QFETCH(QString, reload);
        startProgram();
        // A list of the rentals group that loses the server while it opens: the reload has
        // committed, started the new transaction and opened the earlier lists by then.
        dying = std::make_unique<TDyingList>();
        bool failed = false;
        dying->onOpen = [&] {
            if (failed)
                return;
            failed = true;
            QVERIFY(program->DataModuleMain->InTransaction());
            server->Stop();
            QSqlQuery query = PrepareQuery(QStringLiteral("SELECT COUNT(*) FROM RENT"));
            ExecQuery(query);
        };
        program->DataModuleMain->RegisterGroup(TDataGroup::Rents, dying.get());
        if (reload == QLatin1String("F5")) {
            program->Tarnovka->mnuDataReload->trigger();
        } else {
            exec("UPDATE GOODS SET CENA1 = 120 WHERE ID = 1");
        }
        QTRY_VERIFY_WITH_TIMEOUT(failed, 10000);
        verifyDisconnectedOnce();

        startServerAndReload();
        verifyReconnectedQuietly();
        // And once more, as the staff would press it again and again.
        for (int i = 0; i < 3; ++i) {
            program->Tarnovka->mnuDataReload->trigger();
            QVERIFY(Settings.Database.Connected);
        }
        QVERIFY(dialogs->texts.isEmpty());
        program->DataModuleMain->SetDisconnected();
        dialogs->texts.clear();
        program->Tarnovka->mnuDataReload->trigger();
        verifyReconnected();
        dying->onOpen = nullptr;
    }
};

int main(int argc, char *argv[])
{
    // The program's application object: an error that escapes a window's handler ends up in
    // its handler, which the recording dialogs see as an error box.
    TLormenApplication app(argc, argv);
    TestServerLoss test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serverloss.moc"
