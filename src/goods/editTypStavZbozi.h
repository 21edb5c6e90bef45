#pragma once
// The goods type and goods state dialog: a name and an optional highlight colour. The same
// dialog serves both lists; the mode decides only which texts it shows.
#include "app/codedialog.h"

class Tfrm_editTypStavZbozi : public TCodeDialog
{
    Q_OBJECT
public:
    enum TRezim { RezimTyp = 1, RezimStav = 2 };

    explicit Tfrm_editTypStavZbozi(QWidget *parent = nullptr);

    // Set by the creator before showing: 1 goods type, 2 goods state.
    int Rezim = RezimTyp;

    // Texts of section "frmEditTypeStateGood" for the mode.
    void Jazyk(const QString &languageFile);

protected:
    void showEvent(QShowEvent *event) override;
};
