#pragma once
// The invoice book: the issued invoices with a filter and totals, cancelling, deleting,
// editing, viewing and printing them, and a month-by-month comparison with the year before.
#include "app/listgrid.h"
#include "data/datmod_faktur.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QAction;
class QBarSeries;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class TIniFile;
class TListGrid;
class Tfrm_vystavFakt;
class Treport_faktura;
class Treport_prehledFakt;

class Tfrm_knihaFakt : public QWidget
{
    Q_OBJECT
public:
    // The grid's fields in column order (the keys of InvoicesColumnKeys).
    static const QStringList ColumnFields;
    // What each of them typically shows, for the widths the columns start with.
    static const QList<TTypical> ColumnTypical;

    explicit Tfrm_knihaFakt(QWidget *parent = nullptr);

    // The windows it opens.
    Tfrm_vystavFakt *Invoice = nullptr;
    Treport_faktura *Report = nullptr;
    Treport_prehledFakt *Overview = nullptr;
    // The window was closed (the main window unchecks its menu item).
    std::function<void()> Closed;

    void Jazyk(const QString &languageFile);
    // Dates, cancelled switch and placement from the "InvoicesBook" section.
    void ReadSettings(const TIniFile &ini);
    // Writes those keys (placement only when its window is not minimised).
    void WriteSettings(TIniFile &ini) const;
    // The placement the window starts with (from the settings).
    QString WindowState;
    QRect NormalGeometry;

    void SetConnectedState(bool connected);
    // Rebuilds the list and the totals.
    void ViewInvoices();
    void MesicniPrehled();
    void Odberatele();
    void FormyUhrady();
    void FormShow();
    void FormActivate();
    // The filter the controls describe.
    TInvoiceFilter Filter() const;

    void btnStornovatClick();
    void btnDelClick();
    void btnTiskFakturClick();
    void btnTiskPrehledClick();
    void btnEditClick();
    void btnShowClick();
    void btnCreateFaktClick();
    // Saving as ISDOC into a folder the user chooses: the selected invoice, or every invoice
    // the book's filter lists (cancelled ones left out).
    void mnuIsdocFakturaClick();
    void mnuIsdocVseClick();
    void titleClick(const QString &field);

    // Controls.
    QTabWidget *pageKniha;
    QGroupBox *groupFiltr, *groupPrehled;
    QComboBox *comboOdberatel, *comboForma;
    QDateEdit *datumOd, *datumDo;
    QCheckBox *checkStorno;
    QTableView *gridInvoices;
    TListGrid *List;
    QLabel *lblPocetCelk, *lblPocetStorno, *lblPocetZobraz, *lblCelkCenaSDph, *lblCelkCenaBezDph;
    QLabel *valPocetCelk, *valPocetStorno, *valPocetZobraz, *valCelkCenaSDph, *valCelkCenaBezDph;
    QPushButton *btnStornovat, *btnDel, *btnTiskFaktur, *btnTiskPrehled, *btnEdit, *btnShow, *btnCreateFakt;
    QPushButton *btnIsdoc; // its menu: the selected invoice, all listed invoices
    QAction *mnuIsdocFaktura, *mnuIsdocVse;
    QComboBox *comboRok, *comboTypGrafu;
    QCheckBox *checkZohlednitFiltr;
    QTableWidget *StringGrid;
    QChartView *DBChart1;
    QLabel *lblRok, *lblGraf, *legendCurrent, *legendPrevious;

    // Messages.
    QString STR_ALLCUSTOMERS, STR_ALLINVOCIE_FORM, STR_NOINVOICE_OVERVIEW, STR_STORNOVATF_TEXT, STR_STORNOVATF_CAPT,
        STR_DELF_TEXT, STR_DELF_CAPT, STR_NOINVOICE_PRINT, STR_INVOICE_FAILED, STR_NOINVOICE_ISDOC, STR_NOINVOICES_ISDOC,
        STR_ISDOC_STORNO, STR_ISDOC_FOLDER, STR_ISDOC_OVERWRITE, STR_ISDOC_SAVED, STR_ISDOC_SKIPPED, STR_ISDOC_FAILED;

    // The list's sort state: a field of the grid and the direction.
    QString SortField = QStringLiteral("DAT_VYSTAV");
    bool SortDesc = false;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int currentId() const;
    QSqlRecord currentRecord() const;
    void showTotals();
    // Runs a change of one invoice (cancel, delete) with its failure reported.
    void changeInvoice(const std::function<void()> &change);
    void openInvoice(const QString &mode);
    // Asks for the folder and writes the invoices' ISDOC files; `skipped` cancelled invoices
    // are told of in the report.
    void saveIsdoc(const QList<TInvoiceRow> &invoices, const TLessor &lessor, int skipped);

    QList<QPair<QString, QString>> m_buyers; // entry n > 0: company and name of buyer n - 1
    QString m_celkCenaSDph, m_celkCena;
    QString m_titleCena, m_titleCenaSDph;
    QHash<QString, QString> m_titles;
    bool m_connected = false;
    bool m_building = false;
    QString m_graf1, m_graf2;
};
