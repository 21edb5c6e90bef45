#pragma once
// The goods filter panel: a search text and the goods state and goods type boxes that
// narrow the goods list.
#include "app/floatpanel.h"
#include "data/goodslist.h"

#include <QMap>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBox;
class QVBoxLayout;
class TIniFile;

class Tpanel_zbozi : public TFloatingPanel
{
    Q_OBJECT
public:
    // Boxes the panel starts with; a code beyond them gets a box of its own when the code
    // lists are read (FillGoodsFilterChecks).
    static constexpr int StateBoxes = 10;
    static constexpr int TypeBoxes = 12;

    // Reads the states of the boxes from settings.ini ("panelGoods", "checkZboziStav1" …,
    // "checkZboziTyp1" …: anything but "False" is checked). The boxes stay hidden until
    // FillGoodsFilterChecks names them.
    explicit Tpanel_zbozi(QWidget *parent = nullptr);

    // Texts of the section "panGoods".
    void Jazyk(const QString &languageFile) override;

    // Hides every box; then, while the database is connected, shows the box of each goods
    // state and each goods type (box n stands for the code with ID n) with its name, and
    // sets the heights: with n the larger of the two counts, the pane 115 + 16 × (n − 2)
    // pixels and the panel at least 190 + 16 × (n − 2) (n taken as 2 when smaller), fitted
    // to its content.
    void FillGoodsFilterChecks();
    // The same with the names given by ID.
    void FillGoodsFilterChecks(const QMap<int, QString> &states, const QMap<int, QString> &types);

    // The filter as the panel shows it.
    TGoodsFilter Filter() const;
    // Writes the states of the boxes for SaveSettings ("panelGoods", "checkZboziStav1" …).
    void WriteChecks(TIniFile &ini) const override;

    // The box of a state or type ID (made when first asked for); never null for an ID above 0.
    QCheckBox *checkZboziStav(int id);
    QCheckBox *checkZboziTyp(int id);

    QLabel *lblSearch = nullptr;
    QLineEdit *editSearchOrder = nullptr;
    QToolBox *navPanel = nullptr;
    QWidget *pageStavy = nullptr, *pageTypy = nullptr;

signals:
    // The search text changed or a box was clicked: the list is rebuilt at once.
    void FilterChanged();

private:
    // A box for the code `id` among `boxes`, placed in ID order on `page`.
    QCheckBox *box(QMap<int, QCheckBox *> &boxes, QVBoxLayout *page, const QString &prefix, int id);
    void editSearchOrderChange();

    QMap<int, QCheckBox *> m_states, m_types;
    QVBoxLayout *m_stateLayout = nullptr, *m_typeLayout = nullptr;
    QString m_stavZbozi = QStringLiteral("Stavy zboží"), m_typZbozi = QStringLiteral("Typy zboží");
};
