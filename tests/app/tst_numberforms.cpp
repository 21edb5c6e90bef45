// Numbers, amounts and postcodes in the forms of the program's language, whatever the machine's
// locale (CTest runs this under LANG=C.UTF-8): in lists, charts and printed documents, while
// typed amounts keep taking "," and ".".
#include "fixture.h"

#include "app/amount.h"
#include "app/chartview.h"
#include "app/datetext.h"
#include "app/language.h"
#include "app/localisation.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QLocale>
#include <QtTest>

class TestNumberForms : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    void useLanguage(const QString &file)
    {
        SetProgramLocale(TLanguageFile(file).Text(QStringLiteral("Language"), QStringLiteral("Locale")));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        env->installLanguages();
    }

    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        env.reset();
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");  // lists, charts, documents
        QTest::addColumn<QString>("edited"); // an edit, for typing over
        const QString nbsp(QChar(0x00A0));
        QTest::newRow("czech thousands") << "czech.ini" << 1234.56 << "1" + nbsp + "234,56" << "1234,56";
        QTest::newRow("czech millions") << "czech.ini" << 1234567.0 << "1" + nbsp + "234" + nbsp + "567,00"
                                        << "1234567,00";
        QTest::newRow("czech small") << "czech.ini" << 600.0 << "600,00" << "600,00";
        QTest::newRow("czech negative") << "czech.ini" << -1500.5 << "-1" + nbsp + "500,50" << "-1500,50";
        QTest::newRow("english thousands") << "english.ini" << 1234.56 << "1,234.56" << "1234.56";
        QTest::newRow("english small") << "english.ini" << 600.0 << "600.00" << "600.00";
    }
    void amounts()
    {
        QFETCH(QString, language);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        useLanguage(language);
        QCOMPARE(AmountText(value), shown);
        QCOMPARE(AmountEditText(value), edited);
        if (value < 0)
            return; // shown in lists only: nobody types a negative amount
        // What an edit shows reads back as the same amount; so does a Czech list's text.
        QCOMPARE(ParseAmount(edited), std::optional<double>(value));
        if (language == QLatin1String("czech.ini"))
            QCOMPARE(ParseAmount(shown), std::optional<double>(value));
        TAmountEdit edit;
        edit.setValue(value);
        QCOMPARE(edit.text(), edited);
        QCOMPARE(edit.value(), value);
    }

    // A chart made before the language was chosen follows it.
    void chartsFollowTheLanguage()
    {
        QChartView *view = NewChartView(QStringLiteral("graf"), nullptr);
        QVERIFY(view->chart()->localizeNumbers());
        useLanguage(QStringLiteral("czech.ini"));
        QCOMPARE(view->chart()->locale().language(), QLocale::Czech);
        useLanguage(QStringLiteral("english.ini"));
        QCOMPARE(view->chart()->locale().language(), QLocale::English);
        delete view;
        useLanguage(QStringLiteral("czech.ini")); // a chart gone meanwhile is left alone
    }

    void dates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("moment");
        QTest::newRow("czech") << "czech.ini" << "13.12.2026" << "13.12.2026 09:05";
        QTest::newRow("english") << "english.ini" << "13/12/2026" << "13/12/2026 09:05";
    }
    // Dates in lists, documents and date edits, one form per language; a date edit made
    // before a language switch follows it.
    void dates()
    {
        QFETCH(QString, language);
        QFETCH(QString, date);
        QFETCH(QString, moment);
        QDateEdit *edit = NewDateEdit(QStringLiteral("datum"), nullptr, true);
        edit->setDate(QDate(2026, 12, 13));
        useLanguage(language);
        QCOMPARE(DateText(QDate(2026, 12, 13)), date);
        QCOMPARE(DateTimeText(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 59))), moment);
        QCOMPARE(DateText(QDate()), QString());
        QCOMPARE(edit->text(), date);
        edit->setDate(edit->minimumDate()); // no date: an empty field
        QCOMPARE(edit->text().trimmed(), QString());
        delete edit;
    }

    void postcodes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("five digits") << "11000" << "110 00";
        QTest::newRow("already spaced") << "602 00" << "602 00";
        QTest::newRow("spaces around") << " 73301 " << "733 01";
        QTest::newRow("foreign") << "SW1A 1AA" << "SW1A 1AA";
        QTest::newRow("six digits") << "110001" << "110001";
        QTest::newRow("empty") << "" << "";
    }
    void postcodes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, printed);
        QCOMPARE(PostcodeText(stored), printed);
    }
};

QTEST_MAIN(TestNumberForms)
#include "tst_numberforms.moc"
