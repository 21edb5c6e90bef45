#pragma once
// What the tests that drive the whole program look at: every row the database holds, and the
// row a list window's command works on.
#include <QSqlDatabase>
#include <QStringList>

class QTableView;

// Every row of every table of the program ("TABLE:value|value|…", tables in the program's
// order, rows by ID), to see that a command wrote nothing.
QStringList EveryRow(QSqlDatabase db);

// Makes the first row of a list window's grid the current one (in its first shown column).
void PickFirstRow(QTableView *grid);
