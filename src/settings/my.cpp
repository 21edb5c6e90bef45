/*
 * Builds the lessor dialog and moves data between it, Settings and the lessor's database row. The
 * first tab holds the shop's details, contacts, three bank accounts, VAT and due-period fields and
 * a logo preview; the second holds the legal text and the contract text templates. Each show
 * started by the program runs FormActivate, which reloads every field and rebuilds both template
 * lists. Template changes go through runEditor or the data module, and each is followed by
 * ZobrazTypySmlouv. btnSaveClick checks the VAT rate, due period and accounts, then writes the
 * row, then Settings, then closes; the VAT-payer box writes Settings at once.
 */
#include "settings/my.h"

#include "app/bankaccount.h"
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/globalres.h"
#include "app/textlimit.h"
#include "app/texttemplate.h"
#include "rentals/textSmlouvy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Section of the language file that holds this window's texts, used by Jazyk and text().
const QString section = QStringLiteral("frmOurCompany");
// The logo preview box in pixels; the frame around it is two pixels larger on each axis to leave a
// one-pixel border.
constexpr int LogoWidth = 130, LogoHeight = 90;

// Trims whitespace, then parses base-10: " 21 " gives 21, while "21.5", "abc" or an empty string
// give nullopt.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

// Out-of-range rates are replaced rather than refused: "21" gives 21, "150" or "-5" give 19, ""
// gives 19 and "x" gives nullopt, which makes btnSaveClick refuse the save.
std::optional<int> VatRateFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 19;
    const std::optional<int> rate = wholeNumber(text);
    if (!rate)
        return std::nullopt;
    return *rate < 0 || *rate > 100 ? 19 : *rate;
}

// Both bounds are inclusive, so "0" is accepted; "-1" or MaxDueDays + 1 give nullopt, unlike the
// VAT rate, which is clamped to a default.
std::optional<int> DueDaysFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 30;
    const std::optional<int> days = wholeNumber(text);
    if (!days || *days < 0 || *days > MaxDueDays)
        return std::nullopt;
    return days;
}

// m_data is owned here and built on the shared main data module; widgets are parented to the
// dialog, so Qt deletes them with it.
Tfrm_my::Tfrm_my(TDataModule_main &main, QWidget *parent)
    : QDialog(parent), m_main(main), m_data(std::make_unique<TDataModule_my>(main))
{
    setObjectName(QStringLiteral("frm_my"));
    // The default runs the editor's own modal loop and passes back its QDialog result code;
    // runEditor rebuilds the lists only on QDialog::Accepted.
    RunEditor = [](Tfrm_TextSmlouvy &editor) { return editor.exec(); };
    tabs = new QTabWidget(this);
    tab1 = new QWidget(tabs);
    tab2 = new QWidget(tabs);
    tabs->addTab(tab1, QStringLiteral("Údaje"));
    tabs->addTab(tab2, QStringLiteral("Texty"));

    // Each edit gets an object name, so it can be found by name, and a maximum length taken from
    // TLessorLimits.
    const auto edit = [](QWidget *parent, const char *name, int maxLength) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        return e;
    };
    using L = TLessorLimits;
    // A group's edits one under another, each with its label on the left; returns the grid.
    const auto labelledRows = [](QGroupBox *group, const QList<QPair<QLabel **, QLineEdit *>> &rows) {
        // Labels are created here and stored through the QLabel** into the lbl members, so those
        // members are set only once this call returns; Jazyk, which writes their texts, runs at
        // the end of the constructor.
        auto *g = new QGridLayout(group);
        for (int i = 0; i < rows.size(); ++i) {
            *rows[i].first = new QLabel(group);
            (*rows[i].first)->setBuddy(rows[i].second);
            g->addWidget(*rows[i].first, i, 0);
            g->addWidget(rows[i].second, i, 1);
        }
        return g;
    };

    // Basic details
    grpZakladni = new QGroupBox(tab1);
    editFirma = edit(grpZakladni, "editFirma", L::Nazev);
    editJmeno = edit(grpZakladni, "editJmeno", L::Jmeno);
    editIco = edit(grpZakladni, "editIco", L::Ico);
    editDic = edit(grpZakladni, "editDic", L::Dic);
    editUlice = edit(grpZakladni, "editUlice", L::Ulice);
    editCislo = edit(grpZakladni, "editCislo", L::Cislo);
    editMesto = edit(grpZakladni, "editMesto", L::Mesto);
    editPsc = edit(grpZakladni, "editPsc", L::Psc);
    labelledRows(grpZakladni, {{&lblFirma, editFirma}, {&lblJmeno, editJmeno}, {&lblIco, editIco}, {&lblDic, editDic},
                               {&lblUlice, editUlice}, {&lblCislo, editCislo}, {&lblMesto, editMesto}, {&lblPsc, editPsc}});

    // Contacts
    grpKontakt = new QGroupBox(tab1);
    editTel1 = edit(grpKontakt, "editTel1", L::Tel);
    editTel2 = edit(grpKontakt, "editTel2", L::Tel);
    editTel3 = edit(grpKontakt, "editTel3", L::Tel);
    editEmail = edit(grpKontakt, "editEmail", L::Email);
    editWeb = edit(grpKontakt, "editWeb", L::Web);
    // Row 5 is the empty row below the five contact rows; giving it the stretch keeps the contacts
    // at the top of the group.
    labelledRows(grpKontakt,
                 {{&lblTel1, editTel1}, {&lblTel2, editTel2}, {&lblTel3, editTel3}, {&lblEmail, editEmail}, {&lblWeb, editWeb}})
        ->setRowStretch(5, 1);

    // Bank accounts
    grpBanka = new QGroupBox(tab1);
    lblPopisUctu = new QLabel(grpBanka);
    lblCisloUctu = new QLabel(grpBanka);
    editPopisU1 = edit(grpBanka, "editPopisU1", L::UcetPopis);
    editPopisU2 = edit(grpBanka, "editPopisU2", L::UcetPopis);
    editPopisU3 = edit(grpBanka, "editPopisU3", L::UcetPopis);
    editCisloU1 = edit(grpBanka, "editCisloU1", L::UcetCislo);
    editCisloU2 = edit(grpBanka, "editCisloU2", L::UcetCislo);
    editCisloU3 = edit(grpBanka, "editCisloU3", L::UcetCislo);
    {
        auto *g = new QGridLayout(grpBanka);
        g->addWidget(lblPopisUctu, 0, 1);
        g->addWidget(lblCisloUctu, 0, 2);
        QLineEdit *popis[] = {editPopisU1, editPopisU2, editPopisU3};
        QLineEdit *cislo[] = {editCisloU1, editCisloU2, editCisloU3};
        // Row 0 holds the two column headers, and accounts 1 to 3 go in rows 1 to 3 with a
        // numbered label; column stretch 1 and 2 gives the account number two thirds of the spare
        // width.
        for (int i = 0; i < 3; ++i) {
            g->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), grpBanka), i + 1, 0);
            g->addWidget(popis[i], i + 1, 1);
            g->addWidget(cislo[i], i + 1, 2);
        }
        g->setColumnStretch(1, 1);
        g->setColumnStretch(2, 2);
    }

    // VAT and due period
    grpOstatni = new QGroupBox(tab1);
    checkPlatceDPH = new QCheckBox(grpOstatni);
    checkPlatceDPH->setObjectName(QStringLiteral("checkPlatceDPH"));
    lblDPH = new QLabel(grpOstatni);
    // Six characters cap the VAT and due-period fields; their values are parsed only when saving.
    editDPH = edit(grpOstatni, "editDPH", 6);
    lblSplatnostFakt = new QLabel(grpOstatni);
    editSplatnostFakt = edit(grpOstatni, "editSplatnostFakt", 6);
    lblDPH->setBuddy(editDPH);
    lblSplatnostFakt->setBuddy(editSplatnostFakt);
    {
        auto *g = new QGridLayout(grpOstatni);
        g->addWidget(checkPlatceDPH, 0, 0, 1, 2);
        g->addWidget(lblDPH, 1, 0);
        g->addWidget(editDPH, 1, 1);
        g->addWidget(lblSplatnostFakt, 2, 0);
        g->addWidget(editSplatnostFakt, 2, 1);
        g->setRowStretch(3, 1);
    }

    // Logo
    grpLogo = new QGroupBox(tab1);
    imgLogo = new QLabel(grpLogo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(LogoWidth, LogoHeight);
    lblPixels = new QLabel(grpLogo);
    btnVybrat = new QPushButton(grpLogo);
    btnVybrat->setObjectName(QStringLiteral("btnVybrat"));
    checkUse = new QCheckBox(grpLogo);
    checkUse->setObjectName(QStringLiteral("checkUse"));
    checkStretch = new QCheckBox(grpLogo);
    checkStretch->setObjectName(QStringLiteral("checkStretch"));
    checkCenter = new QCheckBox(grpLogo);
    checkCenter->setObjectName(QStringLiteral("checkCenter"));
    {
        // The logo's place stays marked when there is no logo to show.
        auto *frame = new QFrame(grpLogo);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFixedSize(LogoWidth + 2, LogoHeight + 2);
        // The image label is placed by hand at (1,1) inside the frame and kept out of any layout,
        // so it keeps its fixed size inside the border; the frame spans all five rows of the
        // right-hand controls.
        imgLogo->setParent(frame);
        imgLogo->move(1, 1);
        auto *g = new QGridLayout(grpLogo);
        g->addWidget(frame, 0, 0, 5, 1, Qt::AlignTop);
        g->addWidget(btnVybrat, 0, 1);
        g->addWidget(lblPixels, 1, 1);
        g->addWidget(checkUse, 2, 1);
        g->addWidget(checkStretch, 3, 1);
        g->addWidget(checkCenter, 4, 1);
        g->setColumnStretch(1, 1);
    }

    {
        // Details and contacts sit on the left, the logo and the VAT group on the right, and the
        // bank accounts span both columns at the bottom.
        auto *g = new QGridLayout(tab1);
        g->addWidget(grpZakladni, 0, 0);
        g->addWidget(grpKontakt, 1, 0);
        g->addWidget(grpLogo, 0, 1);
        g->addWidget(grpOstatni, 1, 1);
        g->addWidget(grpBanka, 2, 0, 1, 2);
    }

    // Second tab: the legal text and the contract templates.
    grpTextZakon = new QGroupBox(tab2);
    memoTextZakon = new QPlainTextEdit(grpTextZakon);
    memoTextZakon->setObjectName(QStringLiteral("memoTextZakon"));
    new TTextLimit(memoTextZakon, L::Text);
    memoTextZakon->setMaximumHeight(110);
    lblTextZakonInfo = new QLabel(grpTextZakon);
    lblTextZakonInfo->setWordWrap(true);
    {
        auto *v = new QVBoxLayout(grpTextZakon);
        v->addWidget(memoTextZakon);
        v->addWidget(lblTextZakonInfo);
    }
    grpTextSmlouva = new QGroupBox(tab2);
    lblTextSmlouvaPopis = new QLabel(grpTextSmlouva);
    comboPopisSmlouvy = new QComboBox(grpTextSmlouva);
    comboPopisSmlouvy->setObjectName(QStringLiteral("comboPopisSmlouvy"));
    lblTextSmlouvaText = new QLabel(grpTextSmlouva);
    richTextSmlouvy = new QPlainTextEdit(grpTextSmlouva);
    richTextSmlouvy->setObjectName(QStringLiteral("richTextSmlouvy"));
    // The template text is only displayed here; it can be changed only through the editor dialog
    // that runEditor opens.
    richTextSmlouvy->setReadOnly(true);
    btnNovaSmlouva = new QPushButton(grpTextSmlouva);
    btnUpravSmlouvu = new QPushButton(grpTextSmlouva);
    btnSmazSmlouvu = new QPushButton(grpTextSmlouva);
    lblStandardTextSmlouva = new QLabel(grpTextSmlouva);
    // Picks the template stored as Settings.DefaultTextContract on save; both combos are filled
    // from m_texts in the same order, so an index in either maps straight to m_texts.
    comboPopisSmlouvy2 = new QComboBox(grpTextSmlouva);
    comboPopisSmlouvy2->setObjectName(QStringLiteral("comboPopisSmlouvy2"));
    lblTextSmlouvaPopis->setBuddy(comboPopisSmlouvy);
    lblStandardTextSmlouva->setBuddy(comboPopisSmlouvy2);
    {
        auto *g = new QGridLayout(grpTextSmlouva);
        g->addWidget(lblTextSmlouvaPopis, 0, 0);
        g->addWidget(comboPopisSmlouvy, 0, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(btnNovaSmlouva);
        buttons->addWidget(btnUpravSmlouvu);
        buttons->addWidget(btnSmazSmlouvu);
        g->addLayout(buttons, 0, 2);
        g->addWidget(lblTextSmlouvaText, 1, 0, Qt::AlignTop);
        g->addWidget(richTextSmlouvy, 1, 1, 1, 2);
        g->addWidget(lblStandardTextSmlouva, 2, 0);
        g->addWidget(comboPopisSmlouvy2, 2, 1);
        g->setColumnStretch(1, 1);
        g->setRowStretch(1, 1);
    }
    {
        auto *v = new QVBoxLayout(tab2);
        v->addWidget(grpTextZakon);
        v->addWidget(grpTextSmlouva, 1);
    }

    // As the default button, Save is triggered by Enter in any line edit and runs btnSaveClick
    // with its checks.
    btnSave = new QPushButton(QStringLiteral("Uložit"), this);
    btnCancel = new QPushButton(QStringLiteral("Storno"), this);
    btnSave->setDefault(true);
    auto *buttons = NewButtonRow({btnSave, btnCancel});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &Tfrm_my::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnVybrat, &QPushButton::clicked, this, &Tfrm_my::btnVybratClick);
    connect(checkStretch, &QCheckBox::clicked, this, &Tfrm_my::checkStretchClick);
    // Stretch and centre both only redraw the preview; the logo settings are stored only by
    // btnSaveClick.
    connect(checkCenter, &QCheckBox::clicked, this, &Tfrm_my::checkStretchClick);
    connect(checkPlatceDPH, &QCheckBox::clicked, this, &Tfrm_my::checkPlatceDPHClick);
    // ZobrazTypySmlouv blocks this signal while it rebuilds and refreshes the text itself, so this
    // slot covers only the user's choices.
    connect(comboPopisSmlouvy, &QComboBox::currentIndexChanged, this, &Tfrm_my::comboPopisSmlouvyChange);
    connect(btnNovaSmlouva, &QPushButton::clicked, this, &Tfrm_my::btnNovaSmlouvaClick);
    connect(btnUpravSmlouvu, &QPushButton::clicked, this, &Tfrm_my::btnUpravSmlouvuClick);
    connect(btnSmazSmlouvu, &QPushButton::clicked, this, &Tfrm_my::btnSmazSmlouvuClick);
    // Captions are set now so the widgets have texts before the first show; FormActivate sets them
    // again on each showing.
    Jazyk(Settings.Language);
}

Tfrm_my::~Tfrm_my() = default;

// Looks up the key in the language file last passed to Jazyk, opening a TLanguageFile on each
// call.
QString Tfrm_my::text(const char *key) const
{
    return TLanguageFile(m_language).Text(section, QLatin1String(key));
}

QString Tfrm_my::minOneRecordText() const
{
    return TLanguageFile(m_language).Text(QStringLiteral("CommonStrings"), QStringLiteral("STR_MINONERECORD"));
}

// Remembers the file for text(), minOneRecordText() and the template editor, then relabels every
// control of both tabs.
void Tfrm_my::Jazyk(const QString &languageFile)
{
    m_language = languageFile;
    const TLanguageFile file(languageFile);
    const auto t = [&file](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(t("Caption"));
    tabs->setTabText(0, t("Tab1"));
    tabs->setTabText(1, t("Tab2"));
    grpZakladni->setTitle(t("ZakladniUdaje"));
    lblFirma->setText(t("Firma"));
    lblJmeno->setText(t("Jmeno"));
    lblIco->setText(t("Ico"));
    lblDic->setText(t("Dic"));
    lblUlice->setText(t("Ulice"));
    lblCislo->setText(t("Cislo"));
    lblMesto->setText(t("Mesto"));
    lblPsc->setText(t("Psc"));
    grpKontakt->setTitle(t("Kontakt"));
    lblTel1->setText(t("Tel1"));
    lblTel2->setText(t("Tel2"));
    lblTel3->setText(t("Tel3"));
    lblEmail->setText(t("Mail"));
    lblWeb->setText(t("Web"));
    grpBanka->setTitle(t("Banka"));
    lblPopisUctu->setText(t("PopisUctu"));
    lblCisloUctu->setText(t("CisloUctu"));
    grpOstatni->setTitle(t("Ostatni"));
    checkPlatceDPH->setText(t("PlatceDph"));
    lblDPH->setText(t("Dph"));
    lblSplatnostFakt->setText(t("SplatnostFakt"));
    grpLogo->setTitle(t("Logo"));
    lblPixels->setText(t("Pixels"));
    btnVybrat->setText(t("btnVybrat"));
    btnVybrat->setToolTip(t("Pixels"));
    checkUse->setText(t("LogoUse"));
    checkStretch->setText(t("LogoStretch"));
    checkCenter->setText(t("LogoCenter"));
    grpTextZakon->setTitle(t("TextZakon"));
    lblTextZakonInfo->setText(t("TextZakonInfo"));
    grpTextSmlouva->setTitle(t("TextSmlouva"));
    lblTextSmlouvaPopis->setText(t("TextSmlouvaPopis"));
    lblTextSmlouvaText->setText(t("TextSmlouvaText"));
    lblStandardTextSmlouva->setText(t("StandardTextSmlouva"));
    btnNovaSmlouva->setText(t("btnAdd"));
    btnUpravSmlouvu->setText(t("btnEdit"));
    btnSmazSmlouvu->setText(t("btnDel"));
    btnSave->setText(t("btnSave"));
    btnCancel->setText(t("btnStorno"));
}

// Spontaneous show events come from the window system, for example on restoring a minimised
// window; skipping them keeps typed but unsaved values, while a show started by the program
// reloads everything.
void Tfrm_my::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// Discards any unsaved edits. The stretch and centre boxes are set before showLogo because it
// reads them; checkUse is set afterwards because it depends on whether the file could be loaded
// into m_logo.
void Tfrm_my::FormActivate()
{
    Jazyk(Settings.Language);
    // Logo, VAT and due period from the settings.
    m_logoPath = Settings.Logo.Path;
    checkStretch->setChecked(Settings.Logo.Stretch);
    checkCenter->setChecked(Settings.Logo.Center);
    showLogo();
    // A setting that says to show a logo whose file is missing or unreadable still leaves the box
    // unchecked, so saving then stores Show as false.
    checkUse->setChecked(!m_logo.isNull() && Settings.Logo.Show);
    checkPlatceDPH->setChecked(Settings.VatPayer);
    editDPH->setText(QString::number(Settings.VatRate));
    editSplatnostFakt->setText(QString::number(Settings.DueDays));

    TLessor lessor;
    RunDatabaseWork([&] {
        // What other workstations saved until now, whether or not their event came yet.
        m_main.RenewSnapshot();
        lessor = m_data->ReadLessor();
        // Clearing m_texts makes ChosenText return nullptr for both combos, so the rebuild shows
        // the first template and takes the default from Settings.DefaultTextContract rather than
        // from the previous showing.
        m_texts.clear();
        ZobrazTypySmlouv();
    });
    editFirma->setText(lessor.NAZEV);
    editJmeno->setText(lessor.JMENO);
    editIco->setText(lessor.ICO);
    editDic->setText(lessor.DIC);
    editUlice->setText(lessor.ULICE);
    editCislo->setText(lessor.CISLO);
    editMesto->setText(lessor.MESTO);
    editPsc->setText(lessor.PSC);
    editTel1->setText(lessor.TEL1);
    editTel2->setText(lessor.TEL2);
    editTel3->setText(lessor.TEL3);
    editEmail->setText(lessor.EMAIL);
    editWeb->setText(lessor.WEB);
    QLineEdit *popis[] = {editPopisU1, editPopisU2, editPopisU3};
    QLineEdit *cislo[] = {editCisloU1, editCisloU2, editCisloU3};
    for (int i = 0; i < 3; ++i) {
        popis[i]->setText(lessor.UCET_POPIS[i]);
        cislo[i]->setText(lessor.UCET_CISLO[i]);
    }
    // The stored legal text goes through ShownLines for display, and btnSaveClick passes the
    // memo's text back through StoredLines.
    memoTextZakon->setPlainText(ShownLines(lessor.TEXT));
    // Each showing starts on the details tab.
    tabs->setCurrentIndex(0);
}

// The pointer points into m_texts and is valid only until m_texts is next reassigned; a combo
// index of -1 (empty list) or one past the list's end gives nullptr.
const TTextSmlouv *Tfrm_my::ChosenText(const QComboBox *combo) const
{
    const int index = combo->currentIndex();
    return index >= 0 && index < m_texts.size() ? &m_texts[index] : nullptr;
}

// The IDs are copied out before m_texts is replaced, because the pointers from ChosenText would
// dangle after that. For example, if template 5 was shown and has since been deleted, no entry
// matches, showIndex stays 0 and the first template is shown.
void Tfrm_my::ZobrazTypySmlouv(int showId)
{
    // What the lists show now stays chosen while it exists: the default when the window
    // opens is the setting's.
    const TTextSmlouv *shown = ChosenText(comboPopisSmlouvy);
    const TTextSmlouv *chosenDefault = ChosenText(comboPopisSmlouvy2);
    if (showId <= 0 && shown)
        showId = shown->ID;
    const int defaultId = chosenDefault ? chosenDefault->ID : Settings.DefaultTextContract;

    m_texts = m_data->TextContracts();
    // Without the blockers, clear() and addItem would fire comboPopisSmlouvyChange on a half-built
    // list; the text is refreshed once, at the end.
    const QSignalBlocker block1(comboPopisSmlouvy), block2(comboPopisSmlouvy2);
    comboPopisSmlouvy->clear();
    comboPopisSmlouvy2->clear();
    int showIndex = 0, defaultIndex = 0;
    for (int i = 0; i < m_texts.size(); ++i) {
        comboPopisSmlouvy->addItem(m_texts[i].Popis);
        comboPopisSmlouvy2->addItem(m_texts[i].Popis);
        if (m_texts[i].ID == showId)
            showIndex = i;
        if (m_texts[i].ID == defaultId)
            defaultIndex = i;
    }
    // An empty list leaves both combos with no selection, which makes ZobrazTextSmlouvy clear the
    // text and disable Edit and Delete.
    comboPopisSmlouvy->setCurrentIndex(m_texts.isEmpty() ? -1 : showIndex);
    comboPopisSmlouvy2->setCurrentIndex(m_texts.isEmpty() ? -1 : defaultIndex);
    ZobrazTextSmlouvy();
}

void Tfrm_my::ZobrazTextSmlouvy()
{
    const TTextSmlouv *chosen = ChosenText(comboPopisSmlouvy);
    // Edit and Delete are enabled only while a template is chosen.
    richTextSmlouvy->setPlainText(chosen ? ShownLines(chosen->Text) : QString());
    btnUpravSmlouvu->setEnabled(chosen != nullptr);
    btnSmazSmlouvu->setEnabled(chosen != nullptr);
}

void Tfrm_my::comboPopisSmlouvyChange()
{
    ZobrazTextSmlouvy();
}

// Reloads the file from m_logoPath on every call. With stretch on, the image fills the whole
// 130×90 box, ignoring its proportions. Otherwise a larger image is shrunk with its proportions
// kept, so 260×90 becomes 130×45, while a 100×50 image is shown at its own size.
void Tfrm_my::showLogo()
{
    m_logo = QImage();
    if (!m_logoPath.isEmpty() && QFileInfo(m_logoPath).isFile())
        m_logo.load(m_logoPath);
    if (m_logo.isNull()) {
        imgLogo->clear();
        imgLogo->setVisible(false);
        return;
    }
    const QSize box(LogoWidth, LogoHeight);
    QImage shown = m_logo;
    if (checkStretch->isChecked())
        shown = m_logo.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (m_logo.width() > box.width() || m_logo.height() > box.height())
        shown = m_logo.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgLogo->setPixmap(QPixmap::fromImage(shown));
    // Centring shows only when the shown image is smaller than the box, that is, an image that was
    // not stretched.
    imgLogo->setAlignment(checkCenter->isChecked() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    imgLogo->setVisible(true);
}

// Borrows the settings window's file filter text; the chosen path stays only in m_logoPath until
// Save stores it in Settings.
void Tfrm_my::btnVybratClick()
{
    // The settings window's picture chooser.
    const QString file = Dialogs().OpenFileName(TLanguageFile(m_language).Text(QStringLiteral("frmSettings"),
                                                                               QStringLiteral("STR_BCKG_FILTER")));
    if (file.isEmpty())
        return;
    // A file Qt cannot read as an image is refused with a message naming it, and the current logo
    // stays.
    if (QImage(file).isNull()) {
        Dialogs().ShowText(FormatTemplate(text("STR_LOGO_WRONG"), {file}));
        return;
    }
    m_logoPath = file;
    showLogo();
}

void Tfrm_my::checkStretchClick()
{
    showLogo();
}

void Tfrm_my::checkPlatceDPHClick()
{
    // Takes effect in Settings immediately, without Save, and Cancel does not restore it; the
    // optional callback lets other windows react.
    Settings.VatPayer = checkPlatceDPH->isChecked();
    if (VatPayerChanged)
        VatPayerChanged();
}

// The editor lives on the stack and shares m_data; the mode is "INSERT" with an empty template or
// "EDIT" with the chosen one. After Accept, the lists are rebuilt showing the editor's saved ID.
int Tfrm_my::runEditor(const QString &mode, const TTextSmlouv &template_)
{
    Tfrm_TextSmlouvy editor(*m_data, this);
    editor.Jazyk(m_language);
    editor.Fill(mode, template_.ID, template_.Popis, template_.Text);
    const int result = RunEditor(editor);
    if (result == QDialog::Accepted)
        RunDatabaseWork([&] { ZobrazTypySmlouv(editor.SavedId()); });
    return result;
}

void Tfrm_my::btnNovaSmlouvaClick()
{
    runEditor(QStringLiteral("INSERT"), TTextSmlouv());
}

void Tfrm_my::btnUpravSmlouvuClick()
{
    if (const TTextSmlouv *chosen = ChosenText(comboPopisSmlouvy))
        runEditor(QStringLiteral("EDIT"), *chosen);
}

void Tfrm_my::btnSmazSmlouvuClick()
{
    const TTextSmlouv *chosen = ChosenText(comboPopisSmlouvy);
    if (!chosen)
        return;
    // Refuses to delete the only template; the data module can still answer LastOne, and that
    // answer is shown with the same message.
    if (m_texts.size() < 2) {
        Dialogs().ShowText(minOneRecordText());
        return;
    }
    if (!Dialogs().Ask(text("STR_DEL_TEXTSMLOUVY_TEXT"), text("STR_DEL_TEXTSMLOUVY_CAPT")))
        return;
    // The ID is copied because chosen points into m_texts, which the rebuild below replaces.
    const int id = chosen->ID;
    // Starts as Missing; any result other than LastOne passes without a message.
    TDataModule_my::TDeleteResult result = TDataModule_my::TDeleteResult::Missing;
    try {
        result = m_data->DeleteTextContract(id);
    } catch (const EDatabaseError &error) {
        ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        return;
    }
    if (result == TDataModule_my::TDeleteResult::LastOne)
        Dialogs().ShowText(minOneRecordText());
    // The lists are rebuilt whatever the result; once the shown template is gone, the first
    // template is shown.
    RunDatabaseWork([this] { ZobrazTypySmlouv(); });
}

// The order matters: all checks come before any write, then the lessor row, then Settings. If
// writing Settings fails, the row has already been saved and the window stays open.
void Tfrm_my::btnSaveClick()
{
    // Checked first: a refused value writes nothing.
    const std::optional<int> vat = VatRateFromText(editDPH->text());
    if (!vat) {
        Dialogs().ShowText(FormatTemplate(text("STR_DPH_WRONG"), {editDPH->text()}));
        tabs->setCurrentIndex(0);
        editDPH->setFocus();
        return;
    }
    const std::optional<int> due = DueDaysFromText(editSplatnostFakt->text());
    if (!due) {
        Dialogs().ShowText(FormatTemplate(text("STR_SPLATNOST_WRONG"), {editSplatnostFakt->text(), QString::number(MaxDueDays)}));
        tabs->setCurrentIndex(0);
        editSplatnostFakt->setFocus();
        return;
    }
    // An account an invoice could not be paid to (a wrong check digit, no bank code) is refused.
    for (QLineEdit *account : {editCisloU1, editCisloU2, editCisloU3}) {
        // Empty account fields are allowed; any other text that CzechIban does not accept stops
        // the save and focuses that field.
        if (account->text().trimmed().isEmpty() || CzechIban(account->text()))
            continue;
        Dialogs().ShowText(FormatTemplate(text("STR_UCET_WRONG"), {account->text()}));
        tabs->setCurrentIndex(0);
        account->setFocus();
        return;
    }

    TLessor lessor;
    lessor.NAZEV = editFirma->text();
    lessor.JMENO = editJmeno->text();
    lessor.ICO = editIco->text();
    lessor.DIC = editDic->text();
    lessor.ULICE = editUlice->text();
    lessor.CISLO = editCislo->text();
    lessor.MESTO = editMesto->text();
    lessor.PSC = editPsc->text();
    lessor.TEL1 = editTel1->text();
    lessor.TEL2 = editTel2->text();
    lessor.TEL3 = editTel3->text();
    lessor.EMAIL = editEmail->text();
    lessor.WEB = editWeb->text();
    const QLineEdit *popis[] = {editPopisU1, editPopisU2, editPopisU3};
    const QLineEdit *cislo[] = {editCisloU1, editCisloU2, editCisloU3};
    for (int i = 0; i < 3; ++i) {
        lessor.UCET_POPIS[i] = popis[i]->text();
        lessor.UCET_CISLO[i] = cislo[i]->text();
    }
    // The memo's text is converted back with StoredLines, the pair of ShownLines in FormActivate.
    lessor.TEXT = StoredLines(memoTextZakon->toPlainText());
    try {
        m_data->UpdateLessor(lessor);
    } catch (const EDatabaseError &error) {
        ShowFailure(LanguageString.STR_SAVE_FAILED, error);
        return;
    }

    // Settings are changed only after the row was written, so a database failure leaves them as
    // they were.
    Settings.Logo.Path = m_logoPath;
    Settings.Logo.Stretch = checkStretch->isChecked();
    Settings.Logo.Center = checkCenter->isChecked();
    Settings.Logo.Show = checkUse->isChecked();
    Settings.VatRate = *vat;
    Settings.DueDays = *due;
    // With no templates, the default setting keeps its earlier value.
    if (const TTextSmlouv *chosen = ChosenText(comboPopisSmlouvy2))
        Settings.DefaultTextContract = chosen->ID;
    try {
        WriteSettings();
    } catch (const ELormenError &error) {
        Dialogs().ShowError(error.message());
        return;
    }
    // Closes only once both the row and the settings file were written.
    accept();
}
