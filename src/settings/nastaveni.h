#pragma once
// The settings dialog: database location, the columns of the three lists, the three code
// lists, language, currency and rounding, backups, background picture, updates and proxy,
// control reminders, start with the system, the events panel, error reports, price names.
#include "data/codelists.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class TDataModule_main;

class Tfrm_nastaveni : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_nastaveni(TDataModule_main &main, QWidget *parent = nullptr);
    ~Tfrm_nastaveni() override;

    QTabWidget *tabs, *tabGoods, *tabOthers;
    QWidget *tabDatabase, *tabCustomers, *tabRents, *tabLanguage, *tabGoodsColumns, *tabGoodsCodes, *tabOthers1,
        *tabOthers2;
    // Database
    QGroupBox *grpVolbaDat;
    QRadioButton *rbLocal, *rbLocalOther, *rbRemote;
    QLabel *lblLocalPopis, *lblLocalOtherPopis, *lblRemotePopis, *lblRemotePopis2;
    QLineEdit *editFolder, *editFolder2;
    QPushButton *btnBrowseData;
    // Columns
    QGroupBox *grpCustomersColumn, *grpGoodsColumn, *grpRentsColumn;
    QLabel *lblCustomersColumn, *lblGoodsColumn, *lblRentsColumn;
    QListWidget *chkCustomersColumn, *chkGoodsColumn, *chkRentsColumn;
    // Code lists
    QGroupBox *grpTypyZak, *grpTypyZbozi, *grpStavyZbozi;
    QTableWidget *gridTypyZakazniku, *gridZboziTypy, *gridZboziStavy;
    QPushButton *btnAddTypeCust, *btnEditTypeCust, *btnDelTypeCust;
    QPushButton *btnAddTypeGoods, *btnEditTypeGoods, *btnDelTypeGoods;
    QPushButton *btnAddStateGoods, *btnEditStateGoods, *btnDelStateGoods;
    QLabel *BarvyInfo;
    // The colour of the rentals list's rows past their planned return.
    QLabel *lblBarvaPoTerminu;
    QPushButton *btnBarvaPoTerminu;
    // Language, currency, rounding
    QGroupBox *grpJazyk, *grpMena, *grpZaokrouhleni;
    QLabel *lblJazykInfo, *lblMenaZkratka, *lblZaokrouhleniNastav;
    QTreeWidget *lvLng;
    QLineEdit *editCurrency;
    QComboBox *comboZaokrouhlovani;
    // Others, part 1
    QGroupBox *grpZaloha, *grpObrazek, *grpAktualizace;
    QCheckBox *chkAutoBackupsData, *chkDeleteOld, *chkBckgUse, *chkbckgStretch;
    QLabel *lblBckgFile, *lblProxyServer, *lblProxyPort;
    QLineEdit *editBckgFile, *editProxyServer, *editProxyPort;
    QPushButton *btnBckgSelect;
    QCheckBox *chkAutoCheck, *chkDownloadMessages, *chkProxyUse;
    // Others, part 2
    QGroupBox *grpPripominky, *grpAutoRun, *grpOstatni, *grpCenoveSazby;
    QCheckBox *checkRemindControls, *checkAutoRun, *checkAutoEvents, *checkSendBug;
    QLabel *lblPripominkyDnu, *lblCenSazba1, *lblCenSazba2, *lblCenSazba3;
    QSpinBox *editPripominkyKontrol;
    QLineEdit *editCenSazba1, *editCenSazba2, *editCenSazba3;
    // The unit of each tariff beside its name: items in the order of TTariffUnit.
    QComboBox *comboJednotka1, *comboJednotka2, *comboJednotka3;
    QPushButton *btnSave, *btnStorno;

    // The program's path written into the start-up entry.
    QString ProgramPath;
    // How the dialog is run; tests answer it without a modal loop.
    std::function<int(QDialog &)> RunModal = [](QDialog &dialog) { return dialog.exec(); };
    // Called after a change of a code list (the filter panels are rebuilt from it).
    std::function<void(TCodeList)> CodeListChanged;
    // Called after saving: the lists take the new columns and price names, the main window
    // its background.
    std::function<void()> SettingsSaved;
    // The codes shown in the three grids, in ID order.
    QList<TCodeItem> CodeItems(TCodeList list) const;

    void Jazyk(const QString &languageFile);
    void FormShow();
    // Fills the language list and applies the current language to every window.
    void NastavZobrazJazyk();
    // Reads the three code lists into their grids.
    void LoadCodeLists();

    void btnSaveClick();
    void lvLngClick(int row);
    void rbLocalClick();
    void rbLocalOtherClick();
    void rbRemoteClick();
    void btnBrowseDataClick();
    void btnBckgSelectClick();
    void chkBckgUseClick();
    void checkAutoRunClick();
    void checkAutoEventsClick();
    void comboZaokrouhlovaniChange(int index);
    void chkAutoCheckClick();
    void editCenSazba1Change();
    // The colour dialog for the rows of rentals past their return (kept at saving).
    void btnBarvaPoTerminuClick();

    void btnAddTypeGoodsClick() { addCode(TCodeList::GoodsType); }
    void btnEditTypeGoodsClick() { editCode(TCodeList::GoodsType); }
    void btnDelTypeGoodsClick() { deleteCode(TCodeList::GoodsType); }
    void btnAddStateGoodsClick() { addCode(TCodeList::GoodsState); }
    void btnEditStateGoodsClick() { editCode(TCodeList::GoodsState); }
    void btnDelStateGoodsClick() { deleteCode(TCodeList::GoodsState); }
    void btnAddTypeCustClick() { addCode(TCodeList::CustomerType); }
    void btnEditTypeCustClick() { editCode(TCodeList::CustomerType); }
    void btnDelTypeCustClick() { deleteCode(TCodeList::CustomerType); }

    // Runs the dialog modally (FormShow first).
    int Execute();

    // The rounding steps of the combo's items.
    static const QList<int> RoundOnSteps;

private:
    QTableWidget *grid(TCodeList list) const;
    void addCode(TCodeList list);
    void editCode(TCodeList list);
    void deleteCode(TCodeList list);
    void fillGrid(TCodeList list);
    void columnTitles();
    void enableDatabaseControls();
    QString text(const char *key) const;
    // Stores what the dialog shows; false (dialog stays open) when a value is refused.
    bool store();
    // The three lists' shown columns into the settings file.
    void writeColumnViews();
    void showOverdueColor(const QColor &color);

    TDataModule_main &m_main;
    std::unique_ptr<TDataModule_codeLists> m_codes;
    QString m_language;
    bool m_priceNamesTouched = false, m_backgroundTouched = false, m_databaseTouched = false,
         m_updatesTouched = false;
    bool m_filling = false;
    QColor m_overdueColor;
};
