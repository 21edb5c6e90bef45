#pragma once
// The customers filter panel: a search text, the box that keeps only customers with a rental
// out, and one box per customer type, narrowing the customers list.
#include "app/floatpanel.h"
#include "data/customerslist.h"

#include <QMap>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TIniFile;

class Tpanel_zakaznici : public TFloatingPanel
{
    Q_OBJECT
public:
    // Boxes the panel starts with; a type beyond them gets a box of its own when the types are
    // read (FillCustomerTypeChecks), and the panel grows.
    static constexpr int TypeBoxes = 6;

    // Reads the states of the boxes from settings.ini ("panelCustomers", "checkZakVypujceno",
    // "checkZakTyp1" …: anything but "False" is checked, so without saved settings only the
    // customers with a rental out are listed). The type boxes stay hidden until
    // FillCustomerTypeChecks names them.
    explicit Tpanel_zakaznici(QWidget *parent = nullptr);

    // Texts of the section "panCustomers".
    void Jazyk(const QString &languageFile) override;

    // Hides every type box; then, while the database is connected, shows the box of each
    // customer type (box n stands for the type with ID n) with its name and fits the panel to
    // them, at least 145 pixels tall and 16 more for each type after the first. Not
    // connected: the size stays.
    void FillCustomerTypeChecks();
    // The same with the names given by ID.
    void FillCustomerTypeChecks(const QMap<int, QString> &types);

    // The filter as the panel shows it.
    TCustomersFilter Filter() const;
    // Writes the states of the boxes for SaveSettings ("panelCustomers", "checkZakVypujceno",
    // then "checkZakTyp1" …).
    void WriteChecks(TIniFile &ini) const override;

    // The box of a type ID (made when first asked for); null for an ID below 1.
    QCheckBox *checkZakTyp(int id);

    QLabel *lblSearch = nullptr;
    QLineEdit *editSearchCustomers = nullptr;
    QCheckBox *checkZakVypujceno = nullptr;
    QLabel *lblTypZak = nullptr;

signals:
    // The search text changed or a box was clicked: the list is rebuilt at once.
    void FilterChanged();

private:
    void editSearchCustomersChange();

    QMap<int, QCheckBox *> m_types;
    QVBoxLayout *m_typeLayout = nullptr;
};
