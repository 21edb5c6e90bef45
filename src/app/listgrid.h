#pragma once
// The grid every list of the program shows its rows in: whole rows selected one at a time,
// nothing edited in place, one line per row, clickable titles with the sort arrow, titles
// aligned left (a title wider than its column shows its beginning).
#include <QString>

class QAbstractItemModel;
class QTableView;
class QWidget;

QTableView *NewListGrid(const QString &name, QAbstractItemModel *model, QWidget *parent);
