/*
 * Helpers for tests that drive the whole program. EveryRow reads every table the program lists and
 * turns each row into one line of text, so two snapshots can be compared. PickFirstRow moves a
 * grid's cursor to row 0.
 */
#include "everyrow.h"

#include "app/datamod_main.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

QStringList EveryRow(QSqlDatabase db)
{
    QStringList lines;
    for (const QString &table : TDataModule_main::ProgramTables()) {
        QSqlQuery query(db);
        // A table that cannot be read stops the whole test run with the table's name. A partial
        // snapshot would make any later comparison meaningless.
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)))
            qFatal("%s", qPrintable(table));
        while (query.next()) {
            QStringList fields;
            // The record is asked for its field count on each pass. A NULL value reads as empty
            // text here.
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            lines << table + QLatin1Char(':') + fields.join(QLatin1Char('|'));
        }
    }
    return lines;
}

void PickFirstRow(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    // QVERIFY returns from this function when the grid is empty, so the cursor is never set on a
    // missing row.
    QVERIFY(model->rowCount() > 0);
    int column = 0;
    // Hidden columns are skipped so the current cell is a shown one. For example, with column 0
    // hidden the cursor lands on column 1.
    while (grid->isColumnHidden(column))
        ++column;
    grid->setCurrentIndex(model->index(0, column));
}
