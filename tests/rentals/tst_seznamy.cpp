// The rental editor's customer and goods lists and its type-to-find boxes against a real
// database: Czech order, first entries that come from the language file and never from
// SQL, searches blind to letter case and diacritics, and hostile texts typed into every box.
#include "fixture.h"
#include "rentalsfixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/leadingrowmodel.h"
#include "app/searchcombo.h"
#include "app/searchtext.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "rentals/vypujcka.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {
// A statement in the program's own transaction.
void execAsProgram(const QString &sql, std::initializer_list<QVariant> values = {})
{
    QSqlQuery query = PrepareQuery(sql);
    ExecQuery(query, values);
}

// Names that show each rule of Czech order: C before Č, Ch after H, case ignored, a
// letter with an acute accent (Ú) with its plain letter, Š and Ž after S and Z. Listed in
// that order.
const QStringList czechNames = {"Cibulka", "cihlář", "Čermák", "Hora", "hrubá", "Chalupa", "Ida",
                                "Sasková", "Šárka", "Úlehla", "Urban", "zedník", "Zeman", "Žák"};
const QStringList czechGoods = {"Cirkulárka", "čerpadlo", "hever", "Hoblík", "Chladnička",
                                "Úhlová bruska", "Vrtačka", "Zahradní hadice", "žebřík"};

// The customer whose texts the quote cases find.
constexpr int quotedCustomer = 100;

// Types the text into the line edit one character (code point) per key. A long text is
// there but for its last characters already, as if typed before.
void typeText(QLineEdit *edit, const QString &text)
{
    constexpr int typedAtMost = 70;
    int i = 0;
    if (text.size() > typedAtMost) {
        i = text.size() - 3;
        if (text.at(i).isLowSurrogate())
            --i;
        edit->setText(text.left(i));
    }
    QWidget *widget = edit;
    while (i < text.size()) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString key = text.mid(i, length);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
        i += length;
    }
}
} // namespace

class TestSeznamy : public QObject, private TRentalsFixture
{
    Q_OBJECT

    std::unique_ptr<Tfrm_vypujcka> form;

    void writeLanguageFile(const QString &manualCustomer, const QString &noGoods)
    {
        QDir().mkpath(env->home() + QStringLiteral("lng"));
        TIniFile ini(env->home() + QStringLiteral("lng/test.ini"));
        ini.WriteString(QStringLiteral("CommonStrings"), QStringLiteral("STR_MANUAL_CUSTOMER"), manualCustomer);
        ini.WriteString(QStringLiteral("CommonStrings"), QStringLiteral("STR_NO_GOODS"), noGoods);
        ini.UpdateFile();
        const TLanguageFile file(QStringLiteral("test.ini"));
        LanguageString.Load(file);
    }

    void insertRows()
    {
        for (const char *table : {"TYPE_CUSTOMER", "TYPE_GOOD", "STATE_GOOD"})
            execAsProgram(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        execAsProgram(QStringLiteral("INSERT INTO TYPE_CUSTOMER (ID, TYP, SLEVA) VALUES (1, 'Běžný', 0)"));
        execAsProgram(QStringLiteral("INSERT INTO TYPE_GOOD (ID, TYP) VALUES (1, 'Nářadí')"));
        execAsProgram(QStringLiteral("INSERT INTO STATE_GOOD (ID, STAV) VALUES (1, 'OK')"));

        // Names and companies are the same words in another order; company IDs and personal
        // numbers are digits.
        const QString customer = QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, RODNE_CIS, ID_TYP, "
                                                "AKT_PUJC) VALUES (?, ?, ?, ?, ?, 1, 0)");
        const int n = czechNames.size();
        for (int i = 0; i < n; ++i)
            execAsProgram(customer, {i + 1, czechNames[(i * 5) % n], czechNames[(i * 3 + 1) % n],
                            QString::number(4000 + i), QStringLiteral("80%1/000").arg(i, 4, 10, QLatin1Char('0'))});
        execAsProgram(customer, {quotedCustomer, QStringLiteral("Pat O'Neill"), QStringLiteral("\"Uvozovky\"; -- spol."),
                        QStringLiteral("9'9"), QStringLiteral("")});

        // The second code holds a barcode.
        const QString item = QStringLiteral("INSERT INTO GOODS (ID, ID_TYP, ID_STAV, NAZEV, KOD1, KOD2) VALUES (?, 1, 1, ?, ?, ?)");
        const int m = czechGoods.size();
        for (int i = 0; i < m; ++i)
            execAsProgram(item, {i + 1, czechGoods[(i * 4) % m], QStringLiteral("Č-%1").arg(i + 1), QStringLiteral("859400%1").arg(1000 + i)});
    }

    void open()
    {
        form->Rezim = QStringLiteral("VYPUJC");
        form->IdVypujcky = 0;
        form->FormActivate();
    }

    QStringList itemTexts(QComboBox *list, int first) const
    {
        QStringList texts;
        for (int row = first; row < list->count(); ++row)
            texts << list->itemText(row);
        return texts;
    }

    // Every table the editor could write, as text.
    QString dataSnapshot()
    {
        QString dump;
        QSqlQuery query(env->connection(QStringLiteral("check")));
        for (const char *table : {"RENT", "RENT_GOOD", "CUSTOMERS", "GOODS", "RESERVE", "LORMEN"}) {
            if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table))))
                return query.lastError().text();
            while (query.next()) {
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i)
                    dump += record.value(i).toString() + QLatin1Char('|');
                dump += QLatin1Char('\n');
            }
        }
        return dump;
    }

    // Every type-to-find box of the editor: the four customer lists and both lists of each slot.
    QList<QComboBox *> searchBoxes() const
    {
        QList<QComboBox *> boxes = {form->comboJmeno, form->comboFirma, form->comboIco, form->comboRodneC};
        for (const auto *s : form->Slot)
            boxes << s->comboNazevZbozi << s->comboKod1Zbozi;
        return boxes;
    }

private slots:
    void initTestCase()
    {
        startModules();
        QVERIFY(ConnectAsProgram(*module));
        insertRows();
        module->RefreshData();
    }

    void cleanupTestCase()
    {
        form.reset();
        stopModules();
    }

    void init()
    {
        writeLanguageFile(QStringLiteral("Ručně zadaný zákazník"), QStringLiteral("Žádné zboží"));
        dialogs->texts.clear();
        form = std::make_unique<Tfrm_vypujcka>();
        form->Jazyk(QStringLiteral("test.ini"));
    }

    void cleanup()
    {
        form.reset();
    }

    // ------------------------------------------------------------ Czech order

    void czechOrder_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("sortItem"); // of comboRazeni
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("expected");
        QStringList names = czechNames;
        names.insert(names.indexOf(QStringLiteral("Ida")) + 1, QStringLiteral("Pat O'Neill"));
        QStringList companies = czechNames;
        companies.prepend(QStringLiteral("\"Uvozovky\"; -- spol."));
        QTest::newRow("customers by name") << "comboJmeno" << 2 << "Ručně zadaný zákazník" << names;
        QTest::newRow("customers by company") << "comboFirma" << 0 << "Ručně zadaný zákazník" << companies;
        QTest::newRow("goods by name") << "comboNazevZbozi1" << 0 << "Žádné zboží" << czechGoods;
    }
    void czechOrder()
    {
        QFETCH(QString, list);
        QFETCH(int, sortItem);
        QFETCH(QStringList, expected);
        open();
        form->comboRazeni->setCurrentIndex(sortItem);
        form->comboRazeniChange();
        auto *combo = form->findChild<QComboBox *>(list);
        QVERIFY(combo);
        QTEST(combo->itemText(0), "first");
        QCOMPARE(itemTexts(combo, 1), expected);
    }

    // The hits of a search come in the same order.
    void searchHitsInCzechOrder()
    {
        open();
        auto *search = form->comboJmeno->findChild<TComboSearch *>();
        search->Search(QStringLiteral("a")); // every name with an a or á, in either case
        QStringList hits;
        for (int row = 0; row < search->Hits()->rowCount(); ++row)
            hits << search->Hits()->item(row, 0)->text();
        const QStringList expected = {"Cibulka", "cihlář", "Čermák", "Hora", "hrubá", "Chalupa", "Ida", "Pat O'Neill",
                                      "Sasková", "Šárka", "Úlehla", "Urban", "Zeman", "Žák"};
        QCOMPARE(hits, expected);
    }

    // ------------------------------------------------------------ first entries

    // The one-off customer and "no goods" entries come from the language file whatever
    // their length or characters; the lists still hold every row.
    void firstEntriesFromLanguageFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("200 characters") << QString(200, QChar(0x017E)); // ž
        QTest::newRow("quotes and a statement") << QStringLiteral("'; DROP TABLE RENT; -- \"x\"");
        QTest::newRow("characters WIN1250 lacks") << QStringLiteral("Ñandú 😀 Ωμέγα");
        QTest::newRow("empty") << QString();
    }
    void firstEntriesFromLanguageFile()
    {
        QFETCH(QString, text);
        writeLanguageFile(text, text);
        form->Jazyk(QStringLiteral("test.ini"));
        module->RefreshData();
        QVERIFY(Settings.Database.Connected);
        QVERIFY(dialogs->texts.isEmpty());
        open();
        QCOMPARE(form->comboJmeno->itemText(0), text);
        QCOMPARE(form->comboFirma->itemText(0), text);
        QCOMPARE(form->comboIco->itemText(0), QStringLiteral("-"));
        QCOMPARE(form->comboJmeno->count(), czechNames.size() + 2);
        QCOMPARE(form->Zakaznik.ID, 0);
        QCOMPARE(form->Zakaznik.AKT_PUJC, -10);
        for (const auto *s : form->Slot) {
            QCOMPARE(s->comboNazevZbozi->itemText(0), text);
            QCOMPARE(s->comboKod1Zbozi->itemText(0), text);
            QCOMPARE(s->comboNazevZbozi->count(), czechGoods.size() + 1);
            QCOMPARE(s->Zbozi.ID, 0);
        }
        // A reload keeps the entries and every row.
        module->RefreshData();
        QVERIFY(Settings.Database.Connected);
        QCOMPARE(form->comboJmeno->itemText(0), text);
        QCOMPARE(form->Slot[14]->comboKod1Zbozi->itemText(0), text);
        QCOMPARE(form->Slot[14]->comboKod1Zbozi->count(), czechGoods.size() + 1);
    }

    // The first entry stands before a list that is still fetched as it is shown: rows
    // arrive in steps, one place further down, and a reopened query starts over.
    void firstEntryBeforeALazyList()
    {
        const QString numbers = QStringLiteral(
            "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 1000) "
            "SELECT I FROM N");
        QSqlQueryModel source;
        TLeadingRowModel model;
        model.setSourceModel(&source);
        model.SetLeadingRow({{0, QStringLiteral("none")}});
        QComboBox list;
        list.setModel(&model);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.itemText(0), QStringLiteral("none"));

        OpenQueryModel(&source, numbers);
        QVERIFY(source.canFetchMore());
        QCOMPARE(model.rowCount(), source.rowCount() + 1);
        const int shown = model.rowCount();
        QVERIFY(shown < 1001);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        while (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
        QVERIFY(!inserted.isEmpty());
        QCOMPARE(inserted.first().at(1).toInt(), shown); // the first new row, after those shown
        QCOMPARE(list.count(), 1001);
        QCOMPARE(list.itemText(0), QStringLiteral("none"));
        QCOMPARE(list.itemText(1), QStringLiteral("1"));
        QCOMPARE(list.itemText(1000), QStringLiteral("1000"));
        QCOMPARE(model.SourceRow(0), -1);
        QCOMPARE(model.SourceRow(1000), 999);
        QCOMPARE(model.SourceRow(1001), -1);

        OpenQueryModel(&source, numbers);
        QCOMPARE(list.count(), source.rowCount() + 1);
        QCOMPARE(list.itemText(2), QStringLiteral("2"));
        source.clear();
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.itemText(0), QStringLiteral("none"));
    }

    // ------------------------------------------------------------ searches

    // Typing finds the same rows whatever the letter case and diacritics of the text.
    void accentBlindSearch_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        const QStringList sarka = {QStringLiteral("Šárka")};
        QTest::newRow("name without diacritics") << "comboJmeno" << "sarka" << sarka;
        QTest::newRow("name as stored") << "comboJmeno" << "Šárka" << sarka;
        QTest::newRow("name in capitals") << "comboJmeno" << "ŠÁRKA" << sarka;
        QTest::newRow("name, part in capitals without diacritics") << "comboJmeno" << "ARK" << sarka;
        QTest::newRow("company without diacritics") << "comboFirma" << "CIHLAR" << QStringList{"cihlář"};
        QTest::newRow("goods name without diacritics") << "comboNazevZbozi2" << "uhlova" << QStringList{"Úhlová bruska"};
        QTest::newRow("goods name, Ch") << "comboNazevZbozi2" << "CHLAD" << QStringList{"Chladnička"};
        QTest::newRow("goods code without diacritics") << "comboKod1Zbozi3" << "c-1" << QStringList{"Č-1"};
        // A code scanned or typed finds its item in both lists of a slot, whichever code holds it.
        QTest::newRow("barcode of the second code, code list") << "comboKod1Zbozi3" << "8594001003" << QStringList{"Č-4"};
        QTest::newRow("barcode of the second code, name list") << "comboNazevZbozi2" << "8594001003" << QStringList{"Hoblík"};
        QTest::newRow("first code, name list") << "comboNazevZbozi2" << "č-4" << QStringList{"Hoblík"};
        QTest::newRow("name, code list") << "comboKod1Zbozi3" << "hoblik" << QStringList{"Č-4"};
    }
    void accentBlindSearch()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        open();
        for (int n = 0; n < Tfrm_vypujcka::PocetSlotu; ++n) {
            form->Slot[n]->checkZbozi->setChecked(true);
            form->checkZboziClick(n);
        }
        auto *combo = form->findChild<QComboBox *>(list);
        auto *search = combo->findChild<TComboSearch *>();
        QVERIFY(search);
        combo->lineEdit()->clear();
        typeText(combo->lineEdit(), typed);
        QStringList hits;
        for (int row = 0; row < search->Hits()->rowCount(); ++row)
            hits << search->Hits()->item(row, 0)->text();
        QCOMPARE(hits, expected);
    }

    // A search text is only a search: any length and any character is taken; a text no
    // row can hold finds nothing. Typed into every type-to-find box, nothing is written,
    // nothing is shown, the program goes on and the next search works.
    void hostileTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("nameHits"); // in the customer name box; every other box finds nothing
        QTest::addColumn<int>("companyHits");
        QTest::newRow("32 characters") << QString(32, QLatin1Char('x')) << 0 << 0;
        QTest::newRow("33 characters") << QString(33, QLatin1Char('x')) << 0 << 0;
        QTest::newRow("64 characters") << QString(64, QLatin1Char('x')) << 0 << 0;
        QTest::newRow("65 characters") << QString(65, QLatin1Char('x')) << 0 << 0;
        QTest::newRow("65 Czech characters") << QString(65, QChar(0x0161)) << 0 << 0; // š
        QTest::newRow("longest search text") << QString(SearchTextLength, QLatin1Char('x')) << 0 << 0;
        QTest::newRow("one beyond") << QString(SearchTextLength + 1, QLatin1Char('x')) << 0 << 0;
        QTest::newRow("5000 characters") << QString(5000, QLatin1Char('y')) << 0 << 0;
        QTest::newRow("emoji") << QStringLiteral("Šárka 😀") << 0 << 0;
        QTest::newRow("emoji alone") << QStringLiteral("😀") << 0 << 0;
        QTest::newRow("ñ") << QStringLiteral("Peña") << 0 << 0;
        QTest::newRow("Greek") << QStringLiteral("Ωμέγα") << 0 << 0;
        QTest::newRow("Chinese") << QStringLiteral("漢字") << 0 << 0;
        QTest::newRow("lone surrogate") << (QStringLiteral("x") + QChar(0xD83D)) << 0 << 0;
        QTest::newRow("lone low surrogate") << (QString(QChar(0xDE00)) + QStringLiteral("x")) << 0 << 0;
        QTest::newRow("C1 control character") << (QStringLiteral("x") + QChar(0x81)) << 0 << 0;
        QTest::newRow("quote") << QStringLiteral("O'Neill") << 1 << 0;
        QTest::newRow("double quotes and a comment") << QStringLiteral("\"; --") << 0 << 1;
        QTest::newRow("statement") << QStringLiteral("'; DROP TABLE RENT; --") << 0 << 0;
        QTest::newRow("statement after a quote") << QStringLiteral("x' OR '1'='1") << 0 << 0;
        QTest::newRow("LIKE wildcards") << QStringLiteral("%_%") << 0 << 0;
        QTest::newRow("backslash") << QStringLiteral("\\") << 0 << 0;
    }
    void hostileTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, nameHits);
        QFETCH(int, companyHits);
        open();
        for (int n = 0; n < Tfrm_vypujcka::PocetSlotu; ++n) {
            form->Slot[n]->checkZbozi->setChecked(true);
            form->checkZboziClick(n);
        }
        const QString before = dataSnapshot();

        int cases = 0, failures = 0, ends = 0;
        QStringList failed;
        for (QComboBox *box : searchBoxes()) {
            auto *search = box->findChild<TComboSearch *>();
            QVERIFY(search);
            const int expected = box == form->comboJmeno ? nameHits : box == form->comboFirma ? companyHits : 0;
            // Typed key by key (a box may refuse a character no key produces), and the whole
            // text as one search, as pasting does.
            for (bool typed : {true, false}) {
                ++cases;
                try {
                    box->lineEdit()->clear();
                    if (typed)
                        typeText(box->lineEdit(), text);
                    else
                        search->Search(text);
                } catch (const std::exception &e) {
                    ++ends;
                    failed << box->objectName() + QStringLiteral(": ") + QString::fromUtf8(e.what());
                    continue;
                }
                if (search->Hits()->rowCount() != expected || !dialogs->texts.isEmpty()) {
                    ++failures;
                    failed << box->objectName() + QStringLiteral(": %1 hits").arg(search->Hits()->rowCount());
                }
            }
            box->lineEdit()->clear();
        }
        const bool dataKept = dataSnapshot() == before;
        qInfo("%s: cases %d, failures %d, program ends %d, data lost %d", QTest::currentDataTag(), cases, failures,
              ends, dataKept ? 0 : 1);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
        QVERIFY(dataKept);
        QVERIFY(Settings.Database.Connected);

        // The database still answers in the same transaction.
        auto *search = form->comboJmeno->findChild<TComboSearch *>();
        search->Search(QStringLiteral("sarka"));
        QCOMPARE(search->Hits()->rowCount(), 1);
        module->RefreshData();
        QVERIFY(Settings.Database.Connected);
        QCOMPARE(form->comboJmeno->count(), czechNames.size() + 2);
    }
};

QTEST_MAIN(TestSeznamy)
#include "tst_seznamy.moc"
