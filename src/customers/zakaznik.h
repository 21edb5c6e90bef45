#pragma once
// The customer editor: one customer entered, edited or viewed, with the customer's rentals
// and the returned rentals of a year month by month.
//
// Opening it (the program's editor, created at start, shown modally):
//   a new customer:              OpenCustomerEditor("INSERT", 0)
//   edit the customer `id`:      OpenCustomerEditor("EDIT", id)
//   view the customer `id`:      OpenCustomerEditor("SHOW", id)
//   view a rental's customer:    OpenCustomerEditor("SHOW_ZVYPUJCEK", id)
// The result is QDialog::Accepted after a save, Rejected otherwise. A customer that no longer
// exists is reported (STR_CUSTOMER_NOT_FOUND) and the window does not stay open. Deleting a
// customer is TDataModule_zakaznik::DeleteCustomer.
#include "app/historypage.h"
#include "data/datm_zakaznik.h"
#include "data/rentlist.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <array>
#include <functional>

class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

// A customer's rentals: an overdue rental (out past its end) is drawn in red.
class TVypujckyZakaznikaModel : public TRentListModel
{
    Q_OBJECT
public:
    using TRentListModel::TRentListModel;
    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
    // Whether the rental on this row is out past its end.
    bool PoTerminu(int row) const;
};

class Tfrm_zakaznik : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_zakaznik(QWidget *parent = nullptr);
    ~Tfrm_zakaznik() override;

    // Set by the caller before showing: the mode ("INSERT", "EDIT", "SHOW" or
    // "SHOW_ZVYPUJCEK") and, except for a new customer, the customer's CUSTOMERS.ID.
    QString Rezim = QStringLiteral("SHOW");
    int IdZakaznika = 0;

    // The rental history's sort, kept from one opening to the next.
    TRentSort HistorieSort;
    // The customer types the type list offers, in its order.
    QList<TTypZakaznika> Typy;

    // The program's editor is opened through this; tests answer it at once.
    std::function<int(QDialog &)> RunModal;

    // --- controls
    QTabWidget *PageControl;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;

    QGroupBox *grpKontakt, *grpFirma, *grpOsobni, *grpFakturAdresa, *grpDodaciAdresa, *grpOstatni;
    QLabel *lblJmeno, *lblIcq, *lblTel1, *lblTel2, *lblTel3, *lblEmail, *lblWeb;
    QLineEdit *editJmeno, *editIcq, *editTel1, *editTel2, *editTel3, *editEmail, *editWeb;
    QLabel *lblFirma, *lblIco, *lblDic;
    QLineEdit *editFirma, *editIco, *editDic;
    QLabel *lblCisloOP, *lblVystaveniOP, *lblDenVydaniOP, *lblRodneCis;
    QLineEdit *editCisloOP, *editVystaveniOP, *editRodneCis;
    QDateEdit *dtDenVydaniOP;
    QLabel *lblFUlice, *lblFCislo, *lblFMesto, *lblFPsc;
    QLineEdit *editFUlice, *editFCislo, *editFMesto, *editFPsc;
    QLabel *lblDUlice, *lblDCislo, *lblDMesto, *lblDPsc;
    std::array<QLabel *, 3> lblDodaci{};
    // Delivery address n (0 to 2): street, number, town, postcode.
    std::array<QLineEdit *, 3> editDUlice{}, editDCislo{}, editDMesto{}, editDPsc{};
    QLabel *lblTyp, *lblSleva, *lblProcent, *lblTisk;
    QComboBox *comboTyp, *comboTisk;
    QLineEdit *editSleva;

    QGroupBox *grpPoznamky;
    QPlainTextEdit *richPoznamky;

    // The customer's rentals, and the customer's returned rentals month by month compared
    // with another customer's; their controls.
    THistoryPage *grpVypujcky;
    QCheckBox *checkVypujcene, *checkVracene;
    QTableView *gridRentCust;
    TVypujckyZakaznikaModel *IBQVypujckyZakaznika;

    TOverviewPage *grpFinance;
    QLabel *lblPorovnat, *lblRok;
    QComboBox *comboAllCustomers, *comboRok;
    TComboSearch *hledatPorovnani;
    QTableWidget *StringGrid;
    QChartView *Chart;

    QPushButton *btnSave, *btnStorno;

    // --- handlers and routines
    // Fills the window for the mode; false when the customer to show no longer exists.
    bool FormActivate();
    void Jazyk(const QString &languageFile);
    void btnSaveClick();
    // The user chose another type: its default discount.
    void comboTypChange(int index);
    // With `reload` the type list is filled again; otherwise the default discount of the
    // type at `index` goes into the discount field.
    void TypZakaznika(int index, bool reload);
    void editEmailEnter();
    void editEmailExit();
    void checkVypujceneClick();
    void gridRentCustTitleClick(int column);
    // The comparison customer changed (ID 0: none): the overview again.
    void comboAllCustomersChange(int customerId);
    // A tab shown for the first time since the opening builds what it shows.
    void PageControlChange(int index);

    struct TTexty
    {
        QString TiskFakturacni, TiskDodaci;
        QString NeniVyplneno, STR_SLEVA, STR_CUSTOMER_NOT_FOUND, STR_ERROR;
    } Texty;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMainPage();
    void buildNotesPage();
    void buildHistoryPage();
    void buildFinancePage();
    QList<QWidget *> dataControls() const;
    QList<QWidget *> dataLabels() const;
    void fillPrintChoice();
    void refreshLists();
    void dataRefreshed();
    QString ownName() const;

    bool m_opening = false;
};

// The program's customer editor (created at start).
bool HasCustomerEditor();
Tfrm_zakaznik &CustomerEditor();
void SetCustomerEditor(Tfrm_zakaznik *editor);
// Opens the program's customer editor modally in `mode` for customer `customerId` (0 for a
// new one); returns how it was closed (rejected when there is no editor).
int OpenCustomerEditor(const QString &mode, int customerId);
