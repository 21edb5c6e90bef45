// The three code lists against a real database: a delete in the middle moves the later codes
// and the records pointing at them down together, the last code and a used one are refused,
// a new code comes after the last, colours and texts are stored as given, and a failure in
// the middle of a delete leaves the list and every record as they were.
#include "fixture.h"
#include "hostile.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/writework.h"
#include "data/codelists.h"
#include "goods/editTypStavZbozi.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

// Tests the code list module against a real database, writing through the program's connection and
// reading back on a separate connection named "check". fill rebuilds one list as IDs 1 to N and
// adds records numbered from 10 that point at those codes; listOf and referencesOf then take
// snapshots that are compared after each operation. Deleting a code must renumber the later codes
// and their records together, refuse some cases and leave everything untouched on failure. Adding
// a code takes the next ID and retries when another writer took that ID first. Registering
// TCodeList lets it serve as a data column type in the data-driven tests.
Q_DECLARE_METATYPE(TCodeList)

namespace {
// The table and column of the records that point at a list's codes.
QPair<QString, QString> referencing(TCodeList list)
{
    // GOODS points at two lists through two columns, so a goods type and a goods state need
    // different columns of the same table.
    switch (list) {
    case TCodeList::GoodsType:
        return {QStringLiteral("GOODS"), QStringLiteral("ID_TYP")};
    case TCodeList::GoodsState:
        return {QStringLiteral("GOODS"), QStringLiteral("ID_STAV")};
    case TCodeList::CustomerType:
        return {QStringLiteral("CUSTOMERS"), QStringLiteral("ID_TYP")};
    }
    // Reached only for a value outside the three cases; it gives empty names.
    return {};
}
} // namespace

class TestCodeLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TDataModule_codeLists> codes;

    // A connection separate from the module's, so checks see only what the module has committed.
    QSqlDatabase check() { return env->connection(QStringLiteral("check")); }
    void exec(const QString &sql, const QVariantList &values = {}) { ExecChecked(check(), sql, values); }

    // The list as "ID name" texts in ID order, read on the test's own connection.
    QStringList listOf(TCodeList list)
    {
        QSqlQuery query(check());
        // The goods state table names its text column STAV; the other two tables use TYP.
        const QString name = list == TCodeList::GoodsState ? QStringLiteral("STAV") : QStringLiteral("TYP");
        if (!query.exec(QStringLiteral("SELECT ID, %1 FROM %2 ORDER BY ID").arg(name, TDataModule_codeLists::TableName(list))))
            qFatal("cannot read the list");
        QStringList rows;
        while (query.next())
            rows << QStringLiteral("%1 %2").arg(query.value(0).toInt()).arg(query.value(1).toString());
        return rows;
    }

    // Record ID → code ID of the records pointing at the list.
    QMap<int, int> referencesOf(TCodeList list)
    {
        const auto [table, column] = referencing(list);
        QSqlQuery query(check());
        if (!query.exec(QStringLiteral("SELECT ID, %1 FROM %2 ORDER BY ID").arg(column, table)))
            qFatal("cannot read the records");
        QMap<int, int> refs;
        while (query.next())
            refs.insert(query.value(0).toInt(), query.value(1).toInt());
        return refs;
    }

    // The list becomes exactly these names (IDs 1…N); records 10, 11, … point at `codes`.
    void fill(TCodeList list, const QStringList &names, const QList<int> &recordCodes)
    {
        const QString table = TDataModule_codeLists::TableName(list);
        const QString name = list == TCodeList::GoodsState ? QStringLiteral("STAV") : QStringLiteral("TYP");
        // Both record tables are emptied whichever list is being filled, so no leftover record
        // holds a code the test does not expect.
        exec(QStringLiteral("DELETE FROM GOODS"));
        exec(QStringLiteral("DELETE FROM CUSTOMERS"));
        exec(QStringLiteral("DELETE FROM %1").arg(table));
        for (int i = 0; i < names.size(); ++i)
            exec(QStringLiteral("INSERT INTO %1 (ID, %2, BARVA) VALUES (?, ?, '-')").arg(table, name), {i + 1, names[i]});
        const auto [refTable, column] = referencing(list);
        for (int i = 0; i < recordCodes.size(); ++i)
            exec(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (?, ?)").arg(refTable, column), {10 + i, recordCodes[i]});
    }

    // Shared data column for tests that run once per list.
    static void addLists()
    {
        QTest::addColumn<TCodeList>("list");
        QTest::newRow("goods types") << TCodeList::GoodsType;
        QTest::newRow("goods states") << TCodeList::GoodsState;
        QTest::newRow("customer types") << TCodeList::CustomerType;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        dialogs = std::make_unique<TRecordingDialogs>();
        module = std::make_unique<TDataModule_main>();
        // The global module is set before connecting and is cleared in cleanup before the module
        // is destroyed, so it never points at a destroyed object.
        SetDataModule_main(module.get());
        QVERIFY(ConnectAsProgram(*module));
        // Built on the connected module, so it writes through the program's own connection.
        codes = std::make_unique<TDataModule_codeLists>(*module);
    }

    void cleanup()
    {
        codes.reset();
        SetDataModule_main(nullptr);
        module.reset();
        dialogs.reset();
        env.reset();
    }

    // Hostile texts as a goods type's name in its dialog: added under exactly the name the
    // dialog holds, or refused by the database with its message and nothing added.
    // A name as long as the column holds is typed and stored whole ("Zahradní technika" has
    // 17 characters); typing stops at the column's width.
    void longNamesFitTheColumn()
    {
        // Checks a name under the limit and a 40-character name; insert stops at the field's
        // 32-character limit, so the second is stored cut to 32.
        for (const QString &name : {QStringLiteral("Zahradní technika"), QString(40, QChar(0x017D))}) {
            Tfrm_editTypStavZbozi dialog;
            dialog.Fill(TCodeItem());
            dialog.editTyp->insert(name);
            QCOMPARE(dialog.editTyp->text(), name.left(32));
            const int id = codes->AddCode(TCodeList::GoodsType, dialog.Item());
            QSqlQuery query(check());
            QVERIFY(query.prepare(QStringLiteral("SELECT TYP FROM TYPE_GOOD WHERE ID = ?")));
            query.addBindValue(id);
            QVERIFY(query.exec() && query.next());
            // The stored name must equal the text the dialog holds, with no further cut or change
            // in the database.
            QCOMPARE(query.value(0).toString(), name.left(32));
        }
    }

    void hostileCodeNames()
    {
        int stored = 0, refused = 0;
        QStringList failures;
        for (const THostileText &hostile : HostileTexts()) {
            Tfrm_editTypStavZbozi dialog;
            dialog.Fill(TCodeItem());
            // setText is used so the dialog's own limits decide what the field ends up holding.
            dialog.editTyp->setText(hostile.text);
            const QString typed = dialog.editTyp->text();
            // Names that are empty or blank once trimmed are skipped, since OK would stay disabled
            // for them.
            if (typed.trimmed().isEmpty())
                continue; // the dialog's OK stays disabled
            try {
                const int id = codes->AddCode(TCodeList::GoodsType, dialog.Item());
                ++stored;
                QSqlQuery query(check());
                query.exec(QStringLiteral("SELECT TYP FROM TYPE_GOOD WHERE ID = %1").arg(id));
                // The stored text may differ from the typed one only by surrounding whitespace
                // being trimmed.
                if (!query.next() || (query.value(0).toString() != typed && query.value(0).toString() != typed.trimmed()))
                    failures << hostile.name + QStringLiteral(": stored as ") + query.value(0).toString();
                // Each added code is deleted straight away, before the next text is tried.
                exec(QStringLiteral("DELETE FROM TYPE_GOOD WHERE ID = ?"), {id});
            } catch (const EDatabaseError &error) {
                ++refused;
                // A refusal counts as a failure only when FitsDatabase says the text should have
                // fitted.
                if (FitsDatabase(typed))
                    failures << hostile.name + QStringLiteral(": refused: ") + error.message().left(100);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        // A minimum of 50 stored names, so a run where almost everything is refused cannot pass.
        QVERIFY(stored > 50);
        qInfo("goods type names: %d added as typed, %d refused by the database with its message", stored, refused);
    }

    void deleteMovesLaterCodesAndTheirRecords_data()
    {
        QTest::addColumn<TCodeList>("list");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("recordsBefore");
        QTest::addColumn<QList<int>>("recordsAfter");
        const QStringList abcd{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
        for (const auto &[name, list] : {std::pair{"goods types", TCodeList::GoodsType},
                                          {"goods states", TCodeList::GoodsState},
                                          {"customer types", TCodeList::CustomerType}}) {
            // Deleting B moves C and D down to 2 and 3; records pointing at 3 and 4 follow, so {1,
            // 3, 4, 3} becomes {1, 2, 3, 2}.
            QTest::addRow("%s: B of A B C D", name)
                << list << 2 << QStringList{"1 A", "2 C", "3 D"} << QList<int>{1, 3, 4, 3} << QList<int>{1, 2, 3, 2};
            // Deleting the first code shifts every code, and records {2, 4} become {1, 3}.
            QTest::addRow("%s: the first", name)
                << list << 1 << QStringList{"1 B", "2 C", "3 D"} << QList<int>{2, 4} << QList<int>{1, 3};
            // Deleting the last code moves nothing, so records {1, 3} stay as they are.
            QTest::addRow("%s: the last", name)
                << list << 4 << QStringList{"1 A", "2 B", "3 C"} << QList<int>{1, 3} << QList<int>{1, 3};
        }
    }

    void deleteMovesLaterCodesAndTheirRecords()
    {
        QFETCH(TCodeList, list);
        QFETCH(int, deleted);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, recordsBefore);
        QFETCH(QList<int>, recordsAfter);
        fill(list, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, recordsBefore);

        QCOMPARE(codes->DeleteCode(list, deleted), TDataModule_codeLists::TDeleteResult::Deleted);

        QCOMPARE(listOf(list), after);
        QMap<int, int> expected;
        for (int i = 0; i < recordsAfter.size(); ++i)
            expected.insert(10 + i, recordsAfter[i]);
        // Record IDs never change; only the code each record points at does.
        QCOMPARE(referencesOf(list), expected);
    }

    // The other two lists and their records stay as they were.
    void deleteLeavesTheOtherListsAlone()
    {
        // Works on the lists as the environment provides them; the sizes checked below show each
        // list starts with three codes.
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV) VALUES (1, 3, 3)"));
        exec(QStringLiteral("INSERT INTO CUSTOMERS (ID, ID_TYP) VALUES (1, 3)"));
        QCOMPARE(codes->DeleteCode(TCodeList::GoodsType, 1), TDataModule_codeLists::TDeleteResult::Deleted);
        QCOMPARE(listOf(TCodeList::GoodsType).size(), 2);
        QCOMPARE(listOf(TCodeList::GoodsState).size(), 3);
        QCOMPARE(listOf(TCodeList::CustomerType).size(), 3);
        // The goods item's type moves from 3 to 2 along with the deleted goods type 1, while its
        // state 3 and the customer's type 3 keep their values.
        QCOMPARE(RowOf(check(), QStringLiteral("GOODS"), 1).value(QStringLiteral("ID_TYP")).toInt(), 2);
        QCOMPARE(RowOf(check(), QStringLiteral("GOODS"), 1).value(QStringLiteral("ID_STAV")).toInt(), 3);
        QCOMPARE(RowOf(check(), QStringLiteral("CUSTOMERS"), 1).value(QStringLiteral("ID_TYP")).toInt(), 3);
    }

    void deleteRefused_data()
    {
        QTest::addColumn<TCodeList>("list");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("records");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("result");
        using R = TDataModule_codeLists::TDeleteResult;
        for (const auto &[name, list] : {std::pair{"goods types", TCodeList::GoodsType},
                                          {"goods states", TCodeList::GoodsState},
                                          {"customer types", TCodeList::CustomerType}}) {
            // A list with only one code refuses to delete it, even when no record uses that code.
            QTest::addRow("%s: the only code", name) << list << QStringList{"A"} << QList<int>{} << 1 << int(R::LastOne);
            // Records {1, 1, 2} leave code 2 used by record 12 alone, and one use is enough to
            // refuse the delete.
            QTest::addRow("%s: used by one record", name)
                << list << QStringList{"A", "B"} << QList<int>{1, 1, 2} << 2 << int(R::InUse);
            // ID 7 is not in the list, so the delete reports it missing.
            QTest::addRow("%s: gone meanwhile", name) << list << QStringList{"A", "B"} << QList<int>{} << 7 << int(R::Missing);
        }
    }

    void deleteRefused()
    {
        QFETCH(TCodeList, list);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, records);
        QFETCH(int, deleted);
        QFETCH(int, result);
        fill(list, names, records);
        const QStringList before = listOf(list);
        const QMap<int, int> refsBefore = referencesOf(list);

        // Compared as int because the data column stores the result as int.
        QCOMPARE(int(codes->DeleteCode(list, deleted)), result);

        // A refused delete must leave the list and every record exactly as they were.
        QCOMPARE(listOf(list), before);
        QCOMPARE(referencesOf(list), refsBefore);
    }

    // A goods item counts whatever the goods list shows: one in a state no list shows (the
    // filter panels only offer states 1…N) still holds its type.
    void aTypeUsedOnlyByHiddenGoodsIsRefused()
    {
        fill(TCodeList::GoodsType, {QStringLiteral("A"), QStringLiteral("B")}, {});
        // State 99 is not in the states list, but the goods item still counts as a use of type 2.
        exec(QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV) VALUES (1, 2, 99)"));
        QCOMPARE(codes->DeleteCode(TCodeList::GoodsType, 2), TDataModule_codeLists::TDeleteResult::InUse);
        QCOMPARE(listOf(TCodeList::GoodsType), (QStringList{"1 A", "2 B"}));
    }

    void addGivesTheNextId_data() { addLists(); }

    void addGivesTheNextId()
    {
        QFETCH(TCodeList, list);
        fill(list, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {});
        TCodeItem item;
        // Quotes, a semicolon and a comment marker must be stored as plain text, with nothing lost
        // or run.
        item.Nazev = QStringLiteral("O'Neill \"; --");
        // After codes 1 to 3 the next ID is 4, then 5.
        QCOMPARE(codes->AddCode(list, item), 4);
        item.Nazev = QStringLiteral("Příliš žluťoučký");
        QCOMPARE(codes->AddCode(list, item), 5);
        QCOMPARE(listOf(list), (QStringList{"1 A", "2 B", "3 C", "4 O'Neill \"; --", "5 Příliš žluťoučký"}));
    }

    // Another workstation adds a code with the ID ours is about to take, after our snapshot
    // began (once): ours is tried again and comes after it; the IDs stay 1…N.
    void codeAddedMeanwhileIsTriedAgain_data() { addLists(); }

    void codeAddedMeanwhileIsTriedAgain()
    {
        QFETCH(TCodeList, list);
        const QString table = TDataModule_codeLists::TableName(list);
        const QString name = list == TCodeList::GoodsState ? QStringLiteral("STAV") : QStringLiteral("TYP");
        // The trigger runs before an insert whose name is not 'Jinde' while no 'Jinde' row exists
        // yet. In an autonomous transaction that commits on its own, it inserts 'Jinde' under the
        // same ID. It therefore fires only once, and the program's retry goes through.
        exec(QStringLiteral("CREATE TRIGGER CODE_OTHER FOR %1 ACTIVE BEFORE INSERT POSITION 5 AS BEGIN "
                            "IF (NEW.%2 <> 'Jinde' AND NOT EXISTS (SELECT 1 FROM %1 WHERE %2='Jinde')) THEN "
                            "IN AUTONOMOUS TRANSACTION DO INSERT INTO %1 (ID, %2) VALUES (NEW.ID, 'Jinde'); END")
                 .arg(table, name));
        TCodeItem item;
        item.Nazev = QStringLiteral("Naše");
        // The list starts with three codes, so 'Jinde' takes 4 and the retried insert takes 5.
        QCOMPARE(codes->AddCode(list, item), 5);
        QCOMPARE(listOf(list).mid(3), (QStringList{"4 Jinde", "5 Naše"}));
    }

    // Colour and discount are stored as given: "-" with the box cleared, an empty text
    // when the box was ticked without a colour chosen.
    void addAndEditStoreEveryField_data()
    {
        QTest::addColumn<TCodeList>("list");
        QTest::addColumn<QString>("barva");
        QTest::addColumn<int>("sleva");
        QTest::newRow("goods type, no colour") << TCodeList::GoodsType << QStringLiteral("-") << 0;
        QTest::newRow("goods state, ticked without colour") << TCodeList::GoodsState << QString() << 0;
        QTest::newRow("goods state, named colour") << TCodeList::GoodsState << QStringLiteral("clRed") << 0;
        QTest::newRow("customer type, number colour") << TCodeList::CustomerType << QStringLiteral("$00A0B0C0") << 15;
    }

    void addAndEditStoreEveryField()
    {
        QFETCH(TCodeList, list);
        QFETCH(QString, barva);
        QFETCH(int, sleva);
        TCodeItem item;
        item.Nazev = QStringLiteral("Nový");
        item.Barva = barva;
        item.Sleva = sleva;
        // The list starts with three codes, so the new one gets ID 4.
        const int id = codes->AddCode(list, item);
        QCOMPARE(id, 4);
        TCodeItem read = codes->Items(list).constLast();
        QCOMPARE(read.ID, 4);
        QCOMPARE(read.Nazev, item.Nazev);
        // A null colour text is read back as an empty string, not null.
        QCOMPARE(read.Barva, barva.isNull() ? QStringLiteral("") : barva);
        // Only customer types keep a discount; the other lists read it back as 0.
        QCOMPARE(read.Sleva, list == TCodeList::CustomerType ? sleva : 0);

        read.Nazev = QStringLiteral("Šedý");
        read.Barva = QStringLiteral("-");
        read.Sleva = 0;
        QVERIFY(codes->EditCode(list, read));
        const TCodeItem edited = codes->Items(list).constLast();
        QCOMPARE(edited.Nazev, QStringLiteral("Šedý"));
        QCOMPARE(edited.Barva, QStringLiteral("-"));
        QCOMPARE(edited.Sleva, 0);

        // Editing an ID that is not in the list returns false rather than adding a row.
        read.ID = 9;
        QVERIFY(!codes->EditCode(list, read));
    }

    // A failure in the middle of a delete (while the codes move down, or while their records
    // follow) leaves the list and every record as they were.
    void failureInTheMiddleChangesNothing_data()
    {
        QTest::addColumn<TCodeList>("list");
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("goods types: moving the codes") << TCodeList::GoodsType << QStringLiteral("TYPE_GOOD");
        QTest::newRow("goods types: moving the goods") << TCodeList::GoodsType << QStringLiteral("GOODS");
        QTest::newRow("goods states: moving the goods") << TCodeList::GoodsState << QStringLiteral("GOODS");
        QTest::newRow("customer types: moving the codes") << TCodeList::CustomerType << QStringLiteral("TYPE_CUSTOMER");
        QTest::newRow("customer types: moving the customers") << TCodeList::CustomerType << QStringLiteral("CUSTOMERS");
    }

    void failureInTheMiddleChangesNothing()
    {
        QFETCH(TCodeList, list);
        QFETCH(QString, failingTable);
        // Codes A, B and C with records pointing at 1 and 3, so deleting 2 has to move code 3 and
        // record 11.
        fill(list, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {1, 3});
        exec(QStringLiteral("CREATE EXCEPTION E_INJECTED 'injected failure'"));
        // Every update on the chosen table raises the injected exception, so the delete fails at
        // whichever step first updates that table: the codes or their records.
        exec(QStringLiteral("CREATE TRIGGER T_INJECTED FOR %1 BEFORE UPDATE AS BEGIN EXCEPTION E_INJECTED; END")
                 .arg(failingTable));
        const QStringList before = listOf(list);
        const QMap<int, int> refsBefore = referencesOf(list);

        bool failed = false;
        try {
            codes->DeleteCode(list, 2);
        } catch (const EWriteBusy &) {
            QFAIL("a failure was taken for a clash with another workstation");
        } catch (const EDatabaseError &error) {
            // Only the injected message counts; any other database error leaves failed false.
            failed = error.message().contains(QStringLiteral("injected failure"));
        }
        QVERIFY(failed);

        // The list and records matching their earlier snapshots shows that the steps done before
        // the failure were undone too.
        QCOMPARE(listOf(list), before);
        QCOMPARE(referencesOf(list), refsBefore);
        // The program's own connection sees the same and goes on working.
        QCOMPARE(codes->Items(list).size(), 3);
    }
};

QTEST_MAIN(TestCodeLists)
#include "tst_codelists.moc"
