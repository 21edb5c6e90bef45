/*
 * Runs the reservation dialog for one goods item. On show, FormActivate fills the fields from the
 * stored reservation when Rezim is "EDIT", or otherwise with a period from now until the same time
 * tomorrow, and tells whether the item is lent. It reads Rezim, IdRezervace and Pujceni, and save
 * reads IdZbozi, so all four are set before the dialog is shown. The owner combo lists customers
 * through TVlastnikModel and looks them up as one types through TComboSearch. Save checks the
 * login, the owner, the times and the period, reconnects if needed, calls UlozRezervaci, and
 * either accepts or reports the outcome and stays open.
 */
#include "goods/rezerv.h"
#include "app/changeright.h"
#include "app/clock.h"
#include "app/datetext.h"
#include "app/controls.h"
#include "app/dialogs.h"
#include "app/globalres.h"
#include "app/searchcombo.h"
#include "app/textlimit.h"
#include "app/texttemplate.h"
#include "app/writework.h"
#include "data/datm_zakaznik.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
const QString section = QStringLiteral("frmRezervation");
// Caps the hits taken from each search field and also the total shown.
constexpr int hitLimit = 50;

// The customer list shows each customer as "company, name" in its first column.
class TVlastnikModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the shown and edited text of column 0 is replaced, built from columns 1 and 2 of
        // the same source row. Every other role and column passes through unchanged.
        if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            const QModelIndex source = mapToSource(index);
            return VlastnikText(source.siblingAtColumn(1).data().toString(), source.siblingAtColumn(2).data().toString());
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString noDash(const QString &text)
{
    // A lone "-" in a customer field counts as empty.
    return text == QLatin1String("-") ? QString() : text;
}

QString dateText(const QDateTime &moment)
{
    return DateText(moment.date());
}

QString timeText(const QDateTime &moment)
{
    return TimeText(moment.time());
}
} // namespace

Tfrm_rezerv::Tfrm_rezerv(QWidget *parent)
    : QDialog(parent), m_zakaznici(new QSqlQueryModel(this))
{
    setObjectName(QStringLiteral("frm_rezerv"));
    setWindowTitle(QStringLiteral("Rezervace zboží:"));

    grpRezervace = new QGroupBox(QStringLiteral("Rezervace"), this);
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, grpRezervace);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblOd = label("lblOd", QStringLiteral("Rezervovat od:"));
    lblDo = label("lblDo", QStringLiteral("Rezervovat do:"));
    lblPro = label("lblPro", QStringLiteral("Rezervovat pro:"));
    lblInfo = label("lblInfo", QStringLiteral("Poznámka:"));
    auto date = [this](const char *name) {
        return NewDateEdit(QLatin1String(name), grpRezervace);
    };
    auto time = [this](const char *name) {
        return NewTimeEdit(QLatin1String(name), grpRezervace);
    };
    datumOd = date("datumOd");
    casOd = time("casOd");
    datumDo = date("datumDo");
    casDo = time("casDo");

    comboVlastnik = new QComboBox(grpRezervace);
    comboVlastnik->setObjectName(QStringLiteral("comboVlastnik"));
    comboVlastnik->setMinimumContentsLength(30);
    comboVlastnik->setMaxVisibleItems(20);
    // Typing looks the customers up by company and by name; the text stays as typed.
    hledatVlastnika = new TComboSearch(comboVlastnik, [this](const QString &text) {
        QList<TSearchHit> hits;
        m_nalezeni.clear();
        for (const auto field : {TDataModule_zakaznik::TRazeni::Firma, TDataModule_zakaznik::TRazeni::Jmeno})
            for (const TZakaznik &z : DataModule_zakaznik().HledejZakazniky(field, text, hitLimit)) {
                if (m_nalezeni.contains(z.ID) || hits.size() >= hitLimit)
                    continue;
                m_nalezeni.insert(z.ID, VlastnikText(noDash(z.FIRMA), noDash(z.JMENO)));
                hits.append({z.ID, m_nalezeni.value(z.ID), noDash(z.ICO)});
            }
        return hits;
    });
    // The typed owner is cut at RezervaceVlastnikMax, the length a stored owner may have.
    comboVlastnik->lineEdit()->setMaxLength(RezervaceVlastnikMax);
    connect(hledatVlastnika, &TComboSearch::chosen, this,
            [this](int id) { comboVlastnik->setEditText(m_nalezeni.value(id)); });
    auto *names = new TVlastnikModel(this);
    names->setSourceModel(m_zakaznici);
    comboVlastnik->setModel(names);
    comboVlastnik->setModelColumn(0);

    memoPoznamka = new QPlainTextEdit(grpRezervace);
    memoPoznamka->setObjectName(QStringLiteral("memoPoznamka"));
    memoPoznamka->setTabChangesFocus(true);
    new TTextLimit(memoPoznamka, RezervaceTextMax);
    lblVypujceno1 = label("lblVypujceno1", QString());
    lblVypujceno2 = label("lblVypujceno2", QString());

    auto *grid = new QGridLayout(grpRezervace);
    grid->addWidget(lblOd, 0, 0);
    grid->addWidget(datumOd, 0, 1);
    grid->addWidget(casOd, 0, 2);
    grid->addWidget(lblDo, 1, 0);
    grid->addWidget(datumDo, 1, 1);
    grid->addWidget(casDo, 1, 2);
    grid->addWidget(lblPro, 2, 0);
    grid->addWidget(comboVlastnik, 2, 1, 1, 3);
    grid->addWidget(lblInfo, 3, 0, Qt::AlignTop);
    grid->addWidget(memoPoznamka, 3, 1, 1, 3);
    grid->addWidget(lblVypujceno1, 4, 0, 1, 4);
    grid->addWidget(lblVypujceno2, 5, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    auto *buttons = NewSaveCancelRow(this, btnSave, btnStorno);
    connect(btnSave, &QPushButton::clicked, this, &Tfrm_rezerv::btnSaveClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpRezervace);
    layout->addLayout(buttons);
    resize(520, 330);
}

void Tfrm_rezerv::showEvent(QShowEvent *event)
{
    // Only a show made by the program reloads texts and fields; a window-system re-show (after a
    // restore, say) keeps what is typed. A failed database call, or a reservation that no longer
    // exists, rejects the dialog. The reject is queued so that it runs after the show has
    // finished.
    if (!event->spontaneous()) {
        Jazyk(Settings.Language);
        bool shown = false;
        if (!RunDatabaseWork([&] { shown = FormActivate(); }) || !shown)
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
}

void Tfrm_rezerv::nacteniZakazniku()
{
    OpenRezervaceZakaznici(m_zakaznici);
}

bool Tfrm_rezerv::FormActivate()
{
    if (Rezim == QLatin1String("EDIT")) {
        const std::optional<TRezervace> stored = ReadRezervace(IdRezervace);
        // A reservation deleted since the list was read is reported, and the dialog then closes.
        if (!stored) {
            Dialogs().ShowText(Texty.STR_REZERV_DELETED);
            return false;
        }
        datumOd->setDate(stored->OD_CAS.date());
        casOd->setTime(stored->OD_CAS.time());
        datumDo->setDate(stored->DO_CAS.date());
        casDo->setTime(stored->DO_CAS.time());
        nacteniZakazniku();
        comboVlastnik->setEditText(stored->VLASTNIK);
        memoPoznamka->setPlainText(ShownLines(stored->TEXT));
    } else {
        // The ID is cleared so that a new reservation never carries over an earlier one's ID.
        IdRezervace = 0;
        const QDate today = Today();
        const QTime now = TimeWithoutSeconds();
        datumOd->setDate(today);
        casOd->setTime(now);
        datumDo->setDate(today.addDays(1));
        casDo->setTime(now);
        nacteniZakazniku();
        comboVlastnik->setEditText(QString());
        memoPoznamka->clear();
    }

    QPalette colours = lblVypujceno1->palette();
    // A lent item shows the warning in red with its lending period. Otherwise the text is black
    // and the second line empty.
    if (Pujceni.Pujceno) {
        lblVypujceno1->setText(Texty.STR_IS_PUJCENO);
        colours.setColor(QPalette::WindowText, Qt::red);
        lblVypujceno2->setText(periodText(Pujceni.Od, Pujceni.Do, Texty.STR_PUJCENO_TIME));
    } else {
        lblVypujceno1->setText(Texty.STR_NO_PUJCENO);
        colours.setColor(QPalette::WindowText, Qt::black);
        lblVypujceno2->clear();
    }
    lblVypujceno1->setPalette(colours);
    comboVlastnik->setFocus();
    return true;
}

QDateTime Tfrm_rezerv::Od() const
{
    // Seconds are dropped, so stored times hold whole minutes.
    return QDateTime(datumOd->date(), QTime(casOd->time().hour(), casOd->time().minute()));
}

QDateTime Tfrm_rezerv::Do() const
{
    return QDateTime(datumDo->date(), QTime(casDo->time().hour(), casDo->time().minute()));
}

QString Tfrm_rezerv::periodText(const QDateTime &from, const QDateTime &until, const QString &pattern) const
{
    // The pattern's placeholders are filled in order: from-date, from-time, until-date,
    // until-time.
    return FormatTemplate(pattern, {dateText(from), timeText(from), dateText(until), timeText(until)});
}

void Tfrm_rezerv::btnSaveClick()
{
    if (LoginRequiredRefused())
        return;
    // Stored as typed; only a text of blanks alone counts as none.
    const QString vlastnik = comboVlastnik->currentText();
    if (vlastnik.trimmed().isEmpty()) {
        Dialogs().ShowText(Texty.STR_NO_FILL);
        comboVlastnik->setFocus();
        return;
    }
    // Each date is checked with its time, and focus goes to the time that was refused.
    if (MissingTimeRefused(datumOd->date(), casOd->time())) {
        casOd->setFocus();
        return;
    }
    if (MissingTimeRefused(datumDo->date(), casDo->time())) {
        casDo->setFocus();
        return;
    }
    TRezervace rezervace;
    // A new reservation goes out with ID 0; an edit keeps its ID.
    rezervace.ID = Rezim == QLatin1String("EDIT") ? IdRezervace : 0;
    rezervace.ID_ZBOZI = IdZbozi;
    rezervace.OD_CAS = Od();
    rezervace.DO_CAS = Do();
    rezervace.VLASTNIK = vlastnik;
    rezervace.TEXT = StoredLines(memoPoznamka->toPlainText());
    // The period is checked here before any reconnect. The save checks it again, through the
    // ObraceneObdobi outcome.
    if (!RezervaceObdobiPlatne(rezervace.OD_CAS, rezervace.DO_CAS)) {
        Dialogs().ShowText(Texty.STR_WRONG_TIME);
        datumDo->setFocus();
        return;
    }

    // Disconnected since the window was opened: what is typed stays, and the save
    // reconnects first, as F5 does.
    if (!ReconnectedForSave())
        return;
    TRezervaceUlozeni saved;
    try {
        // A database error is shown and the dialog stays open with its fields intact.
        saved = UlozRezervaci(rezervace, WriteTurnWaitSeconds);
    } catch (const EDatabaseError &error) {
        ShowFailure(Texty.STR_ERROR, error);
        return;
    }
    // Only a successful save closes the dialog. Every other outcome shows its message, keeps the
    // fields and moves focus to the start date.
    switch (saved.Vysledek) {
    case TRezervaceUlozeni::Ulozeno:
        // The ID of the stored reservation is kept, which for a new one is the ID just given.
        IdRezervace = saved.Rezervace.ID;
        RefreshAfterWrite();
        accept();
        return;
    case TRezervaceUlozeni::ObraceneObdobi:
        Dialogs().ShowText(Texty.STR_WRONG_TIME);
        break;
    case TRezervaceUlozeni::KolizeSVypujckou:
        // A collision with a lending names that lending's period under the message.
        Dialogs().ShowText(Texty.STR_WRONG_TIME3 + QLatin1Char('\n')
                           + periodText(saved.Pujceni.Od, saved.Pujceni.Do, Texty.STR_PUJCENO_TIME));
        break;
    case TRezervaceUlozeni::KolizeSRezervaci:
        Dialogs().ShowText(periodText(saved.Jina.OD_CAS, saved.Jina.DO_CAS, Texty.STR_WRONG_TIME2));
        break;
    case TRezervaceUlozeni::ZboziNeexistuje:
        Dialogs().ShowText(Texty.STR_GOOD_DELETED);
        break;
    case TRezervaceUlozeni::RezervaceNeexistuje:
        Dialogs().ShowText(Texty.STR_REZERV_DELETED);
        break;
    }
    datumOd->setFocus();
}

void Tfrm_rezerv::Jazyk(const QString &languageFile)
{
    const TLanguageFile file(languageFile);
    auto text = [&file](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    grpRezervace->setTitle(text("Rezervace"));
    lblOd->setText(text("RezervaceOd"));
    lblDo->setText(text("RezervaceDo"));
    lblPro->setText(text("RezervacePro"));
    lblInfo->setText(text("RezervaceInfo"));
    btnSave->setText(text("btnSave"));
    btnStorno->setText(text("btnStorno"));
    // Each key is read into the shared Texty string of the same name, which the checks and
    // messages above use.
    const std::pair<const char *, QString *> messages[] = {
        {"STR_NO_FILL", &Texty.STR_NO_FILL}, {"STR_WRONG_TIME", &Texty.STR_WRONG_TIME},
        {"STR_WRONG_TIME2", &Texty.STR_WRONG_TIME2}, {"STR_WRONG_TIME3", &Texty.STR_WRONG_TIME3},
        {"STR_IS_PUJCENO", &Texty.STR_IS_PUJCENO}, {"STR_NO_PUJCENO", &Texty.STR_NO_PUJCENO},
        {"STR_PUJCENO_TIME", &Texty.STR_PUJCENO_TIME}, {"STR_GOOD_DELETED", &Texty.STR_GOOD_DELETED},
        {"STR_REZERV_DELETED", &Texty.STR_REZERV_DELETED}, {"STR_ERROR", &Texty.STR_ERROR}};
    for (const auto &[key, target] : messages)
        *target = text(key);
}
