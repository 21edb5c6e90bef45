#pragma once
// What the goods type/state dialog and the customer type dialog share: the name, the
// highlight colour with its sample and the colour dialog whose sixteen custom colours are
// kept in "barvy.txt" beside the program, and the two buttons.
#include "app/codeitem.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TCodeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TCodeDialog(QWidget *parent = nullptr);

    QGroupBox *grpTypZak;
    QLabel *lblTyp;
    QLineEdit *editTyp;
    QCheckBox *chkBarva;
    QLabel *lblBarva;
    QLineEdit *editColor;
    QFrame *panColor;
    QPushButton *btnVybrat;
    QPushButton *btnOk;
    QPushButton *btnStrono;

    // The file of the custom colours.
    static QString ColorsFile();
    // The colour dialog with the shared custom colours, which it keeps after a confirmed
    // choice; an invalid colour when cancelled.
    static QColor ChooseColor(const QColor &initial);

    // Fills the dialog from a code (the colour box ticked when the code has a colour), or
    // clears it for a new one (item.ID 0).
    virtual void Fill(const TCodeItem &item);
    // The code as typed: BARVA "-" when the box is cleared, the colour text (empty when
    // none was chosen) when it is ticked.
    virtual TCodeItem Item() const;

    void editTypChange();
    void chkBarvaClick();
    void btnVybratClick();
    // The sample's colour (white without one).
    QColor SampleColor() const;

protected:
    // Where a subclass adds its own rows.
    QGridLayout *m_grid;
    void paintSample(const QColor &color);

private:
    int m_id = 0;
};
