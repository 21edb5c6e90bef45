#pragma once
// What the list windows read from the model behind a grid, whatever fetches its rows, and
// the column titles every list model shows by field.
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

// Column titles by field name, for a model's horizontal header.
class TColumnTitles
{
public:
    // Takes the titles and has the views of `model` show them.
    void Set(QAbstractItemModel *model, const QHash<QString, QString> &titles);
    // The title of a field; an invalid value for a field without one.
    QVariant Of(const QString &field) const;

private:
    QHash<QString, QString> m_titles;
};

// A list of records with an integer key (their ID), as a list window reads it.
class TListModel
{
public:
    virtual ~TListModel() = default;

    // The list's fields in model column order (empty while it is closed).
    virtual QSqlRecord Fields() const = 0;
    // The value of a field on a row (an invalid value when there is no such row).
    virtual QVariant Value(int row, const QString &field) const = 0;
    // The key of a row (0 when there is no such row) and the row of a key among the rows
    // fetched so far (-1 when it is not among them).
    virtual int Key(int row) const = 0;
    virtual int KeyRow(int key) const = 0;
    // Column titles by field name.
    virtual void SetTitles(const QHash<QString, QString> &titles) = 0;
};
