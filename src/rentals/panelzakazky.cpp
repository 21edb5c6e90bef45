/*
 * Builds the rentals filter panel: a caption, six customer-type check boxes and three search
 * fields stacked in one column, with every box click and every text change re-emitting
 * FilterChanged. The constructor restores the boxes' checked states from the settings file but
 * leaves the boxes hidden. FillCustomerTypeChecks later shows and names as many boxes as there are
 * type names, and WriteChecks stores the states back under the same keys. Filter reads the widgets
 * afresh on each call, so nothing is cached between calls.
 */
#include "rentals/panelzakazky.h"

#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "data/datm_zakaznik.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Shared by the constructor's reads and WriteChecks' writes, so checked states round-trip; the
// language texts live under the different section "panRents".
const QString settingsSection = QStringLiteral("panelRents");
// Height given to FitToContent when at most one type box shows; FillCustomerTypeChecks adds 16 for
// each further box.
constexpr int baseHeight = 200;

// Keys are one-based: box index 0 in checkVypZakTyp uses checkKey(1), "checkZakTyp1".
QString checkKey(int n)
{
    return QStringLiteral("checkZakTyp%1").arg(n);
}
} // namespace

Tpanel_zakazky::Tpanel_zakazky(QWidget *parent)
    : TFloatingPanel(parent)
{
    setObjectName(QStringLiteral("panel_zakazky"));
    setWindowTitle(QStringLiteral("Zakázky - filtry"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(0);

    lblTypZak = new QLabel(QStringLiteral("Typ zákazníka:"), this);
    layout->addWidget(lblTypZak);
    const TIniFile ini(SettingsFilePath());
    for (int n = 1; n <= TypeCount; ++n) {
        QCheckBox *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("checkVypZakTyp%1").arg(n));
        box->setChecked(ini.ReadBoolF(settingsSection, checkKey(n)));
        box->setFixedHeight(16);
        // Stays hidden until FillCustomerTypeChecks gives it a type name, yet its restored checked
        // state still counts in Filter.
        box->hide();
        connect(box, &QCheckBox::clicked, this, &Tpanel_zakazky::FilterChanged);
        checkVypZakTyp[n - 1] = box;
        layout->addWidget(box);
    }

    // Adds 8 pixels of space, the caption, 2 pixels, then the field; the label is the field's
    // buddy so its mnemonic moves focus there.
    const auto search = [this, layout](QLabel *&label, QLineEdit *&edit, const QString &caption, int n) {
        layout->addSpacing(8);
        label = new QLabel(caption, this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("editSearchRents%1").arg(n));
        edit->setClearButtonEnabled(true);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addSpacing(2);
        layout->addWidget(edit);
        connect(edit, &QLineEdit::textChanged, this, &Tpanel_zakazky::FilterChanged);
    };
    search(lblSearchRents1, editSearchRents1, QStringLiteral("Vyhledat dle vypůjčitele:"), 1);
    search(lblSearchRents2, editSearchRents2, QStringLiteral("Vyhledat dle zboží:"), 2);
    search(lblSearchRents3, editSearchRents3, QStringLiteral("Vyhledat dle evid. čísla:"), 3);
    // Evidence numbers are whole numbers: the field takes digits only.
    editSearchRents3->setMaxLength(10);
    // The validator is parented to the field and goes with it; "[0-9]*" also accepts an empty
    // text, so the field can still be cleared.
    editSearchRents3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editSearchRents3));
    layout->addStretch();
    FitToContent(baseHeight);
}

void Tpanel_zakazky::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("panRents");
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    lblTypZak->setText(text("TypZak"));
    lblSearchRents1->setText(text("Find1"));
    lblSearchRents2->setText(text("Find2"));
    lblSearchRents3->setText(text("Find3"));
    FitToContent();
}

void Tpanel_zakazky::FillCustomerTypeChecks()
{
    // Without a connection every box is hidden and no query runs.
    if (!Settings.Database.Connected) {
        for (QCheckBox *box : checkVypZakTyp)
            box->hide();
        return;
    }
    QStringList names;
    // The boxes change only when the database work succeeds; on failure they keep their previous
    // texts and visibility.
    if (RunDatabaseWork([&] { names = DataModule_zakaznik().CustomerTypeNames().values(); }))
        FillCustomerTypeChecks(names);
}

void Tpanel_zakazky::FillCustomerTypeChecks(const QStringList &typeNames)
{
    // A type beyond the sixth has no box.
    const int shown = qMin(int(typeNames.size()), TypeCount);
    for (int i = 0; i < TypeCount; ++i) {
        QCheckBox *box = checkVypZakTyp[i];
        // With three names, boxes 0 to 2 show those names, boxes 3 to 5 hide, and the requested
        // height is 200 + 16 × 2 = 232.
        box->setVisible(i < shown);
        if (i < shown)
            box->setText(typeNames.at(i));
    }
    // The usual height, 16 pixels more for each type after the first, or more where the
    // content needs it.
    FitToContent(baseHeight + 16 * qMax(0, shown - 1));
}

TRentFilter Tpanel_zakazky::Filter() const
{
    TRentFilter filter;
    // Hidden boxes are read as well, so a restored checked state still filters.
    for (int i = 0; i < TypeCount; ++i)
        filter.CustomerTypes[i] = checkVypZakTyp[i]->isChecked();
    filter.Borrower = editSearchRents1->text();
    filter.Goods = editSearchRents2->text();
    filter.EvidCislo = editSearchRents3->text();
    return filter;
}

void Tpanel_zakazky::WriteChecks(TIniFile &ini) const
{
    // All six states are written, the hidden boxes' included.
    for (int n = 1; n <= TypeCount; ++n)
        ini.WriteBool(settingsSection, checkKey(n), checkVypZakTyp[n - 1]->isChecked());
}
