// The road of a new goods item through the real program: entered from the main window's
// button, offered in the rental editor after the database event, rented (red in its
// calendar), returned, and then one rental in its history and in its month.
#include "app/clock.h"
#include "fixture.h"

#include "app/globalres.h"
#include "shell/main.h"
#include "shell/startup.h"
#include "data/datmod_znozi.h"
#include "goods/monthplanner.h"
#include "goods/zbozi.h"
#include "rentals/vypujcka.h"
#include "rentals/vypujcky.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
int rows(QAbstractItemModel *model)
{
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    return model->rowCount();
}

// The row of the goods picker's model holding the item with this name (-1: none).
int pickerRow(const QString &name)
{
    QSqlQueryModel *picker = DataModule_zbozi().IBQZboziVyber;
    for (int r = 0; r < rows(picker); ++r)
        if (picker->index(r, TDataModule_zbozi::colNazev).data().toString() == name)
            return r;
    return -1;
}
} // namespace

class TestGoodsRoad : public QObject
{
    Q_OBJECT
private slots:
    void newItemRentedAndReturned()
    {
        // A day in the middle of a month: the rental's period and its overview lie in one month.
        const TFixedClock clock(QDateTime(QDate(2027, 6, 15), QTime(12, 0)));
        TestEnv env;
        env.installLanguages();
        TRecordingDialogs dialogs;
        env.writeSettings("[UsersSettings]\nAutoLoginName=admin\nAutoLoginId=1\n");
        {
            QSqlQuery q(env.connection());
            QVERIFY(q.exec("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                           "VALUES (1, 'Jan Novák', '', 1, -1, 0, 0)"));
        }
        TProgram program({QStringLiteral("lormen")});
        program.Create();
        QVERIFY(program.Start(0));
        QVERIFY(Settings.Database.Connected);
        const QString name = QStringLiteral("Sekačka Žluťoučká");

        // Entered from the main window's button.
        bool entered = false;
        whenOpens<Tfrm_good>([&](Tfrm_good &editor) {
            QCOMPARE(editor.Rezim, QStringLiteral("INSERT"));
            editor.editNazev->setText(name);
            editor.editCena1->setText(QStringLiteral("250"));
            editor.editZaloha->setText(QStringLiteral("3000"));
            editor.btnSave->click();
            entered = editor.result() == QDialog::Accepted;
            if (editor.isVisible())
                editor.reject();
        });
        program.Tarnovka->btnNoveZbozi->trigger();
        QVERIFY2(dialogs.texts.isEmpty() && dialogs.errors.isEmpty(), qPrintable((dialogs.texts + dialogs.errors).join('|')));
        QVERIFY(entered);
        // The rental editor's goods picker offers it once the database event has reloaded it.
        QTRY_VERIFY_WITH_TIMEOUT(pickerRow(name) >= 0, 10000);

        // Rented.
        whenOpens<Tfrm_vypujcka>([&](Tfrm_vypujcka &editor) {
            emit editor.comboJmeno->activated(editor.comboJmeno->findText(QStringLiteral("Jan Novák")));
            editor.Slot[0]->checkZbozi->setChecked(true);
            editor.checkZboziClick(0);
            emit editor.Slot[0]->comboNazevZbozi->activated(editor.Slot[0]->comboNazevZbozi->findText(name));
            QCOMPARE(editor.Slot[0]->editCena1Zbozi->text(), QStringLiteral("250"));
            editor.editCenaCelk->setValue(700);
            editor.btnSave->click();
            if (editor.isVisible())
                editor.reject();
        });
        program.Tarnovka->btnNovaZakazka->trigger();
        QVERIFY2(dialogs.texts.isEmpty(), qPrintable(dialogs.texts.join('|')));
        Tfrm_vypujcky *list = program.Tarnovka->frmVypujcky;
        QTRY_COMPARE_WITH_TIMEOUT(rows(list->gridRentsLend->model()), 1, 10000);

        // Its calendar shows the rental in red today.
        int itemId = 0;
        {
            QSqlQuery q(env.connection(QStringLiteral("check")));
            QVERIFY(q.exec("SELECT ID FROM GOODS WHERE PUJCENI = 1") && q.next());
            itemId = q.value(0).toInt();
        }
        bool shown = false;
        whenOpens<Tfrm_good>([&](Tfrm_good &editor) {
            const QList<TPlannerItem> today = editor.planner->ItemsOn(Today());
            QCOMPARE(today.size(), 1);
            QCOMPARE(today.first().Color, QColor(255, 0, 0));
            QCOMPARE(today.first().Text, QStringLiteral("Vypůjčené"));
            QVERIFY(!editor.btnSave->isEnabled());
            shown = true;
            editor.reject();
        });
        OpenGoodsEditor(QStringLiteral("SHOW"), itemId);
        QVERIFY(shown);

        // Returned.
        list->gridRentsLend->setCurrentIndex(list->gridRentsLend->model()->index(0, 0));
        dialogs.answers << true;
        whenOpens<Tfrm_vypujcka>([](Tfrm_vypujcka &editor) {
            editor.btnVratit->click();
            editor.btnSave->click();
            if (editor.isVisible())
                editor.reject();
        });
        list->mnuRentsEditClick();
        QTRY_COMPARE_WITH_TIMEOUT(rows(list->gridRentsReturn->model()), 1, 10000);

        // One rental in its history and in its month, nothing in its calendar any more.
        shown = false;
        whenOpens<Tfrm_good>([&](Tfrm_good &editor) {
            QVERIFY(editor.planner->ItemsOn(Today()).isEmpty());
            QCOMPARE(editor.checkVypujcene->text(), QStringLiteral("Momentálně půjčené (0)"));
            QCOMPARE(editor.checkVracene->text(), QStringLiteral("Již vrácené (1)"));
            editor.PageControl->setCurrentIndex(3);
            editor.checkVracene->click();
            QCOMPARE(rows(editor.IBQVypujckyZbozi), 1);
            editor.PageControl->setCurrentIndex(4);
            QCOMPARE(editor.comboRok->currentText(), QString::number(Today().year()));
            const int month = Today().month() - 1;
            QCOMPARE(editor.StringGrid->item(month, 1)->text(), QStringLiteral("1"));
            QCOMPARE(editor.StringGrid->item(12, 1)->text(), QStringLiteral("1"));
            shown = true;
            editor.reject();
        });
        OpenGoodsEditor(QStringLiteral("SHOW"), itemId);
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestGoodsRoad)
#include "tst_goodsroad.moc"
