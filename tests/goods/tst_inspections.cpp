// The window of due inspections against a real database: which controls it lists with their
// days left, its sorts and search, the editor it opens, the reload after a change, and the
// start-up reminder's one question that opens it (or, declined, the questions about each item).
#include "fixture.h"

#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/texttemplate.h"
#include "data/datmod_znozi.h"
#include "data/goodslist.h"
#include "goods/goods.h"
#include "goods/inspections.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {
void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
}

// The control dated `days` from today (no date for a null variant).
QVariant dated(const QVariant &days)
{
    // A null count becomes a null QVariant that still carries the QDateTime type, so the bound
    // KONTROLA column is stored as NULL and the item has no such control.
    if (days.isNull())
        return QVariant(QMetaType(QMetaType::QDateTime));
    // The control falls at midnight of the day. With the clock at 10 March 2027, -3 gives 7 March
    // 2027 00:00, which the list shows as "07.03.2027".
    return QDateTime(Today().addDays(days.toInt()), QTime(0, 0));
}

// One GOODS row to seed, with up to two controls, each given as days from today and a text.
struct TItem
{
    int id;
    QString nazev, kod1;
    QVariant days1, days2; // control dates from today; null: none
    QString popis1, popis2;
};

// Today is fixed; the reminder warns 14 days ahead.
const QList<TItem> items = {
    {1, QStringLiteral("Čerpadlo"), QStringLiteral("C-1"), -3, QVariant(), QStringLiteral("Revize elektro"), QString()},
    {2, QStringLiteral("Cirkulárka"), QStringLiteral("C-2"), 0, 40, QStringLiteral("Kontrola kotouče"), QStringLiteral("Revize")},
    {3, QStringLiteral("Hever"), QStringLiteral("H-1"), 5, 14, QStringLiteral("Tlaková zkouška"), QStringLiteral("Těsnění")},
    {4, QStringLiteral("Žebřík"), QStringLiteral("Z-1"), 15, QVariant(), QStringLiteral("Příčky"), QString()},
    {5, QStringLiteral("Bruska"), QStringLiteral("B-1"), QVariant(), QVariant(), QString(), QString()},
    {6, QStringLiteral("Úhlová bruska"), QStringLiteral("U-1"), QVariant(), -30, QString(), QStringLiteral("Kartáče")},
};

// "id/control" of each row of the list, fetched to the end.
QStringList rowsOf(TGoodsListModel *model)
{
    // The model may load its rows in batches, so it is fetched to the end before counting;
    // otherwise the later rows would be missing from the comparison.
    while (model->canFetchMore())
        model->fetchMore();
    QStringList rows;
    // Each listed row is one control of one item, so item 3 with both controls due gives "3/1" and
    // "3/2".
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringLiteral("%1/%2").arg(model->Value(row, QStringLiteral("ID")).toInt())
                    .arg(model->Value(row, QStringLiteral("KONTROLA")).toInt());
    return rows;
}
} // namespace

// The environment, main data module, fixed clock and seeded database are shared by all the tests,
// while the window is rebuilt before each test. Any test that changes GOODS must therefore restore
// it.
class TestInspections : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TFixedClock> clock;
    std::unique_ptr<Tfrm_kontroly> form;
    // The (mode, id) pairs the window asks to open, recorded by the OpenEditor hook set in init()
    // instead of showing a real editor.
    QList<QPair<QString, int>> opened;

    TGoodsListModel *list() const { return form->Lists->IBQKontroly; }

private slots:
    // The fixed clock must exist before the items are inserted, because dated() reads Today().
    // RefreshData runs after the inserts so the lists see the seeded rows.
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        LanguageString.Load(TLanguageFile(QStringLiteral("czech.ini")));
        clock = std::make_unique<TFixedClock>(QDateTime(QDate(2027, 3, 10), QTime(10, 30)));
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        QVERIFY(module->ConnectDatabase(Settings.Database.Path));
        Settings.Database.Connected = true;
        SetDataModule_zbozi(new TDataModule_zbozi(*module, module.get()));
        for (const TItem &item : items)
            exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, KOD1, KONTROLA1, KONTROLA2, "
                                "KONTROLA1_POPIS, KONTROLA2_POPIS) VALUES (?, 1, 1, ?, ?, ?, ?, ?, ?)"),
                 {item.id, item.nazev, item.kod1, dated(item.days1), dated(item.days2), item.popis1, item.popis2});
        module->RefreshData();
    }

    // The window holds a reference to the module, so it goes first; the environment, which holds
    // the database, goes last.
    void cleanupTestCase()
    {
        form.reset();
        module.reset();
        dialogs.reset();
        clock.reset();
        env.reset();
    }

    // Each test starts from the same settings and empty dialog records, since the tests change
    // RemindDays and RequireLogin. A fresh window also means no sort clicks carry over from an
    // earlier test.
    void init()
    {
        Settings.Users.RequireLogin = false;
        Settings.User = TUser();
        Settings.RemindControls = true;
        Settings.RemindDays = 14;
        Settings.Database.Connected = true;
        opened.clear();
        dialogs->texts.clear();
        dialogs->questions.clear();
        dialogs->answers.clear();
        dialogs->choices.clear();
        form = std::make_unique<Tfrm_kontroly>(*module);
        form->OpenEditor = [this](const QString &mode, int id) { opened.append({mode, id}); };
        form->Jazyk(QStringLiteral("czech.ini"));
        form->ViewKontroly();
    }

    void cleanup() { form.reset(); }

    // Overdue, due today, within the days and on the last of them are listed; a later control
    // and an item without controls are not. Days left count from today, negative when overdue.
    void rows()
    {
        // Today is 10 March and the window spans 14 days. The controls at -30, -3, 0, 5 and 14
        // days are listed, in date order, while item 4 at 15 days and item 5, which has no
        // controls, are left out.
        QCOMPARE(rowsOf(list()), (QStringList{"6/2", "1/1", "2/1", "3/1", "3/2"}));
        QCOMPARE(form->Count(), 5);
        const QList<int> days = {-30, -3, 0, 5, 14};
        for (int row = 0; row < days.size(); ++row)
            QCOMPARE(list()->Value(row, QStringLiteral("DNY")).toInt(), days.at(row));
        QCOMPARE(list()->Value(0, QStringLiteral("POPIS")).toString(), QStringLiteral("Kartáče"));
        QCOMPARE(list()->Value(0, QStringLiteral("KOD1")).toString(), QStringLiteral("U-1"));
        // The date shows as a day.
        const int dateColumn = list()->FieldColumn(QStringLiteral("DATUM"));
        QCOMPARE(list()->index(1, dateColumn).data().toString(), QStringLiteral("07.03.2027"));
        QCOMPARE(form->StatusPanel0->text(), QStringLiteral(" Kontrol k provedení: 5"));

        // The reminder's days decide the window's end.
        Settings.RemindDays = 4;
        // With 4 days, the controls at 5 and 14 days fall outside the window, and only the overdue
        // control and the one due today remain.
        form->ViewKontroly();
        QCOMPARE(rowsOf(list()), (QStringList{"6/2", "1/1", "2/1"}));
    }

    // Each row gives a header column, the number of clicks on it, the direction expected after
    // those clicks, and the expected row order.
    void sort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("desc");
        QTest::addColumn<QStringList>("expected");
        // Czech order of names and texts: C before Č, Ú with U; equal values by item, then control.
        const QStringList byCode = {"1/1", "2/1", "3/1", "3/2", "6/2"};
        // Cirkulárka (2) comes before Čerpadlo (1) because C sorts before Č, and Úhlová bruska (6)
        // comes after Hever because Ú sorts with U.
        const QStringList byName = {"2/1", "1/1", "3/1", "3/2", "6/2"};
        // Kartáče, Kontrola kotouče, Revize elektro, Těsnění, Tlaková zkouška: ě sorts as e, so
        // Těsnění comes before Tlaková.
        const QStringList byText = {"6/2", "2/1", "1/1", "3/2", "3/1"};
        const QStringList byDate = {"6/2", "1/1", "2/1", "3/1", "3/2"};
        // Takes its list by value, so reversing it leaves the shared expected lists unchanged.
        const auto reversed = [](QStringList list) {
            std::reverse(list.begin(), list.end());
            return list;
        };
        QTest::newRow("code") << 0 << 1 << false << byCode;
        QTest::newRow("code, clicked again") << 0 << 2 << true << reversed(byCode);
        QTest::newRow("name") << 1 << 1 << false << byName;
        QTest::newRow("name, clicked again") << 1 << 2 << true << reversed(byName);
        QTest::newRow("control text") << 2 << 1 << false << byText;
        QTest::newRow("control text, clicked again") << 2 << 2 << true << reversed(byText);
        // The list opens sorted by the date: its first click turns the direction.
        QTest::newRow("as opened") << 3 << 0 << false << byDate;
        QTest::newRow("date") << 3 << 1 << true << reversed(byDate);
        QTest::newRow("date, clicked again") << 3 << 2 << false << byDate;
        // Days left come from the same date, so this column gives the date order, but it starts
        // ascending on its first click.
        QTest::newRow("days left") << 4 << 1 << false << byDate;
        QTest::newRow("days left, clicked again") << 4 << 2 << true << reversed(byDate);
    }

    // The clicks go to a freshly built window, so the final direction depends only on this row's
    // click count. The sort field must also match the field mapped to the clicked column.
    void sort()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        for (int i = 0; i < clicks; ++i)
            form->gridKontrolyTitleClick(column);
        QTEST(rowsOf(list()), "expected");
        QTEST(form->Sort.Desc, "desc");
        QCOMPARE(form->Sort.Field, InspectionColumnFields.at(column));
    }

    // Bruska (5) has no control in the window, so "bruska" finds only Úhlová bruska. The second
    // item's "Revize" is 40 days out, so "revize" finds only item 1.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name without diacritics, capitals") << "CERPADLO" << QStringList{"1/1"};
        QTest::newRow("part of a name") << "bruska" << QStringList{"6/2"};
        QTest::newRow("code") << "h-1" << QStringList{"3/1", "3/2"};
        QTest::newRow("control text") << "revize" << QStringList{"1/1"};
        QTest::newRow("control text of the second control") << "tesneni" << QStringList{"3/2"};
        QTest::newRow("nothing") << "kolo" << QStringList{};
        // The text is searched for as it stands and matches nothing. The count of five checked
        // after the search in search() shows the GOODS rows are still there.
        QTest::newRow("statement") << "x'; DELETE FROM GOODS; --" << QStringList{};
        QTest::newRow("characters the database cannot hold") << "漢字" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, text);
        form->editSearch->setText(text);
        QTEST(rowsOf(list()), "expected");
        // Clearing the search brings back all five rows, leaving no filter for the next row of
        // data.
        form->editSearch->clear();
        QCOMPARE(rowsOf(list()).size(), 5);
    }

    void doubleClickOpensTheItem()
    {
        // In date order, row 3 is item 3's first control, so the window must open item 3.
        form->gridKontroly->selectionModel()->setCurrentIndex(list()->index(3, 1), QItemSelectionModel::ClearAndSelect
                                                                                         | QItemSelectionModel::Rows);
        form->gridDblClick();
        QCOMPARE(opened, (QList<QPair<QString, int>>{{"EDIT", 3}}));
        // Nobody logged in where a login is required: for viewing only.
        Settings.Users.RequireLogin = true;
        form->gridDblClick();
        QCOMPARE(opened.last(), (QPair<QString, int>{"SHOW", 3}));
    }

    void reloadsAfterAChange()
    {
        // Two days out puts item 5's first control between the one due today (2/1) and the one in
        // five days (3/1).
        exec(QStringLiteral("UPDATE GOODS SET KONTROLA1=? WHERE ID=5"), {dated(2)});
        module->RefreshData();
        QCOMPARE(rowsOf(list()), (QStringList{"6/2", "1/1", "2/1", "5/1", "3/1", "3/2"}));
        // Restores the shared database so the later tests still see five controls.
        exec(QStringLiteral("UPDATE GOODS SET KONTROLA1=NULL WHERE ID=5"));
        module->RefreshData();
        QCOMPARE(rowsOf(list()).size(), 5);
    }

    // The expected sentences use one Czech form for 1, another for 2 to 4, and a third for 5, 12
    // and 22.
    void countedTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1") << 1 << "1 kontrola zboží je prošlá nebo se blíží.";
        QTest::newRow("2") << 2 << "2 kontroly zboží jsou prošlé nebo se blíží.";
        QTest::newRow("4") << 4 << "4 kontroly zboží jsou prošlé nebo se blíží.";
        QTest::newRow("5") << 5 << "5 kontrol zboží je prošlých nebo se blíží.";
        QTest::newRow("12") << 12 << "12 kontrol zboží je prošlých nebo se blíží.";
        QTest::newRow("22") << 22 << "22 kontrol zboží je prošlých nebo se blíží.";
    }

    void countedTexts()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        const TLanguageFile file(QStringLiteral("czech.ini"));
        const auto text = CountTemplate(count, file.Text(QStringLiteral("frmGoods"), QStringLiteral("STR_KONTROLY_TEXT1")),
                                        file.Text(QStringLiteral("frmGoods"), QStringLiteral("STR_KONTROLY_TEXT2")),
                                        file.Text(QStringLiteral("frmGoods"), QStringLiteral("STR_KONTROLY_TEXT5")));
        // Only the start is compared, because the reminder's full text adds the question after
        // this sentence.
        QVERIFY2(text.startsWith(expected), qPrintable(text));
    }

    // At start-up one question: taken, it opens the window and asks nothing more about the
    // controls; declined, the questions about each item follow.
    void reminderAsksOnceFirst()
    {
        // A goods window on the same module. Its ShowKontroly hook counts the times it would open
        // the inspections window.
        Tfrm_goods goods(*module);
        goods.Jazyk(QStringLiteral("czech.ini"));
        int shown = 0;
        goods.ShowKontroly = [&shown] { ++shown; };
        const QString first =
            QStringLiteral("5 kontrol zboží je prošlých nebo se blíží. Chcete zobrazit seznam kontrol k provedení?");

        // The recorded dialogs hand out the answers in order; a single yes answers the first
        // question.
        dialogs->answers = {true};
        goods.Kontroly();
        QCOMPARE(dialogs->questions, QStringList{first});
        QCOMPARE(shown, 1);

        dialogs->questions.clear();
        dialogs->answers = {false};
        goods.Kontroly();
        QCOMPARE(shown, 1);
        // The first question plus one question for each of the five listed controls. The second
        // question is about item 1's first control.
        QCOMPARE(dialogs->questions.size(), 6);
        QCOMPARE(dialogs->questions.first(), first);
        QCOMPARE(dialogs->questions.at(1), QStringLiteral("Zboží „Čerpadlo“ má prošlou kontrolu č. 1. Chcete zboží otevřít?"));

        // The goods menu's item opens the window too.
        goods.mnuGoodsKontroly->trigger();
        QCOMPARE(shown, 2);
    }

    // The window as the staff see it, for the documentation.
    void screenshot()
    {
        // Without a target directory the test is skipped; with one, it saves a 760×300 picture of
        // the shown window.
        const QString directory = qEnvironmentVariable("LORMEN_SCREENSHOTS");
        if (directory.isEmpty())
            QSKIP("LORMEN_SCREENSHOTS is not set");
        form->resize(760, 300);
        form->show();
        QVERIFY(form->grab().save(QDir(directory).filePath(QStringLiteral("inspections.png"))));
    }
};

QTEST_MAIN(TestInspections)
#include "tst_inspections.moc"
