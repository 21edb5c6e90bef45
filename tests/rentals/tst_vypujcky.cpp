// The rentals list against a real database: the list statement with its filters and sorts,
// the two lists, title clicks, columns, the commands, the filter panel and the overview.
#include "app/clock.h"
#include "fixture.h"
#include "app/amount.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/rentlist.h"
#include "rentals/panelzakazky.h"
#include "rentals/vypujcky.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {
// Customer row IDs. insertRows gives each customer an ID_TYP equal to its ID, so hiding customer
// type 2 in a filter removes exactly the ONeill rentals: 102 from the out list and 201 from the
// returned list.
enum Customer { Zlutoucky = 1, ONeill = 2, Mala = 3 };
// Goods row IDs. Each has a slot row in RENT_GOOD with ID 10 + goods ID, so Kolo's slot is 11 and
// Varic's is 14.
enum Goods { Kolo = 1, Helma = 2, Stan = 3, Varic = 4 };

// Prepares and runs one statement with positional values through the program's own query helpers.
// Any result rows are ignored, so this is only for inserts, updates, deletes and DDL-free setup.
void exec(const QString &sql, std::initializer_list<QVariant> values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
}

// A typed QVariant built without a value. Rental 102 binds it for its three typed-in name columns,
// where the other rows bind an empty QString, so both kinds of empty value reach the list
// statement.
const QVariant nullText = QVariant(QMetaType::fromType<int>());

// One RENT row as addRent writes it. The fields follow the column order of its INSERT; idZak 0
// stands for a rental with no customer row, whose borrower is only typed in.
struct TRent
{
    int id, evid, stav, idZak;
    QVariant zakJmeno, zakFirma, zasJmeno;
    // RENT_GOOD IDs placed in ID_ZBOZI1 and ID_ZBOZI3; 0 leaves the slot empty. The lists show a
    // rental only when slot 1 leads to an existing goods row.
    int slot1, slot3;
    // PUJC_DO. PUJC_OD is derived from it in addRent.
    QDateTime end;
    double price;
};

void addRent(const TRent &r)
{
    exec(QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ZAK_JMENO, "
                        "ZAK_FIRMA, ZAS_JMENO, ID_ZBOZI1, ID_ZBOZI3, USER_PUJC, USER_EDIT, CIS_FAKT) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, '')"),
         {r.id, r.evid, r.stav, r.end.addDays(-2), r.end, r.price, r.idZak, r.zakJmeno, r.zakFirma, r.zasJmeno,
          r.slot1, r.slot3});
}

// Every row of a list, fetched to the end.
QList<int> evids(TPagedQueryModel *model)
{
    // The list models are paged: rowCount covers only the rows fetched so far. Without fetching to
    // the end, a comparison would see only the first page of a long list.
    while (model->canFetchMore())
        model->fetchMore();
    QList<int> numbers;
    // The column is looked up by field name in the model's record, so the helper does not depend
    // on where EVID_CISLO sits among the list's fields.
    const int column = model->record().indexOf(QStringLiteral("EVID_CISLO"));
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, column).data().toInt();
    return numbers;
}

// Parses "101,102" into numbers. SkipEmptyParts makes the empty text an empty list, which is how a
// data row states that a search finds nothing.
QList<int> listOf(const QString &numbers)
{
    QList<int> list;
    for (const QString &number : numbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << number.toInt();
    return list;
}

// The PUJC_DO of returned rentals 7 and 11, and, ten days later, of rental 8. All three fall in
// March 2023, the month whose totals overview checks.
const QDateTime march10(QDate(2023, 3, 10), QTime(10, 0));
} // namespace

// Runs the rentals window, its lists and its filter panel against a real database. Test functions
// run in declaration order over one shared set of rows, so a test that adds rows removes them
// again.
class TestVypujcky : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Records what the program would show in message boxes, questions and error boxes. It answers
    // questions from the queued answers, so commands can run without a user.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // The connection module. Each RefreshData call stands for the database event that makes the
    // open lists and the overview reload.
    std::unique_ptr<TDataModule_main> module;
    // Built afresh in init and destroyed in cleanup, so every test starts on the first tab with
    // default sorts and columns.
    std::unique_ptr<Tfrm_vypujcky> form;
    // Filled by the OpenEditor hook installed in init. Each entry is the mode text and the rental
    // ID the window would open the editor with.
    QList<QPair<QString, int>> opened; // editor openings: mode and rental ID

    // The fixed data set. In the out list (STAV_PUJC 1), 105 has an empty slot 1 and 106 points at
    // slot 99, whose goods row does not exist, so only 101 to 104 show. In the returned list
    // (STAV_PUJC 0), 205 has no slot 1, so only 201 to 204 show, though 205 still counts in the
    // overview.
    void insertRows()
    {
        const QString customer = QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ID_TYP) VALUES (?, ?, ?, ?)");
        // A name in capitals with Czech diacritics. The borrower search must match it from lower
        // case and from plain ASCII, such as "zlutoucky" or "KUN".
        exec(customer, {Zlutoucky, QStringLiteral("ŽLUŤOUČKÝ KŮŇ"), QStringLiteral("Alfa"), 1});
        // The company name contains an apostrophe, so a search for it must pass the quote as data.
        exec(customer, {ONeill, QStringLiteral("Petr Svoboda"), QStringLiteral("O'Neill s.r.o."), 2});
        // An empty FIRMA, so this customer's rentals are found by name only.
        exec(customer, {Mala, QStringLiteral("Eva Malá"), QStringLiteral(""), 3});

        // Goods rows searched by NAZEV. "Kolo horské" is matched both by "kolo" and by "HORSKE",
        // without diacritics.
        const QString item = QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, KOD1) VALUES (?, 1, 1, ?, ?)");
        exec(item, {Kolo, QStringLiteral("Kolo horské"), QStringLiteral("K-1")});
        exec(item, {Helma, QStringLiteral("Helma"), QStringLiteral("H-1")});
        exec(item, {Stan, QStringLiteral("Stan"), QStringLiteral("S-1")});
        exec(item, {Varic, QStringLiteral("Vařič"), QStringLiteral("V-1")});

        // Slot rows: 10+ID for each item, 99 for an item that no longer exists.
        const QString slot = QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (?, ?, 10)");
        for (int goods : {Kolo, Helma, Stan, Varic})
            exec(slot, {10 + goods, goods});
        // Slot 99 refers to goods 77, which has no GOODS row. Rental 106 uses it to show that a
        // dangling slot 1 keeps a rental off the lists.
        exec(slot, {99, 77});

        // All out rentals end in 2024. Only the returned rentals, dated 2021 and 2023, feed the
        // overview and its year list.
        const QDateTime now(QDate(2024, 6, 1), QTime(9, 0));
        // An empty QString, as opposed to nullText. Most rows bind it for the typed-in name,
        // company and representative columns.
        const QString none;
        // Rows whose idZak is 0 carry only typed-in borrowers: rental 3 a name and rental 8 a
        // company. Rental 4 carries a representative in ZAS_JMENO. Each must be found by the
        // borrower search.
        const QList<TRent> rents = {
            {1, 101, 1, Zlutoucky, none, none, none, 10 + Kolo, 0, now, 100},
            {2, 102, 1, ONeill, nullText, nullText, nullText, 10 + Helma, 10 + Stan, now, 200},
            {3, 103, 1, 0, QStringLiteral("Olga Jednorázová"), none, none, 10 + Varic, 0, now, 300},
            {4, 104, 1, Mala, none, none, QStringLiteral("Karel Zástupce"), 10 + Kolo, 0, now, 400},
            {5, 105, 1, ONeill, none, none, none, 0, 10 + Helma, now, 500},    // slot 1 empty
            {6, 106, 1, Zlutoucky, none, none, none, 99, 0, now, 600},        // slot 1 item gone
            {7, 201, 0, ONeill, none, none, none, 10 + Helma, 0, march10, 1000.5},
            {8, 202, 0, 0, none, QStringLiteral("Delta"), none, 10 + Stan, 0, march10.addDays(10), 500.25},
            {9, 203, 0, Zlutoucky, none, none, none, 10 + Kolo, 0, QDateTime(QDate(2023, 11, 1), QTime(8, 0)), 300},
            {10, 204, 0, Mala, none, none, none, 10 + Kolo, 0, QDateTime(QDate(2021, 6, 1), QTime(8, 0)), 50},
            {11, 205, 0, Mala, none, none, none, 0, 10 + Kolo, march10, 70}, // slot 1 empty
        };
        for (const TRent &rent : rents)
            addRent(rent);
    }

    // Writes test.ini with only the keys the tests read. "%s" in a title is replaced by the
    // currency. Keys left out show how the window handles absent texts: an empty column title, or
    // a month shown as its number.
    void writeLanguageFile()
    {
        // Jazyk receives only the file name test.ini, so the file is put in the lng folder under
        // the test home, which is created first.
        QDir().mkpath(env->home() + QStringLiteral("lng"));
        TIniFile ini(env->home() + QStringLiteral("lng/test.ini"));
        ini.WriteString(QStringLiteral("RentsColumn"), QStringLiteral("Cislo"), QStringLiteral("Číslo"));
        ini.WriteString(QStringLiteral("RentsColumn"), QStringLiteral("CelkCena"), QStringLiteral("Cena celkem (%s)"));
        ini.WriteString(QStringLiteral("RentsColumn"), QStringLiteral("CelkZaloha"), QStringLiteral("Záloha [%s]"));
        ini.WriteString(QStringLiteral("frmRents"), QStringLiteral("STR_NOSELECT_RENT"), QStringLiteral("nothing selected"));
        ini.WriteString(QStringLiteral("frmRents"), QStringLiteral("STR_FAKTUREXIST"), QStringLiteral("has an invoice"));
        ini.WriteString(QStringLiteral("frmRents"), QStringLiteral("STR_DEL_VYP1"), QStringLiteral("delete?"));
        ini.WriteString(QStringLiteral("frmRents"), QStringLiteral("STR_DEL_VYP_ERR"), QStringLiteral("not deleted"));
        ini.WriteString(QStringLiteral("frmRents"), QStringLiteral("mnuBookmark2"), QStringLiteral("Returned"));
        ini.WriteString(QStringLiteral("Month"), QStringLiteral("3"), QStringLiteral("March"));
        ini.WriteString(QStringLiteral("Month"), QStringLiteral("CelkemRok"), QStringLiteral("Year"));
        ini.WriteString(QStringLiteral("panRents"), QStringLiteral("Find1"), QStringLiteral("Borrower:"));
        // Writes the entries to disk before any form or panel loads the language.
        ini.UpdateFile();
    }

    // The list of rentals that are out, shown on the first tab.
    TRentListModel *lend() const { return form->Lists->IBQVypujckyP; }
    // The list of returned rentals, shown on the second tab.
    TRentListModel *returned() const { return form->Lists->IBQVypujckyV; }

    // A list as the program opens it, every row fetched; `statement` gets its key statement.
    QList<int> run(const TRentFilter &filter, TRentState state, const TRentSort &sort, TSqlText *statement = nullptr)
    {
        // A model of its own, not the window's, so the form's sorts, panel and current rows play
        // no part. Its statement is handed back so the SQL text can be checked for user input.
        TRentListModel model;
        model.Open(TRentSearch(filter), state, sort);
        if (statement)
            *statement = model.Statement();
        return evids(&model);
    }

    // The rental of typical values firstStartWidths adds, with its customer and goods.
    void removeTypicalRental()
    {
        // The rental goes first, then the slot, goods and customer it points to, all under ID 50.
        // This runs before the test as well as after, so rows left by a failed earlier data row do
        // not remain.
        for (const char *table : {"RENT", "RENT_GOOD", "GOODS", "CUSTOMERS"})
            exec(QStringLiteral("DELETE FROM %1 WHERE ID = 50").arg(QLatin1String(table)));
        // Makes the window's lists drop the removed rental.
        module->RefreshData();
    }

    // Maps a column's place in RentsColumnFields to the model column of that field. The grids show
    // the fields in that order whatever their position in the query, so tests name columns by that
    // place.
    int logical(QTableView *grid, int column) const
    {
        return static_cast<TRentListModel *>(grid->model())->FieldColumn(RentsColumnFields.at(column));
    }

private slots:
    // Order matters. The module is registered and connected before the rental module is created on
    // it. The rows are inserted only after the first refresh, and refreshed again so the module
    // sees them. The language file is written last, under the test home.
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        QVERIFY(module->ConnectDatabase(Settings.Database.Path));
        // Commands and panels check this flag, not the connection itself;
        // panelTypesFromTheDatabase clears it for a moment.
        Settings.Database.Connected = true;
        // Both live as long as the connection module that reloads them.
        SetDataModule_vypujcka(new TDataModule_vypujcka(*module, module.get()));
        module->RefreshData();
        insertRows();
        module->RefreshData();
        writeLanguageFile();
    }

    // Objects are released in the reverse order of creation. The form, built on *module, goes
    // before the module, and the test environment goes last.
    void cleanupTestCase()
    {
        form.reset();
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // Resets the settings that tests change: login, user and the column layout. It then builds a
    // new window whose editor opening is recorded instead of performed, and empties the dialog
    // record.
    void init()
    {
        Settings.Users.RequireLogin = false;
        Settings.User = TUser();
        Settings.RentsColumns = TParamsColumn();
        form = std::make_unique<Tfrm_vypujcky>(*module);
        opened.clear();
        form->OpenEditor = [this](const QString &mode, int id) { opened.append({mode, id}); };
        dialogs->texts.clear();
        dialogs->questions.clear();
        dialogs->answers.clear();
    }

    void cleanup()
    {
        form.reset();
    }

    // --- the list statement

    void listStatement_data()
    {
        QTest::addColumn<QString>("hiddenTypes");
        QTest::addColumn<QString>("borrower");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("evid");
        QTest::addColumn<bool>("returnedList");
        QTest::addColumn<QString>("expected");

        // 105 and 106 are missing: the one has an empty slot 1, the other's slot 1 goods no longer
        // exist.
        QTest::newRow("everything with goods in slot 1") << "" << "" << "" << "" << false << "101,102,103,104";
        QTest::newRow("returned") << "" << "" << "" << "" << true << "201,202,203,204";
        QTest::newRow("type 2 hidden, typed-in customer kept") << "2" << "" << "" << "" << false << "101,103,104";
        QTest::newRow("type 2 hidden, typed-in company kept") << "2" << "" << "" << "" << true << "202,203,204";
        // Only 103 is left when every type is hidden, because its borrower is typed in, with no
        // customer row and so no type.
        QTest::newRow("all types hidden") << "123456" << "" << "" << "" << false << "103";
        QTest::newRow("borrower, Czech lower case") << "" << "žluťoučký" << "" << "" << false << "101";
        QTest::newRow("borrower, Czech lower case, returned") << "" << "kůň" << "" << "" << true << "203";
        QTest::newRow("borrower, company") << "" << "ALFA" << "" << "" << false << "101";
        QTest::newRow("borrower, typed-in name") << "" << "olga" << "" << "" << false << "103";
        QTest::newRow("borrower, typed-in company") << "" << "delt" << "" << "" << true << "202";
        QTest::newRow("borrower, representative") << "" << "zÁstupce" << "" << "" << false << "104";
        QTest::newRow("borrower with a quote") << "" << "o'neill" << "" << "" << false << "102";
        // These texts match no rental. The run that follows each one shows that the full out list
        // is still there, so nothing in the text was executed.
        QTest::newRow("comment dashes") << "" << "--" << "" << "" << false << "";
        QTest::newRow("semicolon") << "" << ";" << "" << "" << false << "";
        QTest::newRow("statement in the text") << "" << "x'; DELETE FROM RENT; --" << "" << "" << false << "";
        // In a LIKE pattern "%" and "_" would match anything. Expecting nothing shows they are
        // searched as plain characters.
        QTest::newRow("percent sign is literal") << "" << "%" << "" << "" << false << "";
        QTest::newRow("underscore is literal") << "" << "_" << "" << "" << false << "";
        QTest::newRow("text the database cannot hold") << "" << "漢字" << "" << "" << false << "";
        // 64 letters match no rental.
        QTest::newRow("long text") << "" << QString(64, QLatin1Char('a')) << "" << "" << false << "";
        QTest::newRow("borrower without diacritics") << "" << "zlutoucky" << "" << "" << false << "101";
        QTest::newRow("borrower in capitals without diacritics") << "" << "KUN" << "" << "" << true << "203";
        QTest::newRow("typed-in name without diacritics") << "" << "JEDNORAZOVA" << "" << "" << false << "103";
        QTest::newRow("representative without diacritics") << "" << "zastupce" << "" << "" << false << "104";
        QTest::newRow("goods without diacritics") << "" << "" << "varic" << "" << false << "103";
        // Matches the NAZEV "Kolo horské" of rentals 101 and 104 without diacritics and regardless
        // of case.
        QTest::newRow("goods in capitals without diacritics") << "" << "" << "HORSKE" << "" << false << "101,104";
        // Hostile texts: any length and character is a search that finds nothing.
        const std::pair<const char *, QString> hostile[] = {
            {"65 characters", QString(65, QLatin1Char('a'))},
            {"255 characters", QString(255, QLatin1Char('a'))},
            {"256 characters", QString(256, QLatin1Char('a'))},
            {"5000 characters", QString(5000, QLatin1Char('a'))},
            {"emoji", QStringLiteral("kolo 😀")},
            {"ñ", QStringLiteral("Peña")},
            {"Greek", QStringLiteral("Ωμέγα")},
            {"lone surrogate", QStringLiteral("kolo") + QChar(0xD83D)},
            {"C1 control character", QStringLiteral("kolo") + QChar(0x81)},
            {"statement after a quote", QStringLiteral("x' OR '1'='1")}};
        // Each text becomes two rows, once as the borrower and once as the goods search, with the
        // row name built from its label.
        for (const auto &[name, text] : hostile) {
            QTest::newRow(qPrintable(QStringLiteral("borrower, ") + QLatin1String(name))) << "" << text << "" << "" << false << "";
            QTest::newRow(qPrintable(QStringLiteral("goods, ") + QLatin1String(name))) << "" << "" << text << "" << false << "";
        }
        QTest::newRow("goods in slot 3") << "" << "" << "stan" << "" << false << "102";
        QTest::newRow("goods, Czech letters") << "" << "" << "VAŘIČ" << "" << false << "103";
        QTest::newRow("goods in two rentals") << "" << "" << "kolo" << "" << false << "101,104";
        // Type 1 hidden removes 101, whose customer Zlutoucky is type 1. 104 stays, as Mala is
        // type 3.
        QTest::newRow("goods and type") << "1" << "" << "kolo" << "" << false << "104";
        QTest::newRow("evidence number") << "" << "" << "" << "102" << false << "102";
        // The evidence text is trimmed before it is compared.
        QTest::newRow("evidence number with spaces") << "" << "" << "" << " 104 " << false << "104";
        // 201 is a returned rental, so the out list finds nothing.
        QTest::newRow("evidence number of the other list") << "" << "" << "" << "201" << false << "";
        // A text no rental's number can be finds nothing; it never switches the filter off.
        QTest::newRow("evidence text not a number") << "" << "" << "" << "abc" << false << "";
        QTest::newRow("evidence text half a number") << "" << "" << "" << "12x" << true << "";
        // 12345678901 exceeds the 32-bit integer range, yet the filter still applies and finds
        // nothing.
        QTest::newRow("evidence number too large") << "" << "" << "" << "12345678901" << false << "";
    }

    void listStatement()
    {
        QFETCH(QString, hiddenTypes);
        QFETCH(QString, borrower);
        QFETCH(QString, goods);
        QFETCH(QString, evid);
        QFETCH(bool, returnedList);
        QFETCH(QString, expected);

        TRentFilter filter;
        // Digit "2" clears CustomerTypes[1]: the array is indexed by type minus one.
        for (QChar type : hiddenTypes)
            filter.CustomerTypes[type.digitValue() - 1] = false;
        filter.Borrower = borrower;
        filter.Goods = goods;
        filter.EvidCislo = evid;
        TSqlText statement;
        const QList<int> rows = run(filter, returnedList ? TRentState::Returned : TRentState::Out, TRentSort(), &statement);
        // Texts longer than two characters must not appear in the statement, so they went in as
        // bound values. Shorter ones are skipped, since a string such as "%" or ";" can occur in
        // the SQL's own text.
        for (const QString &text : {borrower, goods, evid})
            if (text.trimmed().size() > 2)
                QVERIFY2(!statement.Sql.contains(text.trimmed(), Qt::CaseInsensitive), "user text in the SQL");
        QCOMPARE(rows, listOf(expected));
        // Nothing was executed from the search text.
        QCOMPARE(run({}, TRentState::Out, {}), listOf(QStringLiteral("101,102,103,104")));
    }

    // Every list field has a sort expression. Sorting by it either way still yields the four out
    // rentals, so no expression breaks the statement or drops rows.
    void everyColumnSortsBothWays()
    {
        for (const QString &field : RentsColumnFields) {
            QVERIFY2(!RentSortExpression(field).isEmpty(), qPrintable(field));
            for (bool desc : {false, true}) {
                const QList<int> rows = run({}, TRentState::Out, {field, desc});
                QCOMPARE(rows.size(), 4);
            }
        }
        // Descending NAZEV order is Vařič (103), Kolo horské (101 and 104), Helma (102).
        const QList<int> byGoods = run({}, TRentState::Out, {QStringLiteral("Z1_NAZEV"), true});
        QCOMPARE(byGoods.first(), 103); // Vařič, Kolo, Kolo, Helma
        QCOMPARE(byGoods.last(), 102);
        // A field that is not on the list sorts by evidence number; its text never reaches SQL.
        const QString odd = QStringLiteral("ID; DELETE FROM RENT");
        TSqlText statement;
        QCOMPARE(run({}, TRentState::Out, {odd, true}, &statement), listOf(QStringLiteral("104,103,102,101")));
        QVERIFY(!statement.Sql.contains(odd));
    }

    // --- the window's lists

    void listsSkipRentalsWithoutGoodsInSlot1()
    {
        // Mode 0 opens both lists; viewRentsModes shows that mode 2 leaves the out list without a
        // statement.
        form->ViewRents(0);
        QCOMPARE(evids(lend()), listOf(QStringLiteral("101,102,103,104")));
        QCOMPARE(evids(returned()), listOf(QStringLiteral("201,202,203,204")));
        // Rows are selected whole; the first is current.
        QCOMPARE(form->gridRentsLend->selectionBehavior(), QAbstractItemView::SelectRows);
        // The first row being current is what commands such as Edit act on without a selection;
        // editorOpensInTheModeOfTheTab relies on it.
        QCOMPARE(form->gridRentsLend->currentIndex().row(), 0);
    }

    void viewRentsModes()
    {
        // Mode 2 opens the returned list alone, and mode 1 then opens the out list.
        form->ViewRents(2);
        QVERIFY(!lend()->HasStatement());
        QCOMPARE(evids(returned()).size(), 4);
        form->ViewRents(1);
        QCOMPARE(evids(lend()).size(), 4);
    }

    void reloadKeepsFilterAndCurrentRental()
    {
        // Typing into the panel rebuilds the window's lists at once; ViewRents is not called here.
        Tpanel_zakazky panel;
        form->SetFilterPanel(&panel);
        panel.editSearchRents2->setText(QStringLiteral("kolo"));
        QCOMPARE(evids(lend()), listOf(QStringLiteral("101,104")));
        form->gridRentsLend->selectRow(1);
        // Rental 20, evidence 107, is out with Kolo in slot 1, so it also passes the "kolo" filter
        // once the list reloads.
        addRent({20, 107, 1, Mala, QString(), QString(), QString(), 10 + Kolo, 0, march10, 10});
        module->RefreshData();
        // After the reload the filter still applies: the new rental joins 101 and 104 and the rest
        // stay out.
        QCOMPARE(evids(lend()), listOf(QStringLiteral("101,104,107")));
        // The current row stays on row 1, which still holds 104, because the new rental sorts
        // after it.
        QCOMPARE(form->gridRentsLend->currentIndex().row(), 1);
        // Removed again so later tests see the four original out rentals.
        exec(QStringLiteral("DELETE FROM RENT WHERE ID=20"));
        module->RefreshData();
    }

    // A click on the current sort column flips its direction. A click on another column sorts by
    // it ascending. Each list keeps its own sort, and the header's sort arrow follows it.
    void titleClicksSort()
    {
        form->show();
        form->ViewRents(0);
        QHeaderView *header = form->gridRentsLend->horizontalHeader();
        // Positions in RentsColumnFields, not model columns; logical() converts them for the
        // header.
        const int jmenoDb = 8;   // ZAK_JMENO
        const int zbozi1 = 16;   // Z1_NAZEV

        form->gridRentsLendTitleClick(jmenoDb);
        QCOMPARE(form->SortLend.Field, QStringLiteral("ZAK_JMENO"));
        QVERIFY(!form->SortLend.Desc);
        // Only 103 has a ZAK_JMENO text; the others' empty or missing names sort first when
        // ascending.
        QCOMPARE(evids(lend()).last(), 103); // the only name; empty texts come first
        QCOMPARE(header->sortIndicatorSection(), logical(form->gridRentsLend, jmenoDb));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

        form->gridRentsLendTitleClick(jmenoDb);
        QVERIFY(form->SortLend.Desc);
        QCOMPARE(evids(lend()).first(), 103);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

        form->gridRentsLendTitleClick(zbozi1);
        QCOMPARE(form->SortLend.Field, QStringLiteral("Z1_NAZEV"));
        QVERIFY(!form->SortLend.Desc);
        // Ascending NAZEV: Helma (102), Kolo horské (101 and 104), Vařič (103).
        QCOMPARE(evids(lend()).first(), 102); // Helma, Kolo, Kolo, Vařič
        QCOMPARE(evids(lend()).last(), 103);
        QCOMPARE(header->sortIndicatorSection(), logical(form->gridRentsLend, zbozi1));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

        // The other list keeps its own sort.
        QCOMPARE(form->SortReturn.Field, QStringLiteral("EVID_CISLO"));
        QCOMPARE(evids(returned()), listOf(QStringLiteral("201,202,203,204")));

        // A real click on a title of the returned list, twice.
        form->mnuZalozka2Click();
        // The returned tab is made current so its grid is shown and its header has the geometry a
        // mouse click needs.
        QHeaderView *other = form->gridRentsReturn->horizontalHeader();
        // Clicks five pixels into the section at half the header's height, so the click lands on
        // the title and not on a section edge.
        const auto clickTitle = [other](int section) {
            QTest::mouseClick(other->viewport(), Qt::LeftButton, {},
                              QPoint(other->sectionViewportPosition(section) + 5, other->height() / 2));
        };
        // The returned list starts sorted ascending by evidence number, so the first click on that
        // column turns it descending.
        const int cislo = logical(form->gridRentsReturn, 0);
        clickTitle(cislo);
        QVERIFY(form->SortReturn.Desc);
        QCOMPARE(evids(returned()), listOf(QStringLiteral("204,203,202,201")));
        QCOMPARE(other->sortIndicatorSection(), cislo);
        QCOMPARE(other->sortIndicatorOrder(), Qt::DescendingOrder);
        clickTitle(cislo);
        QVERIFY(!form->SortReturn.Desc);
        QCOMPARE(other->sortIndicatorOrder(), Qt::AscendingOrder);
    }

    // ZobrazVybraneSloupce applies stored visibility and widths. Only the exact text "False" hides
    // a column. An empty width lets the window size the column itself. UlozSloupce then stores the
    // grids' state back.
    void columnsFromSettingsAndBack()
    {
        Settings.RentsColumns.View[1] = QStringLiteral("False");
        Settings.RentsColumns.View[20] = QStringLiteral("no"); // anything but "False" shows
        Settings.RentsColumns.Width[0] = QStringLiteral("55");
        Settings.RentsColumns.Width[2] = QString();
        form->ZobrazVybraneSloupce();
        form->show();
        form->ViewRents(0);
        for (QTableView *grid : {form->gridRentsLend, form->gridRentsReturn}) {
            QHeaderView *header = grid->horizontalHeader();
            QVERIFY(header->isSectionHidden(logical(grid, 1)));
            QVERIFY(!header->isSectionHidden(logical(grid, 20)));
            QCOMPARE(header->sectionSize(logical(grid, 0)), 55);
            // No width stored: room for a date with time.
            QVERIFY(header->sectionSize(logical(grid, 2)) > grid->fontMetrics().horizontalAdvance(QStringLiteral("13.12.2026 14:30")));
            // The 33 columns in their order; every other field of the row is hidden.
            for (int column = 0; column < Tfrm_vypujcky::ColumnCount; ++column)
                QCOMPARE(header->visualIndex(logical(grid, column)), column);
            QCOMPARE(header->count() - header->hiddenSectionCount(), Tfrm_vypujcky::ColumnCount - 1);
        }

        // Resizing in one grid resizes the other, and survives a reload.
        form->gridRentsLend->horizontalHeader()->resizeSection(logical(form->gridRentsLend, 3), 140);
        QCOMPARE(form->gridRentsReturn->horizontalHeader()->sectionSize(logical(form->gridRentsReturn, 3)), 140);
        form->gridRentsReturn->horizontalHeader()->resizeSection(logical(form->gridRentsReturn, 0), 77);
        QCOMPARE(form->gridRentsLend->horizontalHeader()->sectionSize(logical(form->gridRentsLend, 0)), 77);
        // A reload rebuilds the lists but keeps the widths the user set.
        module->RefreshData();
        QCOMPARE(form->gridRentsLend->horizontalHeader()->sectionSize(logical(form->gridRentsLend, 3)), 140);

        // The settings are cleared before saving, so whatever UlozSloupce writes comes from the
        // grids. View[1] is set again, and column 1's width stays unstored because a hidden column
        // is never sized.
        Settings.RentsColumns = TParamsColumn();
        Settings.RentsColumns.View[1] = QStringLiteral("False");
        form->UlozSloupce();
        QCOMPARE(Settings.RentsColumns.Width[0], QStringLiteral("77"));
        QCOMPARE(Settings.RentsColumns.Width[3], QStringLiteral("140"));
        QCOMPARE(Settings.RentsColumns.Width[1], QString()); // never stored, never sized
        QCOMPARE(Settings.RentsColumns.View[1], QStringLiteral("False"));
        // Column 20 was shown, so its stored "no" is written back as "True".
        QCOMPARE(Settings.RentsColumns.View[20], QStringLiteral("True"));
    }

    // Column titles come from the RentsColumn section. "%s" is replaced by Settings.Currency,
    // which is set back at the end because overview compares the axis title with it.
    void titlesFromTheLanguageFile()
    {
        Settings.Currency = QStringLiteral("EUR");
        form->Jazyk(QStringLiteral("test.ini"));
        form->ViewRents(0);
        const auto title = [this](QTableView *grid, int column) {
            return grid->model()->headerData(logical(grid, column), Qt::Horizontal).toString();
        };
        QCOMPARE(title(form->gridRentsLend, 0), QStringLiteral("Číslo"));
        QCOMPARE(title(form->gridRentsReturn, 4), QStringLiteral("Cena celkem (EUR)"));
        QCOMPARE(title(form->gridRentsLend, 5), QStringLiteral("Záloha [EUR]"));
        // Column 6 has no key in test.ini, so its title is empty.
        QCOMPARE(title(form->gridRentsLend, 6), QString()); // an absent key gives an empty text
        // The second tab takes its text from the mnuBookmark2 key.
        QCOMPARE(form->PageControl->tabText(1), QStringLiteral("Returned"));
        Settings.Currency = QStringLiteral("Kč");
    }

    // The first returned row is 201, rental 7: price 1000.50, returned 10.03.2023 10:00. The price
    // is compared through AmountText so the check holds in any number format.
    void cellsAreFormatted()
    {
        form->ViewRents(0);
        const int price = returned()->FieldColumn(QStringLiteral("CENA_CELK"));
        QCOMPARE(returned()->index(0, price).data().toString(), AmountText(1000.50));
        const int until = returned()->FieldColumn(QStringLiteral("PUJC_DO"));
        QCOMPARE(returned()->index(0, until).data().toString(), QStringLiteral("10.03.2023 10:00"));
    }

    // --- commands

    void editorOpensInTheModeOfTheTab()
    {
        // New opens VYPUJC with ID 0. Row 2 of the out list is 103, ID 3; row 1 of the returned
        // list is 202, ID 8. On the third tab Edit and Show open nothing, so the list ends at
        // SHOW_VRAC.
        form->ViewRents(0);
        form->mnuRentsNewClick();
        form->gridRentsLend->selectRow(2);
        form->mnuRentsEditClick();
        form->mnuRentsShowClick();
        form->mnuZalozka2Click();
        form->gridRentsReturn->selectRow(1);
        form->mnuRentsEditClick();
        form->mnuRentsShowClick();
        form->mnuZalozka3Click();
        form->mnuRentsEditClick();
        form->mnuRentsShowClick();
        const QList<QPair<QString, int>> expected = {
            {"VYPUJC", 0}, {"EDIT_VYPUJC", 3}, {"SHOW_VYPUJC", 3}, {"EDIT_VRAC", 8}, {"SHOW_VRAC", 8}};
        QCOMPARE(opened, expected);
    }

    // A double click on a rental opens it: for editing when the user may change data, else
    // for viewing, without the login message.
    void doubleClickOpensTheRental()
    {
        form->ViewRents(0);
        form->show();
        const auto doubleClick = [](QTableView *grid, int row) {
            // Starts from the first visible column, since the grids hide some model columns.
            int column = 0;
            while (grid->isColumnHidden(column))
                ++column;
            // The press of a double click makes the row current, then the view reports it.
            const QModelIndex cell = grid->model()->index(row, column);
            // The handler reads the current row, so the cell is made current before the signal, as
            // a real press would do.
            grid->setCurrentIndex(cell);
            emit grid->doubleClicked(cell);
        };
        doubleClick(form->gridRentsLend, 2);
        form->mnuZalozka2Click();
        doubleClick(form->gridRentsReturn, 1);
        // With login required and no user, the double click opens the rental for viewing instead
        // of editing, and shows no message.
        Settings.Users.RequireLogin = true;
        Settings.User = {};
        doubleClick(form->gridRentsReturn, 1);
        const QList<QPair<QString, int>> expected = {{"EDIT_VYPUJC", 3}, {"EDIT_VRAC", 8}, {"SHOW_VRAC", 8}};
        QCOMPARE(opened, expected);
        QVERIFY(dialogs->texts.isEmpty());
    }

    void nothingToEditInAnEmptyList()
    {
        Tpanel_zakazky panel;
        form->SetFilterPanel(&panel);
        // No out rental has evidence number 999, so the list is empty.
        panel.editSearchRents3->setText(QStringLiteral("999"));
        QCOMPARE(lend()->rowCount(), 0);
        // Edit, Show and Delete do nothing on an empty list: no editor, no question.
        form->mnuRentsEditClick();
        form->mnuRentsShowClick();
        form->mnuRentsDelClick();
        QVERIFY(opened.isEmpty());
        QVERIFY(dialogs->questions.isEmpty());
        // The language is loaded before Print and Invoice, so their "nothing selected" message
        // comes from test.ini.
        form->Jazyk(QStringLiteral("test.ini"));
        form->mnuRentsTiskClick();
        form->mnuRentsFakturClick();
        QCOMPARE(dialogs->texts, QStringList({"nothing selected", "nothing selected"}));
    }

    // New, Edit, Delete and Invoice each refuse with STR_ONLYLOGIN when login is required and no
    // user is set. Show needs no login. Once a user is set, New opens the editor.
    void loginRequired()
    {
        Settings.Users.RequireLogin = true;
        LanguageString.STR_ONLYLOGIN = QStringLiteral("log in first");
        form->ViewRents(0);
        form->mnuRentsNewClick();
        form->mnuRentsEditClick();
        form->mnuRentsDelClick();
        form->mnuRentsFakturClick();
        QCOMPARE(dialogs->texts, QStringList(4, QStringLiteral("log in first")));
        QVERIFY(dialogs->questions.isEmpty());
        QVERIFY(opened.isEmpty());
        form->mnuRentsShowClick(); // viewing needs no login
        QCOMPARE(opened.size(), 1);
        // A logged-in user lets New through.
        Settings.User = {QStringLiteral("admin"), 1};
        form->mnuRentsNewClick();
        QCOMPARE(opened.size(), 2);
    }

    void deleteAsksFirst()
    {
        form->Jazyk(QStringLiteral("test.ini"));
        form->ViewRents(0);
        // The only queued answer is "no", so the rental stays and the list still has four rows.
        dialogs->answers = {false};
        form->mnuRentsDelClick();
        QCOMPARE(dialogs->questions, QStringList({"delete?"}));
        QCOMPARE(evids(lend()).size(), 4);
        // On the third tab Delete asks nothing, so the question count stays at one.
        form->mnuZalozka3Click();
        form->mnuRentsDelClick();
        QCOMPARE(dialogs->questions.size(), 1);
    }

    // Deleting a rental also clears PUJCENI on its goods and AKT_PUJC on its customer, and removes
    // its slot rows. Deleting from the returned list updates the overview at once.
    void deleteFromEitherList()
    {
        // Rental 108 uses Kolo and Stan through slots 40 and 41, and its customer is Mala; these
        // flags are what the delete has to reset.
        exec(QStringLiteral("UPDATE GOODS SET PUJCENI=1 WHERE ID IN (?, ?)"), {Kolo, Stan});
        exec(QStringLiteral("UPDATE CUSTOMERS SET AKT_PUJC=1 WHERE ID=?"), {Mala});
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (?, ?)"), {40, Kolo});
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (?, ?)"), {41, Stan});
        addRent({30, 108, 1, Mala, QString(), QString(), QString(), 40, 41, march10, 10});
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (?, ?)"), {42, Helma});
        // Returned rental 206 ends 10.03.2023, so March 2023 counts four returns: rentals 7, 8, 11
        // and this one.
        addRent({31, 206, 0, Mala, QString(), QString(), QString(), 42, 0, march10, 1000});
        module->RefreshData();
        Tpanel_zakazky panel;
        form->SetFilterPanel(&panel);
        form->Jazyk(QStringLiteral("test.ini"));
        form->comboRok->setCurrentIndex(form->comboRok->findData(2023));
        // Row 2 is March and column 2 the count of returned rentals.
        QCOMPARE(form->StringGrid->item(2, 2)->text(), QStringLiteral("4"));

        panel.editSearchRents3->setText(QStringLiteral("108"));
        // The evidence filter narrows the out list to the new rental, so the first row is the one
        // deleted.
        QCOMPARE(evids(lend()), QList<int>{108});
        dialogs->answers = {true, true};
        form->mnuRentsDelClick();
        QCOMPARE(dialogs->questions, QStringList({"delete?"}));
        // The list changes only on the database event, which the refresh stands for.
        module->RefreshData(); // the database event
        QCOMPARE(evids(lend()), QList<int>());
        // Reads the first column of a one-row query; -99 marks a query that gave no row.
        const auto number = [](const QString &sql, int id) {
            QSqlQuery query = PrepareQuery(sql);
            ExecQuery(query, {id});
            return query.next() ? query.value(0).toInt() : -99;
        };
        QCOMPARE(number(QStringLiteral("SELECT PUJCENI FROM GOODS WHERE ID=?"), Kolo), 0);
        QCOMPARE(number(QStringLiteral("SELECT PUJCENI FROM GOODS WHERE ID=?"), Stan), 0);
        QCOMPARE(number(QStringLiteral("SELECT AKT_PUJC FROM CUSTOMERS WHERE ID=?"), Mala), 0);
        // Both slot rows of the deleted rental are gone.
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM RENT_GOOD WHERE ID IN (40, ?)"), 41), 0);

        // From the returned list the overview follows at once.
        panel.editSearchRents3->setText(QStringLiteral("206"));
        // The returned tab makes Delete act on the returned list, filtered to 206.
        form->mnuZalozka2Click();
        form->mnuRentsDelClick();
        // March falls from 4 to 3 before any refresh.
        QCOMPARE(form->StringGrid->item(2, 2)->text(), QStringLiteral("3"));
        module->RefreshData();
        QCOMPARE(evids(returned()), QList<int>());
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM RENT WHERE ID=?"), 31), 0);
        // Restores the goods and customer flags for later tests.
        exec(QStringLiteral("UPDATE GOODS SET PUJCENI=0 WHERE ID IN (?, ?)"), {Kolo, Stan});
        exec(QStringLiteral("UPDATE CUSTOMERS SET AKT_PUJC=-1 WHERE ID=?"), {Mala});
        module->RefreshData();
    }

    // A trigger makes every RENT delete fail inside the database. The message box shows the
    // language file's text, with the engine's exception text as detail. Both are written to
    // bug.log on one line, and the list keeps all its rentals.
    void deleteRefusedByTheDatabaseIsToldInTheLanguage()
    {
        // The database itself refuses: the words come from the language file, the engine's
        // text is the detail, and nothing is deleted.
        QSqlQuery ddl(env->connection(QStringLiteral("ddl")));
        QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_NO_DELETE 'Deleting is switched off'")));
        QVERIFY(ddl.exec(QStringLiteral("CREATE TRIGGER T_NO_DELETE FOR RENT BEFORE DELETE AS BEGIN EXCEPTION E_NO_DELETE; END")));
        // Refreshes so the module sees the new trigger and exception.
        module->RefreshData();
        form->Jazyk(QStringLiteral("test.ini"));
        form->ViewRents(0);
        const QList<int> before = evids(lend());
        QVERIFY(!before.isEmpty());
        dialogs->answers = {true};
        dialogs->errors.clear();
        form->mnuRentsDelClick();
        QCOMPARE(dialogs->errors.size(), 1);
        // The main text comes from STR_DEL_VYP_ERR in test.ini, not from the engine.
        QCOMPARE(dialogs->errors[0], QStringLiteral("not deleted"));
        QVERIFY2(dialogs->errorDetails[0].contains(QStringLiteral("Deleting is switched off")), qPrintable(dialogs->errorDetails[0]));
        // bug.log keeps both, on one line.
        QFile log(env->home() + QStringLiteral("bug.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        // The log line has the language text after a tab, followed by the engine's text in
        // parentheses.
        QVERIFY2(logged.contains(QStringLiteral("\tnot deleted (")) && logged.contains(QStringLiteral("Deleting is switched off")),
                 qPrintable(logged));
        module->RefreshData();
        QCOMPARE(evids(lend()), before);
        // The trigger is dropped before the exception it raises.
        QVERIFY(ddl.exec(QStringLiteral("DROP TRIGGER T_NO_DELETE")));
        QVERIFY(ddl.exec(QStringLiteral("DROP EXCEPTION E_NO_DELETE")));
        module->RefreshData();
    }

    // Rental 1 gets an invoice number, so Invoice on it only shows STR_FAKTUREXIST. Rental 2,
    // without one, is handed to IssueInvoice as a record.
    void invoiceOnlyOnce()
    {
        form->Jazyk(QStringLiteral("test.ini"));
        exec(QStringLiteral("UPDATE RENT SET CIS_FAKT='2024001' WHERE ID=1"));
        module->RefreshData();
        QSqlRecord handed;
        form->IssueInvoice = [&handed](const QSqlRecord &rent) { handed = rent; };
        form->ViewRents(0);
        form->mnuRentsFakturClick();
        QCOMPARE(dialogs->texts, QStringList({"has an invoice"}));
        // No record was handed for the invoiced rental.
        QVERIFY(handed.isEmpty());
        form->gridRentsLend->selectRow(1);
        form->mnuRentsFakturClick();
        QCOMPARE(handed.value(QStringLiteral("ID")).toInt(), 2);
        // The handed record carries the customer's JMENO from the customer row, though rental 2's
        // own ZAK_JMENO was stored without a value.
        QCOMPARE(handed.value(QStringLiteral("JMENO")).toString(), QStringLiteral("Petr Svoboda"));
        // The empty invoice number is written back for later tests.
        exec(QStringLiteral("UPDATE RENT SET CIS_FAKT='' WHERE ID=1"));
        module->RefreshData();
    }

    void menusFollowTheConnection()
    {
        form->SetConnectedState(true);
        QVERIFY(form->mnuMain->isEnabled());
        QVERIFY(form->mnuRentsNew->isEnabled());
        // Invoice and Print stay disabled even when connected.
        QVERIFY(!form->mnuRentsFaktur->isEnabled()); // its window is not there yet
        QVERIFY(!form->mnuRentsTisk->isEnabled());
        QCOMPARE(form->mnuRentsNew->shortcut(), QKeySequence(Qt::Key_Insert));
        QCOMPARE(form->mnuRentsDel->shortcut(), QKeySequence(Qt::Key_Delete));
        // Delete is also offered in the list's popup menu.
        QVERIFY(form->PopupMenuRents->actions().contains(form->mnuRentsDel));
        form->SetConnectedState(false);
        QVERIFY(!form->mnuMain->isEnabled());
        QVERIFY(!form->mnuRentsDel->isEnabled());
    }

    // The checked tab menu item follows the current tab, whether the menu or the tab bar changed
    // it.
    void tabsAndTheirMenuItems()
    {
        QCOMPARE(form->PageControl->currentIndex(), 0);
        QVERIFY(form->mnuZalozka1->isChecked());
        form->mnuZalozka3Click();
        QCOMPARE(form->PageControl->currentIndex(), 2);
        QVERIFY(form->mnuZalozka3->isChecked());
        QVERIFY(!form->mnuZalozka1->isChecked());
        form->PageControl->setCurrentIndex(1); // by mouse
        QVERIFY(form->mnuZalozka2->isChecked());
        QVERIFY(!form->mnuZalozka3->isChecked());
    }

    // --- the filter panel

    void panelReadsItsChecksAndWritesThemBack()
    {
        {
            // The inner scope writes and closes the settings file before the panel reads it.
            TIniFile ini(SettingsFilePath());
            ini.WriteString(QStringLiteral("panelRents"), QStringLiteral("checkZakTyp2"), QStringLiteral("False"));
            ini.WriteString(QStringLiteral("panelRents"), QStringLiteral("checkZakTyp3"), QStringLiteral("false"));
            ini.UpdateFile();
        }
        Tpanel_zakazky panel;
        QVERIFY(panel.checkVypZakTyp[0]->isChecked());
        QVERIFY(!panel.checkVypZakTyp[1]->isChecked());
        // "false" in lower case leaves box 3 checked; only exact "False" unchecks.
        QVERIFY(panel.checkVypZakTyp[2]->isChecked()); // only exactly "False" unchecks
        const TRentFilter filter = panel.Filter();
        // Filter() reads the boxes in order: type 1 first, six types in all.
        QCOMPARE(filter.CustomerTypes, (std::array<bool, 6>{true, false, true, true, true, true}));

        panel.checkVypZakTyp[1]->setChecked(true);
        panel.checkVypZakTyp[5]->setChecked(false);
        TIniFile out(env->home() + QStringLiteral("saved.ini"));
        // Writes each box as "True" or "False" under panelRents, into a separate file so the check
        // does not depend on the settings file.
        panel.WriteChecks(out);
        QCOMPARE(out.ReadString(QStringLiteral("panelRents"), QStringLiteral("checkZakTyp2"), QString()), QStringLiteral("True"));
        QCOMPARE(out.ReadString(QStringLiteral("panelRents"), QStringLiteral("checkZakTyp6"), QString()), QStringLiteral("False"));
        // Removed so panels in later tests start with every type checked.
        QFile::remove(SettingsFilePath());
    }

    // Panel height is 200 for zero or one box and grows 16 per further box: four give 200 + 3 × 16
    // = 248, six give 200 + 5 × 16 = 280. More than six types still show six boxes.
    void panelTypeChecks_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("height");
        QTest::newRow("none") << QStringList() << 0 << 200;
        QTest::newRow("one") << QStringList{"A"} << 1 << 200;
        QTest::newRow("four") << QStringList{"A", "B", "C", "D"} << 4 << 248;
        QTest::newRow("eight, six boxes") << QStringList{"A", "B", "C", "D", "E", "F", "G", "H"} << 6 << 280;
    }

    void panelTypeChecks()
    {
        QFETCH(QStringList, types);
        QFETCH(int, shown);
        QFETCH(int, height);
        Tpanel_zakazky panel;
        panel.show();
        panel.FillCustomerTypeChecks(types);
        for (int i = 0; i < Tpanel_zakazky::TypeCount; ++i) {
            QCOMPARE(panel.checkVypZakTyp[i]->isVisible(), i < shown);
            if (i < shown)
                QCOMPARE(panel.checkVypZakTyp[i]->text(), types.at(i));
        }
        QCOMPARE(panel.height(), height);
    }

    // The box texts come from the customer types stored in the test database, three of them, so
    // the height is 200 + 2 × 16 = 232.
    void panelTypesFromTheDatabase()
    {
        // Lives as long as the connection module that reloads it.
        SetDataModule_zakaznik(new TDataModule_zakaznik(*module, module.get()));
        Tpanel_zakazky panel;
        panel.show();
        panel.FillCustomerTypeChecks();
        QCOMPARE(panel.checkVypZakTyp[0]->text(), QStringLiteral("Běžný"));
        QCOMPARE(panel.checkVypZakTyp[2]->text(), QStringLiteral("Firma"));
        QVERIFY(!panel.checkVypZakTyp[3]->isVisible());
        QCOMPARE(panel.height(), 232);
        // With the connection flagged off, filling hides the boxes but leaves the panel height as
        // it was.
        Settings.Database.Connected = false;
        panel.FillCustomerTypeChecks();
        Settings.Database.Connected = true;
        QVERIFY(!panel.checkVypZakTyp[0]->isVisible());
        QCOMPARE(panel.height(), 232); // the height stays while disconnected
    }

    // Hostile texts typed into the panel's two text searches: both lists empty, no error,
    // nothing shown, nothing written; clearing the text brings every rental back.
    void hostileTextsInThePanel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("65 characters") << QString(65, QLatin1Char('x'));
        QTest::newRow("300 characters") << QString(300, QLatin1Char('x'));
        QTest::newRow("emoji") << QStringLiteral("kolo 😀");
        QTest::newRow("ñ") << QStringLiteral("Peña");
        QTest::newRow("lone surrogate") << QStringLiteral("kolo") + QChar(0xD83D);
        QTest::newRow("C1 control character") << QStringLiteral("kolo") + QChar(0x81);
        QTest::newRow("statement") << QStringLiteral("'; DROP TABLE RENT; --");
    }
    // The count of all RENT rows is taken first, so the test can show that no text deleted
    // anything.
    void hostileTextsInThePanel()
    {
        QFETCH(QString, text);
        Tpanel_zakazky panel;
        form->SetFilterPanel(&panel);
        form->ViewRents(0);
        const int rentals = [] {
            QSqlQuery count = PrepareQuery(QStringLiteral("SELECT COUNT(*) FROM RENT"));
            ExecQuery(count);
            return count.next() ? count.value(0).toInt() : -1;
        }();
        // Edits 1 and 2 are the borrower and goods searches; each rebuilds both lists as soon as
        // its text changes.
        for (QLineEdit *edit : {panel.editSearchRents1, panel.editSearchRents2}) {
            edit->setText(text);
            for (TRentListModel *list : {lend(), returned()}) {
                QCOMPARE(evids(list), QList<int>());
                // A list whose fetch failed is empty too: the statement itself must have succeeded.
                const QSqlError error = list->lastError();
                QVERIFY2(!error.isValid(), qPrintable(error.text()));
            }
            // Clearing the text brings back all four out rentals.
            edit->clear();
            QCOMPARE(evids(lend()), listOf(QStringLiteral("101,102,103,104")));
        }
        QVERIFY(dialogs->texts.isEmpty());
        // No text dropped the connection flag.
        QVERIFY(Settings.Database.Connected);
        QSqlQuery count = PrepareQuery(QStringLiteral("SELECT COUNT(*) FROM RENT"));
        ExecQuery(count);
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), rentals);
    }

    // Labels come from the panRents section. Clicking a type box, typing a borrower and typing an
    // evidence number each rebuild both lists without a message.
    void panelChangesRebuildTheLists()
    {
        Tpanel_zakazky panel;
        panel.Jazyk(QStringLiteral("test.ini"));
        QCOMPARE(panel.lblSearchRents1->text(), QStringLiteral("Borrower:"));
        form->SetFilterPanel(&panel);
        form->ViewRents(0);
        panel.FillCustomerTypeChecks({QStringLiteral("Běžný"), QStringLiteral("Stálý"), QStringLiteral("Firma")});
        panel.show();
        // The click lands on box 2 and unchecks type 2, so ONeill's rentals 102 and 201 drop out.
        QTest::mouseClick(panel.checkVypZakTyp[1], Qt::LeftButton, {}, QPoint(6, 8));
        QCOMPARE(evids(lend()), listOf(QStringLiteral("101,103,104")));
        QCOMPARE(evids(returned()), listOf(QStringLiteral("202,203,204")));
        // Matches Zlutoucky's rentals, 101 out and 203 returned; type 2 is still unchecked.
        panel.editSearchRents1->setText(QStringLiteral("žluť"));
        QCOMPARE(evids(lend()), listOf(QStringLiteral("101")));
        QCOMPARE(evids(returned()), listOf(QStringLiteral("203")));
        panel.editSearchRents1->clear();
        // The evidence number field takes digits only.
        QTest::keyClicks(panel.editSearchRents3, QStringLiteral("1x"));
        QCOMPARE(panel.editSearchRents3->text(), QStringLiteral("1"));
        QCOMPARE(evids(lend()), listOf(QString()));
        // The text grows to "101", and rental 101 is found.
        QTest::keyClicks(panel.editSearchRents3, QStringLiteral("0a1"));
        QCOMPARE(evids(lend()), listOf(QStringLiteral("101")));
        QVERIFY(dialogs->texts.isEmpty());
    }

    // --- overview

    void overview_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("chartType");
        QTest::addColumn<QString>("march");
        QTest::addColumn<QString>("november");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("totalCount");
        QTest::addColumn<double>("marchBar");

        QTest::newRow("no returned rentals") << 2022 << 0 << "0.00" << "0.00" << "0.00" << "0" << 0.0;
        // March: 1000.50 + 500.25 + 70 (a rental without goods in slot 1 still counts).
        QTest::newRow("prices") << 2023 << 0 << "1570.75" << "300.00" << "1870.75" << "4" << 1570.75;
        QTest::newRow("counts") << 2023 << 1 << "1570.75" << "300.00" << "1870.75" << "4" << 3.0;
    }

    void overview()
    {
        QFETCH(int, year);
        QFETCH(int, chartType);
        QFETCH(QString, march);
        QFETCH(QString, november);
        QFETCH(QString, total);
        QFETCH(QString, totalCount);
        QFETCH(double, marchBar);

        form->Jazyk(QStringLiteral("test.ini"));
        form->comboTypGrafu->setCurrentIndex(chartType);
        form->comboRok->setCurrentIndex(form->comboRok->findData(year));
        QTableWidget *table = form->StringGrid;
        // Twelve month rows and a year row at index 12.
        QCOMPARE(table->rowCount(), 13);
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("March"));
        // test.ini names only month 3, so April shows its number.
        QCOMPARE(table->item(3, 0)->text(), QStringLiteral("4")); // absent month names are digits
        // Amounts in the program's form ("1,570.75" here in English).
        const auto shown = [](const QString &amount) { return AmountText(amount.toDouble()); };
        QCOMPARE(table->item(2, 1)->text(), shown(march));
        QCOMPARE(table->item(10, 1)->text(), shown(november));
        QCOMPARE(table->item(12, 0)->text(), QStringLiteral("Year"));
        QCOMPARE(table->item(12, 1)->text(), shown(total));
        QCOMPARE(table->item(12, 2)->text(), totalCount);
        // Every month but March and November has no returns.
        for (int month : {0, 1, 3, 4, 5, 6, 7, 8, 9, 11})
            QCOMPARE(table->item(month, 2)->text(), QStringLiteral("0"));

        // One bar series of twelve months. The vertical axis is titled with the currency for
        // amounts and left untitled for counts.
        const QList<QAbstractSeries *> series = form->Chart->chart()->series();
        QCOMPARE(series.size(), 1);
        QBarSet *bars = static_cast<QBarSeries *>(series.first())->barSets().first();
        QCOMPARE(bars->count(), 12);
        QCOMPARE(bars->at(2), marchBar);
        QCOMPARE(bars->at(0), 0.0);
        const auto axes = form->Chart->chart()->axes(Qt::Vertical);
        QCOMPARE(axes.size(), 1);
        QCOMPARE(axes.first()->titleText(), chartType == 0 ? Settings.Currency : QString());
    }

    // An earliest year of 0 means no returned rentals and gives the current year only. Years
    // before 2000 start at 2000, giving 26 years up to 2025. An earliest year after the current
    // one gives just the current year.
    void overviewYears_data()
    {
        QTest::addColumn<int>("earliest");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("no returned rentals") << 0 << 2025 << 2025 << 1;
        QTest::newRow("from the earliest") << 2021 << 2025 << 2021 << 5;
        QTest::newRow("not before 2000") << 1995 << 2025 << 2000 << 26;
        QTest::newRow("a return dated ahead") << 2030 << 2025 << 2025 << 1;
    }

    void overviewYears()
    {
        QFETCH(int, earliest);
        QFETCH(int, current);
        QFETCH(int, first);
        QFETCH(int, count);
        const QList<int> years = OverviewYears(earliest, current);
        QCOMPARE(years.size(), count);
        QCOMPARE(years.first(), first);
        QCOMPARE(years.last(), current);
    }

    // The earliest return is rental 10's, June 2021. The year list runs from it to today's year,
    // with today's year selected.
    void yearListOfTheWindow()
    {
        QCOMPARE(EarliestReturnedYear(), 2021); // the out-now rentals do not count
        form->Zobraz();
        const int now = Today().year();
        QCOMPARE(form->comboRok->itemData(0).toInt(), 2021);
        QCOMPARE(form->comboRok->count(), now - 2021 + 1);
        QCOMPARE(form->comboRok->currentData().toInt(), now);
    }

    // --- column widths at the first start

    // Where no width is stored, a column shows its whole title with the sort arrow and a
    // typical value (a date with time, an amount, a goods name, a customer's name), in each
    // language and after switching between them; a stored width still wins.
    void firstStartWidths_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::newRow("czech") << QStringList{QStringLiteral("czech.ini")};
        QTest::newRow("english") << QStringList{QStringLiteral("english.ini")};
        QTest::newRow("english after czech") << QStringList{QStringLiteral("czech.ini"), QStringLiteral("english.ini")};
        QTest::newRow("czech after english") << QStringList{QStringLiteral("english.ini"), QStringLiteral("czech.ini")};
    }

    // Adds rental 50, evidence 99999, with a long customer name and company, a long goods name,
    // the date 13.12.2026 14:30 and the price 12345. These are the values each computed width must
    // fit.
    void firstStartWidths()
    {
        QFETCH(QStringList, languages);
        removeTypicalRental(); // left by a row that failed
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ID_TYP) VALUES (50, ?, ?, 1)"),
             {QStringLiteral("Jaroslava Nováková"), QStringLiteral("Stavby Novák s.r.o.")});
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, KOD1) VALUES (50, 1, 1, ?, 'HRX-1')"),
             {QStringLiteral("Sekačka Honda HRX 537")});
        exec(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (50, 50, 10)"));
        addRent({50, 99999, 1, 50, QString(), QString(), QString(), 50, 0,
                 QDateTime(QDate(2026, 12, 13), QTime(14, 30)), 12345});
        module->RefreshData();

        // A stored width is kept even when narrower than the title.
        Settings.RentsColumns.Width[0] = QStringLiteral("30"); // stored: stays, even too narrow
        form->ZobrazVybraneSloupce();
        form->show();
        // The languages are applied in order, so the widths follow the last one.
        for (const QString &language : languages)
            form->Jazyk(language);
        form->ViewRents(0);
        QTableView *grid = form->gridRentsLend;
        QHeaderView *header = grid->horizontalHeader();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // Room on each side of a cell's text: the focus frame margin plus one pixel.
        const int cellMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        int row = -1;
        // The typical rental's row is found by its evidence number instead of by position.
        for (int r = 0; r < lend()->rowCount() && row < 0; ++r)
            if (lend()->Value(r, QStringLiteral("EVID_CISLO")).toInt() == 99999)
                row = r;
        QVERIFY(row >= 0);

        QCOMPARE(header->sectionSize(logical(grid, 0)), 30);
        const QStringList typical = {QStringLiteral("PUJC_OD"), QStringLiteral("PUJC_DO"), QStringLiteral("CENA_CELK"),
                                     QStringLiteral("JMENO"), QStringLiteral("FIRMA"), QStringLiteral("Z1_NAZEV")};
        for (int column = 1; column < Tfrm_vypujcky::ColumnCount; ++column) {
            const int section = logical(grid, column);
            const QString title = lend()->headerData(section, Qt::Horizontal).toString();
            const int width = header->sectionSize(section);
            // The title, a margin on each side and the sort arrow (half the height, a margin
            // on each of its sides).
            const int titleNeeds = header->fontMetrics().horizontalAdvance(title) + 4 * margin + header->height() / 2;
            QVERIFY2(width >= titleNeeds, qPrintable(QStringLiteral("%1: %2 < %3").arg(title).arg(width).arg(titleNeeds)));
            // Only date, amount, name and goods columns are checked against the typical value.
            if (!typical.contains(RentsColumnFields.at(column)))
                continue;
            const QString value = lend()->index(row, section).data().toString();
            QVERIFY2(!value.isEmpty(), qPrintable(title));
            const int valueNeeds = grid->fontMetrics().horizontalAdvance(value) + 2 * cellMargin;
            QVERIFY2(width >= valueNeeds, qPrintable(QStringLiteral("%1 \"%2\": %3 < %4").arg(title, value).arg(width).arg(valueNeeds)));
        }

        // Saved, a width the user never set stays unstored; one the user set is stored.
        header->resizeSection(logical(grid, 3), 140);
        form->UlozSloupce();
        QCOMPARE(Settings.RentsColumns.Width[0], QStringLiteral("30"));
        QCOMPARE(Settings.RentsColumns.Width[3], QStringLiteral("140"));
        QCOMPARE(Settings.RentsColumns.Width[2], QString());
        removeTypicalRental();
    }

    // --- a larger list

    void firstScreenOfALargeListIsQuick()
    {
        {
            // All inserts go in one transaction, committed at the end of the block.
            TWorkTransaction work(*module);
            QSqlQuery slot = PrepareQuery(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI) VALUES (?, ?)"));
            QSqlQuery rent = PrepareQuery(QStringLiteral(
                "INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, ZAK_JMENO, "
                "ZAK_FIRMA, ID_ZBOZI1) VALUES (?, ?, ?, ?, ?, ?, ?, '', '', ?)"));
            for (int i = 0; i < 2000; ++i) {
                // Each slot points at one of the four goods rows, so every new rental passes the
                // slot-1 rule.
                ExecQuery(slot, {1000 + i, 1 + i % 4});
                // i = 1999 gives evidence 2999 and state 0, a returned rental, which the
                // descending sort puts first.
                ExecQuery(rent, {1000 + i, 1000 + i, i % 10 == 0 ? 1 : 0, march10, march10.addDays(i % 300),
                                 10.0 * i, 1 + i % 3, 1000 + i});
            }
            work.Commit();
        }
        module->RefreshData();
        // The sort is set before ViewRents opens the lists.
        form->SortReturn = {QStringLiteral("EVID_CISLO"), true};
        QElapsedTimer timer;
        timer.start();
        form->ViewRents(0);
        for (int row = 0; row < 40; ++row)
            QVERIFY(returned()->index(row, 0).data().isValid());
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QCOMPARE(returned()->index(0, returned()->FieldColumn(QStringLiteral("EVID_CISLO"))).data().toInt(), 2999);
        // The model holds only what was fetched, not the whole list.
        QVERIFY(returned()->rowCount() < 1800);
        QVERIFY(returned()->canFetchMore());
    }
};

// Creates the application object the widgets need and runs the test functions in declaration
// order.
QTEST_MAIN(TestVypujcky)
#include "tst_vypujcky.moc"
