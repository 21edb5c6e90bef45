#pragma once
// The rental editor: one rental entered, edited, viewed or returned.
#include "app/amount.h"
#include "app/timeunits.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "rentals/priceproposal.h"
#include "rentals/slot.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QMap>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TLeadingRowModel;

// Everything the save writes, taken from the window after the amounts were normalised.
struct TVypujckaUlozeni
{
    QString Rezim;
    int IdVypujcky = 0;
    int PuvodniStav = 1;
    int NovyStav = 1;
    int PuvodniEvidCislo = 0;
    QString EvidCislo; // the field's text (digits, possibly empty)

    QDateTime PujcOd, PujcDo; // date of the date picker with the time of the time picker
    double CenaCelk = 0;      // rounded to the configured step
    QString CenaCelkText;     // the same with two decimals and a point, as stored
    int ZalohaCelk = 0;
    int Sleva = 0;

    // Customer page 0: a register customer (Zakaznik.ID 0 when the one-off entry is chosen);
    // page 1: the one-off customer's fields below.
    bool ZakaznikZDb = true;
    TZakaznik Zakaznik;
    QString ZakJmeno, ZakFirma, ZakIco, ZakDic, ZakCisloOP, ZakVystavOP, ZakRodneC;
    QString ZakUlice, ZakCislo, ZakMesto, ZakPsc, ZakTel, ZakOstatni;
    QDate ZakDenVydaniOP; // invalid: no date

    QString ZasJmeno, ZasRodneC, ZasCisloOP, ZasVystavOP;
    QDate ZasDenVydaniOP; // invalid: no date

    // The loaded rental's customer and slot rows (edit modes; 0 in a new rental).
    int IdZakRadku = 0;
    std::array<int, TRentRow::SlotCount> RentGoodIds{};

    // New rental: the ticked slots that show an item. Edit modes: the saved slots.
    QList<TUlozenySlot> Sloty;
};

class Tfrm_vypujcka : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PocetSlotu = TRentRow::SlotCount;

    explicit Tfrm_vypujcka(QWidget *parent = nullptr);
    ~Tfrm_vypujcka() override;

    // Set by the caller before showing: the mode ("VYPUJC", "EDIT_VYPUJC", "SHOW_VYPUJC",
    // "EDIT_VRAC", "SHOW_VRAC") and, except for a new rental, the rental's RENT.ID.
    QString Rezim;
    int IdVypujcky = 0;

    // The state on opening (1 out, 0 returned), the state the save writes, and the
    // evidence number of the opened rental.
    int PuvodniStav = 1;
    int NovyStav = 1;
    int PuvodniEvidCislo = 0;
    // Customer type names by type ID, read at each opening.
    QMap<int, QString> TypyZakazniku;
    // The chosen customer (the one-off entry has ID 0) and its row in the four lists
    // (-1 when it was found by typing or loaded with the rental).
    TZakaznik Zakaznik;
    int ZakaznikPozice = 0;
    // The rental loaded in the edit and view modes.
    std::optional<TRentRow> Vypujcka;

    // Dialogs opened from the window run through this; tests answer them at once.
    std::function<int(QDialog &)> RunModal;
    // The customer and goods editors (the goods editor opens the program's own by default);
    // while unset, the show buttons stay disabled.
    std::function<void(int customerId)> ShowCustomer;
    std::function<void(int goodsId)> ShowGoods;

    // --- pages and groups
    QTabWidget *PageControlMain;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6;

    QGroupBox *grpkontakt;
    QLabel *editCisloLabel;
    QLineEdit *editCislo;
    QLabel *lblStav;
    QComboBox *comboStav;
    QPushButton *btnVratit;
    QLabel *lblOd;
    QDateEdit *DateTimePickerOdDatum;
    QTimeEdit *DateTimePickerOdCas;
    QLabel *lblDo;
    QDateEdit *DateTimePickerDoDatum;
    QTimeEdit *DateTimePickerDoCas;
    QLabel *lblDobaPujceni;

    QGroupBox *grpCeny;
    QLabel *editZalohaCelkLabel;
    QLineEdit *editZalohaCelk;
    QLabel *lblMena20;
    QLabel *editSlevaLabel;
    QLineEdit *editSleva;
    QLabel *lblProcento;
    QLabel *lblCena;
    TAmountEdit *editCenaCelk;
    QLabel *lblMena21;
    // The price the tariffs propose for the period and the placed goods, and the button that
    // takes it into the total price (nothing else changes the total).
    QLabel *lblNavrh;
    QPushButton *btnPrevzit;

    QGroupBox *grpVypujcitel;
    QTabWidget *PageControlZak;
    QWidget *TabSheet7, *TabSheet8;
    QLabel *lblJmeno, *lblFirma, *lblRodneC, *lblIco;
    QComboBox *comboJmeno, *comboFirma, *comboRodneC, *comboIco;
    QLabel *editTypZakLabel;
    QLineEdit *editTypZak;
    QLabel *lblRazeni;
    QComboBox *comboRazeni;
    QPushButton *btnShowZakaznik;
    QLabel *lblStatusZak;

    QLineEdit *editNovyZakJmeno, *editNovyZakFirma, *editNovyZakIco, *editNovyZakDic, *editNovyZakCisloOP,
        *editNovyZakOPVydan, *editNovyZakRodneC, *editNovyZakTel, *editNovyZakOstatni, *editNovyZakUlice,
        *editNovyZakCislo, *editNovyZakMesto, *editNovyZakPsc;
    QLabel *editNovyZakJmenoLabel, *editNovyZakFirmaLabel, *editNovyZakIcoLabel, *editNovyZakDicLabel,
        *editNovyZakCisloOPLabel, *editNovyZakOPVydanLabel, *editNovyZakRodneCLabel, *editNovyZakTelLabel,
        *editNovyZakOstatniLabel, *editNovyZakUliceLabel, *editNovyZakCisloLabel, *editNovyZakMestoLabel,
        *editNovyZakPscLabel;
    QDateEdit *DateTimePickerNovyZakDenOP;
    QLabel *lblNovyZakDenVydaniOP;
    QLabel *lblAdresa;

    QLabel *lblZastoupen;
    QLineEdit *editZastupJmeno, *editZastupRodneC, *editZastupCisloOP, *editZastupOPVydan;
    QLabel *editZastupJmenoLabel, *editZastupRodneCLabel, *editZastupCisloOPLabel, *editZastupOPVydanLabel;
    QDateEdit *DateTimePickerZasVydaniOP;
    QLabel *lblZasDenVydaniOP;

    QPushButton *btnSave;
    QPushButton *btnCancel;
    QAction *actReload; // F5: the program's reload
    std::array<QPushButton *, 4> btnNext{}; // btnNext1 … btnNext4 on slot pages 1 to 4

    // --- the goods slots (the controls carry the slot's number in their object names)
    using TSlot = TGoodsSlot;
    std::array<TSlot *, PocetSlotu> Slot{};

    // --- handlers and routines
    void FormActivate();
    void Jazyk(const QString &languageFile);

    void comboRazeniChange();
    void PoleZakaznikuClearAndSet();
    // Chooses the customer on row `index` of the four lists.
    void NastavZak(int index);
    // Chooses a register customer found by typing or stored with a rental.
    void NastavZakaznika(const TZakaznik &zakaznik, int pozice = -1);
    void PageControlZakChange();
    void btnShowZakaznikClick();

    void PoleZboziClearAndSet();
    // Places the item on row `index` of the goods lists in the slot of `list` (its name or
    // code list), or empties the slot, according to the slot's check box.
    void NastavZbozi(int index, QComboBox *list);
    // The same for an item found by typing (slot from 0).
    bool UmistiZbozi(int slot, const TZbozi &zbozi, int pozice);
    void checkZboziClick(int slot);
    // Marks the goods lists' items for the period the window shows: free, out (until when)
    // or reserved; the rental itself does not count against its own goods.
    void OznacZbozi();
    // The availability marks the goods lists show.
    const TZnackyZbozi &Znacky() const { return m_znacky; }
    void btnNextClick(int k); // k from 1 to 4
    void UpravaPoznamky(QPushButton *button);
    void ZobrazFoto(const QString &path);
    void ZobrazZbozi(int id);

    void VypoctiZalohu();
    // The proposal for the period, the placed goods and the discount, shown beside the total.
    void NavrhniCenu();
    void btnPrevzitClick();
    // The goods placed in the slots with their prices, as the proposal takes them.
    QList<TProposalItem> NavrhovaneZbozi() const;
    // The proposal last shown.
    TPriceProposal Navrh;
    void editSlevaChange();
    void dobaPujceni();
    void DateTimePickerDoDatumChange();
    // The highest evidence number + 1 for 0 or a used number, else the number itself.
    int OverEvidCislo(int number) const;

    // The first steps of saving: totals, rounding, discount and slot fields normalised,
    // then everything the save writes.
    TVypujckaUlozeni PripravUlozeni();
    void btnSaveClick();
    void btnVratitClick();
    // Goods that come back after the period's end: the tariffs' price for the time over it,
    // offered to be added to the total price.
    void NabidniPriplatek();
    // Shows the rental as returned (state "Vráceno" on green, the period, no return button).
    void ZobrazVraceni();

    // Message texts read by Jazyk.
    struct TTexty
    {
        QString ZboziCena1, ZboziCena2, ZboziCena3;
        QString STR_MANUAL_CUSTOMER;
        QString STR_DOBA_VYPUJC, STR_CUSTOMERS_NORENTYET, STR_CUSTOMERS_NORENTNOW, STR_CUSTOMERS_RENTNOW;
        QString STR_GOODONLY1, STR_NOGOODS, STR_NOFOTO, STR_NOCUSTOMERS, STR_NOCUSTOMERS2, STR_NUMBER_ISUSED;
        QString STR_ERROR, STR_ERROR_GOOD, STR_GOOD_ISRENTED, STR_WRONG_DATE, STR_WRONG_NUMBER;
        QString STR_DEL_REZERV_TEXT, STR_DEL_REZERV_CAPT, STR_VRACENI_TEXT, STR_VRACENI_CAPT;
        QString STR_RENT_CHANGED;
        QString STR_NAVRH, STR_NAVRH_NEUPLNY, STR_NAVRH_DLOUHE, STR_POZDE_TEXT, STR_POZDE_CAPT;
        TProposalTexts Navrh;
        TTimeUnits Units = TTimeUnits::Czech(); // the period's days, hours and minutes
    } Texty;

protected:
    // Writes the prepared rental (the save); the window stays open until it is written.
    virtual void UlozVypujcku(const TVypujckaUlozeni &data);
    // Asks about the return and marks it for the save.
    virtual void PotvrdVraceni();

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMainPage();
    void buildSlotPage(QWidget *page, int firstSlot, int nextButton);
    void attachSearches();
    void bindLists();
    void nastavTarify();
    void zobrazZakaznika();
    void otevriZakazniky();
    void nactiVypujcku();
    void nactiSloty(const TRentRow &row);
    void nastavStav(int item);
    void setZakPage(int page, bool hideOther);
    // The period the pickers show: the date of each date picker with the time of its time picker.
    QDateTime pujcOd() const;
    QDateTime pujcDo() const;
    // Saving: the checks (true when the rental may be written; `booked` receives the slots
    // to write), the reservation question for one slot (true when nothing collides), the
    // write, the message for a write that failed, and the page of slot n (from 1).
    bool overUlozeni(const TVypujckaUlozeni &data, QList<TUlozenySlot> &booked);
    bool overCastky();
    bool overRezervaci(const TUlozenySlot &slot, const QDateTime &od, const QDateTime &doCasu);
    void zapisVypujcku(const TVypujckaUlozeni &data, const QList<TUlozenySlot> &booked);
    void ukazChybuUlozeni(const ERentSaveError &error, const QList<TUlozenySlot> &booked);
    void ukazSlot(int n);
    QList<QWidget *> upravitelnePrvky() const;
    QList<QLineEdit *> polaNovehoZakaznika() const;
    QList<QWidget *> zakaznickeSeznamy() const;
    int slotOf(const QObject *control) const;
    // The customer and the goods item on a row of the editor's lists (row 0: the one-off
    // customer, no goods).
    TZakaznik zakaznikNaPozici(int pozice) const;
    TZbozi zboziNaPozici(int pozice) const;

    bool m_listsBound = false;
    // The lists' models: the data modules' queries behind their first entry.
    TLeadingRowModel *m_seznamZakazniku = nullptr;
    TLeadingRowModel *m_seznamZbozi = nullptr;
    bool m_nacitani = false; // a saved rental is being loaded
    TZnackyZbozi m_znacky;
    QHash<int, TZakaznik> m_nalezeniZakaznici;
};
