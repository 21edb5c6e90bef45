/*
 * Shows live counts of reservations and rentals out, read from the database, and the time left
 * until the nearest of each. Showing the panel while connected starts TimerMain. Each
 * TimerMainTimer call reads both kinds of counts, writes them into the count labels and hands each
 * nearest event to ZobrazZbyvajiciCas. When little time is left, a one-second timer toggles that
 * label's visibility. A data reload recounts at once while TimerMain runs; hiding the panel, a
 * lost connection or a failed read stops the timers, with showZeros clearing the counts.
 */
#include "online/panelUdalosti.h"
#include "app/clock.h"

#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Count labels start at "0" in bold, the value shown until the first recount.
QLabel *countLabel(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A row "total, today (not yet/started)".
QHBoxLayout *countRow(QLabel *total, QLabel *today, QLabel *notYet, QLabel *started)
{
    // The punctuation labels take the parent of the total label, so they are owned by the panel
    // like the counts.
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    QWidget *parent = total->parentWidget();
    row->addWidget(total);
    row->addWidget(new QLabel(QStringLiteral(","), parent));
    row->addSpacing(4);
    row->addWidget(today);
    row->addSpacing(4);
    row->addWidget(new QLabel(QStringLiteral("("), parent));
    row->addWidget(notYet);
    row->addWidget(new QLabel(QStringLiteral("/"), parent));
    row->addWidget(started);
    row->addWidget(new QLabel(QStringLiteral(")"), parent));
    row->addStretch();
    return row;
}

// Each timeout flips the label's visibility, so it is shown for one second and hidden for the
// next; only stopBlinking leaves it shown for good.
QTimer *blinkTimer(QObject *parent, QLabel *label)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, label, [label] { label->setHidden(!label->isHidden()); });
    return timer;
}
} // namespace

Tpanel_udalosti::Tpanel_udalosti(QWidget *parent)
    : TFloatingPanel(parent)
{
    setObjectName(QStringLiteral("panel_udalosti"));
    setWindowTitle(QStringLiteral("Aktuální události"));

    labPocetRezerv = new QLabel(QStringLiteral("Počet rezervací celkem, začínající dnes"), this);
    labPocetPujc = new QLabel(QStringLiteral("P. půjčených voz. celk., vracejících se dnes"), this);
    labNejRezerv = new QLabel(QStringLiteral("Do nejbližšího začátku rezervace zbývá"), this);
    labNejPujc = new QLabel(QStringLiteral("Do nejbližšího termínu vrácení zbývá"), this);
    lblCelkRez = countLabel(this);
    lblDnesRez = countLabel(this);
    lblNaslRez = countLabel(this);
    lblVypRez = countLabel(this);
    lblCelkPujc = countLabel(this);
    lblDnesPujc = countLabel(this);
    lblNaslPujc = countLabel(this);
    lblVypPujc = countLabel(this);
    lblNejRez = countLabel(this);
    lblNejPujc = countLabel(this);
    lblPoTerminu = new QLabel(this);
    lblPoTerminu->setObjectName(QStringLiteral("lblPoTerminu"));
    // A blinking label keeps its place.
    for (QLabel *label : {lblNejRez, lblNejPujc}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    layout->addWidget(labPocetRezerv);
    layout->addLayout(countRow(lblCelkRez, lblDnesRez, lblNaslRez, lblVypRez));
    layout->addSpacing(6);
    layout->addWidget(labPocetPujc);
    layout->addLayout(countRow(lblCelkPujc, lblDnesPujc, lblNaslPujc, lblVypPujc));
    layout->addWidget(lblPoTerminu);
    layout->addSpacing(6);
    layout->addWidget(labNejRezerv);
    layout->addWidget(lblNejRez);
    layout->addSpacing(6);
    layout->addWidget(labNejPujc);
    layout->addWidget(lblNejPujc);

    // Six seconds pass between recounts; the first recount runs at once from FormShow instead of
    // waiting for the timer.
    TimerMain = new QTimer(this);
    TimerMain->setInterval(6000);
    connect(TimerMain, &QTimer::timeout, this, &Tpanel_udalosti::TimerMainTimer);
    TimerRezervaceBlink = blinkTimer(this, lblNejRez);
    TimerVypujckaBlink = blinkTimer(this, lblNejPujc);

    // The Czech texts stay in use until Jazyk replaces them from a language file.
    m_units = TTimeUnits::Czech();
    STR_HINT_REZERV = QStringLiteral("Rezervace na jméno: ");
    STR_HINT_PUJC = QStringLiteral("Vypůjčka číslo: ");
    STR_PO_TERMINU_1 = QStringLiteral("vypůjčka po termínu vrácení");
    STR_PO_TERMINU_2 = QStringLiteral("vypůjčky po termínu vrácení");
    STR_PO_TERMINU_5 = QStringLiteral("vypůjček po termínu vrácení");
    // The overdue text for zero is set before any count, so the label is not empty when the panel
    // is first shown.
    showOverdue(0);
    FitToContent();
}

void Tpanel_udalosti::Jazyk(const QString &languageFile)
{
    // Every text comes from the one section, and FitToContent runs last so the panel fits the
    // lengths of the new texts.
    const TLanguageFile file(languageFile);
    const QString section = QStringLiteral("panEvents");
    const auto text = [&](const char *key) { return file.Text(section, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    labPocetRezerv->setText(text("PocetRezerv"));
    labPocetPujc->setText(text("PocetPujc"));
    labNejRezerv->setText(text("NejRezerv"));
    labNejPujc->setText(text("NejPujc"));
    m_units = TTimeUnits::Read(file);
    STR_HINT_REZERV = text("STR_HINT_REZERV");
    STR_HINT_PUJC = text("STR_HINT_PUJC");
    STR_PO_TERMINU_1 = text("STR_PO_TERMINU_1");
    STR_PO_TERMINU_2 = text("STR_PO_TERMINU_2");
    STR_PO_TERMINU_5 = text("STR_PO_TERMINU_5");
    FitToContent();
}

void Tpanel_udalosti::showEvent(QShowEvent *event)
{
    TFloatingPanel::showEvent(event);
    // Only a show the program requests starts counting; a spontaneous one from the window system,
    // such as a restore, leaves the timers as they are.
    if (!event->spontaneous())
        FormShow();
}

void Tpanel_udalosti::hideEvent(QHideEvent *event)
{
    TFloatingPanel::hideEvent(event);
    // A spontaneous hide likewise keeps counting; any other hide stops the recount and both
    // blinks.
    if (event->spontaneous())
        return;
    TimerMain->stop();
    stopBlinking(lblNejRez, TimerRezervaceBlink);
    stopBlinking(lblNejPujc, TimerVypujckaBlink);
}

void Tpanel_udalosti::FormShow()
{
    if (Settings.Database.Connected) {
        // UniqueConnection keeps repeated showings from connecting the reload signal more than
        // once, which would recount several times per reload.
        connect(&DataModule_main(), &TDataModule_main::DataRefreshed, this, &Tpanel_udalosti::recountAfterReload,
                Qt::UniqueConnection);
        TimerMain->start();
        TimerMainTimer();
    } else {
        showZeros();
    }
}

void Tpanel_udalosti::recountAfterReload()
{
    // The timer runs only between a connected FormShow and a hide or failed read, so a reload at
    // any other time does nothing.
    if (TimerMain->isActive())
        TimerMainTimer();
}

void Tpanel_udalosti::showOverdue(int count)
{
    // CountText picks one of the three wordings by the count; a positive count gets its own colour
    // and bold.
    lblPoTerminu->setText(CountText(count, STR_PO_TERMINU_1, STR_PO_TERMINU_2, STR_PO_TERMINU_5));
    lblPoTerminu->setStyleSheet(count > 0 ? QStringLiteral("color: #c00000; font-weight: bold") : QString());
}

void Tpanel_udalosti::TimerMainTimer()
{
    // Without a connection there is nothing to count; the next showing starts again.
    if (!Settings.Database.Connected) {
        TimerMain->stop();
        showZeros();
        return;
    }
    TEventCounts reservations, rentals;
    // A recount on the timer never ends the program: a lost database disconnects, and the
    // next connection starts the recount again.
    const bool read = RunDatabaseWork([&] {
        const QSqlDatabase db = DataModule_main().IBDatabase1();
        // Both reads use this one moment, so reservations and rentals are counted at the same
        // instant.
        const QDateTime now = Now();
        reservations = ReadReservationEvents(db, now);
        rentals = ReadRentalEvents(db, now);
    });
    // A false result, meaning the work did not finish, stops the recount the same way a lost
    // connection does.
    if (!read) {
        TimerMain->stop();
        showZeros();
        return;
    }
    showCounts(reservations, lblCelkRez, lblDnesRez, lblNaslRez, lblVypRez);
    showNearest(reservations, lblNejRez, TimerRezervaceBlink, STR_HINT_REZERV);
    showCounts(rentals, lblCelkPujc, lblDnesPujc, lblNaslPujc, lblVypPujc);
    // Rentals whose return time is before the moment or missing count as started, and these are
    // shown as overdue: 5 out with 3 not yet due gives 2.
    showOverdue(rentals.Started);
    showNearest(rentals, lblNejPujc, TimerVypujckaBlink, STR_HINT_PUJC);
    // As large as the counts and times now need.
    FitToContent();
}

void Tpanel_udalosti::showCounts(const TEventCounts &counts, QLabel *total, QLabel *today, QLabel *notYet,
                                 QLabel *started)
{
    total->setText(QString::number(counts.Total));
    today->setText(QString::number(counts.Today));
    notYet->setText(QString::number(counts.NotYet));
    started->setText(QString::number(counts.Started));
}

void Tpanel_udalosti::showNearest(const TEventCounts &counts, QLabel *label, QTimer *blink,
                                  const QString &hintPrefix)
{
    // With no later event, the label shows a dash with no hint, no colour and no blinking.
    if (!counts.HasNearest) {
        label->setText(QStringLiteral("-"));
        label->setToolTip(QString());
        label->setStyleSheet(QString());
        stopBlinking(label, blink);
        return;
    }
    const TZbyvajiciCas left = ZobrazZbyvajiciCas(counts.NearestMinutes, m_units);
    label->setText(left.Text);
    // The tooltip joins the hint prefix with the holder read alongside the nearest time.
    label->setToolTip(hintPrefix + counts.NearestHolder);
    label->setStyleSheet(left.Color.isValid() ? QStringLiteral("color: %1").arg(left.Color.name()) : QString());
    // A blink already running is not restarted, so the recount every six seconds keeps the same
    // rhythm.
    if (left.Blink) {
        if (!blink->isActive())
            blink->start();
    } else {
        stopBlinking(label, blink);
    }
}

// Used when there is no connection or a read fails: every count and both nearest labels show "0"
// without colour or hint.
void Tpanel_udalosti::showZeros()
{
    for (QLabel *label : {lblCelkRez, lblDnesRez, lblNaslRez, lblVypRez, lblCelkPujc, lblDnesPujc, lblNaslPujc,
                          lblVypPujc, lblNejRez, lblNejPujc}) {
        label->setText(QStringLiteral("0"));
        label->setStyleSheet(QString());
        label->setToolTip(QString());
    }
    showOverdue(0);
    stopBlinking(lblNejRez, TimerRezervaceBlink);
    stopBlinking(lblNejPujc, TimerVypujckaBlink);
    FitToContent();
}

void Tpanel_udalosti::stopBlinking(QLabel *label, QTimer *blink)
{
    blink->stop();
    // The label is shown after stopping, since the timer may have stopped while it was hidden
    // mid-blink.
    label->setHidden(false);
}
