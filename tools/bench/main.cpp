// Measures the program's own list, search, save and editor code on a generated database
// beside a bare QSqlQuery running the same statements for the rows the grids show, and
// tells whether each target holds.
//   lormen-bench [--runs N] [--save FILE] [--baseline FILE] [--columns LIST] DIRECTORY
// DIRECTORY holds TARN07.GDB (made by lormen-generate). The benchmark saves and deletes
// rentals in it; the customers' and goods' earnings grow by what it saved.
#include "app/clock.h"
#include "app/datamod_main.h"
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/fbroot.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/paths.h"
#include "customers/customers.h"
#include "customers/panelZakaznici.h"
#include "data/customerslist.h"
#include "data/datm_zakaznik.h"
#include "data/datmod_user.h"
#include "data/datmod_vypujka.h"
#include "data/datmod_znozi.h"
#include "customers/zakaznik.h"
#include "goods/goods.h"
#include "goods/panelZbozi.h"
#include "goods/zbozi.h"
#include "rentals/panelzakazky.h"
#include "rentals/vypujcka.h"
#include "rentals/vypujcky.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTextStream>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Rows a grid shows on its first screen; the models fetch more at once.
constexpr int ScreenRows = 50;
// A case whose first run takes longer is run only once more (and its bare equivalent once).
constexpr double SlowMs = 3000;

// ------------------------------------------------------------------ measuring

double elapsedMs(const QElapsedTimer &clock)
{
    // nsecsElapsed() gives nanoseconds, so dividing by 1e6 keeps a fraction of a millisecond that
    // elapsed() would round away. For example, 2,450,000 ns becomes 2.45 ms.
    return clock.nsecsElapsed() / 1e6;
}

// Summary of one case's samples. Runs is 0 only for an empty sample list. The table uses that to
// tell a row without a bare equivalent.
struct TStats
{
    double Median = 0, Min = 0;
    int Runs = 0;
};

// The samples are taken by value, so sorting does not reorder the caller's list. For example, {5,
// 1, 3} sorts to {1, 3, 5}, giving Min 1 and Median 3. {4, 1, 3, 2} gives Median (2 + 3) / 2 =
// 2.5.
TStats statsOf(QList<double> samples)
{
    TStats s;
    // An empty list gives all zeros and Runs 0. Holds() and Print() then treat the row as having
    // no such measurement.
    if (samples.isEmpty())
        return s;
    std::sort(samples.begin(), samples.end());
    s.Runs = int(samples.size());
    s.Min = samples.first();
    const int n = int(samples.size());
    s.Median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return s;
}

// Reads the resident set size in kB from the Linux /proc/self/status file. It returns 0 when the
// file cannot be opened or has no VmRSS line. A line "VmRSS:   123456 kB" loses its six-character
// label, is trimmed to "123456 kB", and its first word gives 123456.
long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// BENCH_SPLIT=1: also print where each case's time went.
bool splitShown()
{
    // Read once, on the first call. Any value turns the split on, because only the variable's
    // presence is checked, so BENCH_SPLIT=0 shows it too.
    static const bool shown = qEnvironmentVariableIsSet("BENCH_SPLIT");
    return shown;
}

// Lets the windows lay out and paint what changed.
void settle()
{
    // The second pass handles events posted while the first one ran. A layout request, for
    // example, can lead to a repaint, which is then processed before the time is taken.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// One statement a list ran, with its values and the rows its model fetched.
struct TStatement
{
    // The statement text exactly as the model last ran it.
    QString Sql;
    QVariantList Values;
    // How many rows the bare run reads before it stops. std::numeric_limits<int>::max() means
    // every row.
    int Rows = 0;
};

TStatement statementOf(const QSqlQueryModel *model)
{
    // rowCount() is what the model has fetched so far, not the whole result. The bare run
    // therefore reads as many rows as the program actually pulled.
    const QSqlQuery query = model->query();
    return {query.lastQuery(), query.boundValues(), model->rowCount()};
}

// A rentals list's statements for its first screen: the key statement and the row statement
// for the keys on screen.
QList<TStatement> statementsOf(const TRentListModel *model)
{
    // Only the first screen counts. A list with 37 rows gives 37 keys, and one with 2,000 rows
    // gives 50.
    const int rows = std::min(model->rowCount(), ScreenRows);
    // The key statement runs with the list's own bound values. Its Rows equals the keys on screen,
    // so the bare run stops reading where the grid does.
    QList<TStatement> statements{{model->Statement().Sql, model->Statement().Values, rows}};
    if (rows == 0)
        return statements;
    QVariantList keys;
    for (int row = 0; row < rows; ++row)
        keys << model->Key(row);
    // arg() fills RowsSql's place marker with one "?" per key. Three keys give "?,?,?", and the
    // keys are bound to them positionally, in screen order.
    statements.append({model->RowsSql().arg(QStringList(rows, QStringLiteral("?")).join(QLatin1Char(','))), keys, rows});
    return statements;
}

// The same for the customers list.
QList<TStatement> statementsOf(const TCustomersListModel *model)
{
    // The first screen's row count caps both statements, as in the rentals overload above.
    const int rows = std::min(model->rowCount(), ScreenRows);
    QList<TStatement> statements{{model->Statement().Sql, model->Statement().Values, rows}};
    if (rows == 0)
        return statements;
    QVariantList keys;
    for (int row = 0; row < rows; ++row)
        keys << model->Key(row);
    // The same "?" list as for the rentals lists, one mark per customer key on screen.
    statements.append({model->RowsSql().arg(QStringList(rows, QStringLiteral("?")).join(QLatin1Char(','))), keys, rows});
    return statements;
}

// The time a window takes from being shown until it has laid out and painted; it is hidden
// again afterwards. `prepare` (making or filling the window) counts with it.
double timedShowing(const std::function<QWidget *()> &prepare)
{
    // The clock starts before prepare(), so creating the window or filling its fields is part of
    // the measured time.
    QElapsedTimer clock;
    clock.start();
    QWidget *window = prepare();
    window->show();
    settle();
    const double took = elapsedMs(clock);
    // Hiding and its settle() come after the time is taken, so they are not counted. The next
    // showing then starts from a hidden window.
    window->hide();
    settle();
    return took;
}

// Makes sure a model holds its first screen of rows, as a grid showing it would ask.
void fetchScreen(QAbstractItemModel *model)
{
    // QSqlQueryModel fetches in batches, so after this loop rowCount() may exceed 50. The loop
    // stops early when the result has fewer rows.
    while (model->rowCount() < ScreenRows && model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    const int rows = std::min(model->rowCount(), ScreenRows);
    // Asks for column 0 of each on-screen row, as a grid's first paint would. Only that column is
    // read.
    for (int row = 0; row < rows; ++row)
        model->data(model->index(row, 0));
}

// The bare equivalent: a plain QSqlQuery on the program's connection, in its running
// transaction (a connection of its own would wait on the engine's page locks that the
// program's attachment holds), runs each statement and reads every value of the rows its
// model fetched.
class TBare
{
public:
    // The program's own connection. Bare statements therefore run in the same transaction as the
    // lists they repeat.
    QSqlDatabase Db() const { return DataModule_main().IBDatabase1(); }

    // All statements are timed together, and the total is returned. A failed prepare or exec
    // throws ELormenError, which ends the whole benchmark through main's catch.
    double Run(const QList<TStatement> &statements) const
    {
        QSqlDatabase db = Db();
        QElapsedTimer clock;
        clock.start();
        for (const TStatement &statement : statements) {
            // A model that has run nothing leaves an empty text. It is skipped rather than
            // prepared.
            if (statement.Sql.isEmpty())
                continue;
            QSqlQuery query(db);
            // Forward-only, so the query does not keep the rows it has passed.
            query.setForwardOnly(true);
            if (!query.prepare(statement.Sql))
                throw ELormenError(query.lastError().text());
            for (int i = 0; i < statement.Values.size(); ++i)
                query.bindValue(i, statement.Values[i]);
            if (!query.exec())
                throw ELormenError(query.lastError().text());
            // At least one fetch: a statement does its work there, an empty one too.
            const int columns = query.record().count();
            // The break comes after a row has been read, so even a Rows of 0 reads one row when
            // there is one. With Rows 50 and 1,000 matching rows, exactly 50 rows have every
            // column read.
            for (int row = 0; query.next();) {
                for (int c = 0; c < columns; ++c)
                    query.value(c);
                if (++row >= statement.Rows)
                    break;
            }
            // The printed time runs from the start of Run, so it grows across the statements
            // rather than timing each one separately.
            if (splitShown())
                std::fprintf(stderr, "bare %.1f ms, %d rows: %s\n", elapsedMs(clock), statement.Rows, qPrintable(statement.Sql.left(2000)));
        }
        return elapsedMs(clock);
    }
};

// ------------------------------------------------------------------ the table

struct TResult
{
    QString Key;   // stable name, for comparing runs
    QString Work;
    TStats Program, Bare;
    double RatioLimit = 0; // program / bare at most this (0: no such target)
    double MsLimit = 0;    // program at most this many ms (0: none)
    double GrowthLimit = 0; // program at most this × the baseline's (0: none)
    double Baseline = -1;  // the baseline run's median, -1 when none
    // Printed after MsLimit in the target column. "reload" and "MB" rows reuse MsLimit as a plain
    // upper bound.
    QString Unit = QStringLiteral("ms");
    // Shown in parentheses after Work in the table, such as a row count from the last run.
    QString Note;

    // 0 when there is no bare median. For example, 12 ms against 8 ms bare gives 1.5.
    double Ratio() const { return Bare.Median > 0 ? Program.Median / Bare.Median : 0; }
    // Each limit is checked only when set, the ratio only when a bare run exists, and the growth
    // only when a baseline above 0 was loaded. A row with no limits always holds. For example,
    // RatioLimit 1.2 with 12 ms program and 8 ms bare gives a ratio of 1.5 and fails.
    bool Holds() const
    {
        if (RatioLimit > 0 && Bare.Runs > 0 && Ratio() > RatioLimit)
            return false;
        if (MsLimit > 0 && Program.Median > MsLimit)
            return false;
        if (GrowthLimit > 0 && Baseline > 0 && Program.Median > GrowthLimit * Baseline)
            return false;
        return true;
    }
    // RatioLimit 1.5 with MsLimit 100 gives "≤1.5× bare, ≤100 ms". No limits give an empty text,
    // which Print shows as "–".
    QString Target() const
    {
        QStringList parts;
        if (RatioLimit > 0)
            parts << QStringLiteral("≤%1× bare").arg(RatioLimit);
        if (MsLimit > 0)
            parts << QStringLiteral("≤%1 %2").arg(MsLimit).arg(Unit);
        if (GrowthLimit > 0)
            parts << QStringLiteral("≤%1× baseline").arg(GrowthLimit);
        return parts.join(QStringLiteral(", "));
    }
};

// Whole numbers from 100 upwards, one decimal below: 123.46 prints as "123", and 12.34 as "12.3".
QString ms(double value)
{
    return value >= 100 ? QString::number(value, 'f', 0) : QString::number(value, 'f', 1);
}

// Setup() must run first: it connects the database and makes the rentals window, data modules and
// reload counter the Measure methods use. MeasureAvailability reads m_editor, so it needs
// MeasureEditorOpening to have run before it.
class TBench
{
public:
    // runs is how many times each case runs. measure() may lower it for a slow case.
    TBench(const QString &file, int runs) : m_file(file), m_runs(runs) {}

    void Setup();
    void MeasureRefresh();
    void MeasureEditorOpening();
    void MeasureGoodsEditorOpening();
    void MeasureCustomerEditorOpening();
    void MeasureSorts(const QList<int> &columns);
    void MeasureSearches();
    void MeasureGoodsList();
    void MeasureAvailability();
    void MeasureOverdue();
    void MeasureSave();
    void MeasureCustomers();
    void MeasureMemory(bool listsOnly);
    void Print(const QString &baselineFile, const QString &saveFile);

private:
    // Statements RefreshData leaves in every data-module model, plus both rentals lists' first
    // screens.
    QList<TStatement> groupStatements() const;
    // The two rentals lists' first-screen statements, IBQVypujckyP first.
    QList<TStatement> listStatements() const;
    // The availability marks' statement for the period the rental editor shows.
    TStatement availabilityStatement() const;
    // Runs `program` m_runs times (once more only when slow), then the bare statements the
    // program left behind (`statements`, read after each program run).
    void measure(const QString &key, const QString &work, const std::function<double()> &program,
                 const std::function<QList<TStatement>()> &statements, double ratioLimit, double msLimit,
                 double growthLimit = 0, const QString &note = QString());
    // Blocks in the event loop until the reload counter stays still long enough.
    void waitForReloads(int quietMs, int limitMs);
    // First column of the first row as an int. It throws on failure or when there is no row.
    int scalar(const QString &sql, const QVariantList &values = {}) const;
    // First column of the first row as text, or an empty string when there is no row.
    QString text(const QString &sql) const;
    // Raises m_maxRssKb to the current resident size.
    void noteRss();

    QString m_file;
    // Already at least 1; main clamps the --runs value.
    int m_runs;
    TBare m_bare;
    // Rows in the order they were measured, which is also the table's order.
    QList<TResult> m_results;
    // Highest resident size seen so far, in kB. MeasureMemory turns it into MB.
    long m_maxRssKb = 0;
    // Raised by each DataRefreshed signal from m_main. MeasureSave and waitForReloads compare
    // snapshots of it.
    int m_reloads = 0;

    // Parent of the main data module and the customers panel, so they live as long as the bench.
    std::unique_ptr<QWidget> m_top;
    TDataModule_main *m_main = nullptr;
    Tfrm_vypujcky *m_rents = nullptr;
    Tpanel_zakazky *m_panel = nullptr;
    // Null until MeasureEditorOpening or MeasureSave first makes it. Later openings reuse the same
    // window.
    Tfrm_vypujcka *m_editor = nullptr;
    Tfrm_good *m_goodsEditor = nullptr;
    Tfrm_zakaznik *m_customerEditor = nullptr;
    Tpanel_zbozi *m_goodsPanel = nullptr;
    Tfrm_goods *m_goods = nullptr;
};

// Message boxes and questions answered at once, their texts kept.
class TQuietDialogs : public TDialogs
{
public:
    // No message box appears. The text is only kept, so a failed save can print it.
    void ShowText(const QString &text) override { Shown << text; }
    void ShowError(const QString &text, const QString &) override { Shown << text; }
    // Every question is answered as a "no" would be.
    bool Ask(const QString &, const QString &) override { return false; }
    // Returns the escape button, as if the user had pressed Escape.
    int Choose(const QString &, const QString &, const QStringList &, int escapeButton) override { return escapeButton; }
    // Texts shown so far. MeasureSave clears it before each save and prints it when the editor
    // does not close.
    QStringList Shown;
};
// Setup installs this object as the program's dialogs, before anything could show a message.
TQuietDialogs quietDialogs;

// prepare()'s result is not checked separately, so a bad statement surfaces when exec() fails. An
// aggregate such as MAX(ID) over an empty table still returns one NULL row, which toInt() reads as
// 0.
int TBench::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(m_bare.Db());
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec() || !query.next())
        throw ELormenError(sql + QStringLiteral(": ") + query.lastError().text());
    return query.value(0).toInt();
}

// Runs unprepared, without values. No matching row gives an empty QString, which MeasureCustomers
// skips.
QString TBench::text(const QString &sql) const
{
    QSqlQuery query(m_bare.Db());
    if (!query.exec(sql))
        throw ELormenError(sql + QStringLiteral(": ") + query.lastError().text());
    return query.next() ? query.value(0).toString() : QString();
}

void TBench::noteRss()
{
    // A failed read returns 0 and therefore never lowers the peak.
    m_maxRssKb = std::max(m_maxRssKb, rssKb());
}

// Processes events until no reload came for `quietMs` (at most `limitMs` in all).
void TBench::waitForReloads(int quietMs, int limitMs)
{
    // total bounds the whole wait, and quiet restarts at each new reload. With quietMs 300 and
    // limitMs 3000, reloads at 100 ms and 350 ms end the wait at about 650 ms.
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    int seen = m_reloads;
    while (total.elapsed() < limitMs && quiet.elapsed() < quietMs) {
        // Events are processed in slices of at most 5 ms, so the counter is checked often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (m_reloads != seen) {
            seen = m_reloads;
            quiet.restart();
        }
    }
}

void TBench::Setup()
{
    // Installed first, so any message during loading or connecting is answered at once.
    SetDialogs(&quietDialogs);
    LanguageString.Load(TLanguageFile(QStringLiteral("czech.ini")));
    // ConnectDatabase receives the directory holding the file, ending with a slash.
    Settings.Database.Path = QFileInfo(m_file).absolutePath() + QLatin1Char('/');
    Settings.Database.Kind = QStringLiteral("LocalOther");
    Settings.RoundOn = 1;
    Settings.User.Id = 1;

    m_top = std::make_unique<QWidget>();
    // Parented to m_top. The other data modules below are parented to it in turn and built on it,
    // so it must exist before them and before any window.
    m_main = new TDataModule_main(QStringLiteral("lormen"), m_top.get());
    SetDataModule_main(m_main);
    SetDataModule_vypujcka(new TDataModule_vypujcka(*m_main, m_main));
    SetDataModule_zbozi(new TDataModule_zbozi(*m_main, m_main));
    SetDataModule_zakaznik(new TDataModule_zakaznik(*m_main, m_main));
    SetDataModule_user(new TDataModule_user(*m_main, m_main));
    // Connected before the first RefreshData, so every reload from here on is counted.
    QObject::connect(m_main, &TDataModule_main::DataRefreshed, m_main, [this] { ++m_reloads; });

    m_panel = new Tpanel_zakazky();
    m_panel->Jazyk(QStringLiteral("czech.ini"));
    m_rents = new Tfrm_vypujcky(*m_main);
    m_rents->SetFilterPanel(m_panel);
    m_rents->Jazyk(QStringLiteral("czech.ini"));
    m_rents->resize(1200, 900);

    // A failed connection throws. main then prints the message and exits with 1.
    if (!m_main->ConnectDatabase(Settings.Database.Path))
        throw ELormenError(QStringLiteral("Cannot connect to ") + m_file);
    Settings.Database.Connected = true;
    // Fills the groups before the rentals window shows its lists for the first time.
    m_main->RefreshData();
    m_rents->ViewRents(0);
    m_rents->show();
    settle();
    noteRss();
}

// Collects every model under m_main that has already run a statement, with its fetched row count.
// These are what RefreshData reloads.
QList<TStatement> TBench::groupStatements() const
{
    QList<TStatement> statements;
    for (QSqlQueryModel *model : m_main->findChildren<QSqlQueryModel *>())
        if (!model->query().lastQuery().isEmpty())
            statements << statementOf(model);
    // The users model is added explicitly from its own data module.
    const QSqlQueryModel *users = DataModule_user().IBQUsers();
    if (!users->query().lastQuery().isEmpty())
        statements << statementOf(users);
    // The rentals lists are reloaded with the groups: their first screens belong to it.
    return statements + listStatements();
}

QList<TStatement> TBench::listStatements() const
{
    // IBQVypujckyP's screen comes first, then IBQVypujckyV's, each as key statement plus row
    // statement.
    return statementsOf(m_rents->Lists->IBQVypujckyP) + statementsOf(m_rents->Lists->IBQVypujckyV);
}

TStatement TBench::availabilityStatement() const
{
    // The period is built from the editor's separate date and time pickers, so it follows whatever
    // MeasureAvailability last set.
    const QDateTime from(m_editor->DateTimePickerOdDatum->date(), m_editor->DateTimePickerOdCas->time());
    const QDateTime until(m_editor->DateTimePickerDoDatum->date(), m_editor->DateTimePickerDoCas->time());
    const TSqlText statement = TDataModule_vypujcka::DostupnostZboziSql(from, until, 0);
    // Rows at the int maximum makes the bare run read every row, since each goods item gets its
    // mark.
    return {statement.Sql, statement.Values, std::numeric_limits<int>::max()};
}

// The program runs first, with the statements re-read after each run and only the last set kept.
// The bare run then repeats them as many times as the program ran. For example, m_runs 5 with a
// first run of 4,200 ms gives two program runs and two bare runs.
void TBench::measure(const QString &key, const QString &work, const std::function<double()> &program,
                     const std::function<QList<TStatement>()> &statements, double ratioLimit, double msLimit,
                     double growthLimit, const QString &note)
{
    QList<double> programMs, bareMs;
    QList<TStatement> last;
    int runs = m_runs;
    for (int i = 0; i < runs; ++i) {
        programMs << program();
        noteRss();
        // An empty std::function, as passed by callers with {}, leaves no statements. Bare then
        // stays empty with Runs 0.
        if (statements)
            last = statements();
        // min keeps --runs 1 at one run. Only the first sample decides.
        if (i == 0 && programMs.first() > SlowMs)
            runs = std::min(runs, 2);
    }
    if (statements)
        for (int i = 0; i < runs; ++i)
            bareMs << m_bare.Run(last);
    TResult result;
    result.Key = key;
    result.Work = work;
    result.Program = statsOf(programMs);
    result.Bare = statsOf(bareMs);
    result.RatioLimit = ratioLimit;
    result.MsLimit = msLimit;
    result.GrowthLimit = growthLimit;
    result.Note = note;
    m_results << result;
    // Progress on stderr as each case finishes. The table itself goes to stdout in Print.
    std::fprintf(stderr, "  %-58s %9s ms  bare %9s ms\n", qPrintable(work), qPrintable(ms(result.Program.Median)),
                 result.Bare.Runs ? qPrintable(ms(result.Bare.Median)) : "-");
}

// The timed work is RefreshData, then each model's first screen, then the paint. Its target is at
// most 1.2 times bare and at most 1.5 times the baseline's median.
void TBench::MeasureRefresh()
{
    measure(QStringLiteral("refresh"), QStringLiteral("RefreshData, all groups"),
            [this] {
                QElapsedTimer clock;
                clock.start();
                m_main->RefreshData();
                const double reload = elapsedMs(clock);
                // The models are scanned after the reload, so every model that has run a statement
                // gets its first screen.
                for (QSqlQueryModel *model : m_main->findChildren<QSqlQueryModel *>())
                    if (!model->query().lastQuery().isEmpty())
                        fetchScreen(model);
                const double fetch = elapsedMs(clock);
                settle();
                const double took = elapsedMs(clock);
                // reload, fetch and paint are differences between the three clock readings.
                if (splitShown())
                    std::fprintf(stderr, "split reload %.1f fetch %.1f paint %.1f\n", reload, fetch - reload, took - fetch);
                return took;
            },
            [this] { return groupStatements(); }, 1.2, 0, 1.5);
}

void TBench::MeasureEditorOpening()
{
    // Each call sets the editor up for a new rental and times it until it is shown and painted.
    auto open = [this] {
        return timedShowing([this] {
            if (!m_editor) {
                m_editor = new Tfrm_vypujcka(m_rents);
                // RunModal is replaced by a function that returns Rejected at once, so nothing
                // waits on a user.
                m_editor->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
            }
            // Set on every opening, not only the first, so a reused window starts from the same
            // state.
            m_editor->Jazyk(QStringLiteral("czech.ini"));
            m_editor->Rezim = QStringLiteral("VYPUJC");
            m_editor->IdVypujcky = 0;
            return m_editor;
        });
    };
    auto editorStatements = [this] {
        // The editor's customer and goods selection models, the highest evidence number, and the
        // availability statement.
        QList<TStatement> statements{statementOf(DataModule_zakaznik().IBQCustomersVyber),
                                     statementOf(DataModule_zbozi().IBQZboziVyber)};
        // Only one row to read, the maximum.
        statements << TStatement{QStringLiteral("SELECT MAX(EVID_CISLO) FROM RENT"), {}, 1};
        statements << availabilityStatement();
        return statements;
    };
    // The first opening makes the window; it happens once in a run.
    const double first = open();
    // Read after the first opening, when the selection models and date pickers hold the values
    // that opening gave them.
    const QList<TStatement> statements = editorStatements();
    QList<double> bare;
    // Bare runs m_runs times even though the first opening is a single sample.
    for (int i = 0; i < m_runs; ++i)
        bare << m_bare.Run(statements);
    TResult result;
    result.Key = QStringLiteral("editor-first");
    result.Work = QStringLiteral("Rental editor, first opening");
    // A single sample, so its median and minimum are the same.
    result.Program = statsOf({first});
    result.Bare = statsOf(bare);
    // Only the 150 ms limit applies. The bare column is for information.
    result.MsLimit = 150;
    m_results << result;
    std::fprintf(stderr, "  %-58s %9s ms\n", qPrintable(result.Work), qPrintable(ms(first)));
    // Reuses m_editor, so no window is made in these runs.
    measure(QStringLiteral("editor-again"), QStringLiteral("Rental editor, opened again"), open, editorStatements, 0, 150);
}

void TBench::MeasureGoodsEditorOpening()
{
    // The item held by the most rentals.
    const int item = scalar(QStringLiteral("SELECT FIRST 1 ID_ZBOZI FROM RENT_SLOT GROUP BY ID_ZBOZI ORDER BY COUNT(*) DESC"));
    // Counts the distinct ID_VYP values for that item. An empty RENT_SLOT leaves the previous
    // query without a row, and scalar throws.
    const int rentals = scalar(QStringLiteral("SELECT COUNT(DISTINCT ID_VYP) FROM RENT_SLOT WHERE ID_ZBOZI=?"), {item});
    // No statements are passed, so only the 200 ms limit applies.
    measure(QStringLiteral("goods-editor"),
            QStringLiteral("Goods editor, item in %1 rentals").arg(rentals),
            [this, item] {
                return timedShowing([this, item] {
                    if (!m_goodsEditor) {
                        m_goodsEditor = new Tfrm_good(m_rents);
                        m_goodsEditor->Jazyk(QStringLiteral("czech.ini"));
                    }
                    m_goodsEditor->Rezim = QStringLiteral("EDIT");
                    m_goodsEditor->IdZbozi = item;
                    return m_goodsEditor;
                });
            },
            {}, 0, 200);
}

void TBench::MeasureCustomerEditorOpening()
{
    // The customer with the most rentals.
    const int customer = scalar(QStringLiteral("SELECT FIRST 1 ID_ZAK FROM RENT WHERE ID_ZAK > 0 GROUP BY ID_ZAK ORDER BY COUNT(*) DESC"));
    // ID_ZAK > 0 in the previous query leaves out rentals with no customer id above 0.
    const int rentals = scalar(QStringLiteral("SELECT COUNT(*) FROM RENT WHERE ID_ZAK = ?"), {customer});
    measure(QStringLiteral("customer-editor"), QStringLiteral("Customer editor, customer with %1 rentals").arg(rentals),
            [this, customer] {
                return timedShowing([this, customer] {
                    if (!m_customerEditor) {
                        m_customerEditor = new Tfrm_zakaznik(m_rents);
                        m_customerEditor->Jazyk(QStringLiteral("czech.ini"));
                    }
                    m_customerEditor->Rezim = QStringLiteral("EDIT");
                    m_customerEditor->IdZakaznika = customer;
                    return m_customerEditor;
                });
            },
            {}, 0, 200);
}

// For each list, each chosen column is clicked twice per run. The sample goes to the direction the
// sort shows after the click, since where the toggling starts depends on the previous state. The
// bare run repeats once per sample of that direction, against at most 1.5 times bare and 100 ms.
void TBench::MeasureSorts(const QList<int> &columns)
{
    const QStringList lists = {QStringLiteral("out now"), QStringLiteral("returned")};
    for (int l = 0; l < 2; ++l) {
        TRentSort &sort = l == 0 ? m_rents->SortLend : m_rents->SortReturn;
        TRentListModel *model = l == 0 ? m_rents->Lists->IBQVypujckyP : m_rents->Lists->IBQVypujckyV;
        // Shows the list's own tab, so its paint is part of the settle().
        m_rents->PageControl->setCurrentIndex(l);
        for (int column : columns) {
            // Each title click toggles the direction: the two directions alternate.
            QList<double> samples[2];
            QList<TStatement> statements[2];
            int runs = m_runs;
            for (int i = 0; i < runs; ++i) {
                for (int k = 0; k < 2; ++k) {
                    QElapsedTimer clock;
                    clock.start();
                    if (l == 0)
                        m_rents->gridRentsLendTitleClick(column);
                    else
                        m_rents->gridRentsReturnTitleClick(column);
                    const double tClick = elapsedMs(clock);
                    fetchScreen(model);
                    const double tFetch = elapsedMs(clock);
                    settle();
                    const double took = elapsedMs(clock);
                    if (splitShown())
                        std::fprintf(stderr, "split click %.1f fetch %.1f paint %.1f\n", tClick, tFetch - tClick, took - tFetch);
                    noteRss();
                    // Read after the click, because the click is what changes it.
                    const int dir = sort.Desc ? 1 : 0;
                    samples[dir] << took;
                    statements[dir] = statementsOf(model);
                    // Ends the runs after this pair, so both directions still get a sample.
                    if (took > SlowMs)
                        runs = 1;
                }
            }
            for (int dir = 0; dir < 2; ++dir) {
                QList<double> bare;
                for (int i = 0; i < samples[dir].size(); ++i)
                    bare << m_bare.Run(statements[dir]);
                TResult result;
                // For example, "sort-0-<field>-1" is the out-now list sorted descending by that
                // column's field.
                result.Key = QStringLiteral("sort-%1-%2-%3").arg(l).arg(RentsColumnFields.at(column)).arg(dir);
                result.Work = QStringLiteral("List %1 by %2 %3")
                                  .arg(lists[l], RentsColumnFields.at(column), dir ? QStringLiteral("desc") : QStringLiteral("asc"));
                result.Program = statsOf(samples[dir]);
                result.Bare = statsOf(bare);
                result.RatioLimit = 1.5;
                result.MsLimit = 100;
                m_results << result;
                std::fprintf(stderr, "  %-58s %9s ms  bare %9s ms\n", qPrintable(result.Work),
                             qPrintable(ms(result.Program.Median)), qPrintable(ms(result.Bare.Median)));
            }
        }
        // Back to the default order.
        sort = TRentSort();
        // Reloads the list just sorted, now in the default order.
        m_rents->ViewRents(l + 1);
    }
    settle();
}

void TBench::MeasureSearches()
{
    // Texts taken from the data: the borrower name and goods name with the fewest rentals.
    const QString rareBorrower = text(QStringLiteral(
        "SELECT FIRST 1 C.JMENO FROM RENT R JOIN CUSTOMERS C ON C.ID=R.ID_ZAK "
        "GROUP BY C.JMENO ORDER BY COUNT(*), C.JMENO"));
    const QString rareGoods = text(QStringLiteral(
        "SELECT FIRST 1 G.NAZEV FROM RENT_GOOD P JOIN GOODS G ON G.ID=P.ID_ZBOZI "
        "GROUP BY G.NAZEV ORDER BY COUNT(*), G.NAZEV"));
    // MAX over an empty RENT gives 0, so the absent case then searches 1000.
    const int lastEvid = scalar(QStringLiteral("SELECT MAX(EVID_CISLO) FROM RENT"));
    // The smallest evidence number labelled returned in the upper half. For example, lastEvid 1000
    // searches from 500.
    const int returnedEvid = scalar(QStringLiteral("SELECT MIN(EVID_CISLO) FROM RENT WHERE STAV_PUJC=0 AND EVID_CISLO>=?"),
                                    {lastEvid / 2});
    struct TCase
    {
        QLineEdit *Edit;
        QString Kind, Which, Text;
    };
    // Three fields, each with a common, a rare or in-list, and an absent text.
    const QList<TCase> cases = {
        {m_panel->editSearchRents1, QStringLiteral("borrower"), QStringLiteral("common"), QStringLiteral("Novák")},
        {m_panel->editSearchRents1, QStringLiteral("borrower"), QStringLiteral("rare"), rareBorrower},
        {m_panel->editSearchRents1, QStringLiteral("borrower"), QStringLiteral("absent"), QStringLiteral("Qwertyová")},
        {m_panel->editSearchRents2, QStringLiteral("goods"), QStringLiteral("common"), QStringLiteral("vrtačka")},
        {m_panel->editSearchRents2, QStringLiteral("goods"), QStringLiteral("rare"), rareGoods},
        {m_panel->editSearchRents2, QStringLiteral("goods"), QStringLiteral("absent"), QStringLiteral("Xylofon")},
        {m_panel->editSearchRents3, QStringLiteral("evidence number"), QStringLiteral("returned"), QString::number(returnedEvid)},
        {m_panel->editSearchRents3, QStringLiteral("evidence number"), QStringLiteral("out now"), QString::number(lastEvid)},
        {m_panel->editSearchRents3, QStringLiteral("evidence number"), QStringLiteral("absent"), QString::number(lastEvid + 1000)},
    };
    for (const TCase &c : cases) {
        // The first keystroke and the last: the widest and the narrowest condition.
        for (const bool whole : {false, true}) {
            // For example, "Novák" is measured as "N" and then as "Novák".
            const QString typed = whole ? c.Text : c.Text.left(1);
            measure(QStringLiteral("search-%1-%2-%3").arg(c.Kind, c.Which, whole ? QStringLiteral("all") : QStringLiteral("first")),
                    QStringLiteral("Search %1 %2 \"%3\"").arg(c.Kind, c.Which, typed),
                    [this, &c, typed] {
                        // With signals blocked, setting the text minus its last character changes
                        // no list. Only the timed setText then acts as the keystroke: "Nová"
                        // becomes "Novák", and "" becomes "N".
                        QSignalBlocker blocker(c.Edit);
                        c.Edit->setText(typed.left(typed.size() - 1));
                        blocker.unblock();
                        QElapsedTimer clock;
                        clock.start();
                        c.Edit->setText(typed); // one keystroke: both lists rebuilt
                        // Both lists are fetched and painted because both are rebuilt on the
                        // keystroke.
                        fetchScreen(m_rents->Lists->IBQVypujckyP);
                        fetchScreen(m_rents->Lists->IBQVypujckyV);
                        settle();
                        return elapsedMs(clock);
                    },
                    [this] { return listStatements(); }, 0, 100);
            // Uses rowCount() after the last run, which counts the rows each model has fetched so
            // far.
            m_results.last().Note = QStringLiteral("%1 + %2 rows")
                                        .arg(m_rents->Lists->IBQVypujckyP->rowCount())
                                        .arg(m_rents->Lists->IBQVypujckyV->rowCount());
        }
        // clear() is not blocked, so the lists rebuild unfiltered before the next case.
        c.Edit->clear();
        settle();
    }
}

void TBench::MeasureAvailability()
{
    // The new rental the editor was last opened for, its end moved a week on and back: every
    // goods item marked for the period and the lists drawn again.
    const QDate from = m_editor->DateTimePickerOdDatum->date();
    // Flips on each run, so each run moves the end date and the marks have to be recomputed. With
    // m_runs 5 the end goes to +8, +1, +8, +1, +8 days from the start.
    bool later = false;
    measure(QStringLiteral("editor-availability"), QStringLiteral("Rental editor, goods marked for a new period"),
            [&] {
                later = !later;
                QElapsedTimer clock;
                clock.start();
                // The date change itself starts the remarking, so settle() covers the marks and
                // the redraw.
                m_editor->DateTimePickerDoDatum->setDate(from.addDays(later ? 8 : 1));
                settle();
                return elapsedMs(clock);
            },
            [this] { return QList<TStatement>{availabilityStatement()}; }, 0, 100);
    // Counts the marks after the last run.
    m_results.last().Note = QStringLiteral("%1 goods marked").arg(m_editor->Znacky().Dostupnost.size());
}

void TBench::MeasureOverdue()
{
    // The box over the out-now list: only the rentals past their planned return.
    measure(QStringLiteral("rents-overdue-first"), QStringLiteral("Rentals out past their return, first screen"),
            [this] {
                {
                    // The box is cleared without signals, so only the timed check rebuilds the
                    // list.
                    const QSignalBlocker blocker(m_rents->checkPoTerminu);
                    m_rents->checkPoTerminu->setChecked(false);
                }
                QElapsedTimer clock;
                clock.start();
                m_rents->checkPoTerminu->setChecked(true); // the out-now list rebuilt
                // Only IBQVypujckyP is fetched, matching the statements passed for the bare run.
                fetchScreen(m_rents->Lists->IBQVypujckyP);
                settle();
                return elapsedMs(clock);
            },
            [this] { return statementsOf(m_rents->Lists->IBQVypujckyP); }, 0, 100);
    m_results.last().Note = QStringLiteral("%1 rows").arg(m_rents->Lists->IBQVypujckyP->rowCount());
    // Unchecked with signals, so the out-now list rebuilds unfiltered before the next phase.
    m_rents->checkPoTerminu->setChecked(false);
    settle();
}

void TBench::MeasureGoodsList()
{
    // The goods panel and window are made here and not in Setup. They count toward the later,
    // informational memory row, but not toward the target taken before this phase.
    m_goodsPanel = new Tpanel_zbozi();
    m_goodsPanel->Jazyk(QStringLiteral("czech.ini"));
    m_goods = new Tfrm_goods(*m_main);
    m_goods->SetFilterPanel(m_goodsPanel);
    m_goods->Jazyk(QStringLiteral("czech.ini"));
    m_goods->resize(1200, 900);
    // The filter checks are filled before the first ViewGoods.
    m_goodsPanel->FillGoodsFilterChecks();
    m_goods->ViewGoods();
    m_goods->show();
    settle();
    TGoodsListModel *model = m_goods->Lists->IBQZbozi;
    // Every goods case compares against the single statement the model last ran, read with its
    // fetched row count.
    auto statements = [model] { return QList<TStatement>{statementOf(model)}; };

    // Each title twice: ascending, then descending.
    for (int column = 0; column < Tfrm_goods::ColumnCount; ++column) {
        const QString field = GoodsColumnFields.at(column);
        // Fields without a sort expression are not sortable and are skipped.
        if (GoodsSortExpression(field).isEmpty())
            continue;
        for (const bool desc : {false, true}) {
            measure(QStringLiteral("goods-sort-%1-%2").arg(field).arg(desc ? 1 : 0),
                    QStringLiteral("Goods list by %1 %2").arg(field, desc ? QStringLiteral("desc") : QStringLiteral("asc")),
                    [this, model, field, desc] {
                        // The title click that gives this direction.
                        m_goods->Sort.Field = field;
                        // Sort is preset to the opposite direction, so the toggle lands on the one
                        // wanted. For desc true, Desc becomes false, and the click makes it
                        // descending.
                        m_goods->Sort.Desc = !desc;
                        QElapsedTimer clock;
                        clock.start();
                        m_goods->gridGoodsTitleClick(int(GoodsColumnFields.indexOf(field)));
                        fetchScreen(model);
                        settle();
                        return elapsedMs(clock);
                    },
                    statements, 0, 100);
        }
    }
    // Restores the default sort before the searches.
    m_goods->Sort = TGoodsSort();

    const QString rareGoods = text(QStringLiteral("SELECT FIRST 1 NAZEV FROM GOODS GROUP BY NAZEV ORDER BY COUNT(*), NAZEV"));
    // The code of the goods item with the highest ID.
    const QString code = text(QStringLiteral("SELECT FIRST 1 KOD1 FROM GOODS ORDER BY ID DESC"));
    QLineEdit *edit = m_goodsPanel->editSearchOrder;
    QStringList typedTexts;
    // Duplicates are measured once. For example, "vrtačka" and "Xylofon" give "v", "vrtačka", "X"
    // and "Xylofon", and a one-character text gives itself only once.
    for (const QString &typed : {QStringLiteral("vrtačka"), rareGoods, code, QStringLiteral("Xylofon")})
        // The first keystroke and the last.
        for (const QString &text : {typed.left(1), typed})
            if (!typedTexts.contains(text))
                typedTexts << text;
    {
        for (const QString &text : std::as_const(typedTexts)) {
            // The key uses the typed text itself, which is why repeated texts were removed.
            measure(QStringLiteral("goods-search-%1").arg(text), QStringLiteral("Goods list search \"%1\"").arg(text),
                    [this, model, edit, text] {
                        // As in the rentals searches, the shorter text is set silently and the
                        // timed setText is the one keystroke.
                        QSignalBlocker blocker(edit);
                        edit->setText(text.left(text.size() - 1));
                        blocker.unblock();
                        QElapsedTimer clock;
                        clock.start();
                        edit->setText(text);
                        fetchScreen(model);
                        settle();
                        return elapsedMs(clock);
                    },
                    statements, 0, 100);
            m_results.last().Note = QStringLiteral("%1 rows").arg(model->rowCount());
        }
    }
    edit->clear();
    // Hidden so its paints do not add to later cases.
    m_goods->hide();
    settle();
}

void TBench::MeasureCustomers()
{
    // Parented to m_top, so it lives to the end of the run.
    auto *panel = new Tpanel_zakaznici(m_top.get());
    panel->Jazyk(QStringLiteral("czech.ini"));
    panel->FillCustomerTypeChecks();
    // Every customer, not only those with a rental out.
    panel->checkZakVypujceno->setChecked(false);
    auto *list = new Tfrm_customers(*m_main);
    list->SetFilterPanel(panel);
    list->Jazyk(QStringLiteral("czech.ini"));
    list->resize(1200, 900);
    list->show();
    TCustomersListModel *model = list->Lists->IBCustomers;

    measure(QStringLiteral("customers-first"), QStringLiteral("Customers list, first screen"),
            [list, model] {
                QElapsedTimer clock;
                clock.start();
                list->ViewCustomers();
                fetchScreen(model);
                settle();
                return elapsedMs(clock);
            },
            [model] { return statementsOf(model); }, 0, 100);
    // TotalCount comes from the list, not from rowCount(), which counts only fetched rows.
    m_results.last().Note = QStringLiteral("%1 customers").arg(list->Lists->TotalCount());

    // Every title, both ways: each click toggles the direction. (The target is the time on
    // screen: the list reads a chunk of 128 keys and a page of 64 rows where the bare
    // statements read the 50 shown, and the grid is drawn.)
    for (int column = 0; column < Tfrm_customers::ColumnCount; ++column) {
        const QString field = CustomersColumnFields.at(column);
        for (const bool desc : {false, true}) {
            measure(QStringLiteral("customers-sort-%1-%2").arg(field).arg(desc ? 1 : 0),
                    QStringLiteral("Customers by %1 %2").arg(field, desc ? QStringLiteral("desc") : QStringLiteral("asc")),
                    [list, model, field, desc] {
                        // Preset to the opposite direction so the toggling click gives the wanted
                        // one, as in the goods list.
                        list->Sort = {field, !desc};
                        QElapsedTimer clock;
                        clock.start();
                        list->gridCustomersTitleClick(CustomersColumnFields.indexOf(field));
                        fetchScreen(model);
                        settle();
                        return elapsedMs(clock);
                    },
                    [model] { return statementsOf(model); }, 0, 100);
        }
    }
    list->Sort = TCustomersSort();

    // Search keystrokes: a name, a company ID, a telephone, an e-mail and a text nobody has.
    const QString ico = text(QStringLiteral("SELECT FIRST 1 ICO FROM CUSTOMERS WHERE CHAR_LENGTH(ICO) > 3 ORDER BY ID DESC"));
    // right(6) keeps the last six characters. For example, "123456789" gives "456789".
    const QString phone = text(QStringLiteral("SELECT FIRST 1 TEL1 FROM CUSTOMERS WHERE CHAR_LENGTH(TEL1) > 5 ORDER BY ID"));
    const QStringList texts = {QStringLiteral("n"), QStringLiteral("Novák"), ico, phone.right(6), QStringLiteral("@"),
                               QStringLiteral("Qwertyová")};
    for (const QString &typed : texts) {
        // A query that found nothing gives an empty text, and that search is skipped.
        if (typed.isEmpty())
            continue;
        // The key is the position in texts. indexOf returns the first match, so equal texts would
        // share a key.
        measure(QStringLiteral("customers-search-%1").arg(texts.indexOf(typed)), QStringLiteral("Customers search \"%1\"").arg(typed),
                [panel, model, typed] {
                    QSignalBlocker blocker(panel->editSearchCustomers);
                    panel->editSearchCustomers->setText(typed.left(typed.size() - 1));
                    blocker.unblock();
                    QElapsedTimer clock;
                    clock.start();
                    panel->editSearchCustomers->setText(typed); // one keystroke
                    fetchScreen(model);
                    settle();
                    return elapsedMs(clock);
                },
                [model] { return statementsOf(model); }, 0, 100);
        // FilteredCount comes from the list, not from the model's fetched rows.
        m_results.last().Note = QStringLiteral("%1 rows").arg(list->Lists->FilteredCount());
    }
    // Typing on: the last letter of a name after the search before it was shown.
    measure(QStringLiteral("customers-search-typing"), QStringLiteral("Customers search \"Novák\" typed on"),
            [panel, model] {
                // Signals are not blocked here, so the list is already filtered and fetched for
                // "Nová". The timed keystroke then narrows an existing result.
                panel->editSearchCustomers->setText(QStringLiteral("Nová"));
                fetchScreen(model);
                QElapsedTimer clock;
                clock.start();
                panel->editSearchCustomers->setText(QStringLiteral("Novák"));
                fetchScreen(model);
                settle();
                return elapsedMs(clock);
            },
            [model] { return statementsOf(model); }, 0, 100);
    m_results.last().Note = QStringLiteral("%1 rows").arg(list->Lists->FilteredCount());
    // Clears with signals, so the list shows every customer again.
    panel->editSearchCustomers->clear();
    // The charts tab: both top tens.
    list->mnuZalozka2Click();
    settle();
    // No statements are passed, so only the 100 ms limit applies.
    measure(QStringLiteral("customers-charts"), QStringLiteral("Customers charts, both drawn again"),
            [list] {
                QElapsedTimer clock;
                clock.start();
                list->checkFiltrGrafClick();
                settle();
                return elapsedMs(clock);
            },
            {}, 0, 100);
    // Back on the first tab before the next phase.
    list->mnuZalozka1Click();
    settle();
}

// Each run fills a new 15-slot rental, saves it, and times the editor closing and the lists being
// reloaded. The new RENT row is then deleted. A hand-written bare insert of the same rows follows.
void TBench::MeasureSave()
{
    // Fifteen items that are in and free of reservations, and a register customer.
    QList<int> free;
    {
        QSqlQuery query(m_bare.Db());
        // A query that fails or finds fewer than 15 items gives fewer than 15 ids, and the save is
        // skipped.
        query.exec(QStringLiteral("SELECT FIRST 15 ID FROM GOODS WHERE ID_STAV=1 AND PUJCENI<1 AND REZERVACE=0 ORDER BY ID"));
        while (query.next())
            free << query.value(0).toInt();
    }
    if (free.size() < 15) {
        std::fprintf(stderr, "  fewer than 15 free goods: the save is not measured\n");
        return;
    }
    // The editor is made here when MeasureEditorOpening has not made it.
    if (!m_editor) {
        m_editor = new Tfrm_vypujcka(m_rents);
        m_editor->RunModal = [](QDialog &) { return int(QDialog::Rejected); };
        m_editor->Jazyk(QStringLiteral("czech.ini"));
    }
    // When no customer has ID_TYP above 0, the NULL reads as 0. The lookup below then finds
    // nobody, and no customer is set.
    const int customerId = scalar(QStringLiteral("SELECT MIN(ID) FROM CUSTOMERS WHERE ID_TYP>0"));
    const QDateTime from = QDateTime(Today(), QTime(9, 0));
    const QDateTime until = from.addDays(2);

    // Scans the combo's model for the row whose column holds the id. It returns -1 when the id is
    // not among the fetched rows.
    auto rowOf = [](QAbstractItemModel *model, int column, int id) {
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, column).data().toInt() == id)
                return r;
        return -1;
    };
    // Puts the items in the editor's slots; those not among the list's fetched rows are placed
    // as found by typing.
    auto enterRental = [&] {
        m_editor->Rezim = QStringLiteral("VYPUJC");
        m_editor->IdVypujcky = 0;
        // Rejected before showing, so Accepted after the save can only come from this save.
        m_editor->setResult(QDialog::Rejected);
        m_editor->show();
        settle();
        const auto customer = DataModule_zakaznik().ZakaznikDleId(customerId);
        if (customer)
            m_editor->NastavZakaznika(*customer);
        for (int n = 0; n < 15; ++n) {
            Tfrm_vypujcka::TSlot &slot = *m_editor->Slot[size_t(n)];
            slot.checkZbozi->setChecked(true);
            // The click handler runs after the check, as a user's click would trigger it.
            m_editor->checkZboziClick(n);
            // Looks the item up by its code written as "INV-" plus the id zero-padded to six
            // digits. For example, id 42 gives INV-000042.
            const QList<TZbozi> found = DataModule_zbozi().HledejZbozi(TDataModule_zbozi::TPole::Kod1,
                                                                         QStringLiteral("INV-%1").arg(free[n], 6, 10, QLatin1Char('0')), 1);
            const int row = rowOf(slot.comboNazevZbozi->model(), TDataModule_zbozi::colId, free[n]);
            // A row after the first is activated as a user's pick would be. Otherwise the
            // looked-up item, if any, is placed directly.
            if (row > 0)
                emit slot.comboNazevZbozi->activated(row);
            else if (!found.isEmpty())
                m_editor->UmistiZbozi(n, found.first(), -1);
        }
        m_editor->DateTimePickerOdDatum->setDate(from.date());
        m_editor->DateTimePickerOdCas->setTime(from.time());
        m_editor->DateTimePickerDoDatum->setDate(until.date());
        m_editor->DateTimePickerDoCas->setTime(until.time());
        // 1500 matches the CENA_CELK and VYDELANO the bare save writes.
        m_editor->editCenaCelk->setValue(1500);
        settle();
    };

    QList<double> closed, listsBack, reloads;
    for (int i = 0; i < m_runs; ++i) {
        enterRental();
        // Cleared so only this save's messages are printed if it fails.
        quietDialogs.Shown.clear();
        const int before = m_reloads;
        // Taken before the save, so a new higher ID identifies the saved rental.
        const int highest = scalar(QStringLiteral("SELECT MAX(ID) FROM RENT"));
        QElapsedTimer clock;
        clock.start();
        m_editor->btnSaveClick();
        // Times only the click handler, up to the editor closing.
        closed << elapsedMs(clock);
        // When the editor stays open, the phase ends without adding any save rows to the table.
        if (m_editor->result() != QDialog::Accepted) {
            std::fprintf(stderr, "  the save did not close the editor: %s\n", qPrintable(quietDialogs.Shown.join(QStringLiteral(" | "))));
            m_editor->hide();
            return;
        }
        m_editor->hide();
        // The lists are back once the reload the save's event brings has run; further
        // reloads within 300 ms count as the save's too.
        const int atClose = m_reloads;
        while (m_reloads == atClose && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        double back = elapsedMs(clock);
        QElapsedTimer quiet;
        quiet.start();
        int seen = m_reloads;
        while (quiet.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (m_reloads != seen) {
                seen = m_reloads;
                back = elapsedMs(clock);
                quiet.restart();
            }
        }
        listsBack << back;
        // before was taken before the click, so reloads during btnSaveClick count as well.
        reloads << (m_reloads - before);
        noteRss();

        const int saved = scalar(QStringLiteral("SELECT MAX(ID) FROM RENT"));
        // The delete happens only when a new row appeared. The wait that follows keeps its reloads
        // out of the next run.
        if (saved > highest)
            DataModule_vypujcka().DeleteRent(saved);
        waitForReloads(300, 3000);
    }

    // The same statements bare in one transaction, each prepared in it.
    auto bareSave = [&] {
        QSqlDatabase db = m_bare.Db();
        QElapsedTimer clock;
        clock.start();
        // As the program's save: the shared transaction ends, the write has one of its own.
        m_main->CommitWork();
        db.transaction();
        auto run = [&db](const QString &sql, const QVariantList &values) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(sql);
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, values[i]);
            if (!query.exec())
                throw ELormenError(query.lastError().text());
            // Statements without a result set give 0, because next() finds no row.
            return query.next() ? query.value(0).toInt() : 0;
        };
        // New ids follow the current maximum. A maximum of 900 gives slot ids 901 to 915.
        int slotId = run(QStringLiteral("SELECT MAX(ID) FROM RENT_GOOD"), {});
        const int rentId = run(QStringLiteral("SELECT MAX(ID) FROM RENT"), {}) + 1;
        const int evid = run(QStringLiteral("SELECT MAX(EVID_CISLO) FROM RENT"), {}) + 1;
        QVariantList slotIds;
        for (int n = 0; n < 15; ++n) {
            slotIds << ++slotId;
            run(QStringLiteral("INSERT INTO RENT_GOOD (ID, ID_ZBOZI, CENA1, CENA2, CENA3, ZALOHA, POZNAMKA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {slotId, free[n], 100, 160, 450, 500, QStringLiteral("")});
            // Only items not already out are marked as out, for the rental's period.
            run(QStringLiteral("UPDATE GOODS SET PUJCENI=1, PUJCENO_OD=?, PUJCENO_DO=? WHERE ID=? AND (PUJCENI IS NULL OR PUJCENI < 1)"),
                {from, until, free[n]});
        }
        // A NULL or negative AKT_PUJC counts as 0 before adding 1, and VYDELANO grows by 1500.
        run(QStringLiteral("UPDATE CUSTOMERS SET AKT_PUJC = CASE WHEN AKT_PUJC IS NULL OR AKT_PUJC < 0 THEN 0 ELSE AKT_PUJC END + 1, "
                           "VYDELANO = COALESCE(VYDELANO, 0) + ? WHERE ID=?"),
            {1500.0, customerId});
        QStringList columns = {"ID", "STAV_PUJC", "CENA_CELK", "ZALOHA_CELK", "EVID_CISLO", "PUJC_OD", "PUJC_DO", "SLEVA",
                               "ZAK_JMENO", "ZAK_FIRMA", "ZAK_ICO", "ZAK_DIC", "ZAK_CISLOOP", "ZAK_VYSTAVOP", "ZAK_RODNEC",
                               "ZAK_FULICE", "ZAK_FCISLO", "ZAK_FMESTO", "ZAK_FPSC", "ZAK_TEL", "ZAK_OSTATNI",
                               "ZAK_DENVYDANIOP", "ZAS_JMENO", "ZAS_CISLOOP", "ZAS_VYSTAVOP", "ZAS_RODNEC",
                               "ZAS_DENVYDANIOP", "USER_EDIT", "ID_ZAK", "USER_PUJC"};
        // 8 values here, 13 empty texts, a NULL timestamp, 4 empty texts, another NULL timestamp
        // and 3 ids make 30, one per column listed. ZALOHA_CELK 7500 is 15 times the 500 deposit
        // given to each slot.
        QVariantList values = {rentId, 1, 1500.0, 7500, evid, from, until, 0};
        for (int k = 0; k < 13; ++k)
            values << QStringLiteral("");
        // A null QDateTime variant, so the column is bound as NULL.
        values << QVariant(QMetaType(QMetaType::QDateTime));
        for (int k = 0; k < 4; ++k)
            values << QStringLiteral("");
        values << QVariant(QMetaType(QMetaType::QDateTime)) << 1 << customerId << 1;
        for (int n = 1; n <= 15; ++n)
            columns << QStringLiteral("ID_ZBOZI%1").arg(n);
        // Appends the 15 slot ids one by one, matching ID_ZBOZI1 to ID_ZBOZI15. That gives 45
        // columns and 45 "?" marks.
        values << slotIds;
        QStringList marks;
        for (int k = 0; k < columns.size(); ++k)
            marks << QStringLiteral("?");
        run(QStringLiteral("INSERT INTO RENT (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
        db.commit();
        // The time stops at the commit. The waits and the delete through the program's DeleteRent
        // after it are not timed.
        const double took = elapsedMs(clock);
        waitForReloads(300, 3000);
        DataModule_vypujcka().DeleteRent(rentId);
        waitForReloads(300, 3000);
        return took;
    };
    QList<double> bare;
    for (int i = 0; i < m_runs; ++i)
        bare << bareSave();

    TResult result;
    result.Key = QStringLiteral("save");
    result.Work = QStringLiteral("15-slot save through \"Uložit\", editor closed");
    result.Program = statsOf(closed);
    result.Bare = statsOf(bare);
    // The target is at most twice the bare insert and at most 100 ms.
    result.RatioLimit = 2;
    result.MsLimit = 100;
    m_results << result;
    std::fprintf(stderr, "  %-58s %9s ms  bare %9s ms\n", qPrintable(result.Work), qPrintable(ms(result.Program.Median)),
                 qPrintable(ms(result.Bare.Median)));

    // Has no limits and no bare run, so its holds column shows "–".
    TResult back;
    back.Key = QStringLiteral("save-reloaded");
    back.Work = QStringLiteral("15-slot save, until the lists are reloaded");
    back.Program = statsOf(listsBack);
    m_results << back;

    TResult count;
    count.Key = QStringLiteral("save-reloads");
    count.Work = QStringLiteral("Reloads after one save (count)");
    count.Program = statsOf(reloads);
    // At most one reload. Counts of {1, 1, 2} have a median of 1 and hold.
    count.MsLimit = 1;
    count.Unit = QStringLiteral("reload");
    m_results << count;
}

void TBench::MeasureMemory(bool listsOnly)
{
    // The highest resident size so far: after the rentals lists' reloads in every sort order and
    // search (the target), and with every list and editor window made and used (for information).
    TResult result;
    result.Key = listsOnly ? QStringLiteral("memory") : QStringLiteral("memory-all");
    result.Work = listsOnly ? QStringLiteral("Memory (RSS) after the rentals lists' reloads, highest (MB)")
                            : QStringLiteral("Memory (RSS) with every list and editor window used (MB)");
    result.Unit = QStringLiteral("MB");
    // The peak of every noteRss so far, not a sample of this moment. For example, 153,600 kB gives
    // 150 MB.
    result.Program.Median = result.Program.Min = m_maxRssKb / 1024.0;
    result.Program.Runs = 1;
    // Only the rentals-lists row has a limit, 100 MB. The later row is for information.
    result.MsLimit = listsOnly ? 100 : 0;
    m_results << result;
}

void TBench::Print(const QString &baselineFile, const QString &saveFile)
{
    // Each line of the baseline file is a key, a tab and the median that --save wrote. A file that
    // cannot be opened leaves the baseline empty.
    QHash<QString, double> baseline;
    if (!baselineFile.isEmpty()) {
        QFile file(baselineFile);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n')) {
                const QList<QByteArray> parts = line.split('\t');
                // Lines without a tab, such as the trailing empty line, are skipped.
                if (parts.size() >= 2)
                    baseline.insert(QString::fromUtf8(parts[0]), parts[1].toDouble());
            }
    }
    for (TResult &r : m_results)
        r.Baseline = baseline.value(r.Key, -1);

    const int rentals = scalar(QStringLiteral("SELECT COUNT(*) FROM RENT"));
    const int out = scalar(QStringLiteral("SELECT COUNT(*) FROM RENT WHERE STAV_PUJC=1"));
    const int customers = scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMERS"));
    const int goods = scalar(QStringLiteral("SELECT COUNT(*) FROM GOODS"));
    const int slotRows = scalar(QStringLiteral("SELECT COUNT(*) FROM RENT_GOOD"));
    QTextStream cout(stdout);
    cout << "\n" << m_file << ": " << rentals << " rentals (" << out << " out now), " << slotRows << " slots, " << customers
         << " customers, " << goods << " goods; median and minimum of " << m_runs << " runs, in ms\n\n";
    cout << "| Work | program median | min | bare median | min | ratio | target | holds |\n";
    cout << "|---|---|---|---|---|---|---|---|\n";
    int held = 0;
    for (const TResult &r : std::as_const(m_results)) {
        const bool hasBare = r.Bare.Runs > 0;
        QString target = r.Target();
        // The baseline median is appended, for example "≤1.5× baseline (240)".
        if (r.GrowthLimit > 0 && r.Baseline > 0)
            target += QStringLiteral(" (%1)").arg(ms(r.Baseline));
        const bool holds = r.Holds();
        held += holds ? 1 : 0;
        cout << "| " << r.Work << (r.Note.isEmpty() ? QString() : QStringLiteral(" (") + r.Note + ')') << " | "
             << ms(r.Program.Median) << " | " << ms(r.Program.Min) << " | " << (hasBare ? ms(r.Bare.Median) : QStringLiteral("–"))
             << " | " << (hasBare ? ms(r.Bare.Min) : QStringLiteral("–")) << " | "
             << (hasBare ? QString::number(r.Ratio(), 'f', 2) : QStringLiteral("–")) << " | " << target << " | "
             << (target.isEmpty() ? QStringLiteral("–") : holds ? QStringLiteral("yes") : QStringLiteral("**no**")) << " |\n";
    }
    // Rows without targets count as held, because Holds() returns true for them.
    cout << "\n" << held << " of " << m_results.size() << " rows hold their targets.\n";
    cout.flush();

    if (!saveFile.isEmpty()) {
        QFile file(saveFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream tsv(&file);
            for (const TResult &r : std::as_const(m_results))
                tsv << r.Key << '\t' << r.Program.Median << '\t' << r.Bare.Median << '\n';
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform, so windows lay out and paint without a display. A
    // platform set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the program's lists, searches, save and editor against bare queries."));
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs of each case (default 5)."), QStringLiteral("N"));
    const QCommandLineOption save(QStringLiteral("save"), QStringLiteral("Write the medians to FILE."), QStringLiteral("FILE"));
    const QCommandLineOption baseline(QStringLiteral("baseline"),
                                      QStringLiteral("Medians of a run at 1,000 rentals (--save) that RefreshData may exceed 1.5 times at most."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption columns(QStringLiteral("columns"),
                                     QStringLiteral("Sort only by these list columns (0 to 32, comma-separated; default all)."),
                                     QStringLiteral("LIST"));
    parser.addOptions({runs, save, baseline, columns});
    parser.addPositionalArgument(QStringLiteral("directory"), QStringLiteral("The directory of TARN07.GDB."));
    parser.process(app);
    // showHelp exits the process with status 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString file = TDataModule_main::DatabaseFile(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "%s does not exist (lormen-generate makes it)\n", qPrintable(file));
        return 1;
    }
    QList<int> sortColumns;
    if (parser.isSet(columns)) {
        // Items out of range are dropped, and one that is not a number reads as 0. For example,
        // "3,40,x" selects columns 3 and 0.
        for (const QString &item : parser.value(columns).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const int c = item.toInt(); c >= 0 && c < RentsColumnFields.size())
                sortColumns << c;
    } else {
        for (int c = 0; c < RentsColumnFields.size(); ++c)
            sortColumns << c;
    }

    QString error;
    // Engine preparation failing ends the run with status 1, before any window is made.
    if (!PrepareFirebirdRoot(ProgramFile(QStringLiteral("firebird")), &error)) {
        std::fprintf(stderr, "Cannot prepare the database engine: %s\n", qPrintable(error));
        return 1;
    }
    try {
        // The default is 5, and 0 or a non-number becomes 1 through std::max.
        TBench bench(file, std::max(1, parser.value(runs).isEmpty() ? 5 : parser.value(runs).toInt()));
        bench.Setup();
        // The memory target is taken once the rentals lists have been reloaded in every order
        // and search; the other windows come after it.
        const QList<QPair<const char *, std::function<void()>>> phases = {
            {"MeasureRefresh", [&] { bench.MeasureRefresh(); }},
            {"MeasureEditorOpening", [&] { bench.MeasureEditorOpening(); bench.MeasureAvailability(); }},
            {"MeasureGoodsEditorOpening", [&] { bench.MeasureGoodsEditorOpening(); }},
            {"MeasureCustomerEditorOpening", [&] { bench.MeasureCustomerEditorOpening(); }},
            {"MeasureSorts", [&] { bench.MeasureSorts(sortColumns); }},
            {"MeasureSearches", [&] { bench.MeasureSearches(); bench.MeasureOverdue(); bench.MeasureMemory(true); }},
            {"MeasureGoodsList", [&] { bench.MeasureGoodsList(); }},
            {"MeasureSave", [&] { bench.MeasureSave(); }},
            {"MeasureCustomers", [&] { bench.MeasureCustomers(); }},
            {"MeasureMemory", [&] { bench.MeasureMemory(false); }},
        };
        for (const auto &[name, phase] : phases) {
            phase();
            // With BENCH_SPLIT set, the resident size is printed after each phase.
            if (splitShown())
                std::fprintf(stderr, "rss after %s: %.1f MB\n", name, rssKb() / 1024.0);
        }
        bench.Print(parser.value(baseline), parser.value(save));
    } catch (const ELormenError &failure) {
        std::fprintf(stderr, "%s\n", qPrintable(failure.message()));
        return 1;
    }
    return 0;
}
