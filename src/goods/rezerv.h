#pragma once
// The reservation window: one reservation of a goods item made or changed.
#include "data/rezervace.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QTimeEdit;
class TComboSearch;

class Tfrm_rezerv : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_rezerv(QWidget *parent = nullptr);

    // Set by the creator before showing: the mode ("INSERT" or "EDIT"), the item, the
    // reservation edited, and the item's rental as the goods editor read it (shown as
    // information; the save checks the rental as it stands when it writes).
    QString Rezim = QStringLiteral("INSERT");
    int IdZbozi = 0;
    int IdRezervace = 0;
    TPujceni Pujceni;
    // Each write waits at most this long for the workstation's turn.
    int WriteTurnWaitSeconds = 10;

    QGroupBox *grpRezervace;
    QLabel *lblOd, *lblDo, *lblPro, *lblInfo;
    QDateEdit *datumOd, *datumDo;
    QTimeEdit *casOd, *casDo;
    QComboBox *comboVlastnik;
    QPlainTextEdit *memoPoznamka;
    QLabel *lblVypujceno1, *lblVypujceno2;
    QPushButton *btnSave, *btnStorno;
    TComboSearch *hledatVlastnika;

    // Fills the controls for the mode; false when the edited reservation no longer exists
    // (the window then has nothing to show).
    bool FormActivate();
    void btnSaveClick();
    void nacteniZakazniku();
    void Jazyk(const QString &languageFile);

    // The period as the pickers hold it.
    QDateTime Od() const;
    QDateTime Do() const;

    struct TTexty
    {
        QString STR_NO_FILL, STR_WRONG_TIME, STR_WRONG_TIME2, STR_WRONG_TIME3, STR_IS_PUJCENO, STR_NO_PUJCENO,
            STR_PUJCENO_TIME, STR_GOOD_DELETED, STR_REZERV_DELETED, STR_ERROR;
    } Texty;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString periodText(const QDateTime &from, const QDateTime &until, const QString &pattern) const;
    QSqlQueryModel *m_zakaznici;
    QHash<int, QString> m_nalezeni; // the customers the last search found, as the list shows them
};
