#pragma once
// The pages a record window with a history shows (the goods item editor, the customer
// editor): the rentals that hold the record, out now and returned, and the record's returned
// rentals of a year month by month, beside those of another record.
//
// The record window gives each page what is its own: the list model and how it is opened,
// the counts, the month figures of a record, the records to compare with and their search,
// and the captions.
#include "app/listwindow.h"
#include "app/monthfigures.h"
#include "app/searchcombo.h"

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;
class QTableWidget;
class TLanguageFile;
class TLeadingRowModel;

// The record's rentals: a box for those out now and one for the returned ones, each with its
// count, and the list of the rentals they choose. The list's columns are those of column
// settings it is given (the rentals list's), as they stand whenever the list is opened.
class THistoryPage : public QGroupBox
{
    Q_OBJECT
public:
    // The grid `gridName` over `model`, governing `fields` (which typically show `typical`)
    // as `columns` say.
    template <class Model>
    THistoryPage(const QString &title, const QString &gridName, Model *model, const QStringList &fields,
                 const QList<TTypical> &typical, const TParamsColumn &columns, QWidget *parent)
        : THistoryPage(title, parent)
    {
        build(new TListGrid(gridName, model, fields, typical, this), columns);
        m_close = [model] { model->Close(); };
    }

    QCheckBox *checkVypujcene, *checkVracene;
    TListGrid *List = nullptr;

    // Set by the record window. Opens the model with the record's rentals out now (`out`)
    // and returned (`returned`), in the order of the list's sort.
    std::function<void(bool out, bool returned)> Open;
    // The record's rentals out now and returned.
    std::function<std::pair<int, int>()> Counts;
    // Whether the list can be sorted by a field.
    std::function<bool(const QString &field)> Sortable;
    // The list's titles by field as the language file gives them, and what the list shows of
    // them (the currency filled in when it is opened).
    QHash<QString, QString> TitleTemplates;
    std::function<QHash<QString, QString>(const QHash<QString, QString> &templates)> Titles;
    // The boxes' captions, "%d" standing for the count.
    QString OutText, ReturnedText;

    // A record opened: both boxes cleared, the list closed and not shown since; the counts on
    // the boxes at once.
    void Reset();
    // The rentals the boxes choose.
    void Show();
    bool Shown() const { return m_shown; }
    // The counts on the boxes.
    void ShowCounts();
    // After a reload: the counts and, when it was shown, the list again.
    void Refresh();

    void checkVypujceneClick();
    // A click on the title of governed column `column` sorts by its field when it can.
    void TitleClick(int column);

private:
    THistoryPage(const QString &title, QWidget *parent);
    void build(TListGrid *list, const TParamsColumn &columns);

    std::function<void()> m_close;
    bool m_shown = false;
};

// A compared month's cell: the compared value, two spaces and the difference compared minus
// own in parentheses, "+" before a larger compared value ("5  (+2)", "1  (-2)", "3  (0)").
QString PorovnaniText(qint64 own, qint64 compared);

// The record's returned rentals of a year month by month, beside another record's: the
// record to compare with (from the list of all, or found by typing), the year, the months'
// grid and the chart.
class TOverviewPage : public QGroupBox
{
    Q_OBJECT
public:
    // A search finds at most this many records to compare with.
    static constexpr int HitLimit = 50;

    // `money`: the overview tells the takings and the counts (columns month, takings, count,
    // compared takings, compared count; the chart shows the takings), else only the counts
    // (month, count, compared count; the chart shows the counts). The comparison list
    // `comboName` is `comboLength` characters wide, the chart at least `chartWidth` pixels.
    TOverviewPage(const QString &title, const QString &compareCaption, const QString &comboName, int comboLength,
                  int chartWidth, bool money, QWidget *parent);

    QLabel *lblPorovnat, *lblRok;
    QComboBox *comboAll, *comboRok;
    TComboSearch *hledatPorovnani;
    QTableWidget *StringGrid;
    QChartView *Chart;

    // The record compared (0: none) and its name.
    int PorovnaniId = 0;
    QString PorovnaniNazev;
    // The figures as last shown: the record's own and the compared record's.
    TMonthFigures Own, Compared;

    // Set by the record window. The records to compare with (column 0 the ID, column 1 the
    // text shown), and their opening.
    std::function<QAbstractItemModel *()> Records;
    std::function<void()> OpenRecords;
    // The records whose texts contain `text` (at most HitLimit of them).
    TComboSearch::TSearch Search;
    // The years offered, the earliest first.
    std::function<QList<int>()> Years;
    // The figures of record `id` in `year`.
    std::function<TMonthFigures(int id, int year)> Figures;
    // The record's own name, for the chart's legend.
    std::function<QString()> OwnName;
    // The entry of the comparison list that compares with nothing.
    QString Zadny;

    // Record `id` opened: the overview is built when it is shown first.
    void Reset(int id);
    // Shown for the first time since the record was opened: the comparison list, the years
    // (the last one chosen) and the overview.
    void Open();
    bool Shown() const { return m_shown; }
    // Reads the figures of the year chosen and shows them.
    void ShowMonths();
    // After a reload: the overview again when it was shown.
    void Refresh();
    // The record compared with (0: none) or the year changed: the overview again.
    void CompareWith(int id);
    void comboRokChange();

    // The captions from `section` of the language file: the group's (`titleKey`), the
    // comparison's (`compareKey`), the grid's columns (`columnKeys`); the year's ("Rok"), the
    // entry "none" ("Zadny"), the months and the count's unit are common to both windows.
    void Jazyk(const TLanguageFile &file, const QString &section, const char *titleKey, const char *compareKey,
               const QStringList &columnKeys);

private:
    void fillComparison();
    void fillYears();
    void draw();
    void fitGrid();

    bool m_money;
    int m_id = 0;
    bool m_shown = false;
    TLeadingRowModel *m_records = nullptr;
    QHash<int, QString> m_found; // names of the records the search found
    QStringList m_columns;       // the grid's titles, "%s" standing for the currency
    QString m_months[12];
    QString m_celkemRok, m_countUnit;
};
