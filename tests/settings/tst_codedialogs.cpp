// The goods type/state dialog and the customer type dialog: colour texts written and read
// back by one routine, the custom colours file, the colour box and the colour choice, the
// name and the discount.
#include "fixture.h"

#include "app/colortext.h"
#include "app/globalres.h"
#include "customers/edittypyzak.h"
#include "goods/editTypStavZbozi.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Tests the goods type/state dialog and the customer type dialog without a database, together with
// the colour helpers they rely on. ColorToText and ColorFromText are checked as inverses.
// WriteCustomColors and ReadCustomColors are checked against a fixed 16-line file format. The
// dialogs are driven through their widgets; each colour choice is answered from the queue in the
// recording dialogs object, which also records the custom colours offered each time. init builds a
// fresh environment and recording object for every test, so the custom colours file starts absent
// and queued answers never leak between tests.
class TestCodeDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Created after the environment in init and destroyed before it in cleanup, so it never
    // outlives the environment it was made in.
    std::unique_ptr<TRecordingDialogs> dialogs;

    // Reads a whole file as UTF-8; a file that cannot be opened gives an empty string instead of
    // failing the test here.
    static QString fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void init()
    {
        // A new environment per test gives each test its own home directory, so files such as the
        // custom colours file never carry over.
        env = std::make_unique<TestEnv>(false);
        env->installLanguages();
        // Set before any dialog is built, since the dialogs read their texts when shown; single
        // tests switch it before constructing their dialog.
        Settings.Language = QStringLiteral("czech.ini");
        dialogs = std::make_unique<TRecordingDialogs>();
    }

    void cleanup()
    {
        dialogs.reset();
        env.reset();
    }

    // ------------------------------------------------------------ colour texts

    void colorTextBothWays_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        // Named colours are written by name and read back from that name, in both directions.
        QTest::newRow("red") << QColor(255, 0, 0) << QStringLiteral("clRed");
        QTest::newRow("navy") << QColor(0, 0, 128) << QStringLiteral("clNavy");
        // Marked "not its twin": the same RGB value could match another name, and this row pins
        // which name is written.
        QTest::newRow("silver, not its twin") << QColor(192, 192, 192) << QStringLiteral("clSilver");
        QTest::newRow("gray, not its twin") << QColor(128, 128, 128) << QStringLiteral("clGray");
        QTest::newRow("cream") << QColor(255, 251, 240) << QStringLiteral("clCream");
        // Without a name the text is "$00" followed by the blue, green and red bytes, so C0 B0 A0
        // is written as $00A0B0C0.
        QTest::newRow("no name: blue green red bytes") << QColor(0xC0, 0xB0, 0xA0) << QStringLiteral("$00A0B0C0");
        QTest::newRow("no name, small") << QColor(1, 2, 3) << QStringLiteral("$00030201");
    }

    void colorTextBothWays()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);
        // Checks both directions on the same row: colour to text, then text back to the identical
        // colour.
        QCOMPARE(ColorToText(color), text);
        QCOMPARE(ColorFromText(text).value_or(QColor()), color);
    }

    void everyColorRoundTrips()
    {
        // Steps through the RGB range in strides of 0x010307, testing 254 colours from 0 up to
        // 0xFDFF… rather than all 16.7 million; the odd stride varies red, green and blue at
        // different rates.
        for (int value = 0; value <= 0xFFFFFF; value += 0x010307) {
            const QColor color = QColor::fromRgb(QRgb(value));
            QCOMPARE(ColorFromText(ColorToText(color)).value_or(QColor()), color);
        }
        // An invalid colour has no text at all, neither a name nor a $ number.
        QCOMPARE(ColorToText(QColor()), QString());
    }

    // ------------------------------------------------------------ custom colours file

    void customColorsWrittenAndReadBack()
    {
        const QString path = env->home() + QStringLiteral("barvy.txt");
        TCustomColors colors;
        colors[0] = QColor(255, 0, 0);
        colors[1] = QColor(0x12, 0x34, 0x56);
        colors[15] = QColor(0, 0, 0);
        // Sets only slots 0, 1 and 15, so slots 2 to 14 show what the writer does with unset
        // entries.
        QVERIFY(WriteCustomColors(path, colors));
        // Empty parts are dropped, so a trailing newline does not count as a seventeenth line.
        const QStringList lines = fileText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 16);
        // Hex digits are written lowercase in blue-green-red order without the $00 prefix: red
        // 255,0,0 becomes 0000ff, and 12 34 56 becomes 563412.
        QCOMPARE(lines[0], QStringLiteral("ColorA=0000ff"));
        QCOMPARE(lines[1], QStringLiteral("ColorB=563412"));
        // An unset slot is written as ffffff, and the letters run A to P across the 16 slots.
        QCOMPARE(lines[2], QStringLiteral("ColorC=ffffff")); // unset
        QCOMPARE(lines[15], QStringLiteral("ColorP=000000"));

        const TCustomColors read = ReadCustomColors(path);
        QCOMPARE(read[0].value_or(QColor()), QColor(255, 0, 0));
        QCOMPARE(read[1].value_or(QColor()), QColor(0x12, 0x34, 0x56));
        QCOMPARE(read[15].value_or(QColor()), QColor(0, 0, 0));
    }

    // A file written elsewhere: missing, empty and unreadable entries leave their colours
    // unset; letters in either case, more than six digits.
    void customColorsFromAnotherFile()
    {
        const QString path = env->home() + QStringLiteral("barvy.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each entry tests one reading rule: "ff" is too short, ColorB is empty, "xyz" is not hex,
        // "colord" is lower case, ColorE has eight digits, ColorQ lies past the sixteenth letter,
        // and "rubbish" has no '='. Lines end in CR LF.
        file.write("ColorA=ff\r\nColorB=\r\nColorC=xyz\r\ncolord=00ff00\r\nColorE=0000ff00\r\nColorQ=ffffff\r\nrubbish\r\n");
        file.close();
        const TCustomColors read = ReadCustomColors(path);
        // "ff" is read as a number whose low byte is red, so the short value still gives red 255.
        QCOMPARE(read[0].value_or(QColor()), QColor(255, 0, 0));
        QVERIFY(!read[1]);
        QVERIFY(!read[2]);
        QCOMPARE(read[3].value_or(QColor()), QColor(0, 255, 0));
        // Eight digits are accepted; 0000ff00 keeps green 255 in its low three bytes.
        QCOMPARE(read[4].value_or(QColor()), QColor(0, 255, 0));
        // ColorQ and the rubbish line fill no slot, so every slot from F onward stays unset.
        for (size_t i = 5; i < read.size(); ++i)
            QVERIFY(!read[i]);
        // A file that does not exist gives an all-unset set rather than an error.
        QVERIFY(!ReadCustomColors(env->home() + QStringLiteral("none.txt"))[0]);
    }

    // ------------------------------------------------------------ the goods type/state dialog

    void emptyNameCannotBeSaved()
    {
        Tfrm_editTypStavZbozi dialog;
        dialog.Fill(TCodeItem());
        // OK follows the name field: disabled while it is empty, enabled as soon as it has text.
        QVERIFY(!dialog.btnOk->isEnabled());
        dialog.editTyp->insert(QStringLiteral("Lodě"));
        QVERIFY(dialog.btnOk->isEnabled());
        dialog.editTyp->clear();
        QVERIFY(!dialog.btnOk->isEnabled());
        // The length limit is what stops typing at 32 characters; the code list tests rely on it
        // to keep names within the database column.
        QCOMPARE(dialog.editTyp->maxLength(), 32);
    }

    void newCodeStartsWithoutColour()
    {
        Tfrm_editTypStavZbozi dialog;
        dialog.Fill(TCodeItem());
        QVERIFY(!dialog.chkBarva->isChecked());
        QVERIFY(!dialog.btnVybrat->isEnabled());
        QVERIFY(dialog.editColor->text().isEmpty());
        QVERIFY(!dialog.editColor->isEnabled());
        // With no colour the sample box shows white.
        QCOMPARE(dialog.SampleColor(), QColor(Qt::white));
        // An unticked box is read back as "-", never as an empty text.
        QCOMPARE(dialog.Item().Barva, QStringLiteral("-"));
    }

    void filledFromACode_data()
    {
        QTest::addColumn<QString>("barva");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QColor>("sample");
        QTest::newRow("named") << QStringLiteral("clRed") << true << QColor(Qt::red);
        QTest::newRow("number") << QStringLiteral("$00A0B0C0") << true << QColor(0xC0, 0xB0, 0xA0);
        // "-" and an empty text both leave the box unticked and the sample white; reading the
        // dialog back turns either into "-".
        QTest::newRow("none") << QStringLiteral("-") << false << QColor(Qt::white);
        QTest::newRow("empty") << QString() << false << QColor(Qt::white);
    }

    void filledFromACode()
    {
        QFETCH(QString, barva);
        QFETCH(bool, ticked);
        QFETCH(QColor, sample);
        Tfrm_editTypStavZbozi dialog;
        TCodeItem item;
        item.ID = 2;
        item.Nazev = QStringLiteral("Servis");
        item.Barva = barva;
        dialog.Fill(item);
        QCOMPARE(dialog.chkBarva->isChecked(), ticked);
        QCOMPARE(dialog.btnVybrat->isEnabled(), ticked);
        // The colour field shows the stored text only while the box is ticked.
        QCOMPARE(dialog.editColor->text(), ticked ? barva : QString());
        QCOMPARE(dialog.SampleColor(), sample);
        const TCodeItem back = dialog.Item();
        QCOMPARE(back.ID, 2);
        QCOMPARE(back.Nazev, QStringLiteral("Servis"));
        QCOMPARE(back.Barva, ticked ? barva : QStringLiteral("-"));
    }

    // The whole road: a first colour creates the file, a cancelled dialog keeps the colour,
    // the next one starts with the custom colours kept, clearing the box forgets the colour.
    void colourChoice()
    {
        const QString file = TCodeDialog::ColorsFile();
        // Holds only because each test has a fresh home, so the first colour choice is what
        // creates the file.
        QVERIFY(!QFile::exists(file));
        Tfrm_editTypStavZbozi dialog;
        dialog.Fill(TCodeItem());
        QTest::keyClicks(dialog.editTyp, QStringLiteral("Kola"));

        // Ticking enables the choose button but leaves the colour unset, so the text read back is
        // empty instead of "-".
        dialog.chkBarva->click();
        QVERIFY(dialog.btnVybrat->isEnabled());
        QCOMPARE(dialog.Item().Barva, QString()); // ticked, nothing chosen: no colour text

        // Queues the colour the next choice returns and a change to custom slot 0 made during that
        // choice.
        dialogs->colors << QColor(0xC0, 0xB0, 0xA0);
        dialogs->customChanges.insert(0, QColor(255, 0, 0));
        dialog.btnVybrat->click();
        QCOMPARE(dialog.editColor->text(), QStringLiteral("$00A0B0C0"));
        QCOMPARE(dialog.SampleColor(), QColor(0xC0, 0xB0, 0xA0));
        // The change to slot 0 is saved as soon as the choice ends, as "ColorA=0000ff".
        QVERIFY(fileText(file).startsWith(QStringLiteral("ColorA=0000ff\n")));

        // An invalid colour stands for a cancelled choice.
        dialogs->colors << QColor(); // cancelled
        dialog.btnVybrat->click();
        QCOMPARE(dialogs->customSeen.size(), 2);
        // The second choice is offered red in slot 0, so the custom colours kept from the first
        // choice are handed to the next one.
        QCOMPARE(dialogs->customSeen[1][0].value_or(QColor()), QColor(255, 0, 0));
        QCOMPARE(dialog.editColor->text(), QStringLiteral("$00A0B0C0"));
        // A cancelled choice leaves the earlier colour in both the field and the item.
        QCOMPARE(dialog.Item().Barva, QStringLiteral("$00A0B0C0"));

        // Unticking drops the chosen colour entirely, so ticking again starts with no colour.
        dialog.chkBarva->click();
        QVERIFY(!dialog.btnVybrat->isEnabled());
        QVERIFY(dialog.editColor->text().isEmpty());
        QCOMPARE(dialog.SampleColor(), QColor(Qt::white));
        QCOMPARE(dialog.Item().Barva, QStringLiteral("-"));

        // Ticked again without choosing: no colour text, nothing painted.
        dialog.chkBarva->click();
        QCOMPARE(dialog.Item().Barva, QString());
        // The empty text that a ticked box without a choice produces parses to no colour, so
        // nothing gets painted.
        QVERIFY(!ColorFromText(dialog.Item().Barva));
    }

    void textsOfTheMode_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("rezim");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("box");
        QTest::newRow("czech type") << QStringLiteral("czech.ini") << 1 << QStringLiteral("Editace typů zboží")
                                    << QStringLiteral("Barevně zvýrazňovat zboží tohoto typu v tabulce zboží");
        QTest::newRow("czech state") << QStringLiteral("czech.ini") << 2 << QStringLiteral("Editace stavů zboží")
                                     << QStringLiteral("Barevně zvýrazňovat zboží v tomto stavu v tabulce zboží");
        QTest::newRow("english state") << QStringLiteral("english.ini") << 2 << QStringLiteral("Edit goods states")
                                       << QStringLiteral("Highlight goods in this state in the goods list");
    }

    void textsOfTheMode()
    {
        QFETCH(QString, language);
        QFETCH(int, rezim);
        QFETCH(QString, caption);
        QFETCH(QString, box);
        Settings.Language = language;
        Tfrm_editTypStavZbozi dialog;
        // Rezim picks between the type and state texts (1 and 2 here); it is set before show
        // because the texts are checked right after show.
        dialog.Rezim = rezim;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(dialog.chkBarva->text(), box);
    }

    // ------------------------------------------------------------ the customer type dialog

    void discountOnSaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // On OK a discount above 100 is clamped to 100, in the field as well as in the item.
        QTest::newRow("250") << QStringLiteral("250") << QStringLiteral("100") << 100;
        // An empty field is saved as 0 and the field then shows "0".
        QTest::newRow("empty") << QString() << QStringLiteral("0") << 0;
        QTest::newRow("100") << QStringLiteral("100") << QStringLiteral("100") << 100;
        QTest::newRow("7") << QStringLiteral("7") << QStringLiteral("7") << 7;
    }

    void discountOnSaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        Tfrm_edittypyzak dialog;
        dialog.Fill(TCodeItem());
        // A new customer type starts with a discount of 0.
        QCOMPARE(dialog.editSleva->text(), QStringLiteral("0"));
        dialog.editTyp->insert(QStringLiteral("Stálý"));
        // Cleared first so the typed text replaces the initial "0" rather than adding to it.
        dialog.editSleva->clear();
        QTest::keyClicks(dialog.editSleva, typed);
        dialog.btnOk->click();
        // Clamping does not block saving; the dialog is still accepted.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.editSleva->text(), shown);
        QCOMPARE(dialog.Item().Sleva, stored);
        QCOMPARE(dialog.Item().Nazev, QStringLiteral("Stálý"));
    }

    void discountTakesDigitsOnly()
    {
        Tfrm_edittypyzak dialog;
        dialog.Fill(TCodeItem());
        dialog.editSleva->clear();
        // Only digits get in: space, letter and minus are dropped, leaving "15".
        QTest::keyClicks(dialog.editSleva, QStringLiteral("1 a-5"));
        QCOMPARE(dialog.editSleva->text(), QStringLiteral("15"));
        QTest::keyClick(dialog.editSleva, Qt::Key_Backspace);
        QCOMPARE(dialog.editSleva->text(), QStringLiteral("1"));
        QTest::keyClicks(dialog.editSleva, QStringLiteral("2345"));
        // The field holds at most three digits, so "1" plus "2345" stops at "123".
        QCOMPARE(dialog.editSleva->text(), QStringLiteral("123"));
    }

    void customerTypeFilledAndRead()
    {
        Tfrm_edittypyzak dialog;
        TCodeItem item;
        item.ID = 3;
        item.Nazev = QStringLiteral("Firma");
        item.Sleva = 12;
        item.Barva = QStringLiteral("clLime");
        dialog.Fill(item);
        QCOMPARE(dialog.editSleva->text(), QStringLiteral("12"));
        // A named colour from the item is shown in the sample box; here clLime gives 0,255,0.
        QCOMPARE(dialog.SampleColor(), QColor(0, 255, 0));
        QVERIFY(dialog.btnOk->isEnabled());
        const TCodeItem back = dialog.Item();
        QCOMPARE(back.ID, 3);
        QCOMPARE(back.Sleva, 12);
        QCOMPARE(back.Barva, QStringLiteral("clLime"));

        // Both dialogs share the custom colours.
        dialogs->colors << QColor(0, 0, 255);
        dialogs->customChanges.insert(5, QColor(1, 2, 3));
        dialog.btnVybrat->click();
        // A chosen colour that has a name is stored by that name rather than as a $ number.
        QCOMPARE(dialog.Item().Barva, QStringLiteral("clBlue"));
        Tfrm_editTypStavZbozi other;
        other.Fill(item);
        // The second dialog's choice is cancelled; only the custom colours it is offered matter
        // here.
        dialogs->colors << QColor();
        other.btnVybrat->click();
        // The change to slot 5 made in the customer type dialog is offered by the goods dialog, so
        // both read one custom colours file.
        QCOMPARE(dialogs->customSeen.last()[5].value_or(QColor()), QColor(1, 2, 3));
    }

    void customerTypeTexts()
    {
        Settings.Language = QStringLiteral("english.ini");
        Tfrm_edittypyzak dialog;
        dialog.show();
        // Set to English before construction, so the title and label are the English ones.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit customer types"));
        QCOMPARE(dialog.lblSleva->text(), QStringLiteral("Discount:"));
    }
};

// Runs every private slot as a test, with init before and cleanup after each.
QTEST_MAIN(TestCodeDialogs)
#include "tst_codedialogs.moc"
