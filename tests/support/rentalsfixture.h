#pragma once
// The fixture of the tests of the windows that work on customers, goods and rentals: a fresh
// program directory and database, the dialogs recorded, and the program's connection,
// customers, goods and rentals data modules on it, installed as the program's. A test class
// inherits it, starts it in init() (writing its rows before it connects the modules) and stops
// it in cleanup(), after closing its window.
#include "fixture.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <memory>

class QAbstractItemModel;
class TDataModule_main;
class TDataModule_vypujcka;
class TDataModule_zakaznik;
class TDataModule_zbozi;

class TRentalsFixture
{
protected:
    TRentalsFixture();
    ~TRentalsFixture();

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<TDataModule_main> module;
    std::unique_ptr<TDataModule_zakaznik> customers;
    std::unique_ptr<TDataModule_zbozi> goods;
    std::unique_ptr<TDataModule_vypujcka> rents;

    // A fresh directory and database, the recording dialogs and the modules (not connected).
    void startModules();
    // The modules, the dialogs and the directory gone again.
    void stopModules();

    // Statements of the test run on a connection of their own, each committed at once, so they
    // see and leave what another workstation would.
    QSqlDatabase check();
    void exec(const QString &sql, const QVariantList &values = {});
    QSqlRecord row(const QString &table, int id);
    int count(const QString &table);

    // Fails the test when a message or an error was shown.
    void verifyNothingShown();

    // Where the screenshots for the documentation go (the environment's LORMEN_SCREENSHOTS),
    // with the program's language files installed; empty when none are wanted.
    QString screenshotFolder();
};

// The row of a model whose column `idColumn` holds `id`; -1 when none does.
int RowOfId(const QAbstractItemModel *model, int idColumn, int id);
