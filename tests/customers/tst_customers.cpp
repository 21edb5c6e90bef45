// The customers list against a real database: sorting by every title both ways in Czech order,
// the type and rented-now filters, the accent-blind search over name, company, IČO, telephones
// and e-mail, colours and marks, the status bar, the commands with the login guard, delete,
// e-mail and web addresses, the filter panel with a box for every type, the charts, the export
// of the grid and the main window's wiring.
#include "exported.h"
#include "fixture.h"
#include "app/amount.h"

#include "app/datamod_main.h"
#include "app/floatpanel.h"
#include "app/globalres.h"
#include "app/gridexport.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/localisation.h"
#include "app/registerlook.h"
#include "shell/main.h"
#include "app/texttemplate.h"
#include "app/weburl.h"
#include "customers/customers.h"
#include "customers/panelZakaznici.h"
#include "data/customerslist.h"
#include "data/datm_zakaznik.h"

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
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {
// Runs one statement through the program's own PrepareQuery and ExecQuery, with the values bound
// to the ? placeholders in order. Test data therefore goes in the way the program writes.
void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
}

// Like exec, but collects the first column of every result row as an int. The tests use it to
// build an expected order straight from plain SQL.
QList<int> idsOfQuery(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
    QList<int> ids;
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

// The customers by ID. Names show Czech order: C before Č, Ch after H, Š after S, Ž last.
enum Customer { Cibulka = 1, Cermak, Chalupa, Hora, Sarka, Zak, ONeill, Bezetypu };

// One customer as insertCustomers writes it. The field order must match the brace lists in
// customers. aktPujc takes -1, 0 or above 0, which gives the three marks checked in
// coloursMarksAndAmounts.
struct TCustomer
{
    int id, type, aktPujc;
    QString jmeno, firma, ico, tel1, tel2, email, web;
    int pocet;
    double vydelano;
    int sleva;
};

// Eight customers. Bezetypu has type 0, which the inner join of the expected queries never
// matches, so every count of listed customers is customers.size() - 1 = 7. Customers with AKT_PUJC
// above 0 and a type are Hora, Chalupa and Žák, the "rented now" list used throughout.
const QList<TCustomer> customers = {
    {Cibulka, 1, -1, "Cibulka Jan", "", "", "602111222", "", "", "", 0, 0, 0},
    {Cermak, 2, 0, "Čermák Petr", "Stavby Čermák s.r.o.", "27082440", "", "", "cermak@stavby.cz", "www.stavby.cz", 5, 1500.5, 5},
    {Chalupa, 3, 2, "Chalupa Ondřej", "", "", "", "+420 777 888 999", "", "https://chalupa.cz", 9, 300, 0},
    {Hora, 1, 1, "Hora Karel", "Hora a syn", "45274649", "", "", "@", "", 2, 4000, 10},
    {Sarka, 2, 0, "Šárka Nováková", "", "", "", "", "sarka@example.cz", "", 7, 100, 0},
    {Zak, 4, 1, "Žák Tomáš", "Žákovy zahrady", "", "", "", "", "", 1, 50, 3},
    {ONeill, 1, 0, "O'Neill \"Jack\"; --", "", "", "", "", "", "", 3, 700, 0},
    {Bezetypu, 0, 1, "Bez typu", "", "", "", "", "", "", 0, 0, 0},
};

// Parses the expected column of filters_data, so "1,2,4" gives {1, 2, 4}. SkipEmptyParts turns ""
// into an empty list, which is how rows expecting nobody are written.
QList<int> listOf(const QString &numbers)
{
    QList<int> list;
    for (const QString &number : numbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << number.toInt();
    return list;
}

// The IDs of a list model, fetched to the end.
QList<int> idsOf(TPagedQueryModel *model)
{
    // The paged model reads its keys in chunks. Fetching until canFetchMore is false makes
    // rowCount the whole list, so the comparisons see every customer and not only the first read.
    while (model->canFetchMore())
        model->fetchMore();
    QList<int> ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->Key(row);
    return ids;
}

// Opens a fresh list model on the statement and returns its keys in order. This checks
// CustomersKeySql without any window.
QList<int> run(const TSqlText &statement)
{
    TCustomersListModel model;
    model.Open(statement);
    return idsOf(&model);
}
} // namespace

// initTestCase builds the environment, the dialogs recorder and the data module once. init resets
// the settings and recordings and builds a new window and panel before every test, and cleanup
// destroys them. Tests that add rows remove them again, so the eight seeded customers stay the
// base for the next test.
class TestCustomers : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // The tests read the texts, errors, questions, opened addresses and proposals it records. They
    // queue answers, fileNames and filterChoices before the command that consumes them.
    std::unique_ptr<TRecordingDialogs> dialogs;
    // Registered globally through SetDataModule_main, so it must outlive the form and panel that
    // read it. cleanupTestCase therefore resets those first.
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<Tfrm_customers> form;
    std::unique_ptr<Tpanel_zakaznici> panel;
    QList<QPair<QString, int>> opened; // editor openings: mode and customer ID
    QList<int> deleted;                // customers handed to the delete
    // When set, the injected DeleteCustomer throws EDatabaseError instead of recording the ID, so
    // the window's handling of a failed delete can be checked.
    bool deleteFails = false;

    // The model belongs to the form's Lists, so makeForm replaces it. Call list() again after
    // makeForm instead of keeping the pointer.
    TCustomersListModel *list() const { return form->Lists->IBCustomers; }

    void insertCustomers()
    {
        // Gives type 2 a named colour and adds a fourth type with its own colour string.
        // coloursMarksAndAmounts reads these back as the row colours of Čermák and Žák.
        exec(QStringLiteral("UPDATE TYPE_CUSTOMER SET BARVA='clYellow' WHERE ID=2"));
        exec(QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA, BARVA) VALUES (4, 'Zahradník', 0, '$00800000')"));
        // Odd IDs get a town in FA_MESTO and even IDs get a null QString variant, so both cases
        // are in the table.
        for (const TCustomer &c : customers)
            exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, ID_TYP, AKT_PUJC, JMENO, FIRMA, ICO, TEL1, TEL2, EMAIL, WEB, "
                                "POCET_PRONAJMU, VYDELANO, SLEVA, FA_MESTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {c.id, c.type, c.aktPujc, c.jmeno, c.firma, c.ico, c.tel1, c.tel2, c.email, c.web, c.pocet, c.vydelano,
                  c.sleva, c.id % 2 ? QVariant(QStringLiteral("Čáslav")) : QVariant(QMetaType::fromType<QString>())});
        // Reloads after the inserts so that any open list sees the new rows.
        module->RefreshData();
    }

    // A fresh window and panel over the data, every box ticked; the panel's boxes from the
    // database.
    void makeForm()
    {
        // The form goes first because it was handed a raw pointer to the panel. Destroying the
        // panel first would leave the form pointing at a freed widget.
        form.reset();
        panel.reset();
        panel = std::make_unique<Tpanel_zakaznici>();
        form = std::make_unique<Tfrm_customers>(*module);
        form->SetFilterPanel(panel.get());
        // The editor and the delete are replaced by recorders. Commands then show up as (mode, ID)
        // pairs in opened and as IDs in deleted, with no real editor or database delete.
        form->OpenEditor = [this](const QString &mode, int id) { opened.append({mode, id}); };
        form->DeleteCustomer = [this](int id) {
            if (deleteFails)
                throw EDatabaseError(QStringLiteral("lock conflict"));
            deleted << id;
        };
        // Both get the Czech texts, so titles and status strings match the Czech literals compared
        // below.
        form->Jazyk(QStringLiteral("czech.ini"));
        panel->Jazyk(QStringLiteral("czech.ini"));
        // Fills one box per type from TYPE_CUSTOMER: types 1 to 4 after insertCustomers.
        panel->FillCustomerTypeChecks();
        // A fresh panel starts with "rented now" ticked (see panelRestoresItsBoxes). Unticking it
        // makes the default list every customer with a type.
        panel->checkZakVypujceno->setChecked(false);
        // Runs last, after the panel is attached and filled, so the first read already uses the
        // panel's filter.
        form->ViewCustomers();
    }

    // Finds the customer's row in the fully fetched list and makes it current with the whole row
    // selected, as a click would. The commands act on that row. A missing ID fails the test, but
    // QVERIFY returns only from this helper, so the caller runs on.
    void select(int id)
    {
        const QList<int> ids = idsOf(list());
        const int row = ids.indexOf(id);
        QVERIFY(row >= 0);
        form->gridCustomers->selectionModel()->setCurrentIndex(
            list()->index(row, list()->FieldColumn(QStringLiteral("JMENO"))),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

private slots:
    void initTestCase()
    {
        // Made first: the settings path and Settings.Database.Path used below come from it.
        env = std::make_unique<TestEnv>();
        env->installLanguages();
        // Loaded before any form exists, because the forms and the expected strings read
        // LanguageString.
        LanguageString.Load(TLanguageFile(QStringLiteral("czech.ini")));
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        SetDataModule_main(module.get());
        QVERIFY(module->ConnectDatabase(Settings.Database.Path));
        // Set by hand because ConnectDatabase alone leaves Settings as the program's start would
        // find it. The forms check this flag.
        Settings.Database.Connected = true;
        // Created on the heap with the module as its parent, so it goes when module is reset.
        SetDataModule_zakaznik(new TDataModule_zakaznik(*module, module.get()));
        module->RefreshData();
        insertCustomers();
    }

    // Reverse order of creation: the window and panel before the module they read, and the module
    // before the environment that holds its database.
    void cleanupTestCase()
    {
        form.reset();
        panel.reset();
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // Before every test the user is logged out, no login is required and the columns are back to
    // defaults. Every recording is emptied and queued answers are dropped, so one test's leftovers
    // cannot answer another's dialogs.
    void init()
    {
        Settings.Users.RequireLogin = false;
        Settings.User = TUser();
        Settings.CustomersColumns = TParamsColumn();
        Settings.Database.Connected = true;
        opened.clear();
        deleted.clear();
        deleteFails = false;
        dialogs->texts.clear();
        dialogs->errors.clear();
        dialogs->questions.clear();
        dialogs->answers.clear();
        dialogs->opened.clear();
        dialogs->fileNames.clear();
        dialogs->filterChoices.clear();
        makeForm();
    }

    // The form and panel are dropped after every test in the same order as makeForm, form first.
    void cleanup()
    {
        form.reset();
        panel.reset();
    }

    // ------------------------------------------------------------ sorting

    void everyTitleSortsBothWaysAsAPlainSortedQuery()
    {
        // Every list column must have a sort field, and every field a non-empty sort expression.
        QCOMPARE(CustomersColumnFields.size(), Tfrm_customers::ColumnCount);
        for (const QString &field : CustomersColumnFields) {
            QVERIFY2(!CustomersSortExpression(field).isEmpty(), qPrintable(field));
            // TYP lives in TYPE_CUSTOMER (alias B) and every other field in CUSTOMERS (A).
            const QString plain = field == QLatin1String("TYP") ? QStringLiteral("B.TYP") : QStringLiteral("A.") + field;
            for (const bool desc : {false, true}) {
                const QString direction = desc ? QStringLiteral(" DESC") : QString();
                // The expected order comes from plain SQL with A.ID as a tie-breaker in the same
                // direction. For example, FIRMA DESC puts the four customers with an empty company
                // last, by ID descending.
                const QList<int> expected = idsOfQuery(
                    QStringLiteral("SELECT A.ID FROM CUSTOMERS A JOIN TYPE_CUSTOMER B ON A.ID_TYP=B.ID WHERE A.ID>0 "
                                   "ORDER BY %1%2, A.ID%2")
                        .arg(plain, direction));
                // Seven, not eight: Bezetypu has no type row.
                QCOMPARE(expected.size(), customers.size() - 1);
                QVERIFY2(run(CustomersKeySql({}, {field, desc})) == expected, qPrintable(field + direction));
            }
        }
        // Czech order of the names, both ways.
        QList<int> names = run(CustomersKeySql({}, {QStringLiteral("JMENO"), false}));
        // O'Neill is taken out so that the comparison covers only the names whose Czech order is
        // the point.
        names.removeAll(ONeill);
        // Čermák comes right after Cibulka, and Chalupa after Hora, because Ch sorts after H in
        // Czech.
        QCOMPARE(names, (QList<int>{Cibulka, Cermak, Hora, Chalupa, Sarka, Zak}));
        names = run(CustomersKeySql({}, {QStringLiteral("JMENO"), true}));
        names.removeAll(ONeill);
        QCOMPARE(names, (QList<int>{Zak, Sarka, Chalupa, Hora, Cermak, Cibulka}));
        // Hora earned 4000, the most of all.
        QCOMPARE(run(CustomersKeySql({}, {QStringLiteral("VYDELANO"), true})).first(), int(Hora));
        // "Zahradník" is the last type name, so descending puts type 4, Žák, first.
        QCOMPARE(run(CustomersKeySql({}, {QStringLiteral("TYP"), true})).first(), int(Zak)); // Zahradník
        // A search reads the same customers in the same order whether it walks the index or
        // sorts what it found.
        TCustomersFilter search;
        // "a", accent-blind, is in all seven typed names ("Jack" covers O'Neill). Both paths below
        // must find those seven in the same order for every field and direction.
        search.Search = QStringLiteral("a");
        for (const QString &field : CustomersColumnFields)
            for (const bool desc : {false, true}) {
                const QList<int> walked = run(CustomersKeySql(search, {field, desc}, true));
                QCOMPARE(walked.size(), 7);
                QVERIFY2(walked == run(CustomersKeySql(search, {field, desc}, false)), qPrintable(field));
            }
        // A field that is not on the list sorts by name; its text never reaches SQL.
        const QString odd = QStringLiteral("ID; DELETE FROM CUSTOMERS");
        // An unknown field is given with SQL text inside. It must not appear in the statement, and
        // the list still comes back whole.
        const TSqlText statement = CustomersKeySql({}, {odd, true});
        QVERIFY(!statement.Sql.contains(odd));
        QCOMPARE(run(statement).size(), customers.size() - 1);
    }

    void titleClicksSort()
    {
        // A new window sorts by name ascending, so Cibulka is first.
        QCOMPARE(form->Sort.Field, QStringLiteral("JMENO"));
        QCOMPARE(idsOf(list()).first(), int(Cibulka));
        const int firma = CustomersColumnFields.indexOf(QStringLiteral("FIRMA"));
        // The first click on another column sorts it ascending, and a second click on the same
        // column reverses it. FIRMA descending puts "Žákovy zahrady" first, so Žák leads.
        form->gridCustomersTitleClick(firma);
        QCOMPARE(form->Sort.Field, QStringLiteral("FIRMA"));
        QVERIFY(!form->Sort.Desc);
        form->gridCustomersTitleClick(firma);
        QVERIFY(form->Sort.Desc);
        QCOMPARE(idsOf(list()).first(), int(Zak));
        // The header's sort indicator follows the window's sort field and direction.
        QCOMPARE(form->gridCustomers->horizontalHeader()->sortIndicatorSection(), list()->FieldColumn(QStringLiteral("FIRMA")));
        QCOMPARE(form->gridCustomers->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // A click on the header itself does the same.
        const int jmeno = list()->FieldColumn(QStringLiteral("JMENO"));
        // A header click on a different field (JMENO) starts ascending again.
        emit form->gridCustomers->horizontalHeader()->sectionClicked(jmeno);
        QCOMPARE(form->Sort.Field, QStringLiteral("JMENO"));
        QVERIFY(!form->Sort.Desc);
    }

    // ------------------------------------------------------------ filters and search

    void filters_data()
    {
        QTest::addColumn<QString>("hiddenTypes");
        QTest::addColumn<bool>("onlyRented");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");

        // In Czech order of the names: Cibulka, Čermák, Hora, Chalupa, O'Neill, Šárka, Žák.
        QTest::newRow("everyone with a type") << "" << false << "" << "1,2,4,3,7,5,6";
        // Each digit of hiddenTypes is one type ID, so "24" hides types 2 and 4. Hiding type 1
        // removes Cibulka, Hora and O'Neill.
        QTest::newRow("type 1 hidden") << "1" << false << "" << "2,3,5,6";
        QTest::newRow("types 2 and 4 hidden") << "24" << false << "" << "1,4,3,7";
        QTest::newRow("every type hidden") << "1234" << false << "" << "";
        // Rented now means AKT_PUJC above 0: Hora 1, Chalupa 2, Žák 1. Bezetypu also has 1 but no
        // type.
        QTest::newRow("rented now") << "" << true << "" << "4,3,6";
        QTest::newRow("rented now, type 1 hidden") << "1" << true << "" << "3,6";
        // Accent-blind: "sarka" and "ŠÁRKA" both find "Šárka Nováková".
        QTest::newRow("without diacritics") << "" << false << "sarka" << "5";
        QTest::newRow("capitals with diacritics") << "" << false << "ŠÁRKA" << "5";
        QTest::newRow("company") << "" << false << "zahrady" << "6";
        QTest::newRow("company, Czech letters") << "" << false << "STAVBY ČERMÁK" << "2";
        QTest::newRow("IČO") << "" << false << "45274649" << "4";
        // A part of the IČO is enough: "2708" matches 27082440.
        QTest::newRow("part of the IČO") << "" << false << "2708" << "2";
        QTest::newRow("telephone 1") << "" << false << "111222" << "1";
        // Spaces in the typed text are matched as they stand, against TEL2 "+420 777 888 999".
        QTest::newRow("telephone 2") << "" << false << "777 888" << "3";
        QTest::newRow("e-mail") << "" << false << "@example" << "5";
        // Search and the rented filter together: only Chalupa of the three rented has "ch".
        QTest::newRow("search and rented now") << "" << true << "ch" << "3";
        QTest::newRow("quote") << "" << false << "o'neill" << "7";
        // Quote, double quote, semicolon and dashes are matched literally inside O'Neill's name.
        QTest::newRow("double quote, semicolon, dashes") << "" << false << "\"; --" << "7";
        // "Bez typu" matches a name, but that customer's type 0 keeps it out of the list.
        QTest::newRow("customer without a type is never listed") << "" << false << "bez typu" << "";
        // Every row here expects nobody: a statement in the text, a percent sign that must not act
        // as a wildcard, characters the database is not expected to hold, and 5000 characters.
        const std::pair<const char *, QString> hostile[] = {
            {"statement", QStringLiteral("x'; DELETE FROM CUSTOMERS; --")},
            {"percent sign is literal", QStringLiteral("%")},
            {"characters the database cannot hold", QStringLiteral("漢字")},
            {"5000 characters", QString(5000, QLatin1Char('a'))},
        };
        for (const auto &[name, text] : hostile)
            QTest::newRow(name) << "" << false << text << "";
    }

    void filters()
    {
        QFETCH(QString, hiddenTypes);
        QFETCH(bool, onlyRented);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        TCustomersFilter filter;
        // digitValue turns each character into a type ID, so '4' gives 4.
        for (const QChar type : hiddenTypes)
            filter.HiddenTypes.insert(type.digitValue());
        filter.OnlyRented = onlyRented;
        filter.Search = search;
        // An empty sort gives name order, which is the order of the expected lists.
        QCOMPARE(run(CustomersKeySql(filter, {})), listOf(expected));
        // The count of the status bar is the same list's.
        form->Lists->Open(filter, {});
        QCOMPARE(form->Lists->FilteredCount(), listOf(expected).size());
        QCOMPARE(form->Lists->TotalCount(), customers.size() - 1);
    }

    void searchesFewAndManyAlike()
    {
        // Many found: the index is walked; few: they are sorted. The same list either way.
        for (const int small : {0, 1000}) {
            // SmallSearch is the number of found customers at or below which they are read and
            // sorted at once. With 0 every search walks the index, and with 1000 every search here
            // counts as few. Both must give the same list and count.
            TCustomersLists::SmallSearch = small;
            panel->editSearchCustomers->setText(QStringLiteral("A"));
            QCOMPARE(idsOf(list()), (QList<int>{Cibulka, Cermak, Hora, Chalupa, ONeill, Sarka, Zak}));
            QCOMPARE(form->Lists->FilteredCount(), 7);
        }
        // Left at 1000, so the rest of the test takes the few-found path.
        TCustomersLists::SmallSearch = 1000;
        // Typing on after a search that found few: the same customers, read and sorted at once.
        panel->editSearchCustomers->setText(QStringLiteral("Ak"));
        QCOMPARE(idsOf(list()), (QList<int>{Cermak, Sarka, Zak}));
        // The statement text shows the few-found form of the query.
        QVERIFY(list()->Statement().Sql.contains(QStringLiteral("A.ID+0")));
        QCOMPARE(form->Lists->FilteredCount(), 3);
        panel->editSearchCustomers->setText(QStringLiteral("o"));
        // Changes the type filter between keystrokes. The narrowed search must then not reuse
        // customers read under the other filter: "ov" without type 1 gives Šárka (Nováková) and
        // Žák (Žákovy zahrady).
        panel->checkZakTyp(1)->click();
        panel->editSearchCustomers->setText(QStringLiteral("ov"));
        QCOMPARE(idsOf(list()), (QList<int>{Sarka, Zak}));
        QCOMPARE(form->Lists->FilteredCount(), 2);
        panel->checkZakTyp(1)->click();
        // Type 1 is ticked again; "ová" matches only Nováková, since "Žákovy" has no "ova".
        panel->editSearchCustomers->setText(QStringLiteral("ová"));
        QCOMPARE(idsOf(list()), QList<int>{Sarka});
        QCOMPARE(form->Lists->FilteredCount(), 1);
        panel->editSearchCustomers->clear();
        // A search that found nobody finds a customer added since, after the reload.
        panel->editSearchCustomers->setText(QStringLiteral("Adámek"));
        // Nothing is found, so rowCount is 0 without fetching.
        QCOMPARE(list()->rowCount(), 0);
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, ID_TYP, JMENO) VALUES (91, 1, 'Jiří Adámek')"));
        // RefreshData stands for the database event. The empty result must not be kept, so the new
        // customer appears.
        module->RefreshData();
        QCOMPARE(idsOf(list()), QList<int>{91});
        QCOMPARE(form->Lists->FilteredCount(), 1);
        // Removed again, so later tests keep seven customers.
        exec(QStringLiteral("DELETE FROM CUSTOMERS WHERE ID=91"));
        module->RefreshData();
        QCOMPARE(list()->rowCount(), 0);
    }

    void panelFiltersTheList()
    {
        // Capitals without accents still find Šárka.
        panel->editSearchCustomers->setText(QStringLiteral("SARKA"));
        QCOMPARE(idsOf(list()), QList<int>{Sarka});
        panel->editSearchCustomers->clear();
        // The click ticks "rented now", which init had unticked: Hora, Chalupa, Žák.
        panel->checkZakVypujceno->click();
        QCOMPARE(idsOf(list()), (QList<int>{Hora, Chalupa, Zak}));
        // The click unticks type 4 and hides Žák.
        panel->checkZakTyp(4)->click();
        QCOMPARE(idsOf(list()), (QList<int>{Hora, Chalupa}));
        // At most 20 characters are typed.
        QCOMPARE(panel->editSearchCustomers->maxLength(), 20);
    }

    // ------------------------------------------------------------ cells and status

    void coloursMarksAndAmounts()
    {
        // IDs are fetched once. at() maps a customer to its row by position in this list, which
        // holds while the list is not reloaded.
        const QList<int> ids = idsOf(list());
        const int mark = list()->FieldColumn(QStringLiteral("AKT_PUJC"));
        const int name = list()->FieldColumn(QStringLiteral("JMENO"));
        const auto at = [&](int id, int column) { return list()->index(ids.indexOf(id), column); };
        // Never rented: no mark; 0: the free mark; above 0: the rented mark.
        QVERIFY(at(Cibulka, mark).data(Qt::DecorationRole).isNull());
        QCOMPARE(at(Cermak, mark).data(Qt::DecorationRole).value<QPixmap>().toImage(),
                 FreeIcon().toImage());
        QCOMPARE(at(Hora, mark).data(Qt::DecorationRole).value<QPixmap>().toImage(),
                 RentedIcon().toImage());
        // The mark cell shows only its icon, with no text and a white background.
        QVERIFY(at(Hora, mark).data(Qt::DisplayRole).isNull());
        QCOMPARE(at(Hora, mark).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        // The type's colour fills the row; "-" leaves it as it is.
        QCOMPARE(at(Cermak, name).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(at(Zak, name).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 0x80));
        QCOMPARE(at(Zak, name).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QVERIFY(at(Cibulka, name).data(Qt::BackgroundRole).isNull());
        // Earnings with two decimals on screen, the number behind them for exports.
        const int earned = list()->FieldColumn(QStringLiteral("VYDELANO"));
        // Screen text goes through AmountText, and EditRole keeps the raw double for exports.
        QCOMPARE(at(Cermak, earned).data().toString(), AmountText(1500.50));
        QCOMPARE(at(Cermak, earned).data(Qt::EditRole).toDouble(), 1500.5);
        QCOMPARE(at(Sarka, name).data().toString(), QStringLiteral("Šárka Nováková"));
        // FULLNAME joins the name and the company with a space, as the charts show it.
        QCOMPARE(list()->Value(ids.indexOf(Cermak), QStringLiteral("FULLNAME")).toString(),
                 QStringLiteral("Čermák Petr Stavby Čermák s.r.o."));
    }

    void columnsTitlesAndSettings()
    {
        QHeaderView *header = form->gridCustomers->horizontalHeader();
        // Each of the ColumnCount list columns is shown, in the visual order of
        // CustomersColumnFields.
        for (int i = 0; i < Tfrm_customers::ColumnCount; ++i) {
            const int logical = list()->FieldColumn(CustomersColumnFields.at(i));
            QVERIFY(!header->isSectionHidden(logical));
            QCOMPARE(header->visualIndex(logical), i);
        }
        // ID, POZNAMKY and BARVA are in the model but never shown.
        QVERIFY(header->isSectionHidden(list()->FieldColumn(QStringLiteral("ID"))));
        QVERIFY(header->isSectionHidden(list()->FieldColumn(QStringLiteral("POZNAMKY"))));
        QVERIFY(header->isSectionHidden(list()->FieldColumn(QStringLiteral("BARVA"))));
        const int earned = list()->FieldColumn(QStringLiteral("VYDELANO"));
        QCOMPARE(list()->headerData(earned, Qt::Horizontal).toString(), QStringLiteral("Vydělano (Kč)"));
        // The mark column has an empty title.
        QCOMPARE(list()->headerData(list()->FieldColumn(QStringLiteral("AKT_PUJC")), Qt::Horizontal).toString(), QString());

        // Settings hide a column and size another; the window gives them back on saving.
        Settings.CustomersColumns.View[1] = QStringLiteral("False");
        // View and Width are indexed by position in CustomersColumnFields: 1 is TYP, 2 is JMENO
        // and 3 is FIRMA.
        Settings.CustomersColumns.Width[2] = QStringLiteral("250");
        form->ZobrazVybraneSloupce();
        QVERIFY(header->isSectionHidden(list()->FieldColumn(QStringLiteral("TYP"))));
        QCOMPARE(header->sectionSize(list()->FieldColumn(QStringLiteral("JMENO"))), 250);
        header->resizeSection(list()->FieldColumn(QStringLiteral("FIRMA")), 133);
        // The settings are reset before saving, so that each value read afterwards must come from
        // the window.
        Settings.CustomersColumns = TParamsColumn();
        Settings.CustomersColumns.Width[1] = QStringLiteral("77");
        // UlozSloupce writes the header's state back. TYP is hidden there, so its width is not
        // taken from the header and the 77 stays.
        form->UlozSloupce();
        QCOMPARE(Settings.CustomersColumns.View[1], QStringLiteral("False"));
        QCOMPARE(Settings.CustomersColumns.Width[1], QStringLiteral("77")); // hidden: kept
        QCOMPARE(Settings.CustomersColumns.View[0], QStringLiteral("True"));
        QCOMPARE(Settings.CustomersColumns.Width[3], QStringLiteral("133"));
    }

    void statusBarCountsAllAndShowsThePosition()
    {
        panel->checkZakVypujceno->click();
        // The list shrinks to three rented customers, but StatusPanel0 still counts all seven.
        QCOMPARE(form->StatusPanel0->text(), QStringLiteral(" Zákazníků celkem: 7"));
        select(Chalupa);
        // Chalupa is the second of Hora, Chalupa and Žák, giving "2" of "3".
        QCOMPARE(form->StatusPanel1->text(), FormatTemplate(LanguageString.STR_RECORD_NUM_OF, {"2", "3"}));
        // A reload keeps the filter and the current customer.
        module->RefreshData();
        QCOMPARE(idsOf(list()), (QList<int>{Hora, Chalupa, Zak}));
        QCOMPARE(list()->Key(form->gridCustomers->currentIndex().row()), int(Chalupa));
        form->SetConnectedState(false);
        Settings.Database.Connected = false;
        // Only with Settings also disconnected is the status found empty and the menu disabled.
        form->SetConnectedState(false);
        QVERIFY(form->StatusPanel0->text().isEmpty());
        QVERIFY(!form->mnuCustomers->isEnabled());
    }

    // More customers than the list reads at first: "row N of M" counts them all at the first
    // showing and after every reload, with and without a filter.
    void statusBarCountsAListLongerThanItsFirstRead()
    {
        // KeyChunk + 72 customers is more than one chunk, so the first read leaves rows to fetch,
        // as canFetchMore confirms.
        const int extra = TPagedQueryModel::KeyChunk + 72;
        // The guard deletes the extra rows and reloads even when a check returns early, so later
        // tests see seven customers.
        const auto removeExtra = qScopeGuard([this] {
            exec(QStringLiteral("DELETE FROM CUSTOMERS WHERE ID>=1000"));
            module->RefreshData();
        });
        for (int i = 0; i < extra; ++i)
            exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, ID_TYP, AKT_PUJC, JMENO) VALUES (?, 1, 0, ?)"),
                 {1000 + i, QStringLiteral("Zeman %1").arg(i, 3, 10, QLatin1Char('0'))});
        module->RefreshData();
        const QString all = QString::number(customers.size() - 1 + extra);
        const auto status = [](int row, const QString &count) {
            return FormatTemplate(LanguageString.STR_RECORD_NUM_OF, {QString::number(row), count});
        };
        // A new form after the inserts, so that the very first showing is what gets checked.
        makeForm();
        QVERIFY(list()->canFetchMore());
        // Row 1 of all customers: the count covers rows not read yet.
        QCOMPARE(form->StatusPanel1->text(), status(1, all));
        // Row index 20 is shown as "21".
        form->gridCustomers->selectionModel()->setCurrentIndex(list()->index(20, list()->FieldColumn(QStringLiteral("JMENO"))),
                                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(form->StatusPanel1->text(), status(21, all));
        // A reload by another workstation's event or by F5.
        module->RefreshData();
        QCOMPARE(form->StatusPanel1->text(), status(21, all));
        QCOMPARE(form->StatusPanel0->text(), QStringLiteral(" Zákazníků celkem: ") + all);
        // A filter counts what it lets through; taken off, the whole list again.
        panel->checkZakTyp(2)->click();
        const QString shown = QString::number(customers.size() - 1 + extra - 2);
        // section(' ', -1) takes the last word of the status, the count.
        QCOMPARE(form->StatusPanel1->text().section(QLatin1Char(' '), -1), shown);
        module->RefreshData();
        QCOMPARE(form->StatusPanel1->text().section(QLatin1Char(' '), -1), shown);
        panel->checkZakTyp(2)->click();
        module->RefreshData();
        QCOMPARE(form->StatusPanel1->text().section(QLatin1Char(' '), -1), all);
    }

    // ------------------------------------------------------------ commands

    void editorOpensInItsMode()
    {
        select(Sarka);
        // New always opens with ID 0, whatever is selected. A double click edits while no login is
        // required.
        form->mnuCustomersNewClick();
        form->mnuCustomersEditClick();
        form->mnuCustomersShowClick();
        form->gridDblClick();
        QCOMPARE(opened, (QList<QPair<QString, int>>{{"INSERT", 0}, {"EDIT", int(Sarka)}, {"SHOW", int(Sarka)},
                                                     {"EDIT", int(Sarka)}}));
    }

    void nothingOnAnEmptyList()
    {
        // Nobody matches, so there is no current row. Every command must then do nothing: no
        // editor, delete, message, question or opened address.
        panel->editSearchCustomers->setText(QStringLiteral("nikdo takový"));
        QCOMPARE(list()->rowCount(), 0);
        form->mnuCustomersEditClick();
        form->mnuCustomersShowClick();
        form->mnuCustomersDelClick();
        form->mnuCustomersEmailClick();
        form->mnuCustomersWebClick();
        QVERIFY(opened.isEmpty());
        QVERIFY(deleted.isEmpty());
        QVERIFY(dialogs->texts.isEmpty());
        QVERIFY(dialogs->questions.isEmpty());
        QVERIFY(dialogs->opened.isEmpty());
    }

    void loginRequired()
    {
        // Login is required and nobody is logged in. New, edit and delete each show STR_ONLYLOGIN
        // once, three texts in all, and delete asks nothing.
        Settings.Users.RequireLogin = true;
        select(Hora);
        form->mnuCustomersNewClick();
        form->mnuCustomersEditClick();
        form->mnuCustomersDelClick();
        QCOMPARE(dialogs->texts, QStringList(3, LanguageString.STR_ONLYLOGIN));
        QVERIFY(dialogs->questions.isEmpty());
        QVERIFY(opened.isEmpty());
        QVERIFY(deleted.isEmpty());
        // Viewing is always allowed, and a double click views.
        form->mnuCustomersShowClick();
        form->gridDblClick();
        QCOMPARE(opened, (QList<QPair<QString, int>>{{"SHOW", int(Hora)}, {"SHOW", int(Hora)}}));
        // Logging in as user ID 1 lets edit through.
        Settings.User = {QStringLiteral("admin"), 1};
        form->mnuCustomersEditClick();
        QCOMPARE(opened.last(), (QPair<QString, int>{"EDIT", int(Hora)}));
    }

    void deleteAsksAndWarnsAboutARentalOut()
    {
        // No: nothing deleted.
        select(Cermak);
        dialogs->answers << false;
        form->mnuCustomersDelClick();
        QCOMPARE(dialogs->questions, QStringList{form->STR_DEL_ZAK1});
        QVERIFY(dialogs->texts.isEmpty());
        QVERIFY(deleted.isEmpty());
        // A customer with a rental out: the warning, then the question; Yes deletes.
        select(Hora);
        dialogs->answers << true;
        form->mnuCustomersDelClick();
        QCOMPARE(dialogs->texts, QStringList{form->STR_WARNINGDEL});
        QCOMPARE(deleted, QList<int>{Hora});
        // A failure is told and the window goes on.
        deleteFails = true;
        dialogs->answers << true;
        form->mnuCustomersDelClick();
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY(dialogs->errors.first().startsWith(form->STR_DEL_ZAK_ERR));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("web");
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("blanks") << "  " << "" << "";
        // An at sign alone is no e-mail address, yet it still gives a web address.
        QTest::newRow("at sign alone") << "@" << "" << "http://@";
        QTest::newRow("address") << "jan@firma.cz" << "mailto:jan@firma.cz" << "http://jan@firma.cz";
        QTest::newRow("blanks around") << " jan@firma.cz " << "mailto:jan@firma.cz" << "http://jan@firma.cz";
        QTest::newRow("no scheme") << "www.firma.cz" << "mailto:www.firma.cz" << "http://www.firma.cz";
        QTest::newRow("port, no scheme") << "www.firma.cz:8080/a" << "mailto:www.firma.cz:8080/a"
                                         << "http://www.firma.cz:8080/a";
        // In the mailto form "?" becomes %3F, while the web form keeps an existing https scheme
        // and query as typed.
        QTest::newRow("https kept") << "https://firma.cz/x?y=1" << "mailto:https://firma.cz/x%3Fy=1"
                                    << "https://firma.cz/x?y=1";
        // Spaces become %20, so the whole text stays one mailto address and is never split into
        // parts.
        QTest::newRow("shell text stays one address") << "a@b.cz; rm -rf ~" << "mailto:a@b.cz;%20rm%20-rf%20~"
                                                      << "http://a@b.cz; rm -rf ~";
    }

    void addresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, mail);
        QFETCH(QString, web);
        QCOMPARE(MailtoUrl(typed), mail);
        QCOMPARE(WebUrl(typed), web);
    }

    void emailAndWebOpenThroughTheSystem()
    {
        select(Cermak);
        form->mnuCustomersEmailClick();
        form->mnuCustomersWebClick();
        QCOMPARE(dialogs->opened, (QStringList{"mailto:cermak@stavby.cz", "http://www.stavby.cz"}));
        select(Chalupa);
        // Chalupa's https address is kept as it is, and Chalupa has no e-mail, which gives
        // STR_NOEMAIL.
        form->mnuCustomersWebClick();
        QCOMPARE(dialogs->opened.last(), QStringLiteral("https://chalupa.cz"));
        form->mnuCustomersEmailClick();
        select(Hora); // "@" only
        // Hora has only "@" and no web address, so there are two more messages and no more
        // openings: three opened in all.
        form->mnuCustomersEmailClick();
        form->mnuCustomersWebClick();
        QCOMPARE(dialogs->texts, (QStringList{form->STR_NOEMAIL, form->STR_NOEMAIL, form->STR_NOWEB}));
        QCOMPARE(dialogs->opened.size(), 3);
    }

    void tabsAndTheirMenuItems()
    {
        // Each menu item selects its tab and becomes the checked item.
        form->mnuZalozka2Click();
        QCOMPARE(form->PageControl->currentIndex(), 1);
        QVERIFY(form->mnuZalozka2->isChecked());
        form->mnuZalozka1Click();
        QCOMPARE(form->PageControl->currentIndex(), 0);
        QVERIFY(form->mnuZalozka1->isChecked());
    }

    // ------------------------------------------------------------ the panel

    void panelHasABoxForEveryType_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<int>("height");
        // The expected heights are 145 for up to one type, then 16 more per type: four gives 145 +
        // 16 * 3 = 193, and nine gives 145 + 16 * 8 = 273.
        QTest::newRow("none") << 0 << 145;
        QTest::newRow("one") << 1 << 145;
        QTest::newRow("four") << 4 << 193;
        QTest::newRow("nine") << 9 << 273;
    }

    void panelHasABoxForEveryType()
    {
        QFETCH(int, types);
        QFETCH(int, height);
        QMap<int, QString> names;
        for (int id = 1; id <= types; ++id)
            names.insert(id, QStringLiteral("Typ č. %1").arg(id));
        panel->FillCustomerTypeChecks(names);
        QCOMPARE(panel->height(), height);
        // Goes one box past max(types, TypeBoxes), so boxes beyond the filled ones must exist and
        // be hidden.
        for (int id = 1; id <= qMax(types, int(Tpanel_zakaznici::TypeBoxes)) + 1; ++id) {
            QCheckBox *box = panel->checkZakTyp(id);
            QCOMPARE(box->isHidden(), id > types);
            if (id <= types)
                QCOMPARE(box->text(), names.value(id));
        }
        // A seventh type's box filters like the others.
        if (types == 9) {
            // The click unticks the box, so type 9 joins HiddenTypes.
            panel->checkZakTyp(9)->click();
            QVERIFY(panel->Filter().HiddenTypes.contains(9));
        }
    }

    void panelBoxesFromTheDatabase()
    {
        // The database has four types: 145 + 16 * 3.
        QCOMPARE(panel->height(), 145 + 16 * 3);
        QCOMPARE(panel->checkZakTyp(4)->text(), QStringLiteral("Zahradník"));
        QVERIFY(panel->checkZakTyp(5)->isHidden());
        // Not connected: the boxes go, the height stays.
        Settings.Database.Connected = false;
        panel->FillCustomerTypeChecks();
        // Refilling while disconnected hides the boxes but leaves the height at 193.
        QVERIFY(panel->checkZakTyp(1)->isHidden());
        QCOMPARE(panel->height(), 193);
    }

    void panelRestoresItsBoxes()
    {
        // Without saved settings only the customers with a rental out are listed.
        QFile::remove(env->settingsFile());
        {
            // Without a settings file the panel starts with "rented now" and every type ticked.
            Tpanel_zakaznici fresh;
            QVERIFY(fresh.checkZakVypujceno->isChecked());
            QVERIFY(fresh.checkZakTyp(3)->isChecked());
            // Attached only for this block, and handed back to panel before fresh is destroyed, so
            // the form never keeps a pointer to a freed panel.
            form->SetFilterPanel(&fresh);
            fresh.FillCustomerTypeChecks();
            form->ViewCustomers();
            QCOMPARE(idsOf(list()), (QList<int>{Hora, Chalupa, Zak}));
            fresh.checkZakVypujceno->setChecked(false);
            fresh.checkZakTyp(2)->setChecked(false);
            // WriteChecks fills the ini and UpdateFile writes it to disk, so the next panel reads
            // the two unticked boxes back while type 1 stays ticked.
            TIniFile ini(env->settingsFile());
            fresh.WriteChecks(ini);
            ini.UpdateFile();
            form->SetFilterPanel(panel.get());
        }
        Tpanel_zakaznici again;
        QVERIFY(!again.checkZakVypujceno->isChecked());
        QVERIFY(!again.checkZakTyp(2)->isChecked());
        QVERIFY(again.checkZakTyp(1)->isChecked());
        // Removed so that later panels start from the defaults again.
        QFile::remove(env->settingsFile());
    }

    // ------------------------------------------------------------ charts

    void chartsFollowTheFilterUnlessAskedForAll()
    {
        // A null filter charts all customers: Hora earned the most, 4000, and Chalupa has the most
        // rentals, 9.
        QCOMPARE(CustomersTopTen(TCustomersChart::Vydelano, nullptr).first().Id, int(Hora));
        QList<TCustomersChartItem> rented = CustomersTopTen(TCustomersChart::PocetPronajmu, nullptr);
        QCOMPARE(rented.first().Id, int(Chalupa));
        QCOMPARE(rented.first().Value, 9.0);
        TCustomersFilter filter;
        filter.HiddenTypes = {1};
        // With type 1 hidden Hora drops out, and Čermák's 1500.5 leads.
        QCOMPARE(CustomersTopTen(TCustomersChart::Vydelano, &filter).first().Id, int(Cermak));

        // Type 1 is hidden on the panel; the second tab holds the charts.
        panel->checkZakTyp(1)->click();
        form->mnuZalozka2Click();
        // The largest customer is read as the last category of the vertical axis. An empty string
        // means the chart has no bar series or no category axis.
        const auto firstBar = [](QChartView *view) {
            auto *series = qobject_cast<QHorizontalBarSeries *>(view->chart()->series().value(0));
            auto *axis = qobject_cast<QBarCategoryAxis *>(view->chart()->axes(Qt::Vertical).value(0));
            return series && axis ? axis->categories().last() : QString();
        };
        QCOMPARE(firstBar(form->DBChart1), QStringLiteral("Čermák Petr Stavby Čermák s.r.o."));
        QCOMPARE(form->DBChart1->chart()->title(), QStringLiteral("10 zákazníků, kteří přinesli nejvíce peněz"));
        // The box makes the charts ignore the panel's filter, so Hora is back on top.
        form->checkFiltrGraf->click();
        QCOMPARE(firstBar(form->DBChart1), QStringLiteral("Hora Karel Hora a syn"));
        QCOMPARE(firstBar(form->DBChart2), QStringLiteral("Chalupa Ondřej"));
    }

    // The largest first, equal values by ID ascending, customers without a value last; also
    // where the tenth bar falls among twelve equal customers.
    void chartsOrderEqualValuesById_data()
    {
        QTest::addColumn<int>("chart");
        QTest::addColumn<QVariant>("extraValue"); // of twelve more customers of type 2, IDs 50 to 61
        QTest::addColumn<bool>("hideType1");
        QTest::addColumn<QList<int>>("expected");
        // Gives the first count IDs of the extra customers from 50 up, which fill the remaining
        // bars in ID order.
        const auto from50 = [](int count) {
            QList<int> ids;
            for (int id = 50; id < 50 + count; ++id)
                ids << id;
            return ids;
        };
        // Rentals: Chalupa 9, Šárka 7 and Čermák 5, then twelve customers with 4 outrank O'Neill's
        // 3, and seven of them fill the ten bars.
        QTest::newRow("rentals") << int(TCustomersChart::PocetPronajmu) << QVariant(4) << false
                                 << (QList<int>{Chalupa, Sarka, Cermak} + from50(7));
        // Money: Hora 4000, Čermák 1500.5, O'Neill 700 and Chalupa 300, then six of the twelve at
        // 200, which is above Šárka's 100.
        QTest::newRow("money") << int(TCustomersChart::Vydelano) << QVariant(200.0) << false
                               << (QList<int>{Hora, Cermak, ONeill, Chalupa} + from50(6));
        // Hiding type 1 removes Hora, O'Neill and Cibulka, leaving Čermák, Chalupa and eight of
        // the twelve at 200.
        QTest::newRow("money, type 1 hidden") << int(TCustomersChart::Vydelano) << QVariant(200.0) << true
                                              << (QList<int>{Cermak, Chalupa} + from50(8));
        // A typed null is a valid QVariant, so the twelve rows are inserted without a value. They
        // rank below every seeded value, even Cibulka's and Bezetypu's 0, and only 50 and 51 fit.
        QTest::newRow("no value: last") << int(TCustomersChart::PocetPronajmu) << QVariant(QMetaType::fromType<int>())
                                        << false
                                        << (QList<int>{Chalupa, Sarka, Cermak, ONeill, Hora, Zak, Cibulka, Bezetypu} + from50(2));
        // An invalid QVariant inserts nothing, so only the eight seeded customers are charted, and
        // equal values go by ID, Cibulka before Bezetypu.
        QTest::newRow("few, equal ones by ID") << int(TCustomersChart::PocetPronajmu) << QVariant() << false
                                               << QList<int>{Chalupa, Sarka, Cermak, ONeill, Hora, Zak, Cibulka, Bezetypu};
    }

    void chartsOrderEqualValuesById()
    {
        QFETCH(int, chart);
        QFETCH(QVariant, extraValue);
        QFETCH(bool, hideType1);
        QFETCH(QList<int>, expected);
        // The guard removes the twelve and reloads even when a check returns early.
        const auto removeExtra = qScopeGuard([this] {
            exec(QStringLiteral("DELETE FROM CUSTOMERS WHERE ID BETWEEN 50 AND 61"));
            module->RefreshData();
        });
        // The extra customers get their value in the column that the chart ranks by.
        const QString column = chart == int(TCustomersChart::PocetPronajmu) ? QStringLiteral("POCET_PRONAJMU")
                                                                             : QStringLiteral("VYDELANO");
        if (extraValue.isValid())
            for (int id = 50; id <= 61; ++id)
                exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, ID_TYP, JMENO, %1) VALUES (?, 2, ?, ?)").arg(column),
                     {id, QStringLiteral("Stejný %1").arg(id), extraValue});
        module->RefreshData();
        TCustomersFilter filter;
        if (hideType1)
            filter.HiddenTypes = {1};
        QList<int> ids;
        // The filter is passed only when type 1 is hidden; otherwise nullptr stands for all
        // customers.
        for (const TCustomersChartItem &item : CustomersTopTen(TCustomersChart(chart), hideType1 ? &filter : nullptr))
            ids << item.Id;
        QCOMPARE(ids, expected);
    }

    // ------------------------------------------------------------ export

    void exportOfTheVisibleGrid()
    {
        // The type hidden, the name moved behind the company; only customers with a rental out.
        Settings.CustomersColumns.View[1] = QStringLiteral("False");
        // Applies the hidden TYP column to the grid before the export reads it.
        form->ZobrazVybraneSloupce();
        // Ticks "rented now": Hora, Chalupa and Žák.
        panel->checkZakVypujceno->click();
        QHeaderView *header = form->gridCustomers->horizontalHeader();
        // Moves JMENO to FIRMA's visual place, so the export, which follows the visual order, puts
        // the company first.
        header->moveSection(header->visualIndex(list()->FieldColumn(QStringLiteral("JMENO"))),
                            header->visualIndex(list()->FieldColumn(QStringLiteral("FIRMA"))));

        // The fixture's own writes post events that may arrive late on a busy machine; a
        // reload during the export refuses it (as it should), which is not what this test is about.
        module->UnregisterListener();
        const QString file = env->home() + QStringLiteral("zákazníci.xlsx");
        // Queued for the save dialog: this path and the XLSX type.
        dialogs->fileNames << file;
        dialogs->filterChoices << int(TExportFormat::Xlsx);
        form->Export1Click();
        // Success is seen as the file being opened through the system. Otherwise the recorded
        // messages explain the failure.
        QVERIFY2(dialogs->opened == QStringList{QUrl::fromLocalFile(file).toString()},
                 qPrintable((dialogs->texts + dialogs->errors).join('\n')));
        // Unzipped reads one member of the xlsx archive.
        const QString sheet = QString::fromUtf8(Unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml")));
        // Header: company, name, IČO, … (no mark column, no type); rows Hora, Chalupa, Žák.
        QVERIFY2(sheet.contains(QStringLiteral("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>Firma</t></is></c>"
                                               "<c r=\"B1\" s=\"1\" t=\"inlineStr\"><is><t>Jméno</t></is></c>"
                                               "<c r=\"C1\" s=\"1\" t=\"inlineStr\"><is><t>IČO</t></is></c>")),
                 qPrintable(sheet.left(1500)));
        QVERIFY(sheet.contains(QStringLiteral("<t>Žák Tomáš</t>")));
        // Type names are absent because TYP is hidden, and Šárka is absent because she has nothing
        // rented.
        QVERIFY(!sheet.contains(QStringLiteral("Zahradník")));
        QVERIFY(!sheet.contains(QStringLiteral("Šárka")));
        // IČO stays a text, the earnings are a number: "Hora" has 4000 in the "Vydělano" column.
        QVERIFY(sheet.contains(QStringLiteral("<t>45274649</t>")));
        // Earnings are written as a numeric value, never as an inline string.
        QVERIFY(sheet.contains(QStringLiteral("<v>4000</v>")));
        QVERIFY(!sheet.contains(QStringLiteral("<t>4000")));
    }

    // A name typed without an extension: the type chosen in the save dialog gives the format
    // and the extension; the dialog proposes "export" in the language.
    void exportInTheTypeChosen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("extension");
        QTest::newRow("document") << int(TExportFormat::Odt) << ".odt";
        QTest::newRow("spreadsheet") << int(TExportFormat::Xlsx) << ".xlsx";
        QTest::newRow("html") << int(TExportFormat::Html) << ".htm";
        QTest::newRow("csv") << int(TExportFormat::Csv) << ".csv";
        QTest::newRow("xml") << int(TExportFormat::Xml) << ".xml";
    }

    void exportInTheTypeChosen()
    {
        QFETCH(int, type);
        QFETCH(QString, extension);
        module->UnregisterListener(); // as in exportOfTheVisibleGrid
        const QString typed = env->home() + QStringLiteral("zákazníci");
        // Removing the file first means the export is never stopped by a question about an
        // existing file.
        QFile::remove(typed + extension); // a file of an earlier test would be asked about
        dialogs->fileNames << typed;
        dialogs->filterChoices << type;
        form->Export1Click();
        QCOMPARE(dialogs->opened, QStringList{QUrl::fromLocalFile(typed + extension).toString()});
        QCOMPARE(ExportedFormat(typed + extension), type);
        // Only the name with the extension is written; the name as typed does not exist.
        QVERIFY(!QFile::exists(typed));
        // proposals records the name the dialog suggested.
        QCOMPARE(QFileInfo(dialogs->proposals.last()).fileName(), QStringLiteral("export"));
        // QVERIFY on the removal also confirms that the file existed, and cleans up for the next
        // row.
        QVERIFY(QFile::remove(typed + extension));
    }

    // ------------------------------------------------------------ the main window

    void mainWindowShowsAndWiresTheCustomersList()
    {
        // The test's own form and panel are released, and earlier language registrations cleared,
        // so only this window's parts respond below.
        form.reset();
        panel.reset();
        ClearJazykWindows();
        {
            // The window lives in a block, so it and its children are gone before the module is
            // reconnected at the end.
            TTarnovka window({QStringLiteral("lormen")});
            // The login dialog is stubbed so that connecting never waits for a user.
            window.LoginDialog = [] {};
            auto *customersPanel = new Tpanel_zakaznici(&window);
            auto *customers = new Tfrm_customers(*module);
            customers->SetFilterPanel(customersPanel);
            customers->OpenEditor = [this](const QString &mode, int id) { opened.append({mode, id}); };
            // Only the customers list is given; the other list windows and panels are null.
            window.SetListWindows(nullptr, nullptr, customers);
            window.SetPanels(nullptr, nullptr, customersPanel, nullptr);
            // Registered handlers get the file that NastavZobrazJazyk applies, so the window, list
            // and panel all switch to Czech.
            RegisterJazyk([&window](const QString &file) { window.Jazyk(file); });
            RegisterJazyk([customers](const QString &file) { customers->Jazyk(file); });
            RegisterJazyk([customersPanel](const QString &file) { customersPanel->Jazyk(file); });
            Settings.Language = QStringLiteral("czech.ini");
            NastavZobrazJazyk();
            // Marked disconnected first, so ConnectOpenDB takes its connecting path, which sets
            // the flag again.
            Settings.Database.Connected = false;
            window.ConnectOpenDB();
            QVERIFY(Settings.Database.Connected);

            QCOMPARE(window.mdiArea->subWindowList().size(), 1);
            QCOMPARE(window.mdiArea->subWindowList().first()->widget(), customers);
            QVERIFY(customers->mnuCustomers->isEnabled());
            // No saved settings: the customers with a rental out.
            QCOMPARE(idsOf(customers->Lists->IBCustomers), (QList<int>{Hora, Chalupa, Zak}));
            QVERIFY(!customersPanel->checkZakTyp(4)->isHidden());
            QVERIFY(customersPanel->checkZakTyp(5)->isHidden());

            // "Nový zákazník" opens the editor for a new customer.
            QVERIFY(window.btnNovyZakaznik->isEnabled());
            // Login is required first: the message and nothing opened. Without the requirement the
            // editor opens for a new customer.
            Settings.Users.RequireLogin = true;
            window.btnNovyZakaznik->trigger();
            QCOMPARE(dialogs->texts, QStringList{LanguageString.STR_ONLYLOGIN});
            QVERIFY(opened.isEmpty());
            Settings.Users.RequireLogin = false;
            window.btnNovyZakaznik->trigger();
            QCOMPARE(opened, (QList<QPair<QString, int>>{{"INSERT", 0}}));

            // The menu item toggles the panel.
            QVERIFY(window.mnuWindowsViewCustomers->isEnabled());
            // The menu item shows the panel and is checked; closing the panel unchecks it.
            window.mnuWindowsViewCustomers->trigger();
            QVERIFY(customersPanel->Showing());
            QVERIFY(window.mnuWindowsViewCustomers->isChecked());
            customersPanel->close();
            QVERIFY(!window.mnuWindowsViewCustomers->isChecked());

            // Ctrl+W opens the web page (the child window closes with Ctrl+F4), Ctrl+E writes.
            window.show();
            // The shortcuts reach the grid only with the window active and the focus on the grid.
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            customers->gridCustomers->setFocus();
            // Row 1 of the rented list is Chalupa, who has an https web address and no e-mail.
            customers->gridCustomers->selectionModel()->setCurrentIndex(
                customers->Lists->IBCustomers->index(1, customers->Lists->IBCustomers->FieldColumn(QStringLiteral("JMENO"))),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QTest::keyClick(customers->gridCustomers, Qt::Key_W, Qt::ControlModifier);
            QTest::keyClick(customers->gridCustomers, Qt::Key_E, Qt::ControlModifier);
            QCOMPARE(dialogs->opened, QStringList{QStringLiteral("https://chalupa.cz")});
            QCOMPARE(dialogs->texts.last(), customers->STR_NOEMAIL);
            // Ctrl+W must open the web page and must not close the child window.
            QVERIFY(window.mdiArea->subWindowList().first()->isVisible());

            // A reload brings a new customer into the list.
            exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, ID_TYP, AKT_PUJC, JMENO) VALUES (90, 1, 1, 'Adam Nový')"));
            // Customer 90, "Adam Nový", is rented and sorts first, and the total becomes 8.
            module->RefreshData();
            QCOMPARE(idsOf(customers->Lists->IBCustomers).first(), 90);
            QCOMPARE(customers->StatusPanel0->text(), QStringLiteral(" Zákazníků celkem: 8"));

            // Closing keeps the columns and the boxes.
            customers->gridCustomers->horizontalHeader()->resizeSection(
                customers->Lists->IBCustomers->FieldColumn(QStringLiteral("FIRMA")), 222);
            customersPanel->checkZakTyp(3)->click();
            // SaveSettings writes the column widths and views, the boxes and the panel's
            // visibility, read back here by their ini keys.
            window.SaveSettings();
            const TIniFile ini(env->settingsFile());
            QCOMPARE(ini.ReadString(QStringLiteral("CustomersColumnHeight"), QStringLiteral("Firma"), QString()),
                     QStringLiteral("222"));
            QCOMPARE(ini.ReadString(QStringLiteral("CustomersColumnView"), QStringLiteral("Typ"), QString()),
                     QStringLiteral("True"));
            QCOMPARE(ini.ReadString(QStringLiteral("panelCustomers"), QStringLiteral("checkZakTyp3"), QString()),
                     QStringLiteral("False"));
            QCOMPARE(ini.ReadString(QStringLiteral("panelCustomers"), QStringLiteral("checkZakVypujceno"), QString()),
                     QStringLiteral("True"));
            // Shown again by the first showing of the main window (no saved settings: shown).
            QVERIFY(customersPanel->Showing());
            QCOMPARE(ini.ReadString(QStringLiteral("panelCustomers"), QStringLiteral("Visible"), QString()),
                     QStringLiteral("True"));

            // After disconnecting, the menu and the button are disabled and the list is emptied.
            module->SetDisconnected();
            window.SetConnectedState(false);
            QVERIFY(!customers->mnuCustomers->isEnabled());
            QVERIFY(!window.btnNovyZakaznik->isEnabled());
            QCOMPARE(customers->Lists->IBCustomers->rowCount(), 0);
            // The handlers captured the window and its children, so they are cleared before the
            // block destroys them.
            ClearJazykWindows();
        }
        QFile::remove(env->settingsFile());
        // The file is removed and the module reconnected after SetDisconnected, then customer 90
        // is deleted so the seeded customers are left.
        QVERIFY(ConnectAsProgram(*module));
        exec(QStringLiteral("DELETE FROM CUSTOMERS WHERE ID=90"));
        module->RefreshData();
    }
};

QTEST_MAIN(TestCustomers)
#include "tst_customers.moc"
