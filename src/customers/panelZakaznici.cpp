/*
 * Keeps the customer list's filter: a search text, an "only with a rental out" box and one box for
 * each customer type. Every change emits FilterChanged. Type boxes are created on demand, in
 * m_types in ID order, and stay once made, so a type that disappears and comes back keeps its
 * tick. FillCustomerTypeChecks shows only the types the database lists. Filter turns each unticked
 * box into a hidden type. WriteChecks saves each box's state under its object name, and savedCheck
 * reads it back when the box is created.
 */
#include "customers/panelZakaznici.h"

#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "data/datm_zakaznik.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The settings section for the boxes' states.
const QString settingsSection = QStringLiteral("panelCustomers");
// Each type box is named with this prefix and its ID, for example "checkZakTyp3".
const QString typePrefix = QStringLiteral("checkZakTyp");
// The panel's height when one customer type is shown.
constexpr int baseHeight = 145;

// Restored as the settings left it; a box never saved is ticked.
bool savedCheck(const QString &name)
{
    return TIniFile(SettingsFilePath()).ReadBoolF(settingsSection, name);
}
} // namespace

Tpanel_zakaznici::Tpanel_zakaznici(QWidget *parent)
    : TFloatingPanel(parent)
{
    setObjectName(QStringLiteral("panel_zakaznici"));
    setWindowTitle(QStringLiteral("Zákazníci - filtry"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);

    lblSearch = new QLabel(QStringLiteral("Vyhledat:"), this);
    // The caption names every field searched: it wraps rather than widening the panel.
    lblSearch->setWordWrap(true);
    editSearchCustomers = new QLineEdit(this);
    editSearchCustomers->setObjectName(QStringLiteral("editSearchCustomers"));
    // The search text is at most 20 characters long.
    editSearchCustomers->setMaxLength(20);
    editSearchCustomers->setClearButtonEnabled(true);
    lblSearch->setBuddy(editSearchCustomers);
    // Every keystroke or clear emits FilterChanged, and the list is rebuilt each time.
    connect(editSearchCustomers, &QLineEdit::textChanged, this, &Tpanel_zakaznici::editSearchCustomersChange);
    layout->addWidget(lblSearch);
    layout->addWidget(editSearchCustomers);

    checkZakVypujceno = new QCheckBox(QStringLiteral("Pouze s platnou vypůjčkou"), this);
    checkZakVypujceno->setObjectName(QStringLiteral("checkZakVypujceno"));
    checkZakVypujceno->setChecked(savedCheck(checkZakVypujceno->objectName()));
    // clicked fires only on the user's clicks, so restoring the saved state above emits no change.
    connect(checkZakVypujceno, &QCheckBox::clicked, this, &Tpanel_zakaznici::editSearchCustomersChange);
    layout->addWidget(checkZakVypujceno);
    layout->addSpacing(4);

    lblTypZak = new QLabel(QStringLiteral("Typy zákazníka"), this);
    QFont bold = lblTypZak->font();
    bold.setBold(true);
    lblTypZak->setFont(bold);
    layout->addWidget(lblTypZak);
    m_typeLayout = new QVBoxLayout;
    m_typeLayout->setContentsMargins(6, 0, 0, 0);
    m_typeLayout->setSpacing(0);
    layout->addLayout(m_typeLayout);
    layout->addStretch();

    // Boxes 1 to TypeBoxes exist from the start, hidden, with their saved states.
    for (int n = 1; n <= TypeBoxes; ++n)
        checkZakTyp(n);
    FitToContent(baseHeight);
}

QCheckBox *Tpanel_zakaznici::checkZakTyp(int id)
{
    // IDs below 1 get no box, and FillCustomerTypeChecks skips them.
    if (id < 1)
        return nullptr;
    // value() gives null for an ID that has no box yet.
    if (QCheckBox *known = m_types.value(id))
        return known;
    auto *check = new QCheckBox(this);
    check->setObjectName(typePrefix + QString::number(id));
    check->setFixedHeight(16);
    check->setChecked(savedCheck(check->objectName()));
    check->hide();
    connect(check, &QCheckBox::clicked, this, &Tpanel_zakaznici::editSearchCustomersChange);
    // In ID order.
    int position = 0;
    // The position is the number of existing IDs below the new one: with boxes 1, 2 and 5, ID 3
    // goes to position 2.
    for (auto other = m_types.constBegin(); other != m_types.constEnd() && other.key() < id; ++other)
        ++position;
    m_typeLayout->insertWidget(position, check);
    // The new box enters the map only after its position has been counted, so it does not count
    // itself.
    m_types.insert(id, check);
    return check;
}

void Tpanel_zakaznici::editSearchCustomersChange()
{
    emit FilterChanged();
}

void Tpanel_zakaznici::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("panCustomers");
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    lblSearch->setText(text("Find1"));
    checkZakVypujceno->setText(text("check1"));
    lblTypZak->setText(text("TypZak"));
    // The new texts may wrap differently, so the panel refits.
    FitToContent();
}

void Tpanel_zakaznici::FillCustomerTypeChecks()
{
    // While disconnected, every type box is hidden and the list of types is not read.
    if (!Settings.Database.Connected) {
        for (QCheckBox *check : std::as_const(m_types))
            check->hide();
        return;
    }
    QMap<int, QString> types;
    // A lost database disconnects; the boxes are hidden then.
    if (!RunDatabaseWork([&] { types = DataModule_zakaznik().CustomerTypeNames(); })) {
        for (QCheckBox *check : std::as_const(m_types))
            check->hide();
        return;
    }
    FillCustomerTypeChecks(types);
}

void Tpanel_zakaznici::FillCustomerTypeChecks(const QMap<int, QString> &types)
{
    // All boxes are hidden first, so types no longer listed stay hidden but keep their ticks.
    for (QCheckBox *check : std::as_const(m_types))
        check->hide();
    for (auto type = types.constBegin(); type != types.constEnd(); ++type) {
        QCheckBox *check = checkZakTyp(type.key());
        if (!check)
            continue;
        check->setText(type.value());
        check->show();
    }
    // The usual height, 16 pixels more for each type after the first, or more where the
    // content needs it.
    FitToContent(baseHeight + 16 * qMax(0, int(types.size()) - 1));
}

TCustomersFilter Tpanel_zakaznici::Filter() const
{
    TCustomersFilter filter;
    // A box that is unticked but hidden still hides its type.
    for (auto check = m_types.constBegin(); check != m_types.constEnd(); ++check)
        if (!check.value()->isChecked())
            filter.HiddenTypes.insert(check.key());
    filter.OnlyRented = checkZakVypujceno->isChecked();
    // The search text is passed on exactly as typed, without trimming.
    filter.Search = editSearchCustomers->text();
    return filter;
}

void Tpanel_zakaznici::WriteChecks(TIniFile &ini) const
{
    // Each state is stored under the box's object name, the name savedCheck reads when the box is
    // next created.
    ini.WriteBool(settingsSection, checkZakVypujceno->objectName(), checkZakVypujceno->isChecked());
    for (auto check = m_types.constBegin(); check != m_types.constEnd(); ++check)
        ini.WriteBool(settingsSection, check.value()->objectName(), check.value()->isChecked());
}
