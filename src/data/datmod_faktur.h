#pragma once
// The invoices data module: reading and writing invoices, the lessor's details they print,
// and the statements of the invoice book.
#include "app/datamod_main.h"
#include "app/pagedmodel.h"
#include "app/writework.h"
#include "data/datmod_my.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One INVOICE row.
struct TInvoiceRow
{
    int ID = 0;
    int CIS_FAKT = 0;
    int ID_VYP = 0;
    int USER_VYSTAV = 0, USER_EDIT = 0;
    int SLEVA = 0;
    QString NAZEV, JMENO, ICO, DIC, ULICE, CISLO, MESTO, PSC;
    QDate DAT_VYSTAV, DAT_UZP, DAT_SPLAT;
    QString TEXT;
    double CENA_S_DPH = 0, CENA_BEZ_DPH = 0;
    int SAZBA_DPH = 0; // the VAT rate in whole percent the invoice was issued with (0: no VAT)
    QString UCET;
    int STORNO = 0;
    int FORMA = 1;
    QString FORMA_UHRADY; // the payment form's name (read only)
};

// A buyer as the invoice window offers and stores it.
struct TOdberatel
{
    QString Jmeno, Firma, Ico, Dic, Ulice, Cislo, Mesto, Psc;
    int Id = 0; // the customer's record, 0 for none
};

// The invoice book's filter.
struct TInvoiceFilter
{
    int Forma = 0;            // payment form ID, 0 for all
    bool ShowStorno = false;  // cancelled invoices listed too
    bool BuyerChosen = false;
    QString Nazev, Jmeno;     // the chosen buyer's company and name
    QDate From, To;           // issue date bounds, both exclusive
};

// Sums over the listed invoices, each price rounded to whole units first.
struct TInvoiceTotals
{
    int Count = 0;
    double WithVat = 0;
    double WithoutVat = 0;
};

// Sum and count of one month of the monthly comparison.
struct TMonthSums
{
    qint64 Sum[12] = {};
    int Count[12] = {};
};

// An invoice that was not written; everything it had written is rolled back.
class EInvoiceSaveError : public EDatabaseError
{
public:
    enum TKind {
        Statement,    // a statement failed; the message is the database's text
        NumberUsed,   // another invoice has this number (perhaps just issued elsewhere)
        RentInvoiced, // the rental got an invoice meanwhile, or is gone
        Busy          // other workstations kept writing the same rows through every attempt
    };
    EInvoiceSaveError(TKind kind, const QString &message, const QString &userText = QString())
        : EDatabaseError(message, userText), Kind(kind) {}
    TKind Kind;
};

// The invoice book's list: prices with two decimals, dates without time, a cancelled invoice
// on a cream background, the column titles the window gives.
class TInvoiceListModel : public TPagedQueryModel
{
    Q_OBJECT
public:
    using TPagedQueryModel::TPagedQueryModel;
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
};

class TDataModule_faktura : public QObject, public TQueryGroup
{
    Q_OBJECT
public:
    // Registers with the invoices group of `main`.
    explicit TDataModule_faktura(TDataModule_main &main, QObject *parent = nullptr);
    ~TDataModule_faktura() override;

    // The highest invoice number, 0 when there are no invoices.
    int MaxCisFakt() const;
    // Whether an invoice other than `exceptId` has this number.
    bool CisFaktUsed(int number, int exceptId = 0) const;
    std::optional<TInvoiceRow> ReadInvoice(int id) const;
    TLessor ReadLessor() const;
    // The e-mail address of the customer whose rental the invoice bills (empty for an invoice
    // without a rental or a customer without an address).
    QString BuyerEmail(int invoiceId) const;
    // The payment forms' names by ID.
    QStringList PaymentForms() const;
    // Every customer in ID order as a buyer (name and company "-" when empty).
    QList<TOdberatel> Customers() const;
    // One customer's invoice details; nullopt when there is none.
    std::optional<TOdberatel> Customer(int id) const;

    // The writes each run in one transaction of their own, in the workstation's turn; a clash
    // of new IDs is tried again. Failures throw EInvoiceSaveError.
    int WriteTurnWaitSeconds = 10;
    // A new invoice (with `row.ID_VYP` > 0 for a rental, which gets the invoice's number);
    // returns its ID. NumberUsed when the number is taken, RentInvoiced when the rental has
    // an invoice meanwhile or is gone.
    int InsertInvoice(const TInvoiceRow &row, int userId);
    // An edited invoice; a rental that carries its number gets the new number.
    void UpdateInvoice(const TInvoiceRow &row, int userId);
    // Marks an invoice cancelled; its rental (while it still carries this invoice's number)
    // may be invoiced again.
    void CancelInvoice(int id);
    // Deletes an invoice and frees its rental as cancelling does.
    void DeleteInvoice(int id);
    // Tests: runs inside InsertInvoice just before its last statement.
    std::function<void()> BeforeLastInsertStatement;

    // The invoice book: the key and row statements of the list.
    TSqlText ListKeys(const TInvoiceFilter &filter, const QString &sortColumn, bool descending) const;
    static QString ListRowsSql();
    // The sort column the list sorts by for a grid field (empty or unknown: DAT_VYSTAV).
    static QString SortColumn(const QString &field);
    TInvoiceTotals Totals(const TInvoiceFilter &filter) const;
    // Count of all invoices and of the cancelled ones.
    QPair<int, int> Counts() const;
    // The distinct buyers of all invoices (company, name), in the order of company and name.
    QList<QPair<QString, QString>> Buyers() const;
    // The year of the first invoice, 0 when there are none.
    int FirstInvoiceYear() const;
    // Sums and counts per month of one year; with `filter` only what the book lists.
    TMonthSums MonthSums(int year, const TInvoiceFilter *filter) const;
    // The invoices of the book's list in its order (for the overview report).
    QList<TInvoiceRow> ListedInvoices(const TInvoiceFilter &filter, const QString &sortColumn, bool descending) const;

    // The book's standing list `IBQKnihaFaktur`: opened with a filter and order, reopened so
    // by every reload.
    TInvoiceListModel *IBQKnihaFaktur() { return &m_IBQKnihaFaktur; }
    void OpenBook(const TInvoiceFilter &filter, const QString &sortField, bool descending);

    void OpenQueries() override;
    void CloseQueries() override;

private:
    QSqlDatabase db() const { return m_main.IBDatabase1(); }
    template <class Write>
    auto writeInTransaction(Write write);
    // The filter's conditions (beginning with " AND") with their values.
    static void appendFilter(const TInvoiceFilter &filter, QString &sql, QVariantList &values, const QString &alias);

    TDataModule_main &m_main;
    TInvoiceListModel m_IBQKnihaFaktur;
    bool m_bookOpened = false;
    TInvoiceFilter m_bookFilter;
    QString m_bookSort;
    bool m_bookDescending = false;
};

// The program's invoices data module (created at start).
TDataModule_faktura &DataModule_faktura();
bool HasDataModule_faktura();
void SetDataModule_faktura(TDataModule_faktura *module);
