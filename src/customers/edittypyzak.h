#pragma once
// The customer type dialog: a name, the default discount and an optional highlight colour.
#include "app/codedialog.h"

class Tfrm_edittypyzak : public TCodeDialog
{
    Q_OBJECT
public:
    static constexpr int SlevaMaxLength = 3;

    explicit Tfrm_edittypyzak(QWidget *parent = nullptr);

    QLabel *lblSleva;
    QLineEdit *editSleva;
    QLabel *lblProcent;

    void Fill(const TCodeItem &item) override;
    TCodeItem Item() const override;

    // Texts of section "frmEditTypeCustomer".
    void Jazyk(const QString &languageFile);
    // "Uložit": an empty discount becomes 0, one above 100 becomes 100, then OK.
    void btnOkClick();

protected:
    void showEvent(QShowEvent *event) override;
};
