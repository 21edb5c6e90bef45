// Rentals past their planned return against a real database: their mark and colour in the
// rentals list as the clock passes the return, the box that keeps only them, and their count
// in the events panel.
#include "fixture.h"
#include "rentalsfixture.h"

#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/registerlook.h"
#include "data/rentlist.h"
#include "online/panelUdalosti.h"
#include "rentals/vypujcky.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {
// Out: 301 due at noon, 302 due in the evening, 303 two days later; 304 returned long ago.
const QDate day(2031, 3, 14);
const QDateTime noon(day, QTime(12, 0));
struct TRentRow
{
    int id, evid, stav;
    QDateTime until;
    const char *name;
};
const TRentRow rentRows[] = {{1, 301, 1, noon, "Adam"},
                             {2, 302, 1, QDateTime(day, QTime(18, 30)), "Běla"},
                             {3, 303, 1, noon.addDays(2), "Cyril"},
                             {4, 304, 0, noon.addDays(-30), "Dana"}};
} // namespace

class TestPoTerminu : public QObject, private TRentalsFixture
{
    Q_OBJECT

    std::unique_ptr<Tfrm_vypujcky> form;

    void addRent(int id, int evid, int stav, const QDateTime &until, const QString &name)
    {
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (?, 1)"), {id});
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, ZAK_JMENO, ID_ZBOZI1, "
                            "CIS_FAKT) VALUES (?, ?, ?, ?, ?, ?, ?, '')"),
             {id, evid, stav, until.addDays(-3), until, name, id});
    }

    // The evidence numbers of a list, every row fetched.
    static QList<int> evids(TRentListModel *model)
    {
        while (model->canFetchMore())
            model->fetchMore();
        QList<int> numbers;
        for (int row = 0; row < model->rowCount(); ++row)
            numbers << model->Value(row, QStringLiteral("EVID_CISLO")).toInt();
        return numbers;
    }

    TRentListModel *lend() const { return form->Lists->IBQVypujckyP; }

    int rowOf(TRentListModel *model, int evid) const
    {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->Value(row, QStringLiteral("EVID_CISLO")).toInt() == evid)
                return row;
        return -1;
    }

private slots:
    void initTestCase()
    {
        startModules();
        QVERIFY(ConnectAsProgram(*module));
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV) VALUES (1, 1, 1, 'Kolo')"));
        for (const TRentRow &r : rentRows)
            addRent(r.id, r.evid, r.stav, r.until, QString::fromUtf8(r.name));
        module->RefreshData();
    }

    void cleanupTestCase()
    {
        form.reset();
        SetNow(QDateTime());
        stopModules();
    }

    void init()
    {
        Settings.Users.RequireLogin = false;
        Settings.OverdueColor = QColor(255, 190, 190);
        form = std::make_unique<Tfrm_vypujcky>(*module);
    }

    void cleanup()
    {
        form.reset();
        SetNow(QDateTime());
    }

    // A rental out is marked from the minute after its planned return on; a returned one never.
    void markFollowsTheClock_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<int>>("overdue");
        QTest::newRow("before the first return") << noon.addSecs(-60) << QList<int>{};
        QTest::newRow("at the return") << noon << QList<int>{};
        QTest::newRow("a minute later") << noon.addSecs(60) << QList<int>{301};
        QTest::newRow("late evening") << QDateTime(day, QTime(23, 0)) << QList<int>{301, 302};
        QTest::newRow("three days later") << noon.addDays(3) << QList<int>{301, 302, 303};
    }
    void markFollowsTheClock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QList<int>, overdue);
        form->ViewRents(0);
        SetNow(now);
        const int evidColumn = lend()->FieldColumn(QStringLiteral("EVID_CISLO"));
        const int nameColumn = lend()->FieldColumn(QStringLiteral("ZAK_JMENO"));
        QList<int> marked;
        for (TRentListModel *list : {form->Lists->IBQVypujckyP, form->Lists->IBQVypujckyV}) {
            evids(list);
            for (int row = 0; row < list->rowCount(); ++row) {
                const QVariant background = list->index(row, nameColumn).data(Qt::BackgroundRole);
                const QVariant icon = list->index(row, evidColumn).data(Qt::DecorationRole);
                QCOMPARE(list->Overdue(row), background == QVariant(Settings.OverdueColor));
                QCOMPARE(list->Overdue(row), !icon.isNull());
                QVERIFY(list->index(row, nameColumn).data(Qt::DecorationRole).isNull());
                if (list->Overdue(row))
                    marked << list->Value(row, QStringLiteral("EVID_CISLO")).toInt();
            }
        }
        std::sort(marked.begin(), marked.end());
        QCOMPARE(marked, overdue);
    }

    // The colour is the settings' at the time the row is drawn.
    void colourFromTheSettings()
    {
        form->ViewRents(0);
        SetNow(noon.addDays(1));
        evids(lend());
        Settings.OverdueColor = QColor(20, 20, 120);
        const QModelIndex cell = lend()->index(rowOf(lend(), 301), lend()->FieldColumn(QStringLiteral("ZAK_JMENO")));
        QCOMPARE(cell.data(Qt::BackgroundRole), QVariant(QColor(20, 20, 120)));
        QCOMPARE(cell.data(Qt::ForegroundRole), QVariant(QColor(Qt::white)));
    }

    // The box keeps exactly the rentals overdue at the clock in the out-now list, in every
    // order; the returned list stays whole.
    void filterShowsExactlyTheOverdue_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("desc");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("none yet") << noon << "EVID_CISLO" << false << QList<int>{};
        QTest::newRow("one") << noon.addSecs(60) << "EVID_CISLO" << false << QList<int>{301};
        QTest::newRow("two, by number down") << QDateTime(day, QTime(23, 0)) << "EVID_CISLO" << true
                                             << QList<int>{302, 301};
        QTest::newRow("all, by name") << noon.addDays(3) << "ZAK_JMENO" << false << QList<int>{301, 302, 303};
        QTest::newRow("all, by goods") << noon.addDays(3) << "Z1_NAZEV" << false << QList<int>{301, 302, 303};
    }
    void filterShowsExactlyTheOverdue()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, field);
        QFETCH(bool, desc);
        QFETCH(QList<int>, shown);
        SetNow(now);
        form->SortLend = TRentSort{field, desc};
        form->checkPoTerminu->setChecked(true);
        form->ViewRents(0);
        QList<int> listed = evids(lend());
        if (field == QLatin1String("Z1_NAZEV")) // one goods name: the order among them is the database's
            std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, shown);
        QCOMPARE(evids(form->Lists->IBQVypujckyV), QList<int>{304});
        form->checkPoTerminu->setChecked(false);
        QCOMPARE(evids(lend()).size(), 3);
    }

    // A reload (another workstation's change) keeps the box and asks the clock again.
    void reloadKeepsTheFilter()
    {
        SetNow(noon.addSecs(60));
        form->checkPoTerminu->setChecked(true);
        QCOMPARE(evids(lend()), QList<int>{301});
        SetNow(noon.addDays(3));
        module->RefreshData();
        QCOMPARE(evids(lend()), (QList<int>{301, 302, 303}));
    }

    // The events panel counts the rentals overdue in words, as the clock moves on and as
    // another workstation's change arrives.
    void eventsPanelCount_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("byClock"); // when the clock has moved on
        QTest::addColumn<int>("extra");       // more rentals overdue another workstation adds
        QTest::addColumn<QString>("afterReload");
        const QString none = QStringLiteral("0 vypůjček po termínu vrácení");
        const QString one = QStringLiteral("1 vypůjčka po termínu vrácení");
        const QString two = QStringLiteral("2 vypůjčky po termínu vrácení");
        const QString three = QStringLiteral("3 vypůjčky po termínu vrácení");
        const QString four = QStringLiteral("4 vypůjčky po termínu vrácení");
        const QString five = QStringLiteral("5 vypůjček po termínu vrácení");
        QTest::newRow("none") << noon << none << 0 << none;
        QTest::newRow("one") << noon.addSecs(60) << one << 0 << one;
        QTest::newRow("two, then four") << QDateTime(day, QTime(23, 0)) << two << 2 << four;
        QTest::newRow("three, then five") << noon.addDays(3) << three << 2 << five;
    }
    void eventsPanelCount()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, byClock);
        QFETCH(int, extra);
        QFETCH(QString, afterReload);
        Tpanel_udalosti panel;
        SetNow(noon.addSecs(-3600));
        panel.FormShow();
        QCOMPARE(panel.lblPoTerminu->text(), QStringLiteral("0 vypůjček po termínu vrácení"));
        SetNow(now);
        panel.TimerMainTimer(); // the panel's own recount
        QCOMPARE(panel.lblPoTerminu->text(), byClock);
        for (int k = 0; k < extra; ++k)
            addRent(40 + k, 400 + k, 1, noon.addDays(-1), QStringLiteral("Jiná stanice"));
        module->RefreshData(); // what the event of that commit brings
        QCOMPARE(panel.lblPoTerminu->text(), afterReload);
        for (int k = 0; k < extra; ++k) {
            exec(QStringLiteral("DELETE FROM RENT WHERE ID = ?"), {40 + k});
            exec(QStringLiteral("DELETE FROM RENT_GOOD WHERE ID = ?"), {40 + k});
        }
        module->RefreshData();
    }

    // With LORMEN_SCREENSHOTS set: the out-now list with rentals overdue, for the documentation.
    void screenshot()
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("LORMEN_SCREENSHOTS is not set");
        form->Jazyk(QStringLiteral("czech.ini"));
        SetNow(QDateTime(day, QTime(23, 0)));
        form->ViewRents(0);
        form->resize(900, 260);
        form->show();
        form->gridRentsLend->setCurrentIndex(form->gridRentsLend->model()->index(2, 0));
        QVERIFY(form->grab().save(folder + QStringLiteral("/rentals-overdue.png")));
    }
};

QTEST_MAIN(TestPoTerminu)
#include "tst_poterminu.moc"
