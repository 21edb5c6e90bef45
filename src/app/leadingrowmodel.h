#pragma once
// A list model shown with one fixed row in front of it: the entry that stands for "none"
// in a drop-down list of database rows. The fixed row's texts are set in C++ and never go
// through SQL; the source model's rows follow it, fetched as the views need them.
#include <QAbstractProxyModel>
#include <QMap>
#include <QVariant>

class TLeadingRowModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit TLeadingRowModel(QObject *parent = nullptr);

    // A flat (table) model; its rows follow the leading row.
    void setSourceModel(QAbstractItemModel *source) override;
    // The leading row's value of each column (display and edit role); other columns are empty.
    void SetLeadingRow(const QMap<int, QVariant> &valuesByColumn);
    // The source row behind a row of this model; -1 for the leading row or no row.
    int SourceRow(int row) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

private:
    QMap<int, QVariant> m_leading;
    QList<QMetaObject::Connection> m_connections;
};
