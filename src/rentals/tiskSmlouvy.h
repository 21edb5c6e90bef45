#pragma once
// The contract print dialog: the contract detail and/or the contract text of a chosen
// template for one rental.
#include "data/datmod_my.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Treport_smlouva;
class Treport_smlouvaText;

class Tfrm_tiskSmlouvy : public QDialog
{
    Q_OBJECT
public:
    // The reports are the program's (created at start); the dialog reads the templates now.
    Tfrm_tiskSmlouvy(TDataModule_main &main, Treport_smlouva &detail, Treport_smlouvaText &text, int rentId,
                     int evidCislo, QWidget *parent = nullptr);
    ~Tfrm_tiskSmlouvy() override;

    QLabel *lblSmlouvy;
    QComboBox *comboSmlouvy;
    QCheckBox *checkDetail, *checkText;
    QPushButton *btnPrint, *btnStrono;

    const int IdVyp;
    const int EvidCislo;

    // Texts of section "frmPrintInvoice" and the common button.
    void Jazyk(const QString &languageFile);
    // Fills the template list: the default template chosen; with fewer than two templates
    // the text cannot be chosen.
    void FormCreate();
    // Either box checked enables printing.
    void checkClick();
    // Reads what is printed afresh and previews the chosen documents, then closes. A
    // template or rental deleted elsewhere meanwhile prints nothing, says so and leaves the
    // dialog open with the list read again.
    void btnPrintClick();

    const QList<TTextSmlouv> &Texts() const { return m_texts; }

private:
    QString text(const char *key) const;

    std::unique_ptr<TDataModule_my> m_data;
    TDataModule_main &m_main;
    Treport_smlouva &m_detail;
    Treport_smlouvaText &m_text;
    QList<TTextSmlouv> m_texts;
    QString m_language;
};
