#pragma once
// Fills a new database with made-up Czech data of a chosen size: customers, goods,
// rentals over several years with their goods slots, reservations. The counters the
// program keeps (goods out and rented, customers' rentals out, finished and earnings)
// agree with the rentals written.
#include "app/clock.h"
#include <QDate>
#include <QSqlDatabase>
#include <QString>

struct TGeneratorSizes
{
    int Customers = 2000;
    int Goods = 2000;
    int Rentals = 10000;
    int Reservations = -1; // -1: a tenth of the goods
    int Invoices = 0;      // invoices of the latest returned rentals (free ones beyond them)
    int Years = 4;         // the rentals spread over this many years up to Today
    double OutShare = 0.05; // rentals out now
    double OneOffShare = 0.12; // rentals of customers without a record
    quint32 Seed = 1;
    QDate Today = ::Today(); // the reference date: the data depends only on it and the seed
};

struct TGeneratorResult
{
    int Customers = 0, Goods = 0, Rentals = 0, RentalsOut = 0, Slots = 0, Reservations = 0, Invoices = 0;
    qint64 Milliseconds = 0;
    int Rows() const { return Customers + Goods + Rentals + Slots + Reservations + Invoices; }
};

// Writes the data into `db` (a database made from the program's schema, connected with
// UTF8) in one transaction, each insert prepared once and executed for every row.
// Throws ELormenError when a statement fails; nothing is written then.
TGeneratorResult GenerateData(QSqlDatabase db, const TGeneratorSizes &sizes);

// Creates `file` from the program's built-in schema and fills it.
TGeneratorResult GenerateDatabase(const QString &file, const TGeneratorSizes &sizes);
