// Every window and panel of the running program in both shipped languages, started in one and
// switched to the other: no caption shows a text of the other language, and no caption that
// can be measured is cut (a label, button, check box, group box title or column title wider
// than the room it is given once the window shows at its own size).
#include "fixture.h"

#include "app/floatpanel.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "shell/main.h"
#include "shell/startup.h"
#include "customers/panelZakaznici.h"
#include "goods/panelZbozi.h"
#include "online/panelUdalosti.h"
#include "rentals/panelzakazky.h"
#include "customers/customers.h"
#include "customers/edittypyzak.h"
#include "customers/zakaznik.h"
#include "data/datmod_my.h"
#include "goods/editTypStavZbozi.h"
#include "goods/goods.h"
#include "goods/imagepreview.h"
#include "goods/rezerv.h"
#include "goods/zbozi.h"
#include "invoicing/knihaFakt.h"
#include "invoicing/vystavFakt.h"
#include "online/about.h"
#include "online/updater.h"
#include "online/zpravy.h"
#include "rentals/repSmlouva.h"
#include "rentals/repSmlouvaText.h"
#include "rentals/textSmlouvy.h"
#include "rentals/tiskSmlouvy.h"
#include "rentals/vypujcka.h"
#include "rentals/vypujcky.h"
#include "settings/editText.h"
#include "settings/my.h"
#include "settings/nastaveni.h"
#include "users/editUser.h"
#include "users/login.h"
#include "users/newPassword.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolBox>
#include <QTreeWidget>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {
// A text as it shows: the mnemonic marks and a shortcut after a tab gone.
QString shown(QString text)
{
    // Cuts the text at the first tab, where a menu item's shortcut begins; e.g. "&Save" followed
    // by a tab and "Ctrl+S" gives "Save".
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    // A doubled && shows as one ampersand, so it is held as \x01 while the single marks are
    // removed, then put back: "Fish && &Chips" gives "Fish & Chips".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// A text for comparing: as shown, white space simplified, a closing colon or ellipsis gone.
QString comparable(const QString &text)
{
    // Endings are chopped in the listed order, each at most once: "Save as...:" loses the colon,
    // then the dots, giving "Save as".
    QString result = shown(text).simplified();
    for (const QString &end : {QStringLiteral(":"), QStringLiteral("..."), QStringLiteral("\u2026")})
        if (result.endsWith(end))
            result = result.chopped(end.size()).trimmed();
    return result;
}

// Matches %s, %d, %f, a % followed by a digit such as %1, and a doubled %%.
const QRegularExpression placeholder(QStringLiteral("%[sdf0-9]|%%"));

// The texts of the other language's file that this language's file does not hold too,
// leaving out short texts and the language list's own names.
class TForeignTexts
{
public:
    TForeignTexts(const QString &own, const QString &other)
    {
        // mine is this language's file and theirs the other language's.
        const TIniFile mine(own), theirs(other);
        // Every text of this language is collected first, so a text both files share is never
        // taken as foreign.
        QSet<QString> ownTexts;
        for (const QString &section : mine.ReadSections())
            for (const QString &key : mine.ReadSection(section))
                ownTexts.insert(comparable(mine.ReadString(section, key, QString())));
        for (const QString &section : theirs.ReadSections()) {
            if (section.compare(QLatin1String("Language"), Qt::CaseInsensitive) == 0)
                continue;
            for (const QString &key : theirs.ReadSection(section)) {
                const QString text = comparable(theirs.ReadString(section, key, QString()));
                // Texts without two letters in a row, such as numbers, signs or single letters,
                // are left out.
                if (ownTexts.contains(text) || !text.contains(QRegularExpression(QStringLiteral("\\p{L}{2}"))))
                    continue;
                QString literal = text;
                literal.remove(placeholder);
                // A text whose words, with placeholders removed, come to fewer than 4 characters
                // is left out; e.g. "%1 s" leaves only "s".
                if (literal.trimmed().size() < 4)
                    continue;
                // A text with no placeholder is compared whole; one with placeholders becomes a
                // pattern.
                if (!text.contains(placeholder)) {
                    m_texts.insert(text);
                    continue;
                }
                // The pieces between placeholders are escaped, joined with .* and anchored at both
                // ends; e.g. "Wait %1 s" splits into "Wait " and " s" and then matches "Wait 12
                // s".
                QStringList parts = text.split(placeholder);
                for (QString &part : parts)
                    part = QRegularExpression::escape(part);
                m_templates << QRegularExpression(QLatin1Char('^') + parts.join(QStringLiteral(".*")) + QLatin1Char('$'));
            }
        }
    }

    bool Matches(const QString &text) const
    {
        // The text is made comparable the same way as the file's texts, then looked up whole
        // before the templates are tried.
        const QString compared = comparable(text);
        if (m_texts.contains(compared))
            return true;
        for (const QRegularExpression &pattern : m_templates)
            if (pattern.match(compared).hasMatch())
                return true;
        return false;
    }

    // The number of foreign texts and templates together; the test requires more than 100, so an
    // empty or unread file cannot pass unseen.
    int Size() const { return int(m_texts.size() + m_templates.size()); }

private:
    QSet<QString> m_texts;
    QList<QRegularExpression> m_templates;
};

// Letters Czech has and English has not.
const QRegularExpression czechLetters(QStringLiteral("[ěščřžýáíéúůťďňĚŠČŘŽÝÁÍÉÚŮŤĎŇ]"));

// Walks the windows shown to it and collects what it finds.
class TCaptionWalker
{
public:
    // Czech is compared with English, and any other language with Czech; m_english turns on the
    // Czech-letter check.
    TCaptionWalker(const QString &language, const QStringList &userData)
        : m_foreign(LanguageFilePath(language),
                    LanguageFilePath(language == QLatin1String("czech.ini") ? QStringLiteral("english.ini")
                                                                             : QStringLiteral("czech.ini"))),
          m_english(language == QLatin1String("english.ini")), m_userData(userData)
    {
    }

    // Shows the window at its own size (a window already shown stays as it is) and looks
    // at it with each page of its tabs in front.
    void Walk(QWidget *window, const QString &name)
    {
        // Only a hidden window is shown, so a window already on screen keeps its size and place.
        if (!window->isVisible())
            window->show();
        // Waits on the top-level window, since that is what the system exposes when an embedded
        // list window is walked.
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        settle();
        m_window = name;
        check(QStringLiteral("title"), window->windowTitle());
        // Takes the actions found as children and those added to the window itself; one found in
        // both lists is checked twice, but m_problems is a set, so it is reported once.
        QList<QAction *> actions = window->findChildren<QAction *>();
        actions << window->actions();
        for (QAction *item : std::as_const(actions)) {
            // Actions of the windows this one owns are looked at with those.
            const auto *owner = qobject_cast<QWidget *>(item->parent());
            // Actions whose parent is not a widget are always checked.
            if (owner && !part(window, owner))
                continue;
            check(QStringLiteral("action ") + item->objectName(), item->text());
            check(QStringLiteral("tip of ") + item->objectName(), item->toolTip());
        }
        // The window is looked at once as it stands, then once more for each enabled page of its
        // tab widgets and tool boxes.
        look(window);
        everyPage(window, &QTabWidget::tabText, &QTabWidget::isTabEnabled);
        everyPage(window, &QToolBox::itemText, &QToolBox::isItemEnabled);
    }

    QStringList Problems() const
    {
        // Sorted, so the report lists the same problems in the same order from run to run.
        QStringList found(m_problems.cbegin(), m_problems.cend());
        found.sort();
        return found;
    }

    int ForeignCount() const { return m_foreign.Size(); }

private:
    // Looks at the window with each page of its tab widgets or tool boxes in front in turn.
    template <class Pages>
    void everyPage(QWidget *window, QString (Pages::*title)(int) const, bool (Pages::*enabled)(int) const)
    {
        // A page container that is hidden at its turn, such as one on a page not in front, or one
        // that belongs to another window, is skipped.
        for (Pages *pages : window->findChildren<Pages *>()) {
            if (!pages->isVisible() || !part(window, pages))
                continue;
            const int current = pages->currentIndex();
            for (int page = 0; page < pages->count(); ++page) {
                // Every page title is checked, disabled pages too, but only enabled pages are
                // brought to the front and looked at.
                check(QStringLiteral("page"), (pages->*title)(page));
                if (!(pages->*enabled)(page))
                    continue;
                pages->setCurrentIndex(page);
                settle();
                look(window);
            }
            // The page that was in front is restored, so later walks see the window as the program
            // left it.
            pages->setCurrentIndex(current);
        }
    }

    // Layouts settle in a few rounds: a scroll area sizes its content after its own layout.
    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // A widget of the window itself, not of a window it owns (a dialog, a panel).
    static bool part(const QWidget *window, const QWidget *widget) { return widget->window() == window->window(); }

    QString place(const QWidget *widget) const
    {
        // Names a widget in a report by its object name, or by its class name when it has none,
        // after the window's name.
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                             : widget->objectName();
        return m_window + QLatin1Char('/') + name;
    }

    // A text of the other language, or (in English) Czech letters in a text that is not
    // the user's own data.
    void check(const QString &where, const QString &text)
    {
        // Blank texts, and texts that are wholly one of the database's own values, are not
        // checked.
        if (text.trimmed().isEmpty() || m_userData.contains(text.trimmed()))
            return;
        QStringList lines = text.split(QLatin1Char('\n'));
        // A text of several lines is checked whole and also line by line, so one foreign line
        // inside a mixed text is caught too.
        if (lines.size() > 1)
            lines.prepend(text);
        for (const QString &line : std::as_const(lines))
            if (m_foreign.Matches(line))
                m_problems.insert(QStringLiteral("other language: %1/%2: \"%3\"").arg(m_window, where, line));
        // The Czech-letter check runs only in the English walk.
        if (!m_english)
            return;
        QString own = text;
        // Every database value is removed first; e.g. "Customer: Jaroslava Nováková" keeps only
        // "Customer: " and passes.
        for (const QString &data : m_userData)
            own.remove(data);
        if (own.contains(czechLetters))
            m_problems.insert(QStringLiteral("Czech in English: %1/%2: \"%3\"").arg(m_window, where, text));
    }

    void cut(const QWidget *widget, const QString &text, int need, int room)
    {
        // A text counts as cut only when it needs more pixels than its room; equal widths pass.
        if (need > room)
            m_problems.insert(QStringLiteral("cut: %1: \"%2\" needs %3 px, has %4").arg(place(widget), text).arg(need).arg(room));
    }

    void look(QWidget *window)
    {
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        // The window goes first in the list, so its own tip and widget type are looked at too.
        widgets.prepend(window);
        for (QWidget *widget : std::as_const(widgets)) {
            // Hidden widgets and those of other windows are skipped; a hidden page is looked at
            // when everyPage brings it to the front.
            if (!widget->isVisible() || !part(window, widget))
                continue;
            const QString where = widget->objectName().isEmpty()
                                      ? QString::fromLatin1(widget->metaObject()->className())
                                      : widget->objectName();
            if (!widget->toolTip().isEmpty())
                check(QStringLiteral("tip of ") + where, widget->toolTip());
            // One branch per widget type, QLabel first. Combo boxes, line edits and list widgets
            // get only the language check; their widths are not measured.
            if (auto *label = qobject_cast<QLabel *>(widget))
                lookAt(label, where);
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                lookAt(button, where);
            else if (auto *group = qobject_cast<QGroupBox *>(widget))
                lookAt(group, where);
            else if (auto *combo = qobject_cast<QComboBox *>(widget))
                for (int item = 0; item < combo->count(); ++item)
                    check(where, combo->itemText(item));
            else if (auto *edit = qobject_cast<QLineEdit *>(widget))
                check(where, edit->placeholderText());
            else if (auto *list = qobject_cast<QListWidget *>(widget))
                for (int item = 0; item < list->count(); ++item)
                    check(where, list->item(item)->text());
            else if (auto *table = qobject_cast<QTableView *>(widget))
                lookAt(table->horizontalHeader(), where);
            else if (auto *tree = qobject_cast<QTreeView *>(widget))
                lookAt(tree->header(), where);
        }
    }

    void lookAt(QLabel *label, const QString &where)
    {
        QString text = label->text();
        // Rich text, whether set as such or guessed from the text, is checked as plain text. Its
        // width is not measured, and neither is that of a wrapped label, an empty one or one
        // showing a picture.
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich)
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
        check(where, text);
        if (rich || label->wordWrap() || text.isEmpty() || !label->pixmap().isNull())
            return;
        // QLabel treats & as a mnemonic only when it has a buddy; without one the text shows as
        // written and is measured that way.
        const QString showing = label->buddy() ? shown(text) : text;
        int need = 0;
        // The need is the widest line; the room is the contents width less the margin on both
        // sides.
        for (const QString &line : showing.split(QLatin1Char('\n')))
            need = qMax(need, label->fontMetrics().horizontalAdvance(line));
        cut(label, showing, need, label->contentsRect().width() - 2 * label->margin());
    }

    void lookAt(QAbstractButton *button, const QString &where)
    {
        // The raw text is checked for language; the shown text is what gets measured.
        check(where, button->text());
        const QString text = shown(button->text());
        if (text.isEmpty())
            return;
        // Buttons of other kinds, tool buttons among them, get only the language check.
        const QStyle *style = button->style();
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
            // A check box's own size hint is exactly its indicator, spacing and text.
            cut(button, text, button->sizeHint().width(), button->width());
        } else if (qobject_cast<QPushButton *>(button)) {
            // The style adds its button margin once and the frame on both sides.
            const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                              + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            // An icon needs its width plus 4 px; e.g. a 70 px text, a 16 px icon, button margin 6
            // and frame width 2 need 70 + 20 + 6 + 4 = 100 px.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            cut(button, text, button->fontMetrics().horizontalAdvance(text) + icon + frame, button->width());
        }
    }

    void lookAt(QGroupBox *group, const QString &where)
    {
        check(where, group->title());
        if (group->title().isEmpty())
            return;
        // The option is filled as the group box fills it for drawing, so the style returns the
        // label's place as it is painted.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (group->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // A QRect's right edge is inclusive, so the title needs right() + 1; e.g. a label at x 8
        // and 100 px wide ends at 107 and needs 108.
        cut(group, shown(group->title()), label.right() + 1, group->width());
    }

    void lookAt(QHeaderView *header, const QString &where)
    {
        QAbstractItemModel *model = header->model();
        if (!model)
            return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A shown sort arrow takes half the header's height plus a margin on each side.
        const int arrow = header->isSortIndicatorShown() ? header->height() / 2 + 2 * margin : 0;
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const QString title = model->headerData(logical, header->orientation()).toString();
            // Every column title is checked for language even when the header itself is hidden;
            // the width is measured only on a visible header.
            check(where + QStringLiteral(" column"), title);
            // A tree's last column takes the rest of the row and may be narrow with it.
            if (!header->isVisible() || title.isEmpty()
                || (header->stretchLastSection() && header->visualIndex(logical) == header->count() - 1))
                continue;
            // The need is the text plus two margins plus the arrow; e.g. 60 px of text with margin
            // 4 and no arrow needs 68 px against the section's width.
            const int need = header->fontMetrics().horizontalAdvance(title) + 2 * margin + arrow;
            if (need > header->sectionSize(logical))
                m_problems.insert(QStringLiteral("cut: %1/%2: column \"%3\" needs %4 px, has %5")
                                      .arg(m_window, where, title)
                                      .arg(need)
                                      .arg(header->sectionSize(logical)));
        }
    }

    TForeignTexts m_foreign;
    bool m_english;
    QStringList m_userData;
    QString m_window;
    // A set, so the same fault met on several pages or windows of one language is reported once.
    QSet<QString> m_problems;
};

// The texts the database holds, which show in the language they were typed in.
QStringList userData(QSqlDatabase db)
{
    QStringList texts;
    const char *const statements[] = {
        "SELECT NAZEV FROM LORMEN",  "SELECT STAT FROM LORMEN",       "SELECT FORMA FROM INVOICE_FORM",
        "SELECT TYP FROM TYPE_CUSTOMER", "SELECT TYP FROM TYPE_GOOD", "SELECT STAV FROM STATE_GOOD",
        "SELECT POPIS FROM TEXT_CONTRACT", "SELECT JMENO FROM USERS", "SELECT NAZEV FROM GOODS",
        "SELECT JMENO FROM CUSTOMERS",   "SELECT FIRMA FROM CUSTOMERS"};
    // A statement that fails is skipped, so a table that cannot be read drops only its own values.
    for (const char *sql : statements) {
        QSqlQuery query(db);
        if (query.exec(QString::fromLatin1(sql)))
            while (query.next())
                if (!query.value(0).toString().trimmed().isEmpty())
                    texts << query.value(0).toString().trimmed();
    }
    // The currency the user chose shows in prices' titles.
    texts << Settings.Currency;
    return texts;
}
} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowInBothLanguages_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Both orders, so each language is met both at start and after a switch.
        QTest::newRow("czech, then english") << QStringLiteral("czech.ini") << QStringLiteral("english.ini");
        QTest::newRow("english, then czech") << QStringLiteral("english.ini") << QStringLiteral("czech.ini");
    }

    void everyWindowInBothLanguages()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestEnv env;
        env.installLanguages();
        // The recorded dialogs collect the errors checked at the end and hold the answers queued
        // by switchTo.
        TRecordingDialogs dialogs;
        // The settings start the program in the first language, with user 1, admin, named for the
        // automatic login.
        env.writeSettings(QByteArray("[Application]\nLanguage=") + first.toUtf8()
                          + "\n[UsersSettings]\nAutoLoginName=admin\nAutoLoginId=1\n");
        {
            QSqlDatabase db = env.connection();
            // A customer and a goods item with Czech letters in their names, so the English walk
            // meets user data that must not count as Czech.
            ExecChecked(db, QStringLiteral("INSERT INTO CUSTOMERS (ID, JMENO, FIRMA, ID_TYP, AKT_PUJC, POCET_PRONAJMU, VYDELANO) "
                                           "VALUES (1, ?, ?, 1, 0, 0, 0)"),
                        {QStringLiteral("Jaroslava Nováková"), QStringLiteral("Stavby Novák s.r.o.")});
            ExecChecked(db, QStringLiteral("INSERT INTO GOODS (ID, NAZEV, KOD1, ID_TYP, ID_STAV, PUJCENI, CENA1, CENA2, CENA3, "
                                           "ZALOHA, POCET_PUJC, VYDELANO, REZERVACE) VALUES (1, ?, 'HRX-1', 1, 1, 0, 300, 1500, "
                                           "4000, 2000, 0, 0, 0)"),
                        {QStringLiteral("Sekačka Honda HRX 537")});
        }

        TProgram program({QStringLiteral("lormen")});
        program.Create();
        QVERIFY(program.Start(0));
        QVERIFY(Settings.Database.Connected);
        QCOMPARE(Settings.Language, first);
        // User data is read through the connection named data once the program has started.
        const QStringList data = userData(env.connection(QStringLiteral("data")));

        QStringList problems;
        for (const QString &language : {first, second}) {
            // The program starts in the first language, so only the second is switched to, through
            // the settings dialog.
            if (language != Settings.Language)
                switchTo(program, language, dialogs);
            QCOMPARE(Settings.Language, language);
            // A new walker for each language, since its foreign texts and its problems belong to
            // that language.
            TCaptionWalker walker(language, data);
            QVERIFY(walker.ForeignCount() > 100);
            walkEverything(program, walker);
            // Each problem is prefixed with the language it was found in.
            for (const QString &problem : walker.Problems())
                problems << language + QStringLiteral(": ") + problem;
        }
        // No error dialog may have been shown in either walk.
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(QStringLiteral(" | "))));
        // Each on a line of its own: a failure message would be shortened.
        for (const QString &problem : std::as_const(problems))
            qInfo().noquote() << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
    }

    // Each panel fits its content and title in either language: switched to English and back
    // it is as wide as it was in Czech, and it never grows beyond the screen, not even for a
    // code name far too long for any screen.
    void panelsFitEachLanguage_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("rentals") << QStringLiteral("rentals");
        QTest::newRow("goods") << QStringLiteral("goods");
        QTest::newRow("customers") << QStringLiteral("customers");
        QTest::newRow("events") << QStringLiteral("events");
    }

    void panelsFitEachLanguage()
    {
        QFETCH(QString, panel);
        TestEnv env(false);
        env.installLanguages();
        // 400 W's, far wider than any screen, show that the panel stays on screen however long a
        // name is.
        const QString longName(400, QLatin1Char('W'));
        std::unique_ptr<TFloatingPanel> window;
        std::function<void()> fillLongName;
        if (panel == QLatin1String("rentals")) {
            auto *rents = new Tpanel_zakazky;
            fillLongName = [rents, longName] { rents->FillCustomerTypeChecks({QStringLiteral("Běžný"), longName}); };
            window.reset(rents);
        } else if (panel == QLatin1String("goods")) {
            auto *goods = new Tpanel_zbozi;
            fillLongName = [goods, longName] { goods->FillGoodsFilterChecks({{1, longName}}, {{1, QStringLiteral("Stroje")}}); };
            window.reset(goods);
        } else if (panel == QLatin1String("customers")) {
            auto *customers = new Tpanel_zakaznici;
            fillLongName = [customers, longName] { customers->FillCustomerTypeChecks({{1, longName}}); };
            window.reset(customers);
        } else {
            // The events panel gets no long name, so fillLongName stays empty.
            window = std::make_unique<Tpanel_udalosti>();
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect screen = window->screen()->availableGeometry();
        const auto onScreen = [&](const char *state) {
            QVERIFY2(window->width() <= screen.width() && window->height() <= screen.height(), state);
        };
        // Fits: on screen, at least as wide as its title, and at least its minimum size hint in
        // both directions.
        const auto fits = [&](const char *state) {
            onScreen(state);
            QVERIFY2(window->width() >= window->TitleWidth(), state);
            QVERIFY2(window->width() >= window->minimumSizeHint().width(), state);
            QVERIFY2(window->height() >= window->minimumSizeHint().height(), state);
        };

        window->Jazyk(QStringLiteral("czech.ini"));
        fits("czech");
        const QSize czech = window->size();
        window->Jazyk(QStringLiteral("english.ini"));
        fits("english");
        const QSize english = window->size();
        // Back in Czech, the size must equal the first Czech size exactly, and the same for
        // English, so switching back and forth never makes a panel grow step by step.
        window->Jazyk(QStringLiteral("czech.ini"));
        QCOMPARE(window->size(), czech);
        window->Jazyk(QStringLiteral("english.ini"));
        QCOMPARE(window->size(), english);

        if (fillLongName) {
            // After the long name, the panel only has to stay on screen; title width and size hint
            // are not required.
            fillLongName();
            onScreen("a long name");
        }
    }

private:
    // Chosen in the settings dialog's language list, as the user does.
    static void switchTo(TProgram &program, const QString &language, TRecordingDialogs &dialogs)
    {
        Tfrm_nastaveni *settings = program.Tarnovka->frmNastaveni;
        QVERIFY(settings);
        // The row whose fourth column holds the file name is clicked; a yes is queued first for
        // the question the click may ask.
        for (int row = 0; row < settings->lvLng->topLevelItemCount(); ++row)
            if (settings->lvLng->topLevelItem(row)->text(3) == language) {
                dialogs.answers << true;
                settings->lvLngClick(row);
            }
    }

    static void walkEverything(TProgram &program, TCaptionWalker &walker)
    {
        TTarnovka *main = program.Tarnovka;
        walker.Walk(main, QStringLiteral("main window"));

        // The list windows in the main window's client area.
        main->frmVypujcky->parentWidget()->show();
        // This list sits in a sub-window, and Walk shows only the widget it is given, so that
        // sub-window was shown just above.
        walker.Walk(main->frmVypujcky, QStringLiteral("rentals list"));
        walker.Walk(main->frmGoods, QStringLiteral("goods list"));
        walker.Walk(main->frmCustomers, QStringLiteral("customers list"));
        // The invoice book is opened by the main window before it can be walked.
        main->ShowInvoiceBook();
        walker.Walk(main->frmKnihaFakt, QStringLiteral("invoice book"));

        // The floating panels.
        walker.Walk(main->panelRents, QStringLiteral("rentals panel"));
        walker.Walk(main->panelGoods, QStringLiteral("goods panel"));
        walker.Walk(main->panelCustomers, QStringLiteral("customers panel"));
        walker.Walk(main->panelEvents, QStringLiteral("events panel"));
        // The panels are hidden again before the windows that follow are walked.
        for (TFloatingPanel *panel : {main->panelRents, main->panelGoods, main->panelCustomers, main->panelEvents})
            panel->hide();

        // The lessor window is not modal.
        main->mnuToolsOurClick();
        walker.Walk(main->frmMy, QStringLiteral("lessor"));
        main->frmMy->close();

        // The modal windows, looked at while they are open.
        walkModal<Tfrm_nastaveni>(walker, QStringLiteral("settings"), [main] { main->mnuToolsSettingsClick(); });
        walkModal<Tfrm_good>(walker, QStringLiteral("goods item"), [] { OpenGoodsEditor(QStringLiteral("EDIT"), 1); });
        walkModal<Tfrm_zakaznik>(walker, QStringLiteral("customer"),
                                 [] { OpenCustomerEditor(QStringLiteral("EDIT"), 1); });
        walkModal<Tfrm_vypujcka>(walker, QStringLiteral("rental"), [main] { main->btnNovaZakazka->trigger(); });
        walkModal<Tfrm_vystavFakt>(walker, QStringLiteral("invoice"), [main] { main->frmKnihaFakt->btnCreateFaktClick(); });
        walkModal<Tfrm_about>(walker, QStringLiteral("about"), [main] { main->mnuHlpAboutClick(); });
        walkModal<Tfrm_zpravy>(walker, QStringLiteral("messages"), [main] { main->mnuDataZpravyClick(); });
        walkModal<Tfrm_editUser>(walker, QStringLiteral("users"), [main] { main->NastavUserClick(); });
        walkModal<Tfrm_editUser>(walker, QStringLiteral("users overview"), [main] { main->Pehledy1Click(); });
        walkModal<Tfrm_login>(walker, QStringLiteral("login"), [main] { main->ShowLoginDialog(); });

        // Windows opened from within others, each as it opens.
        walkOwn(walker, QStringLiteral("administrator login"), std::make_unique<Tfrm_loginAdmin>());
        walkOwn(walker, QStringLiteral("new password"), std::make_unique<Tfrm_newPassword>(1));
        walkOwn(walker, QStringLiteral("reservation"), std::make_unique<Tfrm_rezerv>());
        walkOwn(walker, QStringLiteral("photo"), std::make_unique<Tfrm_imagePreview>());
        walkOwn(walker, QStringLiteral("text"), std::make_unique<Tfrm_editText>());
        walkOwn(walker, QStringLiteral("goods type"), std::make_unique<Tfrm_editTypStavZbozi>());
        walkOwn(walker, QStringLiteral("customer type"), std::make_unique<Tfrm_edittypyzak>());
        walkOwn(walker, QStringLiteral("updater"), std::make_unique<Tfrm_updater>());
        // lessor, detail and text outlive the windows given them, which walkOwn destroys when it
        // returns.
        TDataModule_my lessor(*program.DataModuleMain);
        walkOwn(walker, QStringLiteral("contract text"), std::make_unique<Tfrm_TextSmlouvy>(lessor));
        Treport_smlouva detail;
        Treport_smlouvaText text;
        walkOwn(walker, QStringLiteral("contract printing"),
                std::make_unique<Tfrm_tiskSmlouvy>(*program.DataModuleMain, detail, text, 0, 0));
    }

    template <class W>
    static void walkModal(TCaptionWalker &walker, const QString &name, const std::function<void()> &open)
    {
        // opened proves the opener really showed a window of type W; without it the walk could
        // pass having looked at nothing.
        bool opened = false;
        whenOpens<W>([&](W &window) {
            opened = true;
            walker.Walk(&window, name);
        });
        open();
        QVERIFY2(opened, qPrintable(name));
    }

    static void walkOwn(TCaptionWalker &walker, const QString &name, std::unique_ptr<QWidget> window)
    {
        // Walk shows the window; it is closed afterwards and freed when the unique_ptr goes out of
        // scope.
        walker.Walk(window.get(), name);
        window->close();
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
