/*
 * Lets the operator preview a rental's contract detail, the text of a chosen contract template, or
 * both. The constructor lays out the widgets, takes its captions from the language file through
 * Jazyk and then runs FormCreate, which renews the shared snapshot and loads the template list
 * into the combo box. Each checkbox click goes to checkClick, which decides whether printing is
 * possible. btnPrintClick reads the chosen template, the contract and the lessor afresh in one
 * piece of database work, previews each chosen report with the customer's e-mail address attached,
 * and accepts. FormCreate and btnPrintClick both index m_texts by the combo's current row.
 */
#include "rentals/tiskSmlouvy.h"

#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/texttemplate.h"
#include "rentals/repSmlouva.h"
#include "rentals/repSmlouvaText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Language-file section holding this dialog's captions and messages; only the cancel button's text
// comes from the common section.
const QString section = QStringLiteral("frmPrintInvoice");
}

// The data module is created here from main and owned by the dialog; main and the two reports are
// held by reference, so they must outlive it.
Tfrm_tiskSmlouvy::Tfrm_tiskSmlouvy(TDataModule_main &main, Treport_smlouva &detail, Treport_smlouvaText &text,
                                   int rentId, int evidCislo, QWidget *parent)
    : QDialog(parent),
      lblSmlouvy(new QLabel(this)),
      comboSmlouvy(new QComboBox(this)),
      checkDetail(new QCheckBox(this)),
      checkText(new QCheckBox(this)),
      btnPrint(new QPushButton(this)),
      btnStrono(new QPushButton(this)),
      IdVyp(rentId),
      EvidCislo(evidCislo),
      m_data(std::make_unique<TDataModule_my>(main)),
      m_main(main),
      m_detail(detail),
      m_text(text)
{
    setObjectName(QStringLiteral("frm_tiskSmlouvy"));
    comboSmlouvy->setObjectName(QStringLiteral("comboSmlouvy"));
    comboSmlouvy->setMinimumWidth(260);
    checkDetail->setObjectName(QStringLiteral("checkDetail"));
    checkText->setObjectName(QStringLiteral("checkText"));
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    lblSmlouvy->setBuddy(comboSmlouvy);

    auto *grid = new QGridLayout;
    grid->addWidget(checkDetail, 0, 0, 1, 2);
    grid->addWidget(checkText, 1, 0, 1, 2);
    grid->addWidget(lblSmlouvy, 2, 0);
    grid->addWidget(comboSmlouvy, 2, 1);
    grid->setColumnStretch(1, 1);
    btnPrint->setDefault(true);
    auto *buttons = NewButtonRow({btnPrint, btnStrono});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    // Both boxes share one handler. clicked comes only from the user, so code that sets a box's
    // state has to call checkClick itself.
    connect(checkDetail, &QCheckBox::clicked, this, &Tfrm_tiskSmlouvy::checkClick);
    connect(checkText, &QCheckBox::clicked, this, &Tfrm_tiskSmlouvy::checkClick);
    connect(btnPrint, &QPushButton::clicked, this, &Tfrm_tiskSmlouvy::btnPrintClick);
    connect(btnStrono, &QPushButton::clicked, this, &QDialog::reject);
    // Jazyk stores the language file name that text() reads later, so it has to run before any
    // message can be shown.
    Jazyk(Settings.Language);
    FormCreate();
}

Tfrm_tiskSmlouvy::~Tfrm_tiskSmlouvy() = default;

// Opens the language file stored by Jazyk on each call and looks the key up in this dialog's
// section.
QString Tfrm_tiskSmlouvy::text(const char *key) const
{
    return TLanguageFile(m_language).Text(section, QLatin1String(key));
}

void Tfrm_tiskSmlouvy::Jazyk(const QString &languageFile)
{
    m_language = languageFile;
    const TLanguageFile file(languageFile);
    setWindowTitle(file.Text(section, QStringLiteral("Caption")));
    checkDetail->setText(file.Text(section, QStringLiteral("TiskDetail")));
    checkText->setText(file.Text(section, QStringLiteral("TiskText")));
    lblSmlouvy->setText(file.Text(section, QStringLiteral("TiskTextVyber")));
    btnPrint->setText(file.Text(section, QStringLiteral("btnTisk")));
    btnStrono->setText(file.Text(QStringLiteral("CommonStrings"), QStringLiteral("btnStorno")));
}

void Tfrm_tiskSmlouvy::FormCreate()
{
    // FormCreate also runs again from btnPrintClick, so it starts by clearing both boxes and
    // disabling printing.
    checkDetail->setChecked(false);
    checkText->setChecked(false);
    btnPrint->setEnabled(false);
    // Emptied before the read, so a failed database read leaves an empty combo with the text
    // controls disabled.
    m_texts.clear();
    RunDatabaseWork([this] {
        // What other workstations saved until now, whether or not their event came yet.
        m_main.RenewSnapshot();
        m_texts = m_data->TextContracts();
    });
    comboSmlouvy->clear();
    for (const TTextSmlouv &t : std::as_const(m_texts))
        comboSmlouvy->addItem(t.Popis);
    // Index -1 leaves the combo blank when there is no template.
    comboSmlouvy->setCurrentIndex(m_texts.isEmpty() ? -1 : 0);
    // With zero or one template the text box, the combo and its label are disabled, so only the
    // detail can be printed; the default lookup below runs only with two or more.
    const bool choice = m_texts.size() >= 2;
    for (QWidget *control : {static_cast<QWidget *>(checkText), static_cast<QWidget *>(comboSmlouvy),
                             static_cast<QWidget *>(lblSmlouvy)})
        control->setEnabled(choice);
    if (!choice)
        return;
    // Selects the template whose ID equals the configured default; when none matches, the first
    // one stays selected.
    for (int i = 0; i < m_texts.size(); ++i)
        if (m_texts[i].ID == Settings.DefaultTextContract) {
            comboSmlouvy->setCurrentIndex(i);
            break;
        }
}

void Tfrm_tiskSmlouvy::checkClick()
{
    // A checked text box counts only while it is enabled, so with fewer than two templates only
    // the detail box enables printing.
    btnPrint->setEnabled(checkDetail->isChecked() || (checkText->isChecked() && checkText->isEnabled()));
}

void Tfrm_tiskSmlouvy::btnPrintClick()
{
    // A rental id of zero or less turns off both documents.
    const bool detail = checkDetail->isChecked() && IdVyp > 0;
    const bool contractText = checkText->isChecked() && checkText->isEnabled() && IdVyp > 0;
    const int index = comboSmlouvy->currentIndex();
    // Guards the index into m_texts that the database work below uses.
    if (contractText && (index < 0 || index >= m_texts.size()))
        return;

    // What other workstations changed since the dialog opened counts.
    std::optional<TRentContract> contract;
    std::optional<TTextSmlouv> chosen;
    TLessor lessor;
    // When the database work fails the dialog stays open and nothing is previewed.
    if (!RunDatabaseWork([&] {
            m_main.RenewSnapshot();
            if (contractText)
                chosen = m_data->TextContract(m_texts[index].ID);
            if (detail || contractText)
                contract = m_data->ReadContract(IdVyp); // the detail, and the customer's address
            if (detail)
                lessor = m_data->ReadLessor();
        }))
        return;
    // The template was deleted elsewhere. FormCreate reloads the list and clears both boxes, so
    // the detail choice is put back by hand, and checkClick runs because setChecked raises no
    // clicked signal.
    if (contractText && !chosen) {
        Dialogs().ShowText(text("STR_TEXT_DELETED"));
        const bool detailChecked = checkDetail->isChecked();
        FormCreate();
        checkDetail->setChecked(detailChecked);
        checkClick();
        return;
    }
    // Only the detail needs the contract; when only the text is chosen and the contract is
    // missing, the text still prints, with an empty address.
    if (detail && !contract) {
        Dialogs().ShowText(text("STR_RENT_DELETED"));
        return;
    }

    // Either document can be sent to the customer's address straight from its preview.
    const QString title = FormatTemplate(text("STR_PRINT_NUM"), {QString::number(EvidCislo)});
    const QString email = contract ? contract->Text("EMAIL") : QString();
    // Both attachments share this base name; the "-text" suffix keeps the two file names apart.
    const QString file = FormatTemplate(text("STR_MAIL_FILE"), {QString::number(EvidCislo)});
    if (detail) {
        TReport report = m_detail.Build(*contract, lessor, CurrentContractPrintSettings());
        report.SetMail(email, title, file + QStringLiteral(".pdf"));
        report.Preview(this);
    }
    if (contractText) {
        TReport report = m_text.Build(title, chosen->Text);
        report.SetMail(email, title, file + QStringLiteral("-text.pdf"));
        report.Preview(this);
    }
    // Closes once the chosen previews have been shown.
    accept();
}
