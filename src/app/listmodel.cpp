/*
 * Holds a model's column titles by field name and tells the model's views when they change; Of
 * looks up one title.
 */
#include "app/listmodel.h"

#include <QAbstractItemModel>

void TColumnTitles::Set(QAbstractItemModel *model, const QHash<QString, QString> &titles)
{
    m_titles = titles;
    // A model with no columns gets no signal, since the range would be empty.
    if (model->columnCount() > 0)
        emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
}

QVariant TColumnTitles::Of(const QString &field) const
{
    const auto title = m_titles.constFind(field);
    return title != m_titles.constEnd() ? QVariant(*title) : QVariant();
}
