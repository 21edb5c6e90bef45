// Hostile texts typed into every search box of the program's lists and filter panels: the
// rentals' three searches, the goods and customer searches. Each text is stored in a customer,
// an item and a rental of its own, and each search finds exactly the rows that hold what the
// box holds (its own rows, and a row of the others only where that row holds it too). Nothing
// ends the program, no statement breaks, nothing is shown to the operator, the connection
// stays, and the database is left as it was.
#include "faults.h"
#include "fixture.h"
#include "hostile.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "shell/main.h"
#include "app/pagedmodel.h"
#include "shell/startup.h"
#include "customers/customers.h"
#include "customers/panelZakaznici.h"
#include "data/goodslist.h"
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

#include <algorithm>
#include <optional>

namespace {
int rows(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    return model ? model->rowCount() : -1;
}

// The IDs of every row a list shows, in ascending order; nothing when it has no list.
std::optional<QList<int>> shownIds(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    if (!model)
        return std::nullopt;
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QList<int> ids;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (auto *paged = qobject_cast<TPagedQueryModel *>(model))
            ids << paged->Key(row);
        else if (auto *goods = qobject_cast<TGoodsListModel *>(model))
            ids << goods->Value(row, QStringLiteral("ID")).toInt();
        else
            return std::nullopt;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A text as the searches compare texts: letter case and diacritics left out.
QString folded(const QString &text)
{
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain.toCaseFolded();
}

// A row as a search box sees it: its ID and the texts the box searches in.
struct TSearched
{
    int id;
    QStringList texts;
};

// The rows a search for `text` ought to find: an empty text finds every row, any other the
// rows with a text that holds it.
QList<int> holding(const QList<TSearched> &rows, const QString &text)
{
    QList<int> ids;
    for (const TSearched &row : rows) {
        bool found = text.isEmpty();
        for (const QString &stored : row.texts)
            found = found || folded(stored).contains(folded(text));
        if (found)
            ids << row.id;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The rentals a search for the evidence number `text` ought to find (rental ID, number): an
// empty text finds every rental, a number the rentals with it, any other text none.
QList<int> numbered(const QList<std::pair<int, int>> &rentals, const QString &text)
{
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    QList<int> ids;
    for (const auto &[id, evid] : rentals)
        if (text.trimmed().isEmpty() || (isNumber && evid == number))
            ids << id;
    return ids;
}

QString idsText(const QList<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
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

        // The rows of the fixture: customer 1 with rental 1 of item 1.
        const TSearched customerOne{1, {QStringLiteral("Jan O'Neill"), QStringLiteral("Stavby \"Novák\"; --")}};
        const TSearched goodsOne{1, {QStringLiteral("Vrtačka"), QStringLiteral("VR-1")}};
        QSqlDatabase check = env.connection(QStringLiteral("check"));
        auto stored = [&](const QString &sql) {
            QSqlQuery query(check);
            return query.exec(sql) && query.next() ? query.value(0).toString() : QStringLiteral("(not stored)");
        };

        int cases = 0;
        QStringList failures;
        for (const THostileText &hostile : HostileTexts()) {
            // The text's own customer, item and rental out (what does not fit a column, a
            // text of the fixture's kind instead); evidence number 100 or the text's number.
            const QString &text = hostile.text;
            const bool fits = FitsDatabase(text);
            bool isNumber = false;
            const int number = text.trimmed().toInt(&isNumber);
            const int evid = isNumber && number != 1 ? number : 100;
            ExecChecked(check, QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                                              "VALUES (100, ?, 1, 1, 0, 0)"),
                        {fits && text.size() <= 64 ? text : QStringLiteral("Eva Dvořáková")});
            ExecChecked(check, QStringLiteral("INSERT INTO GOODS (ID, NAZEV, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, "
                                              "ZALOHA, POCET_PUJC, VYDELANO, REZERVACE) VALUES (100, ?, 1, 1, 1, 1, 2, 3, 0, 0, 0, 0)"),
                        {fits && text.size() <= 32 ? text : QStringLiteral("Sekačka")});
            ExecChecked(check, QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) "
                                              "VALUES (100, 100, 1, 2, 3, 0, '')"));
            ExecChecked(check, QStringLiteral("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, ID_ZAK, "
                                              "ID_ZBOZI1) VALUES (100, ?, 1, CURRENT_TIMESTAMP - 1, CURRENT_TIMESTAMP + 2, 300, 100, 100)"),
                        {evid});
            const TSearched customerOwn{100, {stored(QStringLiteral("SELECT JMENO FROM CUSTOMERS WHERE ID = 100"))}};
            const TSearched goodsOwn{100, {stored(QStringLiteral("SELECT NAZEV FROM GOODS WHERE ID = 100"))}};
            DataModule_main().RefreshData();

            for (const auto &[box, grid] : boxes) {
                ++cases;
                // Typed (each keystroke searches) and pasted at once.
                box->clear();
                for (const QChar ch : text.left(40)) {
                    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QCoreApplication::sendEvent(box, &key);
                }
                box->setText(text);
                const QString where = hostile.name + QStringLiteral(" in ") + box->objectName();
                if (!dialogs.texts.isEmpty() || !dialogs.errors.isEmpty())
                    failures << where + QStringLiteral(": ") + (dialogs.texts + dialogs.errors).join('|').left(200);
                if (!Settings.Database.Connected)
                    failures << where + QStringLiteral(": disconnected");

                // What the box holds (a box may take fewer characters) finds its rows.
                const QString search = box->text();
                QList<int> expected;
                if (box == rentsPanel->editSearchRents1)
                    expected = holding({{1, customerOne.texts}, {100, customerOwn.texts}}, search);
                else if (box == rentsPanel->editSearchRents2)
                    expected = holding({{1, {goodsOne.texts.first()}}, {100, goodsOwn.texts}}, search);
                else if (box == goodsPanel->editSearchOrder)
                    expected = holding({goodsOne, goodsOwn}, search);
                else if (box == customersPanel->editSearchCustomers)
                    expected = holding({customerOne, customerOwn}, search);
                else
                    expected = numbered({{1, 1}, {100, evid}}, search);
                const std::optional<QList<int>> found = shownIds(grid);
                if (!found)
                    failures << where + QStringLiteral(": the list lost its rows");
                else if (*found != expected)
                    failures << where + QStringLiteral(": found ") + idsText(*found) + QStringLiteral(", not ")
                                    + idsText(expected);
                box->clear();
                dialogs.texts.clear();
                dialogs.errors.clear();
                if (!Settings.Database.Connected)
                    main->ConnectOpenDB();
            }
            for (const char *table : {"RENT", "RENT_GOOD", "GOODS", "CUSTOMERS"})
                ExecChecked(check, QStringLiteral("DELETE FROM %1 WHERE ID = 100").arg(QLatin1String(table)));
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
        QCOMPARE(DumpTables(check), before);
        qInfo("%d hostile searches in %d boxes: each found its own rows and no other, 0 crashes, the database as it was",
              cases, int(boxes.size()));
    }
};

QTEST_MAIN(TestHostileSearch)
#include "tst_hostilesearch.moc"
