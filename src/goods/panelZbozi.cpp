/*
 * Builds the floating goods filter panel: a search line above a tool box with one page of goods
 * state boxes and one page of goods type boxes. Boxes are kept in maps keyed by code ID and are
 * made on demand by box, which restores each tick from settings, hides the box and places it in ID
 * order. FillGoodsFilterChecks then shows and names only the codes it is given. Typing or clicking
 * a box emits FilterChanged, Filter turns the panel into a TGoodsFilter, and WriteChecks stores
 * the ticks back under the same object names.
 */
#include "goods/panelZbozi.h"

#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBox>
#include <QVBoxLayout>

namespace {
const QString settingsSection = QStringLiteral("panelGoods");
const QString statePrefix = QStringLiteral("checkZboziStav");
const QString typePrefix = QStringLiteral("checkZboziTyp");

QVBoxLayout *pageLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    // The stretch is added first, and boxes are inserted at positions before it, so they stay
    // packed at the top of the page.
    layout->addStretch();
    return layout;
}

// Gives the IDs of the unticked boxes, hidden ones included. A box whose code is not listed
// therefore still filters by its tick.
QSet<int> unchecked(const QMap<int, QCheckBox *> &boxes)
{
    QSet<int> ids;
    for (auto box = boxes.constBegin(); box != boxes.constEnd(); ++box)
        if (!box.value()->isChecked())
            ids.insert(box.key());
    return ids;
}
} // namespace

Tpanel_zbozi::Tpanel_zbozi(QWidget *parent)
    : TFloatingPanel(parent)
{
    setObjectName(QStringLiteral("panel_zbozi"));
    setWindowTitle(QStringLiteral("Zboží - filtry"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);

    lblSearch = new QLabel(QStringLiteral("Vyhledat:"), this);
    editSearchOrder = new QLineEdit(this);
    editSearchOrder->setObjectName(QStringLiteral("editSearchOrder"));
    editSearchOrder->setClearButtonEnabled(true);
    lblSearch->setBuddy(editSearchOrder);
    connect(editSearchOrder, &QLineEdit::textChanged, this, &Tpanel_zbozi::editSearchOrderChange);
    layout->addWidget(lblSearch);
    layout->addWidget(editSearchOrder);
    layout->addSpacing(6);

    navPanel = new QToolBox(this);
    navPanel->setObjectName(QStringLiteral("navPanel"));
    pageStavy = new QWidget(navPanel);
    pageTypy = new QWidget(navPanel);
    m_stateLayout = pageLayout(pageStavy);
    m_typeLayout = pageLayout(pageTypy);
    navPanel->addItem(pageStavy, QString());
    navPanel->addItem(pageTypy, QString());
    layout->addWidget(navPanel);
    layout->addStretch();

    // The first StateBoxes and TypeBoxes boxes are made at once. Their saved ticks are thus known,
    // and go into Filter and WriteChecks, before the database is read.
    for (int n = 1; n <= StateBoxes; ++n)
        checkZboziStav(n);
    for (int n = 1; n <= TypeBoxes; ++n)
        checkZboziTyp(n);
    // With empty lists every box stays hidden, and the heights are set as for two codes.
    FillGoodsFilterChecks({}, {});
    navPanel->setItemText(0, QStringLiteral("1: ") + m_stavZbozi);
    navPanel->setItemText(1, QStringLiteral("2: ") + m_typZbozi);
}

QCheckBox *Tpanel_zbozi::box(QMap<int, QCheckBox *> &boxes, QVBoxLayout *page, const QString &prefix, int id)
{
    // An ID that already has a box gets that box back, so a repeated ID never makes a second one.
    if (QCheckBox *known = boxes.value(id))
        return known;
    auto *check = new QCheckBox(page->parentWidget());
    check->setObjectName(prefix + QString::number(id));
    check->setFixedHeight(16);
    // Restored as the settings left it; a box never saved is ticked.
    check->setChecked(TIniFile(SettingsFilePath()).ReadBoolF(settingsSection, check->objectName()));
    check->hide();
    // Only clicks are connected, not toggles, so restoring the tick from settings emits no
    // FilterChanged.
    connect(check, &QCheckBox::clicked, this, &Tpanel_zbozi::editSearchOrderChange);
    // In ID order, before the closing stretch.
    int position = 0;
    for (auto other = boxes.constBegin(); other != boxes.constEnd() && other.key() < id; ++other)
        ++position;
    page->insertWidget(position, check);
    boxes.insert(id, check);
    return check;
}

QCheckBox *Tpanel_zbozi::checkZboziStav(int id)
{
    // IDs of 0 or less get no box. Both filling loops skip them.
    return id > 0 ? box(m_states, m_stateLayout, statePrefix, id) : nullptr;
}

QCheckBox *Tpanel_zbozi::checkZboziTyp(int id)
{
    return id > 0 ? box(m_types, m_typeLayout, typePrefix, id) : nullptr;
}

void Tpanel_zbozi::editSearchOrderChange()
{
    emit FilterChanged();
}

void Tpanel_zbozi::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("panGoods");
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    lblSearch->setText(text("Find1"));
    m_stavZbozi = text("StavZbozi");
    m_typZbozi = text("TypZbozi");
    navPanel->setItemText(0, QStringLiteral("1: ") + m_stavZbozi);
    navPanel->setItemText(1, QStringLiteral("2: ") + m_typZbozi);
    // The panel is fitted again because the new texts may be wider or narrower.
    FitToContent();
}

void Tpanel_zbozi::FillGoodsFilterChecks()
{
    QMap<int, QString> states, types;
    // A lost database disconnects; the boxes are hidden then.
    if (Settings.Database.Connected
        && !RunDatabaseWork([&] {
               states = GoodsStateNames();
               types = GoodsTypeNames();
           })) {
        states.clear();
        types.clear();
    }
    FillGoodsFilterChecks(states, types);
}

void Tpanel_zbozi::FillGoodsFilterChecks(const QMap<int, QString> &states, const QMap<int, QString> &types)
{
    // Everything is hidden first, so a code no longer in the lists loses its box from view.
    for (QCheckBox *check : std::as_const(m_states))
        check->hide();
    for (QCheckBox *check : std::as_const(m_types))
        check->hide();
    for (auto state = states.constBegin(); state != states.constEnd(); ++state) {
        QCheckBox *check = checkZboziStav(state.key());
        if (!check)
            continue;
        check->setText(state.value());
        check->show();
    }
    for (auto type = types.constBegin(); type != types.constEnd(); ++type) {
        QCheckBox *check = checkZboziTyp(type.key());
        if (!check)
            continue;
        check->setText(type.value());
        check->show();
    }
    // Example: 5 states and 3 types give more = 3, so the pane is 163 pixels and the panel at
    // least 238. With two codes or fewer, more is 0.
    const int more = qMax(0, int(qMax(states.size(), types.size())) - 2);
    navPanel->setFixedHeight(115 + 16 * more);
    // The usual height, or more where the content needs it.
    FitToContent(190 + 16 * more);
}

TGoodsFilter Tpanel_zbozi::Filter() const
{
    TGoodsFilter filter;
    filter.HiddenStates = unchecked(m_states);
    filter.HiddenTypes = unchecked(m_types);
    // The search text is passed on exactly as typed.
    filter.Search = editSearchOrder->text();
    return filter;
}

void Tpanel_zbozi::WriteChecks(TIniFile &ini) const
{
    // Every box made so far is written, hidden ones included, so ticks of codes not listed now are
    // kept.
    for (auto check = m_states.constBegin(); check != m_states.constEnd(); ++check)
        ini.WriteBool(settingsSection, check.value()->objectName(), check.value()->isChecked());
    for (auto check = m_types.constBegin(); check != m_types.constEnd(); ++check)
        ini.WriteBool(settingsSection, check.value()->objectName(), check.value()->isChecked());
}
