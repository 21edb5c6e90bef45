#pragma once
// Fails a piece of the program's work at each of its steps in turn, to show that a failure
// anywhere leaves the database as it was.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Runs `operation` again and again; on run k the k-th statement (or commit) the program
// executes is refused as the database would refuse it. Every step of the write is counted,
// however many transactions it takes: every step up to the first commit that follows a
// write, and after it every write statement and every step of a transaction that wrote,
// its commit included. A transaction that has not written after that commit (the lists'
// reload) is not counted. A refusal after a commit that followed a write is itself a
// failure: the write was split over several transactions, and a failure there leaves the
// first part of it in the database. `afterFailure` checks each other refused run
// (`statement` is the text refused, "COMMIT" for a commit). The runs end with the first one
// that reached no refusal: that run did the work. Returns the number of steps refused.
int FailEachStep(const std::function<void()> &operation,
                 const std::function<void(int step, const QString &statement)> &afterFailure);

// Every row of every table of the database (the program's own and its helper tables), as
// text, in key order: two dumps are equal when nothing was written in between.
QStringList DumpTables(QSqlDatabase db);
