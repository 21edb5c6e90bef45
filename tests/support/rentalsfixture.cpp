/*
 * Builds and tears down the rentals test setup. startModules creates the environment, the
 * recording dialogs and the main data module, then the customers, goods and rentals modules on it,
 * installing each as the program's as soon as it exists. stopModules destroys them in reverse.
 */
#include "rentalsfixture.h"

#include "app/datamod_main.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"

#include <QAbstractItemModel>
#include <QtTest>

TRentalsFixture::TRentalsFixture() = default;

TRentalsFixture::~TRentalsFixture() = default;

void TRentalsFixture::startModules()
{
    env = std::make_unique<TestEnv>();
    dialogs = std::make_unique<TRecordingDialogs>();
    module = std::make_unique<TDataModule_main>();
    SetDataModule_main(module.get());
    customers = std::make_unique<TDataModule_zakaznik>(*module);
    SetDataModule_zakaznik(customers.get());
    goods = std::make_unique<TDataModule_zbozi>(*module);
    SetDataModule_zbozi(goods.get());
    rents = std::make_unique<TDataModule_vypujcka>(*module);
    SetDataModule_vypujcka(rents.get());
}

void TRentalsFixture::stopModules()
{
    // The modules built on the main module go before it, and the environment goes last.
    rents.reset();
    goods.reset();
    customers.reset();
    module.reset();
    dialogs.reset();
    env.reset();
}

QSqlDatabase TRentalsFixture::check()
{
    return env->connection(QStringLiteral("check"));
}

void TRentalsFixture::exec(const QString &sql, const QVariantList &values)
{
    ExecChecked(check(), sql, values);
}

QSqlRecord TRentalsFixture::row(const QString &table, int id)
{
    return RowOf(check(), table, id);
}

int TRentalsFixture::count(const QString &table)
{
    return CountOf(check(), table);
}

void TRentalsFixture::verifyNothingShown()
{
    QVERIFY2(dialogs->texts.isEmpty(), qPrintable(dialogs->texts.join('\n')));
    QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
}

QString TRentalsFixture::screenshotFolder()
{
    // An unset or empty variable means no screenshots, and the language files are then not
    // installed.
    const QString folder = qEnvironmentVariable("LORMEN_SCREENSHOTS");
    if (!folder.isEmpty())
        env->installLanguages();
    return folder;
}

int RowOfId(const QAbstractItemModel *model, int idColumn, int id)
{
    // Scans row by row and returns the first match; a cell that is not a number reads as 0.
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, idColumn).data().toInt() == id)
            return row;
    return -1;
}
