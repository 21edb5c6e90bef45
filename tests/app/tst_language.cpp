// Every text a window asks the language files for is in both of them.
#include "fixture.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/localisation.h"
#include "shell/main.h"
#include "customers/zakaznik.h"
#include "customers/customers.h"
#include "customers/edittypyzak.h"
#include "customers/panelZakaznici.h"
#include "data/datmod_faktur.h"
#include "goods/editTypStavZbozi.h"
#include "goods/goods.h"
#include "goods/imagepreview.h"
#include "goods/panelZbozi.h"
#include "goods/rezerv.h"
#include "goods/zbozi.h"
#include "invoicing/knihaFakt.h"
#include "invoicing/prehledFakt.h"
#include "invoicing/repFaktura.h"
#include "invoicing/vystavFakt.h"
#include "online/about.h"
#include "online/panelUdalosti.h"
#include "online/updater.h"
#include "online/zpravy.h"
#include "rentals/panelzakazky.h"
#include "rentals/vypujcka.h"
#include "rentals/repSmlouva.h"
#include "rentals/repSmlouvaText.h"
#include "rentals/textSmlouvy.h"
#include "rentals/tiskSmlouvy.h"
#include "rentals/vypujcky.h"
#include "settings/my.h"
#include "settings/editText.h"
#include "users/editUser.h"
#include "settings/nastaveni.h"
#include "users/login.h"
#include "users/newPassword.h"

#include <QSet>
#include <QtTest>

#include <functional>

namespace {
using Key = QPair<QString, QString>;

// The windows whose Jazyk reads the language files, each given the file to read.
QList<std::function<void(const QString &)>> windowTexts()
{
    // Each entry builds one window or report, calls its Jazyk with the given file name and then
    // lets the object go out of scope. The entries that pass DataModule_main() are run only after
    // everyKeyReadIsInBothFiles has registered the main module. While the list runs, the recorder
    // set in that test sees each section/key pair these calls read.
    return {
        [](const QString &file) { TTarnovka({QStringLiteral("lormen")}).Jazyk(file); },
        [](const QString &file) { Tfrm_login().Jazyk(file); },
        [](const QString &file) { Tfrm_loginAdmin().Jazyk(file); },
        [](const QString &file) { Tfrm_newPassword(1).Jazyk(file); },
        [](const QString &file) { Tfrm_editUser().Jazyk(file); },
        [](const QString &file) { Tpanel_udalosti().Jazyk(file); },
        [](const QString &file) { Tfrm_vypujcka().Jazyk(file); },
        [](const QString &file) { Tfrm_editText().Jazyk(file); },
        [](const QString &file) { Tfrm_imagePreview().Jazyk(file); },
        [](const QString &file) { Tpanel_zakazky().Jazyk(file); },
        [](const QString &file) { Tfrm_vypujcky(DataModule_main()).Jazyk(file); },
        [](const QString &file) { Tpanel_zbozi().Jazyk(file); },
        [](const QString &file) { Tfrm_goods(DataModule_main()).Jazyk(file); },
        [](const QString &file) { Tfrm_good().Jazyk(file); },
        [](const QString &file) { Tfrm_rezerv().Jazyk(file); },
        [](const QString &file) { Tfrm_zakaznik().Jazyk(file); },
        [](const QString &file) { Tpanel_zakaznici().Jazyk(file); },
        [](const QString &file) { Tfrm_customers(DataModule_main()).Jazyk(file); },
        [](const QString &file) { Tfrm_vystavFakt().Jazyk(file); },
        [](const QString &file) { Tfrm_knihaFakt().Jazyk(file); },
        [](const QString &file) { Treport_faktura().Jazyk(file); },
        [](const QString &file) { Treport_prehledFakt().Jazyk(file); },
        [](const QString &file) {
            // One dialog object serves both modes. Rezim is set before each Jazyk call, so keys
            // read only in RezimTyp and keys read only in RezimStav are all recorded.
            Tfrm_editTypStavZbozi dialog;
            for (int rezim : {int(Tfrm_editTypStavZbozi::RezimTyp), int(Tfrm_editTypStavZbozi::RezimStav)}) {
                dialog.Rezim = rezim;
                dialog.Jazyk(file);
            }
        },
        [](const QString &file) { Tfrm_edittypyzak().Jazyk(file); },
        [](const QString &file) { Tfrm_updater().Jazyk(file); },
        [](const QString &file) { Tfrm_zpravy().Jazyk(file); },
        [](const QString &file) { Tfrm_about().Jazyk(file); },
        [](const QString &file) { Tfrm_my(DataModule_main()).Jazyk(file); },
        [](const QString &file) {
            // The data module is a named local so that it exists for the whole life of the
            // Tfrm_TextSmlouvy built from it on the next line.
            TDataModule_my data(DataModule_main());
            Tfrm_TextSmlouvy(data).Jazyk(file);
        },
        [](const QString &file) {
            // The two reports are named locals handed to Tfrm_tiskSmlouvy, so they exist for as
            // long as that window does in this call.
            Treport_smlouva detail;
            Treport_smlouvaText text;
            Tfrm_tiskSmlouvy(DataModule_main(), detail, text, 1, 1).Jazyk(file);
        },
        [](const QString &file) { Treport_smlouva().Jazyk(file); },
        [](const QString &file) {
            Tfrm_nastaveni settings(DataModule_main());
            settings.Jazyk(file);
        },
    };
}
} // namespace

// Checks that the language files hold every key the windows read, that both files hold the same
// keys, where the files are looked up, and the limits on file size and text length.
class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    // Runs everyKeyReadIsInBothFiles once for each shipped language file.
    void everyKeyReadIsInBothFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("czech") << QStringLiteral("czech.ini");
        QTest::newRow("english") << QStringLiteral("english.ini");
    }

    void everyKeyReadIsInBothFiles()
    {
        QFETCH(QString, file);
        TestEnv env(false);
        // The language files are installed before any window reads them.
        env.installLanguages();
        // Both data modules are locals registered as globals, so they live only until this
        // function returns.
        TDataModule_main module;
        SetDataModule_main(&module);
        TDataModule_faktura invoices(module);
        SetDataModule_faktura(&invoices);

        QSet<Key> asked;
        // A QSet keeps each section/key pair once, even when several windows read the same key or
        // one window reads it twice.
        TLanguageFile::SetRecorder([&asked](const QString &section, const QString &key) { asked.insert({section, key}); });
        for (const auto &jazyk : windowTexts())
            jazyk(file);
        // The recorder is cleared before asked goes out of scope, so the lambda that captures it
        // is never called afterwards. Reads made later, such as the TIniFile below, are also not
        // recorded.
        TLanguageFile::SetRecorder({});
        // With 100 as the lower bound, a recorder that caught nothing or only a few keys fails
        // here instead of passing with nothing to check.
        QVERIFY(asked.size() > 100);

        // The file is read directly through TIniFile, not through TLanguageFile, so a key counts
        // only if that file itself holds it.
        const TIniFile ini(LanguageFilePath(file));
        QStringList missing;
        for (const Key &key : std::as_const(asked))
            if (!ini.ValueExists(key.first, key.second))
                missing << key.first + '/' + key.second;
        // QSet order is unspecified. Sorting keeps the failure message the same from run to run.
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(file + QStringLiteral(" lacks: ") + missing.join(", ")));
    }

    // Compares the two source-tree files key by key in both directions, so a key added to only one
    // file fails the test.
    void bothFilesHoldTheSameKeys()
    {
        // Both files are read from the source tree, built from the LORMEN_SOURCE_DIR literal, not
        // from installed copies.
        const TIniFile czech(QStringLiteral(LORMEN_SOURCE_DIR "/lng/czech.ini"));
        const TIniFile english(QStringLiteral(LORMEN_SOURCE_DIR "/lng/english.ini"));
        QStringList differences;
        // The two tuples run the same loop twice with the roles swapped. name is the file that
        // lacks the key, so a section/key pair found only in czech.ini is reported as "english
        // lacks section/key".
        for (const auto &[one, other, name] : {std::tuple{&czech, &english, "english"}, std::tuple{&english, &czech, "czech"}})
            for (const QString &section : one->ReadSections())
                for (const QString &key : one->ReadSection(section))
                    if (!other->ValueExists(section, key))
                        differences << QString::fromLatin1(name) + QStringLiteral(" lacks ") + section + '/' + key;
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(", ")));
    }

    // A program directory holding only the user's data still gets every text: the shipped
    // language files beside the executable are used, and a copy of its own wins.
    void shippedFilesServeAnEmptyProgramDirectory()
    {
        TestEnv env(false);
        // Precondition: the program directory has no lng folder of its own, so the caption can
        // only come from the shipped files.
        QVERIFY(!QFileInfo::exists(env.home() + QStringLiteral("lng")));
        QCOMPARE(TLanguageFile(QStringLiteral("czech.ini")).Text(QStringLiteral("frmMain"), QStringLiteral("Caption")),
                 QStringLiteral("Lormen"));

        Settings.Language = QStringLiteral("czech.ini");
        // NastavZobrazJazyk returns the available languages. Both shipped files must be listed, in
        // this order, each with an icon, and the chosen language must stay unchanged.
        const QList<TLanguageItem> items = NastavZobrazJazyk();
        QStringList names;
        for (const TLanguageItem &item : items) {
            names << item.FileName;
            QVERIFY2(!item.Icon.isNull(), qPrintable(item.FileName));
        }
        QCOMPARE(names, (QStringList{QStringLiteral("czech.ini"), QStringLiteral("english.ini")}));
        QCOMPARE(Settings.Language, QStringLiteral("czech.ini"));

        // A czech.ini placed in the program directory's lng folder must win over the shipped one
        // for the same key.
        QDir().mkpath(env.home() + QStringLiteral("lng"));
        TIniFile own(env.home() + QStringLiteral("lng/czech.ini"));
        own.WriteString(QStringLiteral("frmMain"), QStringLiteral("Caption"), QStringLiteral("Naše půjčovna"));
        // The written value reaches disk only after UpdateFile, before TLanguageFile reads the
        // file again.
        own.UpdateFile();
        QCOMPARE(TLanguageFile(QStringLiteral("czech.ini")).Text(QStringLiteral("frmMain"), QStringLiteral("Caption")),
                 QStringLiteral("Naše půjčovna"));
    }

    // A language file far too large is treated as missing and logged; an absurdly long text is cut.
    void oversizedLanguageFileAndText()
    {
        // The oversized file is built in the program directory's lng folder, where TLanguageFile
        // looks for a file of its own.
        TestEnv env(false);
        QDir().mkpath(env.home() + QStringLiteral("lng"));
        {
            QFile big(env.home() + QStringLiteral("lng/big.ini"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            big.write("[frmMain]\nCaption=Big\n");
            // 1023 'x' characters plus a newline give 1024 bytes per line; 30 * 1024 such lines
            // make about 30 MiB after the small valid header.
            const QByteArray line(1023, 'x');
            for (int i = 0; i < 30 * 1024; ++i)
                big.write(line + '\n');
        }
        // The Caption key sits in the file's first section, yet Text returns an empty string: the
        // whole file is treated as absent because of its size.
        QCOMPARE(TLanguageFile(QStringLiteral("big.ini")).Text(QStringLiteral("frmMain"), QStringLiteral("Caption")), QString());
        // The rejection must be logged to bug.log in the program directory, naming the file.
        QFile log(env.home() + QStringLiteral("bug.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("big.ini"));

        TIniFile longText(env.home() + QStringLiteral("lng/long.ini"));
        // A 100000-character value must come back from Text cut to exactly MaxLanguageTextLength
        // characters.
        longText.WriteString(QStringLiteral("frmMain"), QStringLiteral("Caption"), QString(100000, QLatin1Char('A')));
        longText.UpdateFile();
        QCOMPARE(TLanguageFile(QStringLiteral("long.ini")).Text(QStringLiteral("frmMain"), QStringLiteral("Caption")).size(),
                 MaxLanguageTextLength);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
