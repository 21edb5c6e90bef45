// Hostile texts typed into every search box of the program's lists and filter panels: the
// rentals' three searches, the goods and customer searches. Nothing ends the program, no
// statement breaks, nothing is shown to the operator, the connection stays, and the database
// is left as it was.
#include "faults.h"
#include "fixture.h"
#include "hostile.h"

#include "app/globalres.h"
#include "app/main.h"
#include "app/startup.h"
#include "customers/customers.h"
#include "customers/panelZakaznici.h"
#include "goods/goods.h"
#include "goods/panelZbozi.h"
#include "rentals/panelzakazky.h"
#include "rentals/vypujcky.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

namespace {
int rows(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    return model ? model->rowCount() : -1;
}
} // namespace

class TestHostileSearch : public QObject
{
    Q_OBJECT
private slots:
    void everySearchBox()
    {
        TestEnv env;
        env.installLanguages();
        TRecordingDialogs dialogs;
        env.writeSettings("[UsersSettings]\nAutoLoginName=admin\nAutoLoginId=1\n");
        {
            QSqlQuery q(env.connection());
            QVERIFY(q.exec("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                           "VALUES (1, 'Jan O''Neill', 'Stavby \"Novák\"; --', 1, 1, 0, 0)"));
            QVERIFY(q.exec("INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, ZALOHA, "
                           "POCET_PUJC, VYDELANO, REZERVACE) VALUES (1, 'Vrtačka', 'VR-1', 1, 1, 1, 100, 300, 1500, 2000, 0, 0, 0)"));
            QVERIFY(q.exec("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) VALUES (1, 1, 1, 2, 3, 0, '')"));
            QVERIFY(q.exec("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ID_ZBOZI1) "
                           "VALUES (1, 1, 1, CURRENT_TIMESTAMP - 1, CURRENT_TIMESTAMP + 2, 300, 1, 1)"));
        }

        TProgram program({QStringLiteral("lormen")});
        program.Create();
        QVERIFY(program.Start(0));
        QVERIFY(Settings.Database.Connected);
        // After the login, which counts itself.
        const QStringList before = DumpTables(env.connection(QStringLiteral("check")));
        TTarnovka *main = program.Tarnovka;
        auto *rentsPanel = qobject_cast<Tpanel_zakazky *>(main->panelRents);
        auto *goodsPanel = qobject_cast<Tpanel_zbozi *>(main->panelGoods);
        auto *customersPanel = qobject_cast<Tpanel_zakaznici *>(main->panelCustomers);
        QVERIFY(rentsPanel && goodsPanel && customersPanel && main->frmGoods && main->frmCustomers);
        const QList<std::pair<QLineEdit *, QTableView *>> boxes = {
            {rentsPanel->editSearchRents1, main->frmVypujcky->gridRentsLend},
            {rentsPanel->editSearchRents2, main->frmVypujcky->gridRentsLend},
            {rentsPanel->editSearchRents3, main->frmVypujcky->gridRentsLend},
            {goodsPanel->editSearchOrder, main->frmGoods->gridGoods},
            {customersPanel->editSearchCustomers, main->frmCustomers->gridCustomers}};

        int cases = 0;
        QStringList failures;
        for (const THostileText &hostile : HostileTexts()) {
            for (const auto &[box, grid] : boxes) {
                ++cases;
                // Typed (each keystroke searches) and pasted at once.
                box->clear();
                for (const QChar ch : hostile.text.left(40)) {
                    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QCoreApplication::sendEvent(box, &key);
                }
                box->setText(hostile.text);
                const QString where = hostile.name + QStringLiteral(" in ") + box->objectName();
                if (!dialogs.texts.isEmpty() || !dialogs.errors.isEmpty())
                    failures << where + QStringLiteral(": ") + (dialogs.texts + dialogs.errors).join('|').left(200);
                if (!Settings.Database.Connected)
                    failures << where + QStringLiteral(": disconnected");
                if (rows(grid) < 0)
                    failures << where + QStringLiteral(": the list lost its rows");
                dialogs.texts.clear();
                dialogs.errors.clear();
                if (!Settings.Database.Connected)
                    main->ConnectOpenDB();
            }
        }
        for (const auto &[box, grid] : boxes)
            box->clear();
        // Searches that ought to find: the quote, the double quote, the Czech letter.
        rentsPanel->editSearchRents1->setText(QStringLiteral("o'neill"));
        QCOMPARE(rows(main->frmVypujcky->gridRentsLend), 1);
        customersPanel->editSearchCustomers->setText(QStringLiteral("\"novak\"; --"));
        QCOMPARE(rows(main->frmCustomers->gridCustomers), 1);
        goodsPanel->editSearchOrder->setText(QStringLiteral("VRTACKA"));
        QCOMPARE(rows(main->frmGoods->gridGoods), 1);

        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(DumpTables(env.connection(QStringLiteral("check"))), before);
        qInfo("%d hostile searches in %d boxes: 0 failures, 0 crashes, the database as it was", cases, int(boxes.size()));
    }
};

QTEST_MAIN(TestHostileSearch)
#include "tst_hostilesearch.moc"
