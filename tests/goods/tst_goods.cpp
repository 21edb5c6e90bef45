// The goods list against a real database: the list statement with its filter, search and
// sorts, colours and marks, the status bar, the commands with the login guard, deleting,
// the filter panel with its boxes, the charts, the control reminder and the main window's
// wiring.
#include "app/clock.h"
#include "fixture.h"
#include "app/amount.h"

#include "app/colortext.h"
#include "app/datamod_main.h"
#include "app/floatpanel.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/localisation.h"
#include "app/registerlook.h"
#include "shell/main.h"
#include "data/datmod_user.h"
#include "data/datmod_znozi.h"
#include "data/goodslist.h"
#include "goods/controldue.h"
#include "goods/goods.h"
#include "goods/panelZbozi.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBox>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {
void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
}

int countOf(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
    // The -1 for a query with no row keeps a missing result apart from a real count of zero, so a
    // COUNT check cannot pass by accident.
    return query.next() ? query.value(0).toInt() : -1;
}

// The items, by ID. Names show Czech order (C before Č, Ch after H, Ú with U, Ž after Z).
enum Item { Cerpadlo = 1, Cirkularka, Hever, Chladnicka, Zebrik, Bruska, Vrtacka };

// One GOODS row as insertItems writes it: type, state, pujceni, nazev, kod1, kod2, pocet and
// vydelano go to ID_TYP, ID_STAV, PUJCENI, NAZEV, KOD1, KOD2, POCET_PUJC and VYDELANO.
struct TItem
{
    int id, type, state, pujceni;
    QString nazev, kod1, kod2;
    int pocet;
    double vydelano;
};

// The values serve the checks below. Pujceni of -1, 0 and 1 give the no-mark, free and rented
// cells. Type 2 and state 2 meet on Hever only. Žebřík's first code is the long digit code the
// scanned-code search finds. The last name holds a quote, a double quote, a semicolon and two
// dashes. Pocet and vydelano set the chart order, e.g. Hever's 9 rentals top the first chart.
const QList<TItem> items = {
    {Cerpadlo, 1, 1, -1, QStringLiteral("čerpadlo"), QStringLiteral("C-1"), QStringLiteral("ID-1"), 0, 0},
    {Cirkularka, 2, 1, 0, QStringLiteral("Cirkulárka"), QStringLiteral("C-2"), QStringLiteral("ID-2"), 5, 1500.5},
    {Hever, 2, 2, 1, QStringLiteral("Hever"), QStringLiteral("H-1"), QStringLiteral("ID-3"), 9, 300},
    {Chladnicka, 1, 2, 1, QStringLiteral("Chladnička"), QStringLiteral("C-3"), QStringLiteral("ID-4"), 2, 4000},
    {Zebrik, 3, 3, 0, QStringLiteral("Žebřík"), QStringLiteral("8594001234567"), QStringLiteral("ID-5"), 7, 100},
    {Bruska, 3, 1, -1, QStringLiteral("Úhlová bruska"), QStringLiteral("U-1"), QStringLiteral("ID-6"), 1, 50},
    {Vrtacka, 1, 1, 0, QStringLiteral("O'Neill \"vrtačka\"; --"), QStringLiteral("V-1"), QStringLiteral("ABX-77"), 3, 700},
};

// Item names by ID, in the order given.
QStringList namesOf(const QList<int> &ids)
{
    // The outer loop runs over the IDs, so the names keep the order asked for and an unknown ID
    // adds nothing; the tests compare these name lists, so a wrong order shows up as names.
    QStringList names;
    for (int id : ids)
        for (const TItem &item : items)
            if (item.id == id)
                names << item.nazev;
    return names;
}

// The IDs of a list model, fetched to the end.
QList<int> idsOf(QSqlQueryModel *model)
{
    // QSqlQueryModel loads rows in batches and rowCount counts only what it has loaded, so the
    // model is fetched to the end before counting.
    while (model->canFetchMore())
        model->fetchMore();
    QList<int> ids;
    // The ID column is found by name in the record, so the helper works whatever column order the
    // statement selects.
    const int column = model->record().indexOf(QStringLiteral("ID"));
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->index(row, column).data().toInt();
    return ids;
}

// Opens a throwaway list model on the statement and returns its IDs in the statement's order; the
// model goes when the function returns.
QList<int> run(const TSqlText &statement)
{
    TGoodsListModel model;
    model.Open(statement);
    return idsOf(&model);
}

// "2,1,4" gives {2, 1, 4}; SkipEmptyParts turns an empty string into an empty list, which is how
// an empty expected column stands for no rows.
QList<int> listOf(const QString &numbers)
{
    QList<int> list;
    for (const QString &number : numbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << number.toInt();
    return list;
}

// Midnight of Today() moved by the given days, as a date-time for the reservation and control
// columns; e.g. today(-3) is midnight three days back.
QDateTime today(int days = 0)
{
    return QDateTime(Today().addDays(days), QTime(0, 0));
}
} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around each. All of
// them share one database, and the seven goods from insertItems stay throughout. A test, a scope
// guard or a later test removes the rows that a test adds. failedDeleteLeavesTheReservations
// removes goods from ID 50 up and all rentals left by the delete tests before it, and
// codesBeyondTheBoxes relies on this when it expects seven items again.
class TestGoods : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Records the texts, errors and questions shown; answers and choices are read back as the
    // user's replies, and with answers empty a question is taken as No, as the first delete check
    // shows.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // Created in initTestCase and set as the main data module; the form takes it by reference, so
    // cleanupTestCase releases the form and panel before it.
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<Tfrm_goods> form;
    std::unique_ptr<Tpanel_zbozi> panel;
    // Filled by the OpenEditor hook from makeForm in place of opening an editor window; init
    // empties it.
    QList<QPair<QString, int>> opened; // editor openings: mode and item ID

    // The goods list model shown in the form's grid; the helpers read IDs and cells from it.
    TGoodsListModel *list() const { return form->Lists->IBQZbozi; }

    // Runs once from initTestCase: it colours type 2 and state 2, inserts the seven goods with
    // bound values, and refreshes the module so the lists load them.
    void insertItems()
    {
        // The type colour is given by name and the state colour as hexadecimal text, the two forms
        // colourTexts covers; Hever has both, so its row shows which colour wins.
        exec(QStringLiteral("UPDATE TYPE_GOOD SET BARVA='clYellow' WHERE ID=2"));
        exec(QStringLiteral("UPDATE STATE_GOOD SET BARVA='$000000FF' WHERE ID=2"));
        for (const TItem &item : items)
            exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, PUJCENI, NAZEV, KOD1, KOD2, POCET_PUJC, VYDELANO) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {item.id, item.type, item.state, item.pujceni, item.nazev, item.kod1, item.kod2, item.pocet,
                  item.vydelano});
        module->RefreshData();
    }

    // A fresh window and panel over the data; the panel's boxes from the database.
    void makeForm()
    {
        // The form goes before the panel it was given through SetFilterPanel, the same order
        // cleanup and cleanupTestCase keep.
        form.reset();
        panel.reset();
        panel = std::make_unique<Tpanel_zbozi>();
        form = std::make_unique<Tfrm_goods>(*module);
        form->SetFilterPanel(panel.get());
        // Each editor request is recorded as mode and ID instead of opening a window, so the
        // command tests can compare the list of openings.
        form->OpenEditor = [this](const QString &mode, int id) { opened.append({mode, id}); };
        // Both widgets load the Czech texts, and the status bar, titles and questions below are
        // compared against them.
        form->Jazyk(QStringLiteral("czech.ini"));
        panel->Jazyk(QStringLiteral("czech.ini"));
        // Without arguments the boxes are built from the database's states and types, and they are
        // filled before ViewGoods opens the list through the panel's filter.
        panel->FillGoodsFilterChecks();
        form->ViewGoods();
    }

    // Makes the item with the given ID the current row, selecting the whole row from its name
    // cell; the check fails if the item is not listed. The tests show that the status bar position
    // and the edit, show and delete commands follow this row.
    void selectItem(int id)
    {
        const QList<int> ids = idsOf(list());
        const int row = ids.indexOf(id);
        QVERIFY(row >= 0);
        form->gridGoods->selectionModel()->setCurrentIndex(list()->index(row, list()->FieldColumn(QStringLiteral("NAZEV"))),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

private slots:
    // Order matters here. The languages are installed and the Czech strings loaded before any form
    // exists, and the main module is registered before it connects. The goods data module, later
    // reached through DataModule_zbozi(), is made on the connected main module before the goods
    // are inserted.
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        LanguageString.Load(TLanguageFile(QStringLiteral("czech.ini")));
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        QVERIFY(module->ConnectDatabase(Settings.Database.Path));
        // Connected is set by hand after connecting; tests that disconnect set it back themselves.
        Settings.Database.Connected = true;
        SetDataModule_zbozi(new TDataModule_zbozi(*module, module.get()));
        module->RefreshData();
        insertItems();
    }

    // Releases in the reverse order of creation: the widgets first, then the module they use, then
    // the recorder and the environment.
    void cleanupTestCase()
    {
        form.reset();
        panel.reset();
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // Puts back every setting a test may change and clears the recorded dialogs, so each test
    // starts from the same state with a fresh form. That means no login required, an empty user,
    // default columns, the reminder on with 14 days' warning, and connected.
    void init()
    {
        Settings.Users.RequireLogin = false;
        Settings.User = TUser();
        Settings.GoodsColumns = TParamsColumn();
        Settings.RemindControls = true;
        Settings.RemindDays = 14;
        Settings.Database.Connected = true;
        opened.clear();
        dialogs->texts.clear();
        dialogs->errors.clear();
        dialogs->questions.clear();
        dialogs->answers.clear();
        dialogs->choices.clear();
        dialogs->choiceButtons.clear();
        makeForm();
    }

    void cleanup()
    {
        form.reset();
        panel.reset();
    }

    // ------------------------------------------------------------ the list statement

    void listStatement_data()
    {
        // Each digit is one state or type ID, so "13" hides IDs 1 and 3; the expected column lists
        // IDs in the order the list must show them.
        QTest::addColumn<QString>("hiddenStates");
        QTest::addColumn<QString>("hiddenTypes");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");

        // Czech order: C before Č, Ch after H, Ú with U, Ž last; case ignored.
        QTest::newRow("everything, by name") << "" << "" << "" << "2,1,3,4,7,6,5";
        // Hiding state 2 drops Hever and Chladnička, the only state-2 goods.
        QTest::newRow("state 2 hidden") << "2" << "" << "" << "2,1,7,6,5";
        // "123" hides all three states, so no row is left.
        QTest::newRow("every state hidden") << "123" << "" << "" << "";
        // With types 1 and 3 hidden only the type-2 goods remain, Cirkulárka and Hever, still in
        // name order.
        QTest::newRow("types 1 and 3 hidden") << "" << "13" << "" << "2,3";
        QTest::newRow("name without diacritics") << "" << "" << "cerpadlo" << "1";
        QTest::newRow("name in capitals without diacritics") << "" << "" << "ZEBRIK" << "5";
        QTest::newRow("name, Czech letters in capitals") << "" << "" << "ŽEBŘ" << "5";
        QTest::newRow("part of a name") << "" << "" << "ch" << "4";
        QTest::newRow("production number (scanned code)") << "" << "" << "8594001234567" << "5";
        QTest::newRow("identification number") << "" << "" << "abx-77" << "7";
        // "C-" matches the first codes C-1, C-2 and C-3, giving čerpadlo, Cirkulárka and
        // Chladnička, listed in name order as 2,1,4.
        QTest::newRow("code shared by several") << "" << "" << "C-" << "2,1,4";
        // Lower-case "c-" finds the same codes, and hiding state 2 then removes Chladnička.
        QTest::newRow("search and state") << "2" << "" << "c-" << "2,1";
        QTest::newRow("quote") << "" << "" << "o'neill" << "7";
        QTest::newRow("double quote, semicolon, dashes") << "" << "" << "\"; --" << "7";
        // Every row here expects no goods; "%" or "_" taken as wildcards would match every name.
        const std::pair<const char *, QString> hostile[] = {
            {"statement", QStringLiteral("x'; DELETE FROM GOODS; --")},
            {"percent sign is literal", QStringLiteral("%")},
            {"underscore is literal", QStringLiteral("_")},
            {"characters the database cannot hold", QStringLiteral("漢字")},
            {"emoji", QStringLiteral("kolo 😀")},
            {"5000 characters", QString(5000, QLatin1Char('a'))},
        };
        for (const auto &[name, text] : hostile)
            QTest::newRow(name) << "" << "" << text << "";
    }

    void listStatement()
    {
        QFETCH(QString, hiddenStates);
        QFETCH(QString, hiddenTypes);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        TGoodsFilter filter;
        // digitValue turns each character into its ID, e.g. '2' into 2.
        for (QChar n : hiddenStates)
            filter.HiddenStates.insert(n.digitValue());
        for (QChar n : hiddenTypes)
            filter.HiddenTypes.insert(n.digitValue());
        filter.Search = search;
        // The default TGoodsSort sorts by name ascending, as the first data row shows.
        const TSqlText statement = GoodsListSql(filter, TGoodsSort());
        // Only texts longer than two characters are looked for in the SQL, since one or two
        // characters such as "%" or "_" could occur in the statement's own text.
        if (search.size() > 2)
            QVERIFY2(!statement.Sql.contains(search), "user text in the SQL");
        QCOMPARE(namesOf(run(statement)), namesOf(listOf(expected)));
        // Nothing was executed from the search text.
        QCOMPARE(run(GoodsListSql({}, {})).size(), items.size());
    }

    void everyColumnSortsBothWays()
    {
        // Tfrm_goods::ColumnCount and GoodsColumnFields must match in length, because this file
        // counts columns by their position in that list.
        QCOMPARE(GoodsColumnFields.size(), Tfrm_goods::ColumnCount);
        for (const QString &field : GoodsColumnFields) {
            QVERIFY2(!GoodsSortExpression(field).isEmpty(), qPrintable(field));
            const QList<int> up = run(GoodsListSql({}, {field, false}));
            QList<int> down = run(GoodsListSql({}, {field, true}));
            QCOMPARE(up.size(), items.size());
            // The ascending run equals the reversed descending one only when equal values fall in
            // a fixed order that also reverses, so each sort needs a tie-break; e.g. three goods
            // share type 1.
            std::reverse(down.begin(), down.end());
            QVERIFY2(up == down, qPrintable(field));
        }
        // Chladnička earned 4000, the most of the seven, so it leads the descending earnings sort.
        QCOMPARE(run(GoodsListSql({}, {QStringLiteral("VYDELANO"), true})).first(), int(Chladnicka));
        QCOMPARE(run(GoodsListSql({}, {QStringLiteral("STAV"), false})).last(), int(Zebrik)); // Vyřazeno
        // A field that is not on the list sorts by name; its text never reaches SQL.
        const QString odd = QStringLiteral("ID; DELETE FROM GOODS");
        const TSqlText statement = GoodsListSql({}, {odd, true});
        QVERIFY(!statement.Sql.contains(odd));
        // All seven goods still come back, so the odd field neither broke the statement nor
        // deleted rows.
        QCOMPARE(run(statement).size(), items.size());
    }

    void titleClicksSort()
    {
        // The form opens sorted by name ascending, so Cirkulárka, first in Czech order, leads.
        QCOMPARE(form->Sort.Field, QStringLiteral("NAZEV"));
        QCOMPARE(idsOf(list()).first(), int(Cirkularka));
        // Numbers here are positions in GoodsColumnFields; clicking the column already sorted
        // flips its direction, so Žebřík, last by name, comes first.
        form->gridGoodsTitleClick(3); // Nazev again: descending
        QVERIFY(form->Sort.Desc);
        QCOMPARE(idsOf(list()).first(), int(Zebrik));
        QCOMPARE(form->gridGoods->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // A newly chosen column starts ascending; čerpadlo, never rented, has the lowest count, 0.
        form->gridGoodsTitleClick(13); // PujcPocet: ascending
        QCOMPARE(form->Sort.Field, QStringLiteral("POCET_PUJC"));
        QVERIFY(!form->Sort.Desc);
        QCOMPARE(idsOf(list()).first(), int(Cerpadlo));
        // The header's indicator is on the model column, which FieldColumn gives for the field.
        QCOMPARE(form->gridGoods->horizontalHeader()->sortIndicatorSection(), list()->FieldColumn(QStringLiteral("POCET_PUJC")));
        // A click on the header itself does the same.
        emit form->gridGoods->horizontalHeader()->sectionClicked(list()->FieldColumn(QStringLiteral("POCET_PUJC")));
        // sectionClicked carries the model column rather than the list position; this second click
        // on POCET_PUJC turns it descending, with Hever's 9 rentals first.
        QVERIFY(form->Sort.Desc);
        QCOMPARE(idsOf(list()).first(), int(Hever));
    }

    // ------------------------------------------------------------ cells

    void coloursAndMarks_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("background"); // empty: the grid's own
        QTest::addColumn<QString>("mark");       // "", "free", "rented"
        QTest::newRow("no colours, never rented") << int(Cerpadlo) << "" << "";
        QTest::newRow("type colour, back in the shop") << int(Cirkularka) << "#ffff00" << "free";
        QTest::newRow("type and state colour: the state wins") << int(Hever) << "#ff0000" << "rented";
        QTest::newRow("state colour only") << int(Chladnicka) << "#ff0000" << "rented";
    }

    void coloursAndMarks()
    {
        QFETCH(int, item);
        QFETCH(QString, background);
        QFETCH(QString, mark);
        const int row = idsOf(list()).indexOf(item);
        QVERIFY(row >= 0);
        // An invalid background means the grid's own; otherwise the colour's #rrggbb name is
        // compared.
        const QVariant fill = list()->index(row, list()->FieldColumn(QStringLiteral("NAZEV"))).data(Qt::BackgroundRole);
        QCOMPARE(fill.isValid() ? fill.value<QColor>().name() : QString(), background);
        // The first-code cell must carry the same background as the name cell, so the colour
        // covers the row and not one column.
        QCOMPARE(list()->index(row, list()->FieldColumn(QStringLiteral("KOD1"))).data(Qt::BackgroundRole), fill);

        // The PUJCENI cell always has a white background and no text; only its picture says
        // whether the item is out.
        const QModelIndex rented = list()->index(row, list()->FieldColumn(QStringLiteral("PUJCENI")));
        QCOMPARE(rented.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(rented.data(Qt::DisplayRole).toString(), QString());
        const QVariant picture = rented.data(Qt::DecorationRole);
        if (mark.isEmpty()) {
            QVERIFY(!picture.isValid());
        } else {
            const QPixmap expected = mark == QLatin1String("free") ? FreeIcon() : RentedIcon();
            QCOMPARE(picture.value<QPixmap>().toImage(), expected.toImage());
        }
        // The two pictures must differ, or the free and rented rows above could not be told apart.
        QVERIFY(FreeIcon().toImage() != RentedIcon().toImage());
    }

    void earningsWithTwoDecimals()
    {
        const int row = idsOf(list()).indexOf(Cirkularka);
        const QString text = list()->index(row, list()->FieldColumn(QStringLiteral("VYDELANO"))).data().toString();
        // The expected text comes from AmountText, the program's own formatter, so the test
        // follows its separators instead of fixing them.
        QCOMPARE(text, AmountText(1500.50));
    }

    // Tariff prices and deposits are whole amounts, shown with the language's digit groups.
    void pricesAndDepositWithDigitGroups()
    {
        // 12500 and 1234567 need one and two digit groups respectively.
        exec(QStringLiteral("UPDATE GOODS SET CENA1 = ?, ZALOHA = ? WHERE ID = ?"), {12500, 1234567, Cirkularka});
        module->RefreshData();
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Czech));
        const int row = idsOf(list()).indexOf(Cirkularka);
        const auto shown = [&](const char *field) {
            return list()->index(row, list()->FieldColumn(QLatin1String(field))).data().toString();
        };
        const QString price = shown("CENA1");
        const QString deposit = shown("ZALOHA");
        // The default locale is put back before the comparisons, since a failing QCOMPARE leaves
        // the function at once and would otherwise leave Czech in place for later tests.
        QLocale::setDefault(previous);
        // Czech groups thousands with a no-break space, U+00A0, so 12500 shows as "12", that
        // space, then "500".
        QCOMPARE(price, QStringLiteral("12\u00A0500"));
        QCOMPARE(deposit, QStringLiteral("1\u00A0234\u00A0567"));
    }

    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color"); // empty: none
        QTest::newRow("none") << "-" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("named") << "clRed" << "#ff0000";
        QTest::newRow("named, other case") << "CLNAVY" << "#000080";
        // As the row name says, the bytes after "$" are read as 00, blue, green, red: $00FF8000
        // gives blue ff, green 80, red 00, written #0080ff.
        QTest::newRow("hexadecimal: 00, blue, green, red") << "$00FF8000" << "#0080ff";
        QTest::newRow("decimal") << "255" << "#ff0000";
        // A text whose first byte is not 00 yields no colour.
        QTest::newRow("system colour") << "$FF000005" << "";
        QTest::newRow("unknown name") << "clNothing" << "";
        QTest::newRow("negative") << "-5" << "";
        QTest::newRow("rubbish") << "x'; --" << "";
    }

    void colourTexts()
    {
        QFETCH(QString, text);
        // ColorFromText gives an empty result for text it cannot read, compared here as an empty
        // name; QTEST takes the expected value from the "color" column.
        const auto color = ColorFromText(text);
        QTEST(color ? color->name() : QString(), "color");
    }

    // ------------------------------------------------------------ status bar

    void statusBarCountsAllAndShowsThePosition()
    {
        // The first panel counts every item in the database; the second shows the 1-based position
        // of the current row among the rows listed, starting on the first.
        QCOMPARE(form->StatusPanel0->text(), QStringLiteral(" Zboží celkem: 7"));
        QCOMPARE(form->StatusPanel1->text(), QStringLiteral("Záznam 1 z 7"));
        selectItem(Hever);
        // Hever is third by name, after Cirkulárka and čerpadlo.
        QCOMPARE(form->StatusPanel1->text(), QStringLiteral("Záznam 3 z 7"));

        // Clearing every state box hides every item; the total still counts them all.
        for (int id = 1; id <= 3; ++id)
            panel->checkZboziStav(id)->click();
        // Clicking a checked box clears it and the list reloads at once; with all three cleared no
        // row is left.
        QCOMPARE(list()->rowCount(), 0);
        QCOMPARE(form->StatusPanel0->text(), QStringLiteral(" Zboží celkem: 7"));
        // An empty list shows position 0 of 0, not 1 of 0.
        QCOMPARE(form->StatusPanel1->text(), QStringLiteral("Záznam 0 z 0"));
        // Checking state 2 again lists only Hever and Chladnička, in name order.
        panel->checkZboziStav(2)->click();
        QCOMPARE(idsOf(list()), (QList<int>{Hever, Chladnicka}));
        QCOMPARE(form->StatusPanel1->text(), QStringLiteral("Záznam 1 z 2"));

        // Disconnected: no position.
        Settings.Database.Connected = false;
        // The form is told of the disconnect after the setting changes; it then clears the
        // position and disables editing.
        form->SetConnectedState(false);
        QCOMPARE(form->StatusPanel1->text(), QString());
        QVERIFY(!form->mnuGoodsEdit->isEnabled());
    }

    void searchTypedIntoThePanel()
    {
        // keyClicks types one character at a time, so the list follows each keystroke; upper-case
        // "CERP" without the háček still finds čerpadlo.
        QTest::keyClicks(panel->editSearchOrder, QStringLiteral("CERP"));
        QCOMPARE(idsOf(list()), QList<int>{Cerpadlo});
        // setText searches the codes as well as the names, so the production number finds Žebřík.
        panel->editSearchOrder->setText(QStringLiteral("8594001234567"));
        QCOMPARE(idsOf(list()), QList<int>{Zebrik});
        panel->editSearchOrder->clear();
        QCOMPARE(idsOf(list()).size(), items.size());
    }

    void reloadKeepsFilterAndCurrentItem()
    {
        panel->editSearchOrder->setText(QStringLiteral("c-"));
        // Chladnička is third of the three goods whose codes start with "c-".
        selectItem(Chladnicka);
        // The search text and the current item both survive the reload, so the row stays at index
        // 2 and the bar at 3 of 3.
        module->RefreshData();
        QCOMPARE(idsOf(list()), (QList<int>{Cirkularka, Cerpadlo, Chladnicka}));
        QCOMPARE(form->gridGoods->currentIndex().row(), 2);
        QCOMPARE(form->StatusPanel1->text(), QStringLiteral("Záznam 3 z 3"));
    }

    // ------------------------------------------------------------ columns

    void columnsFromSettingsAndBack()
    {
        // View and Width are indexed by position in GoodsColumnFields and hold text: "True" or
        // "False", and a width in pixels.
        Settings.GoodsColumns.View[2] = QStringLiteral("False");
        Settings.GoodsColumns.Width[3] = QStringLiteral("150");
        // A width that is not a number counts as none stored.
        Settings.GoodsColumns.Width[5] = QStringLiteral("nonsense");
        form->ZobrazVybraneSloupce();
        QHeaderView *header = form->gridGoods->horizontalHeader();
        // Maps a list position to the model column, which the header's section calls need.
        const auto logical = [this](int column) { return list()->FieldColumn(GoodsColumnFields.at(column)); };
        QVERIFY(header->isSectionHidden(logical(2)));
        QVERIFY(!header->isSectionHidden(logical(3)));
        QCOMPARE(header->sectionSize(logical(3)), 150);
        // No width stored: room for a date with time.
        QVERIFY(header->sectionSize(logical(5)) > form->gridGoods->fontMetrics().horizontalAdvance(QStringLiteral("13.12.2026 14:30")));
        // The visual order must match the list order, whatever the model's own column order.
        for (int column = 0; column < Tfrm_goods::ColumnCount; ++column)
            QCOMPARE(header->visualIndex(logical(column)), column);
        // The other columns stay hidden.
        for (const char *field : {"ID", "ID_TYP", "ID_STAV", "BARVA", "BARVA1"})
            QVERIFY2(header->isSectionHidden(list()->FieldColumn(QLatin1String(field))), field);

        // A width changed in the grid after loading must reach the settings too.
        header->resizeSection(logical(4), 77);
        form->UlozSloupce();
        // UlozSloupce writes back visibility and width for each column; column 3 keeps its 150
        // because nothing resized it.
        QCOMPARE(Settings.GoodsColumns.View[2], QStringLiteral("False"));
        QCOMPARE(Settings.GoodsColumns.View[3], QStringLiteral("True"));
        QCOMPARE(Settings.GoodsColumns.Width[3], QStringLiteral("150"));
        QCOMPARE(Settings.GoodsColumns.Width[4], QStringLiteral("77"));
    }

    void titlesWithPriceNamesAndCurrency()
    {
        // Only the second tariff has a name; the first keeps the numbered title with the currency
        // in parentheses, while the named one shows name and currency without them.
        Settings.Tariffs.Name2 = QStringLiteral("Víkend");
        Settings.Currency = QStringLiteral("EUR");
        form->ZobrazVybraneSloupce();
        const auto title = [this](const char *field) {
            return list()->headerData(list()->FieldColumn(QLatin1String(field)), Qt::Horizontal).toString();
        };
        QCOMPARE(title("CENA1"), QStringLiteral("Cena 1 (EUR)"));
        QCOMPARE(title("CENA2"), QStringLiteral("Víkend EUR"));
        QCOMPARE(title("ZALOHA"), QStringLiteral("Záloha (EUR)"));
        QCOMPARE(title("VYDELANO"), QStringLiteral("Vydělalo (EUR)"));
        QCOMPARE(title("NAZEV"), QStringLiteral("Název"));
        // The PUJCENI column has no title; its cells hold only a picture.
        QCOMPARE(title("PUJCENI"), QString());
        // init does not reset tariffs or currency, so the test puts them back itself.
        Settings.Tariffs = TCenSazba();
        Settings.Currency = QStringLiteral("Kč");
    }

    // ------------------------------------------------------------ commands

    void editorOpensInItsMode()
    {
        selectItem(Hever);
        // New asks for mode INSERT with ID 0 whatever row is current; edit, show and a double
        // click pass the current item's ID, and without a login requirement the double click
        // edits.
        form->mnuGoodsNewClick();
        form->mnuGoodsEditClick();
        form->mnuGoodsShowClick();
        form->gridDblClick();
        QCOMPARE(opened, (QList<QPair<QString, int>>{
                             {"INSERT", 0}, {"EDIT", int(Hever)}, {"SHOW", int(Hever)}, {"EDIT", int(Hever)}}));
    }

    void nothingToEditInAnEmptyList()
    {
        // A search nothing matches leaves no current item, so edit, show and delete must do
        // nothing, not even ask.
        panel->editSearchOrder->setText(QStringLiteral("no such goods"));
        QCOMPARE(list()->rowCount(), 0);
        form->mnuGoodsEditClick();
        form->mnuGoodsShowClick();
        form->mnuGoodsDelClick();
        QVERIFY(opened.isEmpty());
        QVERIFY(dialogs->questions.isEmpty());
    }

    void loginRequired()
    {
        // With login required and the empty user from init, new, edit and delete each show
        // STR_ONLYLOGIN once, three texts in all, and ask nothing.
        Settings.Users.RequireLogin = true;
        selectItem(Hever);
        form->mnuGoodsNewClick();
        form->mnuGoodsEditClick();
        form->mnuGoodsDelClick();
        QCOMPARE(dialogs->texts, QStringList(3, LanguageString.STR_ONLYLOGIN));
        QVERIFY(dialogs->questions.isEmpty());
        QVERIFY(opened.isEmpty());
        // Viewing is always allowed, and a double click views.
        form->mnuGoodsShowClick();
        // Under the login requirement a double click opens the item only for viewing.
        form->gridDblClick();
        QCOMPARE(opened, (QList<QPair<QString, int>>{{"SHOW", int(Hever)}, {"SHOW", int(Hever)}}));
        // A user with a name and ID, here admin with 1, lets editing through again.
        Settings.User = {QStringLiteral("admin"), 1};
        form->mnuGoodsEditClick();
        QCOMPARE(opened.last(), (QPair<QString, int>{"EDIT", int(Hever)}));
    }

    void tabsAndTheirMenuItems()
    {
        // The menu item switches to the second tab and checks itself; switching the tab directly
        // checks the first menu item, so menu and tabs follow each other both ways.
        form->mnuZalozka2Click();
        QCOMPARE(form->PageControl->currentIndex(), 1);
        QVERIFY(form->mnuZalozka2->isChecked());
        form->PageControl->setCurrentIndex(0);
        QVERIFY(form->mnuZalozka1->isChecked());
    }

    // ------------------------------------------------------------ deleting

    void deleteTakesTheReservationsAlong()
    {
        // REZERVACE holds the number of reservations each item gets below: two for 50, one for 51.
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, REZERVACE) VALUES (50, 1, 1, 'Stan', 2)"));
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, REZERVACE) VALUES (51, 1, 1, 'Stan druhý', 1)"));
        // Pairs of reservation ID and goods ID: reservations 50 and 51 belong to item 50,
        // reservation 52 to item 51, all between tomorrow and three days ahead.
        for (const auto &[id, item] : {std::pair{50, 50}, std::pair{51, 50}, std::pair{52, 51}})
            exec(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, ID_ZBOZI) VALUES (?, ?, ?, ?)"),
                 {id, today(1), today(3), item});
        module->RefreshData();
        form->ViewGoods();

        // Answered No: nothing happens.
        selectItem(50);
        // With answers empty the confirmation is answered No: the question is recorded and item 50
        // stays.
        form->mnuGoodsDelClick();
        QCOMPARE(dialogs->questions, QStringList{form->STR_DEL_ZBOZI_TEXT});
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM GOODS WHERE ID=50")), 1);

        dialogs->answers = {true};
        // Answered Yes now: the item and both its reservations are deleted, with no error.
        form->mnuGoodsDelClick();
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM GOODS WHERE ID=50")), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM RESERVE WHERE ID_ZBOZI=50")), 0);
        // Another item's reservation stays.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM RESERVE WHERE ID_ZBOZI=51")), 1);
        QVERIFY(dialogs->errors.isEmpty());
        // Committed: another connection sees it.
        QSqlQuery other(env->connection());
        // A separate connection from the environment sees the deletion only once it has been
        // committed.
        QVERIFY(other.exec(QStringLiteral("SELECT COUNT(*) FROM RESERVE WHERE ID_ZBOZI=50")) && other.next());
        QCOMPARE(other.value(0).toInt(), 0);
    }

    void deleteRefusedForAnItemInAnyRental_data()
    {
        QTest::addColumn<int>("state"); // of the rental
        // STAV_PUJC 0 is a returned rental and 1 one that is out; both must block the delete.
        QTest::newRow("returned rental") << 0;
        QTest::newRow("rental out now") << 1;
    }

    void deleteRefusedForAnItemInAnyRental()
    {
        QFETCH(int, state);
        // IDs 60 and 61 keep the two data rows apart; they stay until
        // failedDeleteLeavesTheReservations removes goods from ID 50 up.
        const int id = 60 + state;
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV) VALUES (?, 1, 1, 'Půjčované')"), {id});
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (?, ?)"), {id, id});
        // The item sits in the rental's third goods column, ID_ZBOZI3, so the check must look
        // beyond the first.
        exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, ID_ZBOZI3) VALUES (?, ?, ?, ?)"),
             {id, id, state, id});
        module->RefreshData();
        form->ViewGoods();
        selectItem(id);
        dialogs->answers = {true};
        // Though a confirmation would be answered Yes, an item in a rental gets STR_NODEL1 before
        // any question.
        form->mnuGoodsDelClick();
        QCOMPARE(dialogs->texts, QStringList{form->STR_NODEL1});
        QVERIFY(dialogs->questions.isEmpty());
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM GOODS WHERE ID=?"), {id}), 1);
        // The data module refuses too.
        QVERIFY(DataModule_zbozi().JeZboziVeVypujcce(id));
        // SmazZbozi refuses on its own as well, returning false and leaving the row.
        QVERIFY(!DataModule_zbozi().SmazZbozi(id));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM GOODS WHERE ID=?"), {id}), 1);
        // čerpadlo is in no rental, so the check says no for it.
        QVERIFY(!DataModule_zbozi().JeZboziVeVypujcce(Cerpadlo));
    }

    // Another workstation saved a rental holding the item after this one's snapshot began: the
    // delete still refuses with the clear text, never with a database error, and deletes nothing.
    void deleteRefusedForARentalSavedMeanwhile_data()
    {
        QTest::addColumn<bool>("out"); // the rental saved is out now: its save marked the item
        QTest::newRow("returned rental") << false;
        QTest::newRow("rental out now") << true;
    }

    void deleteRefusedForARentalSavedMeanwhile()
    {
        QFETCH(bool, out);
        const int id = out ? 66 : 65;
        // qScopeGuard removes this ID's rows from all four tables and reloads when the test
        // leaves, even after a failed check.
        const auto removeRows = qScopeGuard([this, id] {
            for (const char *table : {"RENT", "RENT_GOOD", "RESERVE", "GOODS"})
                exec(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(QLatin1String(table)), {id});
            module->RefreshData();
        });
        // The item has one reservation, so a wrong delete would show in both tables.
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, REZERVACE) VALUES (?, 1, 1, 'Právě půjčené', 1)"),
             {id});
        exec(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, ID_ZBOZI) VALUES (?, ?, ?, ?)"),
             {id, today(5), today(6), id});
        module->RefreshData();
        form->ViewGoods();
        selectItem(id);
        // No event reloads this workstation in between: its snapshot stays older than the rental.
        module->UnregisterListener();
        // This second connection plays the other workstation; the JeZboziVeVypujcce check below
        // confirms this module's older snapshot does not see its writes.
        QSqlDatabase other = env->connection(QStringLiteral("other workstation"));
        ExecChecked(other, QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (?, ?)"), {id, id});
        // Here ID_ZBOZI1 holds the item; for a rental that is out, PUJCENI is also set to 1, as
        // saving such a rental does.
        ExecChecked(other, QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, ID_ZBOZI1) VALUES (?, ?, ?, ?)"),
                    {id, id, out ? 1 : 0, id});
        if (out)
            ExecChecked(other, QStringLiteral("UPDATE GOODS SET PUJCENI=1 WHERE ID=?"), {id});
        QVERIFY(!DataModule_zbozi().JeZboziVeVypujcce(id)); // the old snapshot does not see it
        dialogs->answers = {true};
        // The delete must see past the snapshot: it shows STR_NODEL1, records no error, and keeps
        // the goods row and its reservation.
        form->mnuGoodsDelClick();
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        QCOMPARE(dialogs->texts, QStringList{form->STR_NODEL1});
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM GOODS WHERE ID=?"), {id}), 1);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM RESERVE WHERE ID_ZBOZI=?"), {id}), 1);
    }

    // The item's delete fails after its reservations were deleted: both stay.
    void failedDeleteLeavesTheReservations()
    {
        // The exception and trigger are made on their own connection, named "ddl", apart from the
        // module's.
        QSqlDatabase ddl = env->connection(QStringLiteral("ddl"));
        QSqlQuery query(ddl);
        QVERIFY2(query.exec(QStringLiteral("CREATE EXCEPTION E_GOODS_KEPT 'kept for the test'")), qPrintable(query.lastError().text()));
        // The trigger fails any delete of goods 70 and no other, so the goods delete fails after
        // the item's reservations were already deleted.
        QVERIFY2(query.exec(QStringLiteral("CREATE TRIGGER GOODS_KEEP_70 FOR GOODS ACTIVE BEFORE DELETE POSITION 1 AS "
                                           "BEGIN IF (OLD.ID = 70) THEN EXCEPTION E_GOODS_KEPT; END")),
                 qPrintable(query.lastError().text()));
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, REZERVACE) VALUES (70, 1, 1, 'Nesmazatelné', 1)"));
        exec(QStringLiteral("INSERT INTO RESERVE (ID, OD_CAS, DO_CAS, ID_ZBOZI) VALUES (70, ?, ?, 70)"), {today(1), today(2)});
        module->RefreshData();
        form->ViewGoods();
        selectItem(70);
        dialogs->answers = {true};
        form->mnuGoodsDelClick();
        QCOMPARE(dialogs->errors.size(), 1);
        // The error text begins with STR_DEL_ZBOZI_ERR; anything after it is not checked.
        QVERIFY(dialogs->errors.first().startsWith(form->STR_DEL_ZBOZI_ERR));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM GOODS WHERE ID=70")), 1);
        // The reservation is still there, so its delete was undone along with the failed goods
        // delete.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM RESERVE WHERE ID_ZBOZI=70")), 1);
        // Still connected, the list back.
        QVERIFY(Settings.Database.Connected);
        QVERIFY(idsOf(list()).contains(70));
        QVERIFY(query.exec(QStringLiteral("DROP TRIGGER GOODS_KEEP_70")));
        QVERIFY(query.exec(QStringLiteral("DROP EXCEPTION E_GOODS_KEPT")));
        exec(QStringLiteral("DELETE FROM RESERVE WHERE ID_ZBOZI=70"));
        // Besides item 70 this removes the goods from ID 50 up left by the delete tests and all
        // their rentals, so later tests see only the seven items.
        exec(QStringLiteral("DELETE FROM GOODS WHERE ID >= 50"));
        exec(QStringLiteral("DELETE FROM RENT"));
        exec(QStringLiteral("DELETE FROM RENT_GOOD"));
        module->RefreshData();
    }

    // ------------------------------------------------------------ the filter panel

    void panelBoxes_data()
    {
        QTest::addColumn<int>("states");
        QTest::addColumn<int>("types");
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("height");
        // In each row the panel's height is the pane's plus 75, and the pane grows from 115 in
        // steps of 16, e.g. 163 = 115 + 3 × 16 for three states and five types.
        QTest::newRow("none (not connected)") << 0 << 0 << 115 << 190;
        QTest::newRow("3 states, 5 types") << 3 << 5 << 163 << 238;
        QTest::newRow("2 states, 12 types: grows for the types") << 2 << 12 << 275 << 350;
        QTest::newRow("11 states, 13 types: beyond the boxes") << 11 << 13 << 291 << 366;
    }

    void panelBoxes()
    {
        QFETCH(int, states);
        QFETCH(int, types);
        QMap<int, QString> stateNames, typeNames;
        for (int id = 1; id <= states; ++id)
            stateNames.insert(id, QStringLiteral("Stav %1").arg(id));
        for (int id = 1; id <= types; ++id)
            typeNames.insert(id, QStringLiteral("Typ %1").arg(id));
        // Given maps, the boxes are filled from them instead of the database; only IDs present in
        // a map get a visible box.
        panel->FillGoodsFilterChecks(stateNames, typeNames);
        int shownStates = 0, shownTypes = 0;
        for (QCheckBox *box : panel->findChildren<QCheckBox *>()) {
            if (box->isHidden())
                continue;
            const bool state = box->objectName().startsWith(QLatin1String("checkZboziStav"));
            // The object name is a fixed prefix plus the ID: "checkZboziStav" has 14 characters
            // and "checkZboziTyp" 13, so "checkZboziTyp12" yields 12.
            const int id = box->objectName().mid(state ? 14 : 13).toInt();
            QCOMPARE(box->text(), (state ? QStringLiteral("Stav %1") : QStringLiteral("Typ %1")).arg(id));
            ++(state ? shownStates : shownTypes);
        }
        QCOMPARE(shownStates, states);
        QCOMPARE(shownTypes, types);
        QTEST(panel->navPanel->height(), "pane");
        QTEST(panel->height(), "height");
    }

    // An eleventh state and a thirteenth type are listed and filtered like the others.
    void codesBeyondTheBoxes()
    {
        // The added states and types use '-' as colour text, which colourTexts shows means no
        // colour.
        for (int id = 4; id <= 11; ++id)
            exec(QStringLiteral("INSERT INTO STATE_GOOD (ID, STAV, BARVA) VALUES (?, ?, '-')"), {id, QStringLiteral("Stav %1").arg(id)});
        for (int id = 4; id <= 13; ++id)
            exec(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP, BARVA) VALUES (?, ?, '-')"), {id, QStringLiteral("Typ %1").arg(id)});
        // Item 80 carries state 11 and item 81 type 13, so only the new boxes can hide them.
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV) VALUES (80, 1, 11, 'Jedenáctý stav')"));
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV) VALUES (81, 13, 1, 'Třináctý typ')"));
        module->RefreshData();
        // The boxes are rebuilt from the database before the list is reopened with them.
        panel->FillGoodsFilterChecks();
        form->ViewGoods();
        QVERIFY(idsOf(list()).contains(80));
        QVERIFY(idsOf(list()).contains(81));
        QCheckBox *state11 = panel->findChild<QCheckBox *>(QStringLiteral("checkZboziStav11"));
        QCheckBox *type13 = panel->findChild<QCheckBox *>(QStringLiteral("checkZboziTyp13"));
        QVERIFY(state11 && !state11->isHidden());
        QVERIFY(type13 && !type13->isHidden());
        QCOMPARE(state11->text(), QStringLiteral("Stav 11"));
        // 190 + 16 × 11 is what panelBoxes expects for eleven states and thirteen types.
        QCOMPARE(panel->height(), 190 + 16 * 11);
        state11->click();
        QVERIFY(!idsOf(list()).contains(80));
        QVERIFY(idsOf(list()).contains(81));
        type13->click();
        QVERIFY(!idsOf(list()).contains(81));
        // With both new boxes cleared only 80 and 81 are hidden, so the seven items remain.
        QCOMPARE(idsOf(list()).size(), items.size());

        // Kept for the next start like the others.
        TIniFile ini(env->settingsFile());
        // WriteChecks stores each box under its object name in the panelGoods section as "True" or
        // "False", the new boxes included.
        panel->WriteChecks(ini);
        QCOMPARE(ini.ReadString(QStringLiteral("panelGoods"), QStringLiteral("checkZboziStav11"), QString()), QStringLiteral("False"));
        QCOMPARE(ini.ReadString(QStringLiteral("panelGoods"), QStringLiteral("checkZboziTyp13"), QString()), QStringLiteral("False"));
        QCOMPARE(ini.ReadString(QStringLiteral("panelGoods"), QStringLiteral("checkZboziStav1"), QString()), QStringLiteral("True"));
        QCOMPARE(ini.ReadString(QStringLiteral("panelGoods"), QStringLiteral("checkZboziTyp12"), QString()), QStringLiteral("True"));

        // The added goods, states and types go, so later tests see only the first three states and
        // types.
        exec(QStringLiteral("DELETE FROM GOODS WHERE ID IN (80, 81)"));
        exec(QStringLiteral("DELETE FROM STATE_GOOD WHERE ID > 3"));
        exec(QStringLiteral("DELETE FROM TYPE_GOOD WHERE ID > 3"));
        module->RefreshData();
    }

    void panelRestoresItsBoxes()
    {
        // The file is written before the panel exists, because the panel reads its boxes as it is
        // made; type 14 is not in the database yet still gets a box.
        env->writeSettings("[panelGoods]\ncheckZboziStav2=False\ncheckZboziTyp3=false\ncheckZboziTyp14=False\n");
        Tpanel_zbozi restored;
        QVERIFY(!restored.checkZboziStav(2)->isChecked());
        QVERIFY(restored.checkZboziStav(1)->isChecked());
        QVERIFY(restored.checkZboziTyp(3)->isChecked()); // only "False" clears a box
        QVERIFY(!restored.checkZboziTyp(14)->isChecked());
        // The filter's hidden sets come from the cleared boxes: state 2 and type 14, not type 3.
        QCOMPARE(restored.Filter().HiddenStates, QSet<int>{2});
        QCOMPARE(restored.Filter().HiddenTypes, QSet<int>{14});
        // Removed so later panels start from their defaults.
        QFile::remove(env->settingsFile());
    }

    // ------------------------------------------------------------ charts

    void chartsFollowTheFilterUnlessAskedForAll()
    {
        // The charts are on the second tab.
        form->mnuZalozka2Click();
        const auto bars = [](QChartView *view) {
            QStringList shown;
            const auto series = view->chart()->series();
            if (series.isEmpty())
                return shown;
            // Each chart has one horizontal bar series with one set, and its category axis holds
            // the names.
            auto *bars = static_cast<QHorizontalBarSeries *>(series.first());
            auto *axis = static_cast<QBarCategoryAxis *>(view->chart()->axes(Qt::Vertical).first());
            // The largest stands at the top: the axis runs from the bottom.
            for (int i = axis->count() - 1; i >= 0; --i)
                shown << axis->at(i) + '=' + QString::number(bars->barSets().first()->at(i));
            return shown;
        };
        // The rental chart starts Hever 9, Žebřík 7, Cirkulárka 5; the earnings chart starts with
        // Chladnička's 4000.
        QCOMPARE(bars(form->DBChart1).mid(0, 3), (QStringList{"Hever=9", "Žebřík=7", "Cirkulárka=5"}));
        QCOMPARE(bars(form->DBChart2).first(), QStringLiteral("Chladnička=4000"));
        // All seven goods get a bar, the never rented too, since seven is under ten.
        QCOMPARE(bars(form->DBChart1).size(), items.size());

        // Hiding state 2 takes Hever and Chladnička off both charts, so Žebřík and Cirkulárka
        // lead.
        panel->checkZboziStav(2)->click();
        QCOMPARE(bars(form->DBChart1).first(), QStringLiteral("Žebřík=7"));
        QCOMPARE(bars(form->DBChart2).first(), QStringLiteral("Cirkulárka=1500.5"));
        // This box makes the charts ignore the panel's filter, which brings Hever back on top.
        form->checkFiltrGraf->click();
        QCOMPARE(bars(form->DBChart1).first(), QStringLiteral("Hever=9"));
        QCOMPARE(form->DBChart1->chart()->title(), QStringLiteral("10 nejpůjčovanějších zboží"));
        // At most ten bars.
        QCOMPARE(GoodsTopTen(TGoodsChart::PocetPujc, nullptr).size(), items.size());
    }

    // The largest first, equal values by ID ascending (not by name), also where the tenth
    // bar falls among equal ones.
    void chartsOrderEqualValuesById()
    {
        // The guard removes the six extra goods and reloads even if a comparison fails.
        const auto removeExtra = qScopeGuard([this] {
            exec(QStringLiteral("DELETE FROM GOODS WHERE ID BETWEEN 200 AND 205"));
            module->RefreshData();
        });
        // Names falling as the IDs rise.
        const QStringList names = {"Žalud", "Vesta", "Pila", "Kolo", "Drát", "Auto"};
        // Each extra item, IDs 200 to 205, has 4 rentals and earned 300.
        for (int i = 0; i < names.size(); ++i)
            exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, POCET_PUJC, VYDELANO) VALUES (?, 1, 1, ?, 4, 300)"),
                 {200 + i, names.at(i)});
        module->RefreshData();
        const auto ids = [](TGoodsChart chart) {
            QList<int> found;
            for (const TGoodsChartItem &item : GoodsTopTen(chart, nullptr))
                found << item.Id;
            return found;
        };
        // By rentals: Hever 9, Žebřík 7, Cirkulárka 5, the six 4s by ID, then Vrtačka's 3 as the
        // tenth bar; Chladnička, Bruska and čerpadlo drop out.
        QCOMPARE(ids(TGoodsChart::PocetPujc), (QList<int>{Hever, Zebrik, Cirkularka, 200, 201, 202, 203, 204, 205, Vrtacka}));
        // By earnings: 4000, 1500.5 and 700 first, then all seven 300s with Hever (ID 3) ahead of
        // 200 and 205 taking tenth place; Žebřík, Bruska and čerpadlo drop out.
        QCOMPARE(ids(TGoodsChart::Vydelano), (QList<int>{Chladnicka, Cirkularka, Vrtacka, Hever, 200, 201, 202, 203, 204, 205}));
    }

    // ------------------------------------------------------------ the control reminder

    void controlDue_data()
    {
        QTest::addColumn<int>("days");      // the control date from today
        QTest::addColumn<int>("remind");    // days of warning
        QTest::addColumn<int>("state");     // TControlState
        QTest::addColumn<int>("dayCount");
        QTest::newRow("yesterday") << -1 << 14 << int(TControlState::Expired) << 0;
        // A control dated today counts as expired with 0 days left.
        QTest::newRow("today: expired") << 0 << 14 << int(TControlState::Expired) << 0;
        QTest::newRow("tomorrow") << 1 << 14 << int(TControlState::DueSoon) << 1;
        // The last day of the warning, 14 of 14, is still announced; the next day is not.
        QTest::newRow("N days ahead: announced") << 14 << 14 << int(TControlState::DueSoon) << 14;
        QTest::newRow("N+1 days ahead: not yet") << 15 << 14 << int(TControlState::NotDue) << 0;
    }

    void controlDue()
    {
        QFETCH(int, days);
        QFETCH(int, remind);
        // "Now" is fixed at 10:30 today, so the result does not hang on when the test runs; the
        // control dates are at midnight.
        const TControlDue due = ControlDue(today(days), QDateTime(Today(), QTime(10, 30)), remind);
        QTEST(int(due.State), "state");
        QTEST(due.Days, "dayCount");
        // A null control date never counts as due.
        QCOMPARE(int(ControlDue(QDateTime(), Now(), remind).State), int(TControlState::NotDue));
    }

    void reminderAsksForEachDueControl()
    {
        // Hever gets an expired first control and a second due in two days, and Bruska gets one
        // due in five. Žebřík's control, 30 days out, lies past the 14-day warning.
        exec(QStringLiteral("UPDATE GOODS SET KONTROLA1=?, KONTROLA2=? WHERE ID=?"), {today(-3), today(2), int(Hever)});
        exec(QStringLiteral("UPDATE GOODS SET KONTROLA1=? WHERE ID=?"), {today(5), int(Bruska)});
        exec(QStringLiteral("UPDATE GOODS SET KONTROLA1=? WHERE ID=?"), {today(30), int(Zebrik)}); // not yet
        module->RefreshData();

        // Both controls of one item: the first in the first walk, the second in the second.
        form->Kontroly();
        // Control 1 of each item is asked about first, then control 2: Hever expired, Bruska, then
        // Hever's second control.
        const QStringList expected = {
            QStringLiteral("Zboží „Hever“ má prošlou kontrolu č. 1. Chcete zboží otevřít?"),
            QStringLiteral("Blíží se kontrola č. 1 zboží „Úhlová bruska“ (zbývá dní: 5). Chcete zboží otevřít?"),
            QStringLiteral("Blíží se kontrola č. 2 zboží „Hever“ (zbývá dní: 2). Chcete zboží otevřít?")};
        QCOMPARE(dialogs->questions, expected);
        // Choices index these buttons: 0 Ano, 1 Ne, 2 the one that stops reminding.
        QCOMPARE(dialogs->choiceButtons.first(), (QStringList{"Ano", "Ne", "Do příštího spuštění nepřipomínat"}));
        // With no choices recorded nothing is opened.
        QVERIFY(opened.isEmpty());

        // Yes opens the item; the walk goes on.
        dialogs->questions.clear();
        // Ne, Ano, Ne: only the second question, Bruska, opens its item in EDIT mode, and all
        // three questions are still asked.
        dialogs->choices = {1, 0, 1};
        form->Kontroly();
        QCOMPARE(dialogs->questions.size(), 3);
        QCOMPARE(opened, (QList<QPair<QString, int>>{{"EDIT", int(Bruska)}}));

        // The third answer ends the reminder for this run.
        dialogs->questions.clear();
        // The third button on the first question ends the walk there.
        dialogs->choices = {2};
        form->Kontroly();
        QCOMPARE(dialogs->questions, QStringList{expected.first()});

        // Switched off in the settings: no reminder.
        dialogs->questions.clear();
        Settings.RemindControls = false;
        form->Kontroly();
        QVERIFY(dialogs->questions.isEmpty());
        Settings.RemindControls = true;

        // No question while the goods editor is open.
        form->EditorShowing = [] { return true; };
        form->Kontroly();
        QVERIFY(dialogs->questions.isEmpty());
        form->EditorShowing = {};

        // Not connected: nothing.
        Settings.Database.Connected = false;
        form->Kontroly();
        QVERIFY(dialogs->questions.isEmpty());
        Settings.Database.Connected = true;

        // Every control is cleared so later tests get no reminder.
        exec(QStringLiteral("UPDATE GOODS SET KONTROLA1=NULL, KONTROLA2=NULL"));
        module->RefreshData();
    }

    void reminderRunsOnceFromItsTimer()
    {
        exec(QStringLiteral("UPDATE GOODS SET KONTROLA1=? WHERE ID=?"), {today(-1), int(Hever)});
        module->RefreshData();
        // The timer waits 7000 ms and does nothing until started.
        QCOMPARE(form->TimerKontroly->interval(), 7000);
        QVERIFY(!form->TimerKontroly->isActive());
        form->TimerKontroly->start();
        // Called directly instead of waiting; it stops the timer, so the reminder runs once and
        // asks about Hever's expired control.
        form->TimerKontrolyTimer();
        QVERIFY(!form->TimerKontroly->isActive());
        QCOMPARE(dialogs->questions.size(), 1);
        exec(QStringLiteral("UPDATE GOODS SET KONTROLA1=NULL"));
        module->RefreshData();
    }

    void newMessagesAfterTheControls()
    {
        // No messages store: no question.
        form->Kontroly();
        // No NewMessageCount hook is set and no control is due, so nothing is asked.
        QVERIFY(dialogs->questions.isEmpty());

        int shown = 0;
        int count = 3;
        // The hooks capture the local count and counter by reference, so changing count between
        // calls changes what the form sees.
        form->NewMessageCount = [&count] { return count; };
        form->ShowMessages = [&shown] { ++shown; };
        // Answered Yes, the form calls ShowMessages once.
        dialogs->answers = {true};
        form->Kontroly();
        QCOMPARE(dialogs->questions, QStringList{QStringLiteral("Máte nové zprávy (počet: 3). Chcete si je přečíst?")});
        QCOMPARE(shown, 1);
        dialogs->questions.clear();
        // With no new messages nothing is asked.
        count = 0;
        form->Kontroly();
        QVERIFY(dialogs->questions.isEmpty());
    }

    // ------------------------------------------------------------ the main window

    void mainWindowShowsAndWiresTheGoodsList()
    {
        // The test's own form and panel are released and earlier language registrations cleared,
        // so only the widgets registered below answer a language change.
        form.reset();
        panel.reset();
        ClearJazykWindows();
        {
            TTarnovka window({QStringLiteral("lormen")});
            // The login dialog is replaced with nothing so connecting does not stop for input.
            window.LoginDialog = [] {};
            // The panel is made with the window as its parent; the goods form is handed to the
            // window through SetListWindows.
            auto *goodsPanel = new Tpanel_zbozi(&window);
            auto *goods = new Tfrm_goods(*module);
            goods->SetFilterPanel(goodsPanel);
            window.SetListWindows(nullptr, goods);
            window.SetPanels(nullptr, goodsPanel, nullptr, nullptr);
            // Each widget registers its Jazyk; NastavZobrazJazyk then applies Settings.Language to
            // all of them.
            RegisterJazyk([&window](const QString &file) { window.Jazyk(file); });
            RegisterJazyk([goods](const QString &file) { goods->Jazyk(file); });
            RegisterJazyk([goodsPanel](const QString &file) { goodsPanel->Jazyk(file); });
            Settings.Language = QStringLiteral("czech.ini");
            NastavZobrazJazyk();
            // Cleared first so that ConnectOpenDB must set Connected itself.
            Settings.Database.Connected = false;
            window.ConnectOpenDB();
            QVERIFY(Settings.Database.Connected);

            // Once connected, the goods form is the only MDI sub-window, the list is full and only
            // the three database states have visible boxes.
            QCOMPARE(window.mdiArea->subWindowList().size(), 1);
            QCOMPARE(window.mdiArea->subWindowList().first()->widget(), goods);
            QVERIFY(goods->mnuMain->isEnabled());
            QCOMPARE(idsOf(goods->Lists->IBQZbozi).size(), items.size());
            QVERIFY(!goodsPanel->checkZboziStav(3)->isHidden());
            QVERIFY(goodsPanel->checkZboziStav(4)->isHidden());

            // The menu item toggles the panel.
            QVERIFY(window.mnuWindowsViewGoods->isEnabled());
            // Triggering shows the panel and checks the menu item; closing the panel unchecks it.
            window.mnuWindowsViewGoods->trigger();
            QVERIFY(goodsPanel->Showing());
            QVERIFY(window.mnuWindowsViewGoods->isChecked());
            goodsPanel->close();
            QVERIFY(!window.mnuWindowsViewGoods->isChecked());

            // A database event reloads the list.
            exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV) VALUES (90, 1, 1, 'Nové')"));
            // The new item 90 appears in the list and the total rises to 8.
            module->RefreshData();
            QVERIFY(idsOf(goods->Lists->IBQZbozi).contains(90));
            QCOMPARE(goods->StatusPanel0->text(), QStringLiteral(" Zboží celkem: 8"));

            // Closing keeps the columns and the boxes.
            goods->gridGoods->horizontalHeader()->resizeSection(
                goods->Lists->IBQZbozi->FieldColumn(QStringLiteral("NAZEV")), 222);
            goodsPanel->checkZboziTyp(2)->click();
            // SaveSettings writes widths under GoodsColumnHeight and visibility under
            // GoodsColumnView, keyed by column name, and the boxes and visibility under
            // panelGoods; the panel was closed above, so Visible is False.
            window.SaveSettings();
            const TIniFile ini(env->settingsFile());
            QCOMPARE(ini.ReadString(QStringLiteral("GoodsColumnHeight"), QStringLiteral("Nazev"), QString()), QStringLiteral("222"));
            QCOMPARE(ini.ReadString(QStringLiteral("GoodsColumnView"), QStringLiteral("Kod2"), QString()), QStringLiteral("True"));
            QCOMPARE(ini.ReadString(QStringLiteral("panelGoods"), QStringLiteral("checkZboziTyp2"), QString()), QStringLiteral("False"));
            QCOMPARE(ini.ReadString(QStringLiteral("panelGoods"), QStringLiteral("Visible"), QString()), QStringLiteral("False"));

            // Disconnecting disables the form's main menu and empties the list.
            module->SetDisconnected();
            window.SetConnectedState(false);
            QVERIFY(!goods->mnuMain->isEnabled());
            QCOMPARE(goods->Lists->IBQZbozi->rowCount(), 0);
            // The registrations capture the window and its widgets, so they are cleared before the
            // window goes at the end of the block.
            ClearJazykWindows();
        }
        // SetDisconnected left the module disconnected, so it connects again through
        // ConnectAsProgram before item 90 is deleted.
        QFile::remove(env->settingsFile());
        QVERIFY(ConnectAsProgram(*module));
        exec(QStringLiteral("DELETE FROM GOODS WHERE ID=90"));
        module->RefreshData();
    }
};

// QTEST_MAIN supplies main and the application object; the moc output is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestGoods)
#include "tst_goods.moc"
