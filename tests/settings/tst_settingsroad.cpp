// The settings dialog in the running program: opened from the main window's menu behind the
// login guard, a goods type given a colour through its dialog, and the goods list painted in
// that colour after the database event.
#include "fixture.h"

#include "app/globalres.h"
#include "app/language.h"
#include "shell/main.h"
#include "shell/startup.h"
#include "goods/editTypStavZbozi.h"
#include "data/goodslist.h"
#include "goods/goods.h"
#include "goods/panelZbozi.h"
#include "settings/nastaveni.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

// Drives the running program end to end, from its menu through the settings dialog to the goods
// list.
class TestSettingsRoad : public QObject
{
    Q_OBJECT
private slots:
    void goodsTypeColouredFromTheMainWindow()
    {
        TestEnv env;
        env.installLanguages();
        // Records the message boxes the program shows and hands out queued colours to its colour
        // picker.
        TRecordingDialogs dialogs;
        {
            QSqlQuery q(env.connection());
            // The one goods row whose NAZEV cell is later checked for its background colour.
            QVERIFY(q.exec("INSERT INTO GOODS (ID, NAZEV, ID_TYP, ID_STAV, PUJCENI, REZERVACE, POCET_PUJC, VYDELANO) "
                           "VALUES (1, 'Sekačka', 2, 1, -1, 0, 0, 0)"));
        }
        TProgram program({QStringLiteral("lormen")});
        program.Create();
        QVERIFY(program.Start(0));
        // Start(0) must have connected to the test database; otherwise nothing after this can
        // reach the data.
        QVERIFY(Settings.Database.Connected);
        TTarnovka &window = *program.Tarnovka;
        QVERIFY(window.frmNastaveni);
        QCOMPARE(window.frmNastaveni->windowTitle(), QStringLiteral("Nastavení programu"));

        // A login is required and nobody is logged in: refused.
        Settings.Users.RequireLogin = true;
        // With a login required and user id 0, triggering the menu must show only STR_ONLYLOGIN
        // and open no dialog.
        Settings.User.Id = 0;
        window.mnuToolsSettings->trigger();
        QCOMPARE(dialogs.texts, QStringList{LanguageString.STR_ONLYLOGIN});
        dialogs.texts.clear();

        Settings.User.Id = 1;
        // The colour the recording dialogs return when btnVybrat opens the colour picker.
        dialogs.colors << QColor(0, 0, 255);
        bool saved = false;
        // The handler is registered before the menu is triggered at the later call, because the
        // dialog runs modally and blocks.
        whenOpens<Tfrm_nastaveni>([&](Tfrm_nastaveni &settings) {
            QCOMPARE(settings.CodeItems(TCodeList::GoodsType).size(), 3);
            settings.gridZboziTypy->setCurrentCell(1, 0);
            // Each nested handler is registered before the click that opens its edit dialog.
            whenOpens<Tfrm_editTypStavZbozi>([](Tfrm_editTypStavZbozi &code) {
                code.chkBarva->click();
                code.btnVybrat->click();
                code.btnOk->click();
            });
            settings.btnEditTypeGoods->click();
            whenOpens<Tfrm_editTypStavZbozi>([](Tfrm_editTypStavZbozi &code) {
                code.editTyp->setText(QStringLiteral("Půjčeno jinde"));
                code.btnOk->click();
            });
            settings.btnAddStateGoods->click();
            settings.btnSave->click();
            saved = settings.result() == QDialog::Accepted;
        });
        window.mnuToolsSettings->trigger();
        // Any message or error shown during the run fails the test, and its text is listed in the
        // failure.
        QVERIFY2(dialogs.texts.isEmpty() && dialogs.errors.isEmpty(), qPrintable((dialogs.texts + dialogs.errors).join('|')));
        QVERIFY(saved);

        const auto fill = [&window] {
            TGoodsListModel *list = window.frmGoods->Lists->IBQZbozi;
            return list->index(0, list->FieldColumn(QStringLiteral("NAZEV"))).data(Qt::BackgroundRole).value<QColor>();
        };
        // The list repaints only after the database event arrives, so this retries for up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(fill(), QColor(0, 0, 255), 10000);
        // The new state has its box on the goods panel.
        auto *panel = qobject_cast<Tpanel_zbozi *>(window.panelGoods);
        QVERIFY(panel);
        // The added state takes box 4, and box 5 stays hidden.
        QCOMPARE(panel->checkZboziStav(4)->text(), QStringLiteral("Půjčeno jinde"));
        QVERIFY(!panel->checkZboziStav(4)->isHidden());
        QVERIFY(panel->checkZboziStav(5)->isHidden());
        program.Tarnovka->close();
    }
};

QTEST_MAIN(TestSettingsRoad)
#include "tst_settingsroad.moc"
