#pragma once
// The goods item editor: one item entered, edited or viewed, with its reservations (list
// and month calendar), the rentals that hold it and its rentals month by month.
#include "app/historypage.h"
#include "data/datmod_znozi.h"
#include "data/rentlist.h"
#include "data/rezervace.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QPixmap>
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
class TMonthPlanner;

// The background of a control date: red once it has expired, orange while the reminder
// announces it (`days` days ahead), white otherwise and for no date.
QColor BarvaKontroly(const QDate &date, const QDateTime &now, int days);

class Tfrm_good : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = TParamsColumn::Count;

    explicit Tfrm_good(QWidget *parent = nullptr);
    ~Tfrm_good() override;

    // Set by the caller before showing: the mode ("INSERT", "EDIT", "SHOW" or
    // "SHOW_ZVYPUJCEK") and, except for a new item, the item's GOODS.ID.
    QString Rezim = QStringLiteral("SHOW");
    int IdZbozi = 0;

    // The item's rental read at opening (handed to the reservation window).
    TPujceni Pujceni;
    // The sorts of the reservation list and of the rental history.
    QString RezervaceSort = QStringLiteral("ID");
    bool RezervaceDesc = false;
    TRentSort HistorieSort;

    // Dialogs opened from the window run through this (the program's goods editor itself
    // is opened through it too); tests answer them at once.
    std::function<int(QDialog &)> RunModal;

    // --- controls
    QTabWidget *PageControl;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;
    QTabWidget *PageControlRezerv;
    QWidget *TabSheet3a, *TabSheet3b;

    QGroupBox *grpHlavni, *grpCeny, *grpIdentifikace, *grpKontroly;
    QLabel *lblNazev, *lblTyp, *lblStav, *lblPopis;
    QLineEdit *editNazev, *editPopis;
    QComboBox *comboTyp, *comboStav;
    QLabel *lblCena1, *lblCena2, *lblCena3, *lblZaloha;
    QLineEdit *editCena1, *editCena2, *editCena3, *editZaloha;
    std::array<QLabel *, 4> lblMena{};
    QLabel *lblKod1, *lblKod2, *lblRokVyroby;
    QLineEdit *editKod1, *editKod2, *editRokVyroby;
    QLabel *lblKontrola1, *lblKontrola2, *lblKontrolaDatum1, *lblKontrolaDatum2, *lblKontrolaPopis1, *lblKontrolaPopis2;
    QDateEdit *dateKontrola1, *dateKontrola2;
    QPlainTextEdit *editKontrola1, *editKontrola2;

    QGroupBox *grpPoznamky, *grpFoto, *grpNahled;
    QPlainTextEdit *richPoznamky;
    QLabel *lblCestaPopis, *lblCesta;
    QPushButton *btnFotoAdd, *btnFotoClear;
    QLabel *imageZbozi;

    QGroupBox *grpRezervPujc;
    TMonthPlanner *planner;
    QLabel *lblBarvaRezervace, *lblPopisRezervace, *lblBarvaVypujcka, *lblPopisVypujcka;
    QTableView *gridReserve;
    TRezervaceListModel *IBQRezervace;
    QLabel *lblPocetRezerv;
    QPushButton *btnNewRezerv, *btnEditRezerv, *btnDelRezerv;

    // The rentals that hold the item, and its returned rentals month by month compared with
    // another item's; their controls.
    THistoryPage *grpVypujcky;
    QCheckBox *checkVypujcene, *checkVracene;
    QTableView *gridRentGood;
    TRentListModel *IBQVypujckyZbozi;

    TOverviewPage *grpMesicni;
    QLabel *lblPorovnat, *lblRok;
    QComboBox *comboAllGoods, *comboRok;
    TComboSearch *hledatPorovnani;
    QTableWidget *StringGrid;
    QChartView *Chart;

    QPushButton *btnSave, *btnStorno;

    // --- handlers and routines
    // Fills the window for the mode; false when the item to show no longer exists.
    bool FormActivate();
    void Jazyk(const QString &languageFile);
    void btnSaveClick();
    void btnFotoAddClick();
    void btnFotoClearClick();
    void imageZboziClick();
    void dateKontrola1Change();
    void dateKontrola2Change();
    void BarvaKontrol();
    void checkVypujceneClick();
    void gridRentGoodTitleClick(int column);
    void gridReserveTitleClick(const QString &field);
    // The comparison item changed (ID 0: none): the monthly overview again.
    void comboAllGoodsChange(int goodsId);
    // A tab shown for the first time since the opening builds what it shows.
    void PageControlChange(int index);
    void btnAddRerezvClick();
    void btnEditRezervClick();
    void btnDeleteRezervClick();

    // Shows the path and, when it names a picture that can be read, the picture; otherwise
    // the preview says there is no photo.
    void NastavFoto(const QString &path);
    const QString &FotoCesta() const { return m_foto; }
    bool FotoZobrazena() const { return !m_picture.isNull(); }
    // The reservation list and the calendar.
    void ZobrazRezervace();
    // The reservation on the current row of the list (0 when none).
    int AktualniRezervace() const;

    struct TTexty
    {
        QString Cena1, Cena2, Cena3;
        QString PocetRezerv, Vypujcene, BezFotky, FotoFiltr;
        QString STR_NOFILL, STR_DEL_REZERV_TEXT, STR_DEL_REZERV_CAPT, STR_WHOLE_NUMBER, STR_FOTO_LONG,
            STR_FOTO_FORMAT, STR_GOOD_NOT_FOUND, STR_ERROR;
    } Texty;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMainPage();
    void buildNotesPage();
    void buildReservationPage();
    void buildHistoryPage();
    void buildMonthPage();
    QList<QWidget *> dataControls() const;
    void refreshLists();
    void dataRefreshed();
    void scalePicture();
    void setPriceLabels();
    // The number typed into a whole-number field, or a message naming the field.
    bool wholeNumber(QLineEdit *edit, QLabel *label, qint64 maximum, int &value);

    QString m_foto = QStringLiteral("-");
    QPixmap m_picture;
    bool m_opening = false;
};

// The program's goods editor (created at start).
bool HasGoodsEditor();
Tfrm_good &GoodsEditor();
void SetGoodsEditor(Tfrm_good *editor);
// Opens the program's goods editor modally in `mode` for item `goodsId` (0 for a new one);
// returns how it was closed (rejected when there is no editor).
int OpenGoodsEditor(const QString &mode, int goodsId);
