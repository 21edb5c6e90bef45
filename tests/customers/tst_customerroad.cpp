// The road of a new customer through the real program: entered from the main window's
// button, offered in the rental editor after the database event, renting (shown from the
// rental editor), returning, and then one rental in its history and in its year.
#include "app/clock.h"
#include "fixture.h"

#include "app/globalres.h"
#include "shell/main.h"
#include "shell/startup.h"
#include "customers/zakaznik.h"
#include "data/datm_zakaznik.h"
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

// The row of the rental editor's customer list holding this name (-1: none).
int customerRow(const QString &name)
{
    QSqlQueryModel *list = DataModule_zakaznik().IBQCustomersVyber;
    for (int r = 0; r < rows(list); ++r)
        if (list->index(r, TDataModule_zakaznik::colJmeno).data().toString() == name)
            return r;
    return -1;
}
} // namespace

class TestCustomerRoad : public QObject
{
    Q_OBJECT
private slots:
    void newCustomerRentsAndReturns()
    {
        // A day in the middle of a month: the rental's period and its overview lie in one month.
        const TFixedClock clock(QDateTime(QDate(2027, 6, 15), QTime(12, 0)));
        TestEnv env;
        env.installLanguages();
        TRecordingDialogs dialogs;
        env.writeSettings("[UsersSettings]\nAutoLoginName=admin\nAutoLoginId=1\nRequireLogin=True\n");
        {
            QSqlQuery q(env.connection());
            QVERIFY(q.exec("INSERT INTO GOODS (ID, NAZEV, ID_TYP, ID_STAV, CENA1, CENA2, CENA3, ZALOHA, PUJCENI, "
                           "REZERVACE, POCET_PUJC, VYDELANO) VALUES (1, 'Kolo', 1, 1, 100, 200, 300, 500, -1, 0, 0, 0)"));
        }
        TProgram program({QStringLiteral("lormen")});
        program.Create();
        QVERIFY(program.Start(0));
        QVERIFY(Settings.Database.Connected);
        const QString name = QStringLiteral("Žaneta O'Ďáblová");

        // Entered from the main window's button.
        bool entered = false;
        whenOpens<Tfrm_zakaznik>([&](Tfrm_zakaznik &editor) {
            QCOMPARE(editor.Rezim, QStringLiteral("INSERT"));
            QCOMPARE(editor.windowTitle(), QStringLiteral("Zákazník"));
            editor.editJmeno->setText(name);
            editor.editTel1->setText(QStringLiteral("+420 603 111 222"));
            editor.btnSave->click();
            entered = editor.result() == QDialog::Accepted;
            if (editor.isVisible())
                editor.reject();
        });
        program.Tarnovka->btnNovyZakaznik->trigger();
        QVERIFY2(dialogs.texts.isEmpty() && dialogs.errors.isEmpty(), qPrintable((dialogs.texts + dialogs.errors).join('|')));
        QVERIFY(entered);
        int customerId = 0;
        {
            QSqlQuery q(env.connection(QStringLiteral("check")));
            QVERIFY(q.exec("SELECT MAX(ID) FROM CUSTOMERS") && q.next());
            customerId = q.value(0).toInt();
        }
        // The rental editor's customer list offers the customer once the event has reloaded it.
        QTRY_VERIFY_WITH_TIMEOUT(customerRow(name) >= 0, 10000);

        // Rents; the rental editor shows the chosen customer in the customer editor.
        bool shownFromRental = false;
        whenOpens<Tfrm_vypujcka>([&](Tfrm_vypujcka &editor) {
            emit editor.comboJmeno->activated(editor.comboJmeno->findText(name));
            QCOMPARE(editor.Zakaznik.ID, customerId);
            whenOpens<Tfrm_zakaznik>([&](Tfrm_zakaznik &customer) {
                QCOMPARE(customer.Rezim, QStringLiteral("SHOW_ZVYPUJCEK"));
                QCOMPARE(customer.editJmeno->text(), name);
                QVERIFY(!customer.btnSave->isEnabled());
                shownFromRental = true;
                customer.reject();
            }, &editor);
            editor.btnShowZakaznik->click();
            editor.Slot[0]->checkZbozi->setChecked(true);
            editor.checkZboziClick(0);
            emit editor.Slot[0]->comboNazevZbozi->activated(editor.Slot[0]->comboNazevZbozi->findText(QStringLiteral("Kolo")));
            editor.editCenaCelk->setValue(700.5);
            editor.btnSave->click();
            if (editor.isVisible())
                editor.reject();
        });
        program.Tarnovka->btnNovaZakazka->trigger();
        QVERIFY2(dialogs.texts.isEmpty(), qPrintable(dialogs.texts.join('|')));
        QVERIFY(shownFromRental);
        Tfrm_vypujcky *list = program.Tarnovka->frmVypujcky;
        QTRY_COMPARE_WITH_TIMEOUT(rows(list->gridRentsLend->model()), 1, 10000);

        bool shown = false;
        whenOpens<Tfrm_zakaznik>([&](Tfrm_zakaznik &editor) {
            QCOMPARE(editor.checkVypujcene->text(), QStringLiteral("Momentálně půjčené (1)"));
            QCOMPARE(editor.checkVracene->text(), QStringLiteral("Již vrácené (0)"));
            shown = true;
            editor.reject();
        });
        OpenCustomerEditor(QStringLiteral("SHOW"), customerId);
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

        // One rental in its history and in this month of its year.
        shown = false;
        whenOpens<Tfrm_zakaznik>([&](Tfrm_zakaznik &editor) {
            QCOMPARE(editor.checkVypujcene->text(), QStringLiteral("Momentálně půjčené (0)"));
            QCOMPARE(editor.checkVracene->text(), QStringLiteral("Již vrácené (1)"));
            editor.PageControl->setCurrentIndex(2);
            editor.checkVracene->click();
            QCOMPARE(rows(editor.IBQVypujckyZakaznika), 1);
            editor.PageControl->setCurrentIndex(3);
            QCOMPARE(editor.comboRok->currentText(), QString::number(Today().year()));
            const int month = Today().month() - 1;
            QCOMPARE(editor.StringGrid->item(month, 2)->text(), QStringLiteral("1"));
            QCOMPARE(editor.StringGrid->item(12, 2)->text(), QStringLiteral("1"));
            // 700.50 counts as 700 (halves to the even neighbour).
            QCOMPARE(editor.StringGrid->item(month, 1)->text(), QStringLiteral("700"));
            shown = true;
            editor.reject();
        });
        OpenCustomerEditor(QStringLiteral("SHOW"), customerId);
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestCustomerRoad)
#include "tst_customerroad.moc"
