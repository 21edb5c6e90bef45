// The road of an invoice through the real program: the rentals list's "Vystavit fakturu", the
// invoice window, the preview and its question, the invoice book, cancelling.
#include "fixture.h"
#include "app/amount.h"

#include "app/globalres.h"
#include "shell/main.h"
#include "app/report.h"
#include "shell/startup.h"
#include "invoicing/knihaFakt.h"
#include "invoicing/vystavFakt.h"
#include "data/rentlist.h"
#include "rentals/vypujcky.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// Runs `fill` on the invoice window as soon as it is open modally.
void whenInvoiceOpens(const std::function<void(Tfrm_vystavFakt &)> &fill)
{
    // The window is shown with exec(), which blocks the test until it closes, so the check has to
    // run from a timer inside that modal loop; every 20 ms it polls. The timer has no parent and
    // deletes itself once the window is found.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, fill] {
        // qobject_cast gives null when no modal window is up or when the modal one is another
        // dialog, so the timer keeps polling until the invoice window itself is on top.
        auto *window = qobject_cast<Tfrm_vystavFakt *>(QApplication::activeModalWidget());
        if (!window)
            return;
        // Stopped before `fill` runs, because `fill` can spin event loops of its own (saving shows
        // the preview and its question), and a second tick would call `fill` again.
        poll->stop();
        poll->deleteLater();
        fill(*window);
        // A failed QCOMPARE returns from `fill` early and leaves the window open; rejecting it
        // ends exec() so the test goes on instead of hanging.
        if (window->isVisible())
            window->reject();
    });
    poll->start(20);
}

// SQL models load rows in batches, so rowCount() alone may count only the first batch; fetching
// until canFetchMore() is false gives the full count.
int rows(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    return model->rowCount();
}

QString pdfText(const QString &file)
{
    // pdftotext has to be on the PATH. If it is missing or fails, the output is empty, and the
    // checks on the text then fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class TestInvoiceRoad : public QObject
{
    Q_OBJECT
private slots:
    void invoiceForARental()
    {
        TestEnv env;
        env.installLanguages();
        TRecordingDialogs dialogs;
        env.writeSettings("[UsersSettings]\nAutoLoginName=admin\nAutoLoginId=1\n");
        {
            QSqlQuery q(env.connection());
            // The doubled apostrophe is SQL quoting for "O'Neill". The rental starts with an empty
            // CIS_FAKT, which is the state the test also expects again after cancelling.
            QVERIFY(q.exec("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ICO, FA_ULICE, FA_MESTO, ID_TYP) "
                           "VALUES (1, 'Jan O''Neill', 'Stavby s.r.o.', '12345678', 'Dlouhá', 'Třeboň', 1)"));
            QVERIFY(q.exec("INSERT INTO GOODS (ID, NAZEV, ID_TYP, ID_STAV, PUJCENI) VALUES (1, 'Vrtačka', 1, 1, 1)"));
            QVERIFY(q.exec("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1) VALUES (1, 1, 100)"));
            QVERIFY(q.exec("INSERT INTO RENT (ID, EVID_CISLO, STAV_PUJC, PUJC_OD, PUJC_DO, CENA_CELK, SLEVA, ID_ZAK, "
                           "ID_ZBOZI1, USER_PUJC, USER_EDIT, CIS_FAKT) VALUES (1, 501, 1, '2026-03-01 08:00', "
                           "'2026-03-03 18:00', 1190, 0, 1, 1, 1, 1, '')"));
        }
        QString previewed;
        // The previewer is replaced so the preview writes a PDF into the test home instead of
        // showing a window; `previewed` keeps the path for pdftotext.
        TReport::SetPreviewer([&](const TReport &r) {
            previewed = env.home() + QStringLiteral("preview.pdf");
            r.SavePdf(previewed);
        });

        TProgram program({QStringLiteral("lormen")});
        program.Create();
        QVERIFY(program.Start(0));
        QVERIFY(Settings.Database.Connected);
        Tfrm_vypujcky *list = program.Tarnovka->frmVypujcky;
        // Waits up to 10 s until the rentals list shows the one rental, then selects it so the
        // menu action works on that row.
        QTRY_COMPARE_WITH_TIMEOUT(rows(list->gridRentsLend), 1, 10000);
        list->gridRentsLend->setCurrentIndex(list->gridRentsLend->model()->index(0, 0));

        // "Vystavit fakturu": the window comes filled from the rental; saving previews the
        // invoice, and the invoice stays.
        bool opened = false;
        // Armed before the menu click, because the click blocks in the window's exec() until it
        // closes.
        whenInvoiceOpens([&](Tfrm_vystavFakt &window) {
            opened = true;
            QCOMPARE(window.Rezim, QStringLiteral("INSERT_FROM_RENT"));
            QCOMPARE(window.comboFirmaZak->currentText(), QStringLiteral("Stavby s.r.o."));
            QCOMPARE(window.editCisloFakt->text(), QStringLiteral("1"));
            window.btnSave->click();
        });
        // The queued "yes" answers the question asked at the preview.
        dialogs.answers << true;
        list->mnuRentsFakturClick();
        QVERIFY(opened);
        QVERIFY2(dialogs.texts.isEmpty() && dialogs.errors.isEmpty(), qPrintable((dialogs.texts + dialogs.errors).join(" | ")));
        // The PDF's text may give the digit groups' no-break space as a plain one.
        const QString text = pdfText(previewed).replace(QChar(0x00A0), QLatin1Char(' '));
        // The expected amount is formatted by AmountText, the same function the program uses. Its
        // no-break spaces are made plain, matching the PDF text.
        const QString amount = AmountText(1000).replace(QChar(0x00A0), QLatin1Char(' '));
        QVERIFY2(text.contains(QStringLiteral("Stavby s.r.o.")) && text.contains(amount), qPrintable(amount + '\n' + text));
        Tfrm_knihaFakt *book = program.Tarnovka->frmKnihaFakt;
        QVERIFY(book->isVisible());
        QVERIFY(program.Tarnovka->mnuWindowsKnihaFakt->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(rows(book->gridInvoices), 1, 10000);

        // The rental carries the number: a second invoice is refused.
        QTRY_COMPARE_WITH_TIMEOUT(
            list->gridRentsLend->model()->index(0, 0).isValid()
                && list->Lists->IBQVypujckyP->Value(0, QStringLiteral("CIS_FAKT")).toString() == QStringLiteral("1"),
            true, 10000);
        list->gridRentsLend->setCurrentIndex(list->gridRentsLend->model()->index(0, 0));
        list->mnuRentsFakturClick();
        // With the number on the rental, the only reaction is the STR_FAKTUREXIST message; no
        // invoice window is expected.
        QCOMPARE(dialogs.texts, QStringList({list->STR_FAKTUREXIST}));

        // Cancelled in the book: the rental may be invoiced again.
        book->gridInvoices->setCurrentIndex(book->gridInvoices->model()->index(0, 0));
        // The queued "yes" answers the question asked before cancelling.
        dialogs.answers << true;
        book->btnStornovatClick();
        // A separate "check" connection reads the rows as stored, away from the program's own
        // connection.
        QSqlQuery check(env.connection(QStringLiteral("check")));
        QVERIFY(check.exec("SELECT R.CIS_FAKT, I.STORNO FROM RENT R, INVOICE I WHERE R.ID = 1 AND I.ID = 1") && check.next());
        QCOMPARE(check.value(0).toString(), QString());
        QCOMPARE(check.value(1).toInt(), 1);
        // The previewer is static, so it is cleared when the test ends.
        TReport::SetPreviewer({});
    }
};

QTEST_MAIN(TestInvoiceRoad)
#include "tst_invoiceroad.moc"
