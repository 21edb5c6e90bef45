// Shared routines that need no database.
#include "fixture.h"

#include "app/amount.h"
#include "app/dbcreate.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/localisation.h"
#include "app/passwordhash.h"
#include "app/placement.h"
#include "app/texttemplate.h"
#include "app/timeunits.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QtTest>

// Qt Test runs each private slot as a test, and a slot named X_data supplies rows that X reads
// with QFETCH or QTEST, so each such pair runs once per row.
class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    // Rows require RoundPrice to round to steps of 1/R with ties to even. With R = 2, 10.3 is 20.6
    // halves, which rounds to 21 and gives 10.5. With R = 10, 7.25 is 72.5 tenths, which goes to
    // the even 72 and gives 7.2.
    void roundPrice_data()
    {
        QTest::addColumn<double>("R");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up to even") << 1.0 << 123.5 << 124.0;
        QTest::newRow("half down to even") << 1.0 << 122.5 << 122.0;
        QTest::newRow("halves") << 2.0 << 10.3 << 10.5;
        QTest::newRow("tenths") << 10.0 << 7.25 << 7.2;
        QTest::newRow("zero point five") << 1.0 << 0.5 << 0.0;
        // 10.125 is exact in binary, so 1012.5 hundredths is a true tie and goes to the even 1012.
        QTest::newRow("hundredths, half to even") << 100.0 << 10.125 << 10.12;
        QTest::newRow("fifths") << 5.0 << 3.1 << 3.2;
        // Ties go to even on the negative side too: -2.5 gives -2, not -3.
        QTest::newRow("negative") << 1.0 << -2.5 << -2.0;
    }
    void roundPrice()
    {
        QFETCH(double, R);
        QFETCH(double, x);
        QFETCH(double, expected);
        // QCOMPARE on doubles allows a fuzzy match, so results such as 10.12 need not be
        // bit-exact.
        QCOMPARE(RoundPrice(R, x), expected);
    }

    // Either decimal mark is accepted, as are spaces between digit groups and at most two
    // decimals. An empty text is valid and means zero. A sign, an exponent, letters, a lone mark
    // or both marks together are refused.
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,5" << true << 12.5;
        QTest::newRow("point") << "12.5" << true << 12.5;
        QTest::newRow("whole") << "1250" << true << 1250.0;
        QTest::newRow("two decimals") << "0,05" << true << 0.05;
        QTest::newRow("mark first") << ",5" << true << 0.5;
        QTest::newRow("mark last") << "7." << true << 7.0;
        QTest::newRow("digit groups") << "1 234 567,89" << true << 1234567.89;
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("mark alone") << "," << false << 0.0;
        QTest::newRow("two marks") << "1.234,5" << false << 0.0;
        // With a comma as decimal mark, "1,234" has three decimals, so it is refused rather than
        // read as a grouped thousand.
        QTest::newRow("three decimals") << "1,234" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("negative") << "-5" << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
    }
    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> parsed = ParseAmount(text);
        QCOMPARE(parsed.has_value(), valid);
        // Refused rows carry 0.0 in the value column only to fill it, and it is not compared.
        if (valid)
            QCOMPARE(*parsed, value);
    }

    // The limit is the 32-bit int range. 2147483647 is taken, while one more is refused instead of
    // wrapping, as are eleven digits and any decimal mark.
    void wholeAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: refused
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("deposit") << "1200000" << 1200000;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("one more") << "2147483648" << -1;
        QTest::newRow("eleven digits") << "12345678901" << -1;
        QTest::newRow("decimal") << "12,5" << -1;
    }
    void wholeAmounts()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<int> parsed = ParseWholeAmount(text);
        // value_or(-1) turns a refusal into -1, which no accepted row expects.
        QCOMPARE(parsed.value_or(-1), expected);
    }

    // One form everywhere: the program's locale's (digit groups and decimal mark).
    void formatTemplate_data()
    {
        // Placeholders %d and %s take the values in order whatever their kind. %% yields one
        // percent sign, a placeholder with no value left becomes empty, surplus values are
        // dropped, and a percent sign at the very end stays as typed.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("period") << "Půjčeno celkem %d dnů, %d hodin a %d minut" << QStringList{"1", "2", "30"}
                                << "Půjčeno celkem 1 dnů, 2 hodin a 30 minut";
        QTest::newRow("mixed kinds") << "Slot %d: %s (%s)" << QStringList{"5", "Kolo", "Novák"} << "Slot 5: Kolo (Novák)";
        QTest::newRow("percent sign") << "%d %% off" << QStringList{"10"} << "10 % off";
        QTest::newRow("missing value empty") << "%d and %d" << QStringList{"1"} << "1 and ";
        QTest::newRow("no placeholder") << "plain" << QStringList{"1"} << "plain";
        QTest::newRow("lone percent at end") << "100%" << QStringList{} << "100%";
    }
    void formatTemplate()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, values);
        // QTEST compares against the current row's "expected" column without a QFETCH of it.
        QTEST(FormatTemplate(pattern, values), "expected");
    }

    void amountText()
    {
        // A default-constructed QLocale copies the current default, so it can be put back at the
        // end for the tests that follow.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Czech));
        // Under Czech rules 1234.5 takes a no-break space between digit groups and a comma as
        // decimal mark, always with two decimals.
        QCOMPARE(AmountText(1234.5), QStringLiteral("1\u00A0234,50"));
        QLocale::setDefault(QLocale::c());
        // The C locale has no digit grouping and uses a point, and zero still gets two decimals.
        QCOMPARE(AmountText(1234.5), QStringLiteral("1234.50"));
        QCOMPARE(AmountText(0), QStringLiteral("0.00"));
        QLocale::setDefault(previous);
    }

    // There are two screens side by side: 1280 x 800 at the origin and 1024 x 768 from x = 1280. A
    // rectangle lying on a screen stays where it is. One that overhangs is pushed back inside, so
    // (1000, 700, 400, 300), which would end at 1400 x 1000, moves to 1280 - 400 = 880 and 800 -
    // 300 = 500.
    void fitToScreens_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("expected");
        const QRect fallback(10, 100, 200, 150);
        QTest::newRow("on the screen") << QRect(100, 50, 400, 300) << QRect(100, 50, 400, 300);
        QTest::newRow("on the second screen") << QRect(1300, 50, 400, 300) << QRect(1300, 50, 400, 300);
        // A rectangle on no screen keeps its size but takes the fallback's position (10, 100).
        QTest::newRow("far right") << QRect(5000, 20, 400, 300) << QRect(10, 100, 400, 300);
        QTest::newRow("far up and left") << QRect(-99999, -99999, 190, 200) << QRect(10, 100, 190, 200);
        QTest::newRow("hanging over the edge") << QRect(1000, 700, 400, 300) << QRect(880, 500, 400, 300);
        // A size larger than any screen is cut to the first screen's 1280 x 800.
        QTest::newRow("huge") << QRect(0, 0, 2147483647, 2147483647) << QRect(0, 0, 1280, 800);
        // A zero size takes the fallback's 200 x 150 while the position stays.
        QTest::newRow("no size") << QRect(30, 40, 0, 0) << QRect(30, 40, 200, 150);
        // Of the span from 1200 to 1600, 80 pixels lie on the first screen and 320 on the second,
        // so the rectangle moves to the second screen's left edge at 1280.
        QTest::newRow("between screens, mostly on the second") << QRect(1200, 10, 400, 300) << QRect(1280, 10, 400, 300);
    }
    void fitToScreens()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, expected);
        const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
        // The last argument is the fallback rectangle, whose position and size are taken in the
        // cases above.
        QCOMPARE(FitToScreens(wanted, screens, QRect(10, 100, 200, 150)), expected);
    }

    // Questions ask with the chosen language's buttons, and Qt's own texts follow it.
    void questionButtonsInTheChosenLanguage()
    {
        // The button captions come from the global LanguageString when the box is made, so they
        // must be set before it.
        LanguageString.btnYes = QStringLiteral("Ano");
        LanguageString.btnNo = QStringLiteral("Ne");
        // The unique_ptr owns the parentless box, so it is deleted when the test ends.
        std::unique_ptr<QMessageBox> box(NewQuestionBox(QStringLiteral("Konec"), QStringLiteral("Ukončit program?"), nullptr));
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Ano"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("Ne"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Konec"));

        // Installing "cs" must switch Qt's own strings, which are looked up here by context and
        // source text. Installing "en" afterwards must undo this, leaving English for later tests.
        InstallQtTranslation(QStringLiteral("cs"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Zrušit"));
        InstallQtTranslation(QStringLiteral("en"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    // Hashes take their password and no other; stored texts that are not hashes, or are
    // damaged, match nothing.
    void passwordHashes_data()
    {
        // A stored text has four parts separated by '$': scheme, work factor, salt and hash. A
        // wrong number of parts, another scheme, a non-numeric, zero or too-high count, or a salt
        // that is not base64 means the text is not a hash. A well-formed text whose count or hash
        // part differs is still a hash but matches nothing.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("isHash");
        QTest::addColumn<bool>("matches");
        const QString admin = QStringLiteral(
            "pbkdf2-sha256$100000$xjQcfE9jZAR8ot/2Czb5Jg==$CjFUsT+8VWLXJVZ+zCkLu9DUARRmi9i3fbfhgTEaCDU=");
        QTest::newRow("a new database's administrator") << admin << "admin" << true << true;
        QTest::newRow("other case") << admin << "Admin" << true << false;
        QTest::newRow("trailing space") << admin << "admin " << true << false;
        QTest::newRow("empty") << admin << "" << true << false;
        // Typing the stored text itself must fail, so a stored hash never works as a password.
        QTest::newRow("the hash itself typed") << admin << admin << true << false;
        QTest::newRow("clear text stored") << "admin" << "admin" << false << false;
        QTest::newRow("nothing stored") << "" << "" << false << false;
        QString other = admin;
        // This overwrites the third character from the end. The text keeps its form, so it still
        // counts as a hash.
        other[other.size() - 3] = QLatin1Char('A');
        QTest::newRow("one letter of the hash changed") << other << "admin" << true << false;
        // A count of 99999 parses, so the text is a hash, but the work done differs and nothing
        // matches.
        QTest::newRow("other count") << QString(admin).replace("$100000$", "$99999$") << "admin" << true << false;
        QTest::newRow("other scheme") << QString(admin).replace("sha256", "sha1") << "admin" << false << false;
        QTest::newRow("count not a number") << QString(admin).replace("$100000$", "$1e5$") << "admin" << false << false;
        QTest::newRow("count zero") << QString(admin).replace("$100000$", "$0$") << "admin" << false << false;
        QTest::newRow("count too high") << QString(admin).replace("$100000$", "$2000000000$") << "admin" << false << false;
        QTest::newRow("salt not base64") << QString(admin).replace("xjQc", "x*Qc") << "admin" << false << false;
        // section keeps fields 0 to 2, dropping the hash part.
        QTest::newRow("part missing") << admin.section('$', 0, 2) << "admin" << false << false;
        QTest::newRow("part too many") << admin + "$x" << "admin" << false << false;
    }
    void passwordHashes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, isHash);
        QFETCH(bool, matches);
        // Both checks run on every row, and every row with isHash false also expects no match.
        QCOMPARE(IsPasswordHash(stored), isHash);
        QCOMPARE(VerifyPassword(typed, stored), matches);
    }

    void newPasswordHashes()
    {
        // The passwords cover empty, one letter, Czech diacritics, quotes with an SQL comment
        // mark, and 200 copies of a non-ASCII letter.
        const QStringList passwords = {"", "x", "Příliš žluťoučký kůň", "O'Neill\"; --", QString(200, u'ř')};
        for (const QString &password : passwords) {
            const QString stored = HashPassword(password, PasswordHashMinIterations);
            // The prefix shows the scheme, and that the lowest work factor is written into the
            // text as 10000.
            QVERIFY(stored.startsWith("pbkdf2-sha256$10000$"));
            QVERIFY(stored.size() <= 128); // the column's width
            QVERIFY(IsPasswordHash(stored));
            QVERIFY(VerifyPassword(password, stored));
            QVERIFY(!VerifyPassword(password + "x", stored));
            // Hashing the same password again must give a different text, since each call draws
            // its own salt.
            QVERIFY(HashPassword(password, PasswordHashMinIterations) != stored); // a salt of its own each time
        }
        // The longest work factor taken still fits the column.
        QVERIFY(HashPassword(QString(PasswordMaxLength, u'ř'), PasswordHashMinIterations)
                    .replace("$10000$", QStringLiteral("$%1$").arg(PasswordHashMaxIterations))
                    .size()
                <= 128);
        // Without a count, HashPassword uses PasswordHashIterations, which must be at least
        // 100000.
        QVERIFY(HashPassword("admin").startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHashIterations)));
        QVERIFY(PasswordHashIterations >= 100000);
    }

    // A stored work factor outside 10,000 to 1,000,000 is a damaged row: refused whatever is
    // typed, without working through it (ten million would take many seconds).
    void storedWorkFactors_data()
    {
        // Each stored text is made by swapping the count in a real hash made at 10000. Only the
        // row with 10000 and the right password is Right, the wrong password there is Wrong, and
        // every count outside the range is Broken.
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");
        const int right = int(TPasswordCheck::Right), wrong = int(TPasswordCheck::Wrong),
                  broken = int(TPasswordCheck::Broken);
        QTest::newRow("the lowest taken") << "10000" << "Tajné-1" << right;
        QTest::newRow("the lowest taken, wrong password") << "10000" << "tajné-1" << wrong;
        QTest::newRow("1") << "1" << "Tajné-1" << broken;
        QTest::newRow("just below the lowest") << "9999" << "Tajné-1" << broken;
        QTest::newRow("just above the highest") << "1000001" << "Tajné-1" << broken;
        QTest::newRow("ten million") << "10000000" << "Tajné-1" << broken;
        QTest::newRow("not a number") << "1e5" << "Tajné-1" << broken;
        QTest::newRow("nothing stored") << "" << "" << broken;
    }
    void storedWorkFactors()
    {
        QFETCH(QString, count);
        QFETCH(QString, typed);
        QFETCH(int, check);
        const QString made = HashPassword(QStringLiteral("Tajné-1"), PasswordHashMinIterations);
        // The salt and hash stay those made at 10000. An empty count gives an empty stored text
        // instead of a swapped one.
        const QString stored = count.isEmpty() ? QString() : QString(made).replace("$10000$", "$" + count + "$");
        QCOMPARE(int(CheckPassword(typed, stored)), check);
        // The stored text counts as a hash exactly when CheckPassword does not report Broken.
        QCOMPARE(IsPasswordHash(stored), check != int(TPasswordCheck::Broken));
    }

    // Counts followed by their unit in the language's plural forms.
    void countTexts_data()
    {
        // In the Czech rows, 1 takes the singular, 2 to 4 the second form, and 0, 5, 11 and 400
        // the third. English has one form for 1 and another for every other row.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("czechDays");
        QTest::addColumn<QString>("czechHours");
        QTest::addColumn<QString>("czechMinutes");
        QTest::addColumn<QString>("englishDays");
        QTest::newRow("0") << qint64(0) << "0 dnů" << "0 hodin" << "0 minut" << "0 days";
        QTest::newRow("1") << qint64(1) << "1 den" << "1 hodina" << "1 minuta" << "1 day";
        QTest::newRow("2") << qint64(2) << "2 dny" << "2 hodiny" << "2 minuty" << "2 days";
        QTest::newRow("4") << qint64(4) << "4 dny" << "4 hodiny" << "4 minuty" << "4 days";
        QTest::newRow("5") << qint64(5) << "5 dnů" << "5 hodin" << "5 minut" << "5 days";
        QTest::newRow("11") << qint64(11) << "11 dnů" << "11 hodin" << "11 minut" << "11 days";
        QTest::newRow("400") << qint64(400) << "400 dnů" << "400 hodin" << "400 minut" << "400 days";
    }
    void countTexts()
    {
        QFETCH(qint64, n);
        const TTimeUnits czech = TTimeUnits::Czech();
        QTEST(czech.Days(n), "czechDays");
        QTEST(czech.Hours(n), "czechHours");
        QTEST(czech.Minutes(n), "czechMinutes");
        // The nine texts are three forms each for day, hour and minute, in that order. English
        // repeats its plural as the second and third form.
        const TTimeUnits english{"day", "days", "days", "hour", "hours", "hours", "minute", "minutes", "minutes"};
        QTEST(english.Days(n), "englishDays");
    }

    void timeWithoutSeconds()
    {
        // The fixed clock holds for the object's lifetime. 10:17:42.500 becomes 10:17, with
        // seconds and milliseconds dropped rather than rounded up.
        const TFixedClock clock(QDateTime(QDate(2027, 3, 28), QTime(10, 17, 42, 500)));
        QCOMPARE(TimeWithoutSeconds(), QTime(10, 17));
    }

    // The program's one clock: a test's fixed moment while it is set, the real clock after.
    void fixedAndRealClock()
    {
        // A leap day checks that the fixed moment's date passes through unchanged.
        const QDateTime leapNoon(QDate(2028, 2, 29), QTime(12, 0));
        {
            // The block's closing brace destroys the fixed clock, so the checks after it see the
            // real one.
            const TFixedClock clock(leapNoon);
            QCOMPARE(Now(), leapNoon);
            QCOMPARE(Today(), QDate(2028, 2, 29));
        }
        // Once the fixed clock is gone, Now must differ from it and be a real time after 2020.
        QVERIFY(Now() != leapNoon);
        QVERIFY(Now() > QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        QCOMPARE(Today(), Now().date());
    }

    // The shop's clock skips 02:00-02:59 on the spring night; the autumn hour that occurs
    // twice is an ordinary reading.
    void missingWallTime_data()
    {
        // The spring rows fall on the last Sundays of March 2026 and 2027, where 02:00 to 02:59
        // inclusive is missing. 03:00 and 02:30 on the day before are ordinary. The autumn row is
        // the last Sunday of October 2026.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("missing");
        const QDate spring(2027, 3, 28);
        QTest::newRow("spring 01:59") << spring << QTime(1, 59) << false;
        QTest::newRow("spring 02:00") << spring << QTime(2, 0) << true;
        QTest::newRow("spring 02:30") << spring << QTime(2, 30) << true;
        QTest::newRow("spring 02:59") << spring << QTime(2, 59) << true;
        QTest::newRow("spring 03:00") << spring << QTime(3, 0) << false;
        QTest::newRow("spring 2026 02:15") << QDate(2026, 3, 29) << QTime(2, 15) << true;
        QTest::newRow("day before spring 02:30") << spring.addDays(-1) << QTime(2, 30) << false;
        QTest::newRow("autumn 02:30 twice") << QDate(2026, 10, 25) << QTime(2, 30) << false;
        QTest::newRow("leap day") << QDate(2028, 2, 29) << QTime(12, 0) << false;
    }
    void missingWallTime()
    {
        // This is held for the whole test, so the local readings below are taken in the shop's
        // zone.
        const TShopTimeZone prague;
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(bool, missing);
        QCOMPARE(IsMissingWallTime(date, time), missing);
        // A reading the clock skips is no moment; the hour that occurs twice keeps its reading.
        const QDateTime moment(date, time);
        // A local QDateTime for a skipped reading is invalid. Any other reading, including the
        // repeated autumn hour, gives back the same date and time.
        QCOMPARE(moment.isValid(), !missing);
        if (!missing) {
            QCOMPARE(moment.date(), date);
            QCOMPARE(moment.time(), time);
        }
    }

    // Seconds between wall-clock readings: a day is a day across either change, though the
    // time elapsed is 23 or 25 hours.
    void wallClockSeconds()
    {
        // This is held for the whole test, so the QDateTime values below are local readings in the
        // shop's zone.
        const TShopTimeZone prague;
        const QDateTime springSaturday(QDate(2027, 3, 27), QTime(10, 0)), springSunday(QDate(2027, 3, 28), QTime(10, 0));
        const QDateTime autumnSaturday(QDate(2026, 10, 24), QTime(10, 0)), autumnSunday(QDate(2026, 10, 25), QTime(10, 0));
        // secsTo counts real elapsed time: 23 hours over the spring change and 25 over the autumn
        // one.
        QCOMPARE(springSaturday.secsTo(springSunday), 23 * 3600);
        QCOMPARE(autumnSaturday.secsTo(autumnSunday), 25 * 3600);
        // WallSecsTo counts by readings, so 10:00 to 10:00 the next day is 24 hours either way.
        // The reversed order gives the negative.
        QCOMPARE(WallSecsTo(springSaturday, springSunday), 24 * 3600);
        QCOMPARE(WallSecsTo(autumnSaturday, autumnSunday), 24 * 3600);
        QCOMPARE(WallSecsTo(springSunday, springSaturday), -24 * 3600);
        // 2028 is a leap year, so 28 February to 1 March is two days.
        QCOMPARE(WallSecsTo(QDateTime(QDate(2028, 2, 28), QTime(12, 0)), QDateTime(QDate(2028, 3, 1), QTime(12, 0))),
                 2 * 24 * 3600);
    }

    void clearingAndEnablingInputs()
    {
        QLineEdit edit(QStringLiteral("Novák"));
        QPlainTextEdit memo(QStringLiteral("poznámka"));
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        combo.setCurrentIndex(1);
        // The clock is set 30 seconds before the year's end and before clearing, so the cleared
        // date edit must show the fixed clock's 31 December, not the real date.
        const TFixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
        QDateEdit date(QDate(2001, 2, 3));
        const QList<QWidget *> controls = {&edit, &memo, &combo, &date};
        // The controls are disabled first so the test can see ClearInputs enable them again.
        DisableControls(controls);
        for (QWidget *control : controls)
            QVERIFY(!control->isEnabled());
        // ClearInputs empties texts, puts combos at index 0, sets date edits to today and enables
        // each control.
        ClearInputs(controls);
        QVERIFY(edit.text().isEmpty());
        QVERIFY(memo.toPlainText().isEmpty());
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(date.date(), QDate(2026, 12, 31));
        for (QWidget *control : controls)
            QVERIFY(control->isEnabled());
    }

    void schemaSplitting()
    {
        // The script mixes a comment line, a blank line and a trigger whose body holds a semicolon
        // under a changed terminator.
        const QString script = QStringLiteral(
            "-- comment\n"
            "CREATE TABLE A (ID INTEGER);\n"
            "\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER T FOR A AFTER INSERT AS\n"
            "BEGIN\n"
            "  POST_EVENT 'EVENT_DB';\n"
            "END^\n"
            "SET TERM ; ^\n"
            "INSERT INTO A VALUES (1);\n");
        // SET TERM switches the terminator, so the semicolon inside the trigger stays in its
        // statement and "END^" ends it. SET TERM lines, comments and terminators are not in the
        // output, which leaves three statements.
        const QStringList statements = TDatabaseCreator::SplitStatements(script);
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements[0], QStringLiteral("CREATE TABLE A (ID INTEGER)"));
        QVERIFY(statements[1].startsWith(QStringLiteral("CREATE TRIGGER T")));
        QVERIFY(statements[1].endsWith(QStringLiteral("END")));
        QVERIFY(statements[1].contains(QStringLiteral("POST_EVENT 'EVENT_DB';")));
        QCOMPARE(statements[2], QStringLiteral("INSERT INTO A VALUES (1)"));
    }

    void builtInSchemaIsTheShippedOne()
    {
        // LORMEN_SOURCE_DIR is a string literal, joined to the path at compile time.
        QFile file(QStringLiteral(LORMEN_SOURCE_DIR "/db/schema.sql"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The embedded schema must equal the file exactly after UTF-8 decoding, so changing one
        // without the other fails here.
        QCOMPARE(TDatabaseCreator::BuiltInSchema(), QString::fromUtf8(file.readAll()));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
