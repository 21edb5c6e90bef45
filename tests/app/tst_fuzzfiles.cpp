// Broken settings, language and colour files, made by a bounded random generator from the
// real files, go through the program's own readers the way it reads them at start: nothing
// crashes or hangs, nothing is written outside the program directory, numbers out of range
// read as their defaults, and writing the settings back loses nothing. The fixed cases the
// fuzzing taught are rows of the table tests below it.
#include "fixture.h"

#include "app/codedialog.h"
#include "app/colortext.h"
#include "app/datamod_main.h"
#include "app/globalres.h"
#include "app/inifile.h"
#include "app/language.h"
#include "app/localisation.h"
#include "shell/main.h"
#include "app/settings.h"
#include "shell/startup.h"
#include "data/datmod_user.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <random>

namespace {

// Returns empty bytes when the file cannot be opened, the same as for an empty file.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Aborts the whole run on an open failure or a short write, since a case run on partly written
// bytes would test the wrong input.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// ---------------------------------------------------------------------------------------
// The generator: a fixed seed per file kind, so every run makes the same cases.

class TFuzzer
{
public:
    // All randomness comes from one mt19937 in call order, so the cases depend on the seed and on
    // the exact sequence of draws. One extra draw anywhere shifts every later case.
    explicit TFuzzer(quint32 seed) : m_engine(seed) {}

    // Uniform in 0..n-1. An n of 0 or 1 gives 0 without drawing, so Below(size + 1) on an empty
    // array yields 0. Below(256) gives a byte value from 0 to 255.
    int Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    // Chance(30) is true when Below(100) lands in 0..29, that is 30 draws in 100.
    bool Chance(int percent) { return Below(100) < percent; }
    // The list must not be empty, because Below gives 0 and at(0) needs an element. Every caller
    // checks for emptiness before picking.
    template<typename T> const T &Pick(const QList<T> &list) { return list.at(Below(int(list.size()))); }

    QByteArray RandomBytes(int size)
    {
        // The array starts uninitialized, but the loop sets every byte, so no unset byte is ever
        // returned.
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(Below(256));
        return bytes;
    }
    // Bytes that look like the text of a file: printable, with line ends, '=', '[' and ']'.
    QByteArray TextLike(int size)
    {
        // The alphabet holds the characters an INI reader reacts to: line ends, '=', brackets, ';'
        // and '#', and the path characters.
        static const QByteArray alphabet("abcXYZ019 =[];#\n\r\t.-_%$\\/");
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &c : bytes)
            c = alphabet.at(Below(int(alphabet.size())));
        return bytes;
    }

private:
    // The one engine behind every draw; its state carries over from case to case within a kind.
    std::mt19937 m_engine;
};

// Lines with their ends kept, so joining them gives the bytes back.
QList<QByteArray> LinesOf(const QByteArray &bytes)
{
    // An empty input gives no lines, and a last line without '\n' is kept as it is. For example,
    // "a\nb" gives "a\n" and "b".
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // The end is moved past the '\n' so the line keeps it, which is what lets Joined return
        // the original bytes.
        end = end < 0 ? bytes.size() : end + 1;
        lines << bytes.mid(start, end - start);
        start = end;
    }
    return lines;
}

QByteArray Joined(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line;
    return bytes;
}

QByteArray WithoutEnd(const QByteArray &line, QByteArray *end)
{
    // Strips any run of trailing '\n' and '\r'. "k=v\r\n" gives "k=v" with the end "\r\n".
    qsizetype size = line.size();
    while (size > 0 && (line.at(size - 1) == '\n' || line.at(size - 1) == '\r'))
        --size;
    *end = line.mid(size);
    return line.left(size);
}

// A line is a section when its first non-blank character is '['.
bool IsSectionLine(const QByteArray &line) { return line.trimmed().startsWith('['); }
// Any other line with an '=' counts as a key line, comments included.
bool IsKeyLine(const QByteArray &line) { return !IsSectionLine(line) && line.contains('='); }

// Indexes of the lines for which `is` holds.
QList<int> LinesWhere(const QList<QByteArray> &lines, bool (*is)(const QByteArray &))
{
    QList<int> found;
    for (int i = 0; i < lines.size(); ++i)
        if (is(lines[i]))
            found << i;
    return found;
}

// Replaces the value of a key line, keeping its key and line end.
void SetValue(QByteArray &line, const QByteArray &value)
{
    QByteArray end;
    const QByteArray text = WithoutEnd(line, &end);
    // Keeps everything up to and including the first '='. "Key=old\r\n" with the value "new"
    // becomes "Key=new\r\n". Callers pass only key lines, so an '=' is always there.
    line = text.left(text.indexOf('=') + 1) + value + end;
}

// What a kind of file puts in its numbers and its paths when the fuzzing breaks them.
struct TKindValues
{
    // Numbers feeds NumbersOutOfRange and Paths feeds PathsOutside.
    QList<QByteArray> Numbers;
    QList<QByteArray> Paths;
};

using TMutator = std::function<QByteArray(TFuzzer &, const QByteArray &)>;

// A case class is `Count` cases, each made by `Make` from a base file picked per case.
struct TCaseClass
{
    QString Name;
    int Count;
    TMutator Make;
};

QByteArray Truncated(TFuzzer &f, const QByteArray &base)
{
    // Below(size + 1) lets the cut fall anywhere from the empty file to the whole file.
    return base.left(f.Below(int(base.size()) + 1));
}

QByteArray WithoutEquals(TFuzzer &f, const QByteArray &base)
{
    QList<QByteArray> lines = LinesOf(base);
    const QList<int> keys = LinesWhere(lines, IsKeyLine);
    // Makes one to six edits, and the same line may be hit twice. Each edit either deletes every
    // '=' in the line or turns each one into a space.
    for (int n = 1 + f.Below(6); n > 0 && !keys.isEmpty(); --n)
        lines[f.Pick(keys)].replace('=', f.Chance(50) ? QByteArray() : QByteArray(" "));
    return Joined(lines);
}

QByteArray SectionsWithoutBracket(TFuzzer &f, const QByteArray &base)
{
    QList<QByteArray> lines = LinesOf(base);
    const QList<int> sections = LinesWhere(lines, IsSectionLine);
    // Each hit either drops the line's ']' or puts "x=y" in its place. The second choice leaves a
    // line that starts with '[' and also holds an '='.
    for (int n = 1 + f.Below(4); n > 0 && !sections.isEmpty(); --n) {
        QByteArray &line = lines[f.Pick(sections)];
        line.replace(']', f.Chance(70) ? QByteArray() : QByteArray("x=y"));
        // One time in five the '[' goes as well, so the line no longer reads as a section at all.
        if (f.Chance(20))
            line.replace('[', QByteArray());
    }
    return Joined(lines);
}

QByteArray Duplicated(TFuzzer &f, const QByteArray &base)
{
    QList<QByteArray> lines = LinesOf(base);
    // With no lines there is nothing to copy, so the base comes back unchanged.
    if (lines.isEmpty())
        return base;
    for (int n = 1 + f.Below(8); n > 0; --n) {
        const int from = f.Below(int(lines.size()));
        // One time in three it copies a run of 1 to 40 lines from `from`. mid clips the run at the
        // end of the file.
        const int count = f.Chance(30) ? 1 + f.Below(40) : 1; // a line or a stretch of them
        QList<QByteArray> copy = lines.mid(from, count);
        for (QByteArray &line : copy)
            if (IsKeyLine(line) && f.Chance(50))
                SetValue(line, f.TextLike(f.Below(12)).replace('\n', ' ').replace('\r', ' '));
        // The copy goes in at any position from the start to after the last line.
        const int at = f.Below(int(lines.size()) + 1);
        for (int i = 0; i < copy.size(); ++i)
            lines.insert(at + i, copy[i]);
    }
    return Joined(lines);
}

QByteArray Huge(TFuzzer &f, const QByteArray &base)
{
    QList<QByteArray> lines = LinesOf(base);
    const QList<int> keys = LinesWhere(lines, IsKeyLine);
    // With no key lines, it appends a line whose key is 100000 'k's and whose value is 100000
    // 'v's.
    if (keys.isEmpty())
        return base + QByteArray(100000, 'k') + "=" + QByteArray(100000, 'v') + "\n";
    // Mostly tens of kilobytes; now and then a megabyte.
    const int size = f.Chance(3) ? 1024 * 1024 : 1000 + f.Below(60000);
    QByteArray &line = lines[f.Pick(keys)];
    // The filler is either one repeated letter or text-like bytes with their line breaks blanked,
    // so it always stays inside one line.
    const QByteArray filler = f.Chance(50) ? QByteArray(size, char('a' + f.Below(26)))
                                           : f.TextLike(size).replace('\n', ' ').replace('\r', ' ');
    // Half the time the value is replaced. Otherwise the filler goes before the line, which makes
    // the key itself huge.
    if (f.Chance(50))
        SetValue(line, filler);
    else
        line.prepend(filler); // a huge key
    return Joined(lines);
}

QByteArray WithNul(TFuzzer &f, const QByteArray &base)
{
    QByteArray bytes = base;
    // Inserts one to ten NUL bytes at any offset, the end included.
    for (int n = 1 + f.Below(10); n > 0; --n)
        bytes.insert(f.Below(int(bytes.size()) + 1), '\0');
    return bytes;
}

QByteArray InvalidUtf8(TFuzzer &f, const QByteArray &base)
{
    static const QList<QByteArray> broken = {
        "\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE2\x82", "\xF0\x9F\x98", "\xF5\x80\x80\x80", "\xFF", "\xFE",
        "\xE8", "\x9A", "\xF8\x88\x80\x80\x80", "\xE0\x80\xAF"};
    QByteArray bytes = base;
    // Inserts one to five sequences from the list at any byte offset, so they can also split an
    // existing multi-byte character.
    for (int n = 1 + f.Below(5); n > 0; --n)
        bytes.insert(f.Below(int(bytes.size()) + 1), f.Pick(broken));
    return bytes;
}

QByteArray LoneSurrogate(TFuzzer &f, const QByteArray &base)
{
    static const QList<QByteArray> surrogates = {"\xED\xA0\x80", "\xED\xBF\xBF", "\xED\xA0\xBD\xED\xB8\x80"};
    QList<QByteArray> lines = LinesOf(base);
    const QList<int> keys = LinesWhere(lines, IsKeyLine);
    // With no key lines, one sequence is appended to the end of the file.
    if (keys.isEmpty())
        return base + f.Pick(surrogates);
    for (int n = 1 + f.Below(3); n > 0; --n) {
        QByteArray &line = lines[f.Pick(keys)];
        // The insertion point is the start of the value or up to two bytes into it.
        line.insert(line.indexOf('=') + 1 + f.Below(3), f.Pick(surrogates));
    }
    return Joined(lines);
}

QByteArray CarriageReturnsOnly(TFuzzer &f, const QByteArray &base)
{
    QByteArray bytes = base;
    // CRLF pairs are folded first, so each line end turns into exactly one '\r'.
    bytes.replace("\r\n", "\n");
    // Seven times in ten every line end changes. Otherwise each line changes with even odds.
    if (f.Chance(70))
        return bytes.replace('\n', '\r');
    QList<QByteArray> lines = LinesOf(bytes); // some lines only
    for (QByteArray &line : lines)
        if (f.Chance(50) && line.endsWith('\n'))
            line.back() = '\r';
    return Joined(lines);
}

QByteArray ByteOrderMarks(TFuzzer &f, const QByteArray &base)
{
    static const QList<QByteArray> marks = {"\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF",
                                            "\xEF\xBB"};
    // One mark from the list always goes at the front. Three times in ten, another three-byte
    // sequence is also put at any offset.
    QByteArray bytes = f.Pick(marks) + base;
    if (f.Chance(30))
        bytes.insert(f.Below(int(bytes.size()) + 1), "\xEF\xBB\xBF");
    return bytes;
}

TMutator NumbersOutOfRange(const TKindValues &values)
{
    // The lambda captures `values` by copy, so the mutator stays valid after the TKindValues it
    // was made from is gone.
    return [values](TFuzzer &f, const QByteArray &base) {
        QList<QByteArray> lines = LinesOf(base);
        QList<int> numbers;
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray end;
            const QByteArray text = WithoutEnd(lines[i], &end);
            bool isNumber = false;
            // Values are parsed in base 16, so "21", "ff" and "abc" all count as numbers, while a
            // word such as "wsNormal" does not.
            if (IsKeyLine(text))
                text.mid(text.indexOf('=') + 1).trimmed().toLongLong(&isNumber, 16);
            if (isNumber)
                numbers << i;
        }
        // When no value parses, any key line becomes a target instead.
        if (numbers.isEmpty())
            numbers = LinesWhere(lines, IsKeyLine);
        for (int n = 1 + f.Below(8); n > 0 && !numbers.isEmpty(); --n)
            SetValue(lines[f.Pick(numbers)], f.Pick(values.Numbers));
        return Joined(lines);
    };
}

TMutator PathsOutside(const TKindValues &values, const QList<QByteArray> &pathKeys)
{
    // Prefers lines whose trimmed key equals one of `pathKeys`, ignoring case. A line that matches
    // two keys is listed twice and so weighs double.
    return [values, pathKeys](TFuzzer &f, const QByteArray &base) {
        QList<QByteArray> lines = LinesOf(base);
        QList<int> paths;
        for (int i = 0; i < lines.size(); ++i)
            for (const QByteArray &key : pathKeys)
                if (IsKeyLine(lines[i]) && lines[i].left(lines[i].indexOf('=')).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                    paths << i;
        const QList<int> keys = LinesWhere(lines, IsKeyLine);
        // Seven times in ten a path line is hit when there is one; otherwise the edit goes to any
        // key line.
        for (int n = 1 + f.Below(4); n > 0 && !keys.isEmpty(); --n)
            SetValue(lines[!paths.isEmpty() && f.Chance(70) ? f.Pick(paths) : f.Pick(keys)], f.Pick(values.Paths));
        return Joined(lines);
    };
}

// The case classes every file kind goes through; `large` makes the few big files.
QList<TCaseClass> CaseClasses(const TKindValues &values, const QList<QByteArray> &pathKeys, int each,
                              const QList<std::function<QByteArray(TFuzzer &, const QByteArray &)>> &large)
{
    // There are 13 classes of `each` cases here, plus "mixed" and "large files" below. With `each`
    // at 72, the 14 classes of `each` give 1008 cases, which meets the 1000 minimum that fuzz
    // checks. The first class ignores the base and makes 0 to 2999 bytes.
    QList<TCaseClass> classes = {
        {QStringLiteral("random bytes"), each,
         [](TFuzzer &f, const QByteArray &) { return f.Chance(50) ? f.RandomBytes(f.Below(3000)) : f.TextLike(f.Below(3000)); }},
        {QStringLiteral("truncated"), each, Truncated},
        {QStringLiteral("lines without ="), each, WithoutEquals},
        {QStringLiteral("sections without ]"), each, SectionsWithoutBracket},
        {QStringLiteral("duplicated keys, sections"), each, Duplicated},
        {QStringLiteral("huge keys, values"), each, Huge},
        {QStringLiteral("NUL bytes"), each, WithNul},
        {QStringLiteral("invalid UTF-8"), each, InvalidUtf8},
        {QStringLiteral("lone surrogate"), each, LoneSurrogate},
        {QStringLiteral("CR-only line ends"), each, CarriageReturnsOnly},
        {QStringLiteral("byte-order marks"), each, ByteOrderMarks},
        {QStringLiteral("numbers out of range"), each, NumbersOutOfRange(values)},
        {QStringLiteral("paths outside"), each, PathsOutside(values, pathKeys)},
    };
    // Several of the above at once.
    const QList<TMutator> stackable = {Truncated, WithoutEquals, SectionsWithoutBracket, Duplicated, WithNul,
                                       InvalidUtf8, LoneSurrogate, CarriageReturnsOnly, ByteOrderMarks,
                                       NumbersOutOfRange(values), PathsOutside(values, pathKeys)};
    // The stackable list leaves out Huge and the random bytes, so a mixed case only combines edits
    // of the base.
    classes << TCaseClass{QStringLiteral("mixed"), each, [stackable](TFuzzer &f, const QByteArray &base) {
                              QByteArray bytes = base;
                              // Applies two to four mutators in turn, each on the previous one's
                              // output; the same mutator may come twice.
                              for (int n = 2 + f.Below(3); n > 0; --n)
                                  bytes = f.Pick(stackable)(f, bytes);
                              return bytes;
                          }};
    // The mutable lambda carries its own `index`, so each call runs the next large maker in list
    // order. Count is the size of `large`, so the index never passes its end.
    int index = 0;
    classes << TCaseClass{QStringLiteral("large files"), int(large.size()),
                          [large, index](TFuzzer &f, const QByteArray &base) mutable { return large.at(index++)(f, base); }};
    return classes;
}

// A large file: the base, then lines from `line` until it has `size` bytes.
QByteArray Padded(const QByteArray &base, qint64 size, const std::function<QByteArray(int)> &line)
{
    // Stops at the first line that reaches `size`, so the result can pass it by part of a line. A
    // base already that large comes back unchanged.
    QByteArray bytes = base;
    bytes.reserve(size + 100);
    // `line` gets the running index, so every added line can differ.
    for (int i = 0; bytes.size() < size; ++i)
        bytes += line(i);
    return bytes;
}

// ---------------------------------------------------------------------------------------
// The tally printed at the end.

struct TTally
{
    int Cases = 0;
    int Failures = 0;
    // Counts cases whose check let an exception out; RunCase turns each one into a failure.
    int Crashes = 0; // exceptions that left a reader
    // Counts cases whose check set `lost`.
    int DataLost = 0;
    qint64 Milliseconds = 0; // shown, never checked
    // Holds at most five texts, each cut to 300 characters.
    QStringList FirstFailures;
};

struct TKindTally
{
    QString Kind;
    // One tally per case class, in the order the classes ran.
    QList<QPair<QString, TTally>> Classes;
    qint64 Bytes = 0;
    qint64 Milliseconds = 0;
};

// A function-local static list shared by all test functions. printTable, declared last and so run
// last, reads the tallies every fuzz test added.
QList<TKindTally> &Tallies()
{
    static QList<TKindTally> tallies;
    return tallies;
}

// Runs one case; `check` returns the failures found, and sets `lost` when data was lost.
void RunCase(TTally &tally, const QString &caseName, const std::function<QStringList(bool &lost)> &check)
{
    // The case is counted before `check` runs, so a case that throws still counts.
    ++tally.Cases;
    QStringList failures;
    bool lost = false;
    try {
        // `lost` keeps whatever `check` set before any exception, so data loss and a crash can
        // both count for one case.
        failures = check(lost);
    } catch (const std::bad_alloc &) {
        ++tally.Crashes;
        failures << QStringLiteral("out of memory");
    } catch (const std::exception &error) {
        ++tally.Crashes;
        failures << QString::fromLocal8Bit(error.what());
    } catch (...) {
        ++tally.Crashes;
        failures << QStringLiteral("unknown exception");
    }
    if (lost)
        ++tally.DataLost;
    // A case with any failure text counts once, however many failures it found.
    if (!failures.isEmpty()) {
        ++tally.Failures;
        if (tally.FirstFailures.size() < 5)
            tally.FirstFailures << caseName + QStringLiteral(": ") + failures.join(QStringLiteral("; ")).left(300);
    }
}

// The stored fields of the record as texts (flags as the program writes them).
QStringList StoredFields(const TSettings &s)
{
    // Flattens the record into a fixed order of texts, so comparing two records is one list
    // comparison. Flags become "1" or "0".
    QStringList f;
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    f << s.Language << QString::number(s.Messages) << s.Version << flag(s.AutoRun) << flag(s.PanelEvents)
      << RoundOnText(s.RoundOn) << flag(s.SendBugReport) << QString::number(s.VatRate) << QString::number(s.DueDays)
      << flag(s.VatPayer) << QString::number(s.RemindDays) << flag(s.RemindControls)
      << QString::number(s.DefaultTextContract) << s.Currency << s.Tariffs.Name1 << s.Tariffs.Name2 << s.Tariffs.Name3
      << flag(s.Update.AutoCheckVersion) << flag(s.Update.AutoDownloadMessages) << flag(s.Update.ProxyUse)
      << s.Update.ProxyName << QString::number(s.Update.ProxyPort) << s.Logo.Path << flag(s.Logo.Stretch)
      << flag(s.Logo.Center) << flag(s.Logo.Show) << s.Users.AutoLoginName << QString::number(s.Users.AutoLoginId)
      << flag(s.Users.RequireLogin) << flag(s.Users.ViewLogScreen) << flag(s.ToolbarVisible)
      << s.Database.Path << s.Database.Kind << flag(s.Database.AutoBackups) << flag(s.Database.AutoDelBackups)
      << s.Database.User << s.Database.Password << s.Background.Path << flag(s.Background.Stretch)
      << flag(s.Background.Show);
    for (const TPanelState *p : {&s.EventsPanel, &s.RentsPanel, &s.CustomersPanel, &s.GoodsPanel})
        f << flag(p->Visible) << QString::number(p->Left) << QString::number(p->Top);
    for (const TParamsColumn *c : {&s.CustomersColumns, &s.GoodsColumns, &s.RentsColumns, &s.InvoicesColumns})
        for (int i = 0; i < TParamsColumn::Count; ++i)
            f << flag(c->IsVisible(i)) << c->Width[i];
    // The window's position and size are listed only when it is not maximized.
    if (s.MainForm.WindowState != QLatin1String("wsMaximized"))
        f << QString::number(s.MainForm.Left) << QString::number(s.MainForm.Top) << QString::number(s.MainForm.Width)
          << QString::number(s.MainForm.Height);
    return f;
}

// The numbers of the record lie in their ranges.
QStringList RangeFaults(const TSettings &s)
{
    QStringList faults;
    // Records "name=value" for each number outside [min, max]. A proxy port of 70000 gives
    // "ProxyPort=70000".
    auto in = [&faults](const char *name, qint64 value, qint64 min, qint64 max) {
        if (value < min || value > max)
            faults << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    };
    in("VatRate", s.VatRate, 0, MaxVatRate);
    in("DueDays", s.DueDays, 0, MaxDueDays);
    in("RemindDays", s.RemindDays, 1, MaxRemindDays);
    in("ProxyPort", s.Update.ProxyPort, 0, 65535);
    in("AutoLoginId", s.Users.AutoLoginId, 0, INT_MAX);
    in("DefaultTextContract", s.DefaultTextContract, 0, INT_MAX);
    in("MainForm.Left", s.MainForm.Left, -MaxScreenCoordinate, MaxScreenCoordinate);
    in("MainForm.Top", s.MainForm.Top, -MaxScreenCoordinate, MaxScreenCoordinate);
    in("MainForm.Width", s.MainForm.Width, 1, MaxScreenCoordinate);
    in("MainForm.Height", s.MainForm.Height, 1, MaxScreenCoordinate);
    for (const TPanelState *p : {&s.EventsPanel, &s.RentsPanel, &s.CustomersPanel, &s.GoodsPanel}) {
        in("panel.Left", p->Left, -MaxScreenCoordinate, MaxScreenCoordinate);
        in("panel.Top", p->Top, -MaxScreenCoordinate, MaxScreenCoordinate);
    }
    for (const TParamsColumn *c : {&s.CustomersColumns, &s.GoodsColumns, &s.RentsColumns, &s.InvoicesColumns})
        for (const QString &width : c->Width) {
            // Empty: no width stored, the grid gives its first-start width.
            if (width.isEmpty())
                continue;
            bool ok = false;
            // The width is trimmed before parsing, so " 120" counts as 120 pixels.
            const int pixels = width.trimmed().toInt(&ok);
            if (!ok || pixels < 1 || pixels > MaxScreenCoordinate)
                faults << QStringLiteral("column width ") + width.left(20);
        }
    // NaN and infinity fail isfinite, and 0 or a negative value fails the lower bound.
    if (!std::isfinite(s.RoundOn) || s.RoundOn <= 0 || s.RoundOn > MaxRoundOn)
        faults << QStringLiteral("RoundOn=%1").arg(s.RoundOn);
    return faults;
}

// Every key of every section as the reader sees it (the first of a repeated section or key).
QMap<QPair<QString, QString>, QString> KeysOf(const TIniFile &ini)
{
    // Sections and keys are case-folded, so "[others]" and "[Others]" share entries.
    QMap<QPair<QString, QString>, QString> keys;
    for (const QString &section : ini.ReadSections())
        for (const QString &key : ini.ReadSection(section))
            if (!keys.contains({section.toCaseFolded(), key.toCaseFolded()}))
                keys.insert({section.toCaseFolded(), key.toCaseFolded()}, ini.ReadString(section, key, QString()));
    return keys;
}

} // namespace

// For each test, init builds a new outer temporary directory holding the program directory and the
// sentinel. cleanup fails the test if anything was written outside before it removes the tree.
class TestFuzzFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TRecordingDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> outer; // holds the program directory and the sentinel beside it
    QString home;                         // the program directory, ending in "/"
    QString sentinel;                     // a directory outside it that must stay empty
    QString absoluteOutside;              // an absolute path outside that must never appear

    // The program directory is outer/program, with an empty outer/sentinel beside it.
    void makeProgramDirectory()
    {
        // The home is set in LORMEN_HOME after TestEnv is made. fuzzCustomColors checks that
        // ColorsFile resolves under this home.
        env = std::make_unique<TestEnv>(false);
        outer = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lormen-fuzz-XXXXXX"));
        home = outer->path() + QStringLiteral("/program/");
        sentinel = outer->path() + QStringLiteral("/sentinel/");
        // The process id keeps runs that happen at the same time from sharing the path.
        absoluteOutside = QDir::tempPath() + QStringLiteral("/lormen-fuzz-outside-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(home + QStringLiteral("lng"));
        QDir().mkpath(sentinel);
        qputenv("LORMEN_HOME", QFile::encodeName(home));
        // Copies every shipped language file into home/lng, so the readers find real files beside
        // the broken one.
        for (const QString &name : QDir(QStringLiteral(LORMEN_SOURCE_DIR "/lng")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(LORMEN_SOURCE_DIR "/lng/") + name, home + QStringLiteral("lng/") + name);
    }

    // Values that point outside the program directory.
    QList<QByteArray> outsidePaths() const
    {
        // Covers relative climbs out of the directory, absolute paths, Windows drive and share
        // forms, device files, the sentinel and the empty value.
        return {"../../etc/passwd", "/tmp/x", "C:\\x", "..\\..\\x", "../sentinel/x", "../sentinel/",
                QFile::encodeName(sentinel + QStringLiteral("x")), QFile::encodeName(absoluteOutside),
                "/dev/zero", "/proc/self/mem", "\\\\server\\share\\x", "lng/../../sentinel/czech.ini", ""};
    }

    static QList<QByteArray> outOfRangeNumbers()
    {
        // Covers values past the 32-bit limits and exactly at them, words, floats, infinities, hex
        // forms, separators, signs and padding.
        return {"-999999999999", "999999999999", "2147483648", "-2147483649", "2147483647", "-2147483648", "abc",
                "", " ", "-1", "0", "1e300", "-1e300", "inf", "nan", "0x7fffffff", "$FFFFFFFF", "1,5", "99999999999999999999999",
                "+5", " 12 ", "1.0e5", "١٢", "12abc", "--1", "ffffffffff", "-0"};
    }

    // Nothing appeared beside the program directory, in the sentinel or at the absolute path.
    QStringList outsideWrites() const
    {
        QStringList found;
        // Exactly "program" and "sentinel" may sit in the outer directory, counting hidden
        // entries; any other entry is listed.
        const QStringList beside = QDir(outer->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (beside != QStringList({QStringLiteral("program"), QStringLiteral("sentinel")}))
            found << QStringLiteral("beside the program directory: ") + beside.join(QLatin1Char(','));
        const QStringList inSentinel = QDir(sentinel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (!inSentinel.isEmpty())
            found << QStringLiteral("in the sentinel: ") + inSentinel.join(QLatin1Char(','));
        // The absolute path outside must not exist after any case.
        if (QFileInfo::exists(absoluteOutside))
            found << absoluteOutside;
        return found;
    }

    // What a program directory may hold after the readers and writers ran.
    QStringList unexpectedFiles() const
    {
        // Only these names may appear in the program directory; any other entry is a failure.
        const QSet<QString> allowed = {QStringLiteral("settings.ini"), QStringLiteral("lng"), QStringLiteral("bug.log"),
                                       QStringLiteral("barvy.txt")};
        QStringList found;
        for (const QString &name : QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!allowed.contains(name))
                found << name;
        return found;
    }

    // Generates each class's cases from `base` and runs `check` on each, into the kind's tally.
    void fuzz(const QString &kind, quint32 seed, const QList<QByteArray> &bases, const QList<TCaseClass> &classes,
              const std::function<QStringList(const QByteArray &bytes, bool &lost)> &check)
    {
        // One TFuzzer serves the whole kind, so every class draws from the same sequence and the
        // cases repeat from run to run.
        QElapsedTimer clock;
        clock.start();
        TFuzzer f(seed);
        TKindTally kindTally;
        kindTally.Kind = kind;
        for (const TCaseClass &caseClass : classes) {
            TTally tally;
            QElapsedTimer classClock;
            classClock.start();
            for (int i = 0; i < caseClass.Count; ++i) {
                // A base is drawn from `bases` for each case, before Make runs.
                const QByteArray bytes = caseClass.Make(f, f.Pick(bases));
                kindTally.Bytes += bytes.size();
                // The case name carries the class, the case number and the size, so a failure can
                // be traced back to one case.
                RunCase(tally, QStringLiteral("%1 #%2 (%3 bytes)").arg(caseClass.Name).arg(i).arg(bytes.size()),
                        [&](bool &lost) {
                            QStringList failures = check(bytes, lost);
                            // After every case the outside and unexpected-file checks run, so a
                            // case that writes anywhere else fails even when its own checks pass.
                            failures << outsideWrites() << unexpectedFiles();
                            return failures;
                        });
            }
            tally.Milliseconds = classClock.elapsed();
            kindTally.Classes << qMakePair(caseClass.Name, tally);
        }
        kindTally.Milliseconds = clock.elapsed();
        Tallies() << kindTally;

        // Once all classes have run, the test fails on any crash or any data loss and lists the
        // first failures of each class.
        int cases = 0;
        QStringList failures;
        for (const auto &[name, tally] : std::as_const(kindTally.Classes)) {
            cases += tally.Cases;
            failures << tally.FirstFailures;
            QCOMPARE(tally.Crashes, 0);
            QCOMPARE(tally.DataLost, 0);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(kind + QStringLiteral(": ") + failures.join(QLatin1Char('\n'))));
        // Each kind must run at least 1000 cases.
        QVERIFY(cases >= 1000);
    }

    // A settings file as the program writes it, with the keys of every writer.
    QByteArray writtenSettings(bool crlf) const
    {
        // Writes the file through both writers into one file, adds keys other writers put there,
        // reads the bytes and removes the file again, so base.ini is never left for
        // unexpectedFiles to find.
        const QString path = home + QStringLiteral("base.ini");
        QFile::remove(path);
        TSettings s;
        s.Language = QStringLiteral("czech.ini");
        s.Currency = QStringLiteral("Kč");
        s.Tariffs = {QStringLiteral("Den"), QStringLiteral("Týden"), QStringLiteral("Měsíc")};
        s.Logo.Path = home + QStringLiteral("logo.png");
        s.Background.Path = home + QStringLiteral("pozadí.jpg");
        s.Database.Path = home + QStringLiteral("db/");
        s.Database.Kind = QStringLiteral("Local");
        s.Update.ProxyName = QStringLiteral("proxy.example");
        s.Update.ProxyPort = 3128;
        s.RoundOn = 0.5;
        s.MainForm.WindowState = QStringLiteral("wsNormal");
        s.CustomersColumns.View[3] = QStringLiteral("False");
        s.GoodsColumns.Width[2] = QStringLiteral("140");
        WriteSettingsFile(s, path);
        TIniFile ini(path);
        SaveSettingsFile(s, ini);
        // The keys checkZakTyp1 to checkZakTyp6 alternate true and false, since i % 2 gives 1, 0,
        // 1 and so on.
        for (int i = 1; i <= 6; ++i)
            ini.WriteBool(QStringLiteral("panelRents"), QStringLiteral("checkZakTyp%1").arg(i), i % 2);
        ini.WriteString(QStringLiteral("InvoicesBook"), QStringLiteral("DatumOd"), QStringLiteral("01.01.2026"));
        ini.WriteString(QStringLiteral("Database"), QStringLiteral("User"), QStringLiteral("SYSDBA"));
        // UpdateFile writes the ini's changes to base.ini before the bytes are read.
        ini.UpdateFile();
        QByteArray bytes = ReadBytes(path);
        QFile::remove(path);
        // With `crlf`, every "\n" becomes "\r\n", which gives a second base with Windows line
        // ends.
        return crlf ? bytes.replace("\n", "\r\n") : bytes;
    }

private slots:
    void init()
    {
        makeProgramDirectory();
        dialogs = std::make_unique<TRecordingDialogs>();
    }

    void cleanup()
    {
        dialogs.reset();
        QCOMPARE(outsideWrites(), QStringList());
        outer.reset();
        env.reset();
    }

    // ---- fuzzing

    void fuzzSettingsFile()
    {
        const QString path = home + QStringLiteral("settings.ini");
        // The keys the program writes: read back as written, every other key kept as it was.
        QSet<QPair<QString, QString>> programKeys;
        {
            // The keys both writers produce from a default record. StoredFields compares these;
            // every other key must come through a write-back with its value unchanged.
            WriteSettingsFile(TSettings(), path);
            SaveSettingsFile(TSettings(), path);
            const auto keys = KeysOf(TIniFile(path)).keys();
            programKeys = QSet<QPair<QString, QString>>(keys.cbegin(), keys.cend());
        }
        // The start-up path: the main window reads the settings and places itself.
        TTarnovka window({QStringLiteral("lormen")});
        auto *module = new TDataModule_main(QStringLiteral("lormen"), &window);
        SetDataModule_main(module);

        TKindValues values{outOfRangeNumbers(), outsidePaths()};
        const QList<QByteArray> pathKeys = {"Cesta", "language", "LangIco", "ProxyName", "Typ", "AutoLoginName"};
        const QByteArray base = writtenSettings(false);
        // The large cases are 512 KiB of small sections, 2 MiB of key lines, a 4 MiB value for
        // DPH, and 2 MiB of random bytes.
        const QList<std::function<QByteArray(TFuzzer &, const QByteArray &)>> large = {
            [](TFuzzer &, const QByteArray &b) { return Padded(b, 512 << 10, [](int i) { return QByteArray("[S%1]\nkey=%1\n").replace("%1", QByteArray::number(i)); }); },
            [](TFuzzer &, const QByteArray &b) { return Padded(b, 2 << 20, [](int i) { return QByteArray("Key") + QByteArray::number(i) + "=some value of a line\n"; }); },
            [](TFuzzer &f, const QByteArray &b) { return b + "[Others]\nDPH=" + f.TextLike(4 << 20).replace('\n', 'x').replace('\r', 'x') + "\n"; },
            [](TFuzzer &f, const QByteArray &) { return f.RandomBytes(2 << 20); },
        };
        // Both bases go in, one with LF and one with CRLF line ends.
        fuzz(QStringLiteral("settings.ini"), 18001, {base, writtenSettings(true)},
             CaseClasses(values, pathKeys, 72, large), [&](const QByteArray &bytes, bool &lost) {
                 QStringList failures;
                 WriteBytes(path, bytes);
                 // The keys are captured before the program touches the file, so later writes can
                 // be compared against them.
                 const auto before = KeysOf(TIniFile(path));

                 // LoadSettings reads the file and places the window, as at start-up. The global
                 // Settings holds the result and is copied for the checks.
                 window.LoadSettings();
                 TSettings s = Settings;
                 failures << RangeFaults(s);
                 const QRect placed = window.geometry();
                 // The placed window must overlap the available area of the primary screen.
                 if (!QGuiApplication::primaryScreen()->availableGeometry().intersects(placed))
                     failures << QStringLiteral("main window off the screen");

                 // Closing and the settings dialog write the record back.
                 WriteSettingsFile(s, path);
                 // Both writers run, as closing the window and the settings dialog would. Reading
                 // the result back must give the same stored fields.
                 SaveSettingsFile(s, path);
                 TSettings again;
                 ReadSettingsFile(again, path);
                 if (StoredFields(again) != StoredFields(s)) {
                     lost = true;
                     failures << QStringLiteral("settings read back differ");
                 }
                 const auto after = KeysOf(TIniFile(path));
                 // A key the program does not write must keep its first-seen value. The first loss
                 // stops the scan, so one case reports one lost key.
                 for (auto key = before.cbegin(); key != before.cend(); ++key)
                     if (!programKeys.contains(key.key()) && after.value(key.key()) != key.value()) {
                         lost = true;
                         failures << QStringLiteral("lost %1/%2").arg(key.key().first, key.key().second).left(200);
                         break;
                     }
                 // Each case starts without a settings file.
                 QFile::remove(path);
                 return failures;
             });
        SetDataModule_main(nullptr);
    }

    void fuzzLanguageFiles()
    {
        TDataModule_main module;
        SetDataModule_main(&module);
        TTarnovka window({QStringLiteral("lormen")});
        ClearJazykWindows();
        // The registered callback passes each language file to the window's Jazyk, so
        // NastavZobrazJazyk retitles the window.
        RegisterJazyk([&window](const QString &file) { window.Jazyk(file); });

        // Every key the shipped files hold, which are all the keys the program reads.
        const QByteArray czech = ReadBytes(QStringLiteral(LORMEN_SOURCE_DIR "/lng/czech.ini"));
        const QByteArray english = ReadBytes(QStringLiteral(LORMEN_SOURCE_DIR "/lng/english.ini"));
        QList<QPair<QString, QString>> keys;
        {
            // The keys are taken from the shipped Czech file.
            const TIniFile ini(QStringLiteral(LORMEN_SOURCE_DIR "/lng/czech.ini"));
            for (const QString &section : ini.ReadSections())
                for (const QString &key : ini.ReadSection(section))
                    keys << qMakePair(section, key);
        }
        // The English title is the one a fallback must produce, and it must not be empty.
        Settings.Language = QStringLiteral("english.ini");
        NastavZobrazJazyk();
        const QString englishTitle = window.windowTitle();
        QVERIFY(!englishTitle.isEmpty());

        const QString path = home + QStringLiteral("lng/czech.ini");
        // The number values here are format placeholders and counts, which the text reader must
        // pass through without expanding.
        TKindValues values{{"%s", "%d%d%d%d", "%1 %2 %3 %99", "%n", "%", "13", "-1", "99999999999", "%ls", "%1%1%1"},
                           outsidePaths()};
        const QList<std::function<QByteArray(TFuzzer &, const QByteArray &)>> large = {
            // Under the limit: read in full.
            [](TFuzzer &, const QByteArray &b) { return Padded(b, MaxLanguageFileSize - 100, [](int i) { return "; comment " + QByteArray::number(i) + "\n"; }); },
            [](TFuzzer &, const QByteArray &b) { return Padded(b, MaxLanguageFileSize - 100, [](int i) { return "[Extra" + QByteArray::number(i) + "]\nCaption=x\n"; }); },
            // 20 to 30 MB: too large, falls back as a missing file does.
            [](TFuzzer &, const QByteArray &b) { return Padded(b, 20 << 20, [](int i) { return "Key" + QByteArray::number(i) + "=text of a line\n"; }); },
            [](TFuzzer &, const QByteArray &b) { return QByteArray(b).replace("[frmMain]", "[frmMain]\nCaption=" + QByteArray(25 << 20, 'x')); },
            [](TFuzzer &f, const QByteArray &) { return f.TextLike(30 << 20); },
            [](TFuzzer &, const QByteArray &b) { return Padded(b, MaxLanguageFileSize + 1, [](int) { return QByteArray("x"); }); },
        };
        fuzz(QStringLiteral("language files"), 18002, {czech, english},
             CaseClasses(values, {"LangIco", "Locale"}, 72, large), [&](const QByteArray &bytes, bool &lost) {
                 QStringList failures;
                 WriteBytes(path, bytes);

                 // An empty fault text means the file can serve, which decides the expected
                 // language below.
                 const bool serves = LanguageFileFault(path).isEmpty();
                 Settings.Language = QStringLiteral("czech.ini");
                 const QList<TLanguageItem> items = NastavZobrazJazyk();
                 // A file that serves keeps czech.ini; any other must fall back to english.ini.
                 if (Settings.Language != (serves ? QStringLiteral("czech.ini") : QStringLiteral("english.ini")))
                     failures << QStringLiteral("language ") + Settings.Language;
                 if (!serves && window.windowTitle() != englishTitle)
                     failures << QStringLiteral("no English after a fallback");
                 // The title may be at most 4 × MaxLanguageTextLength characters, which bounds how
                 // far a huge caption can reach a window.
                 if (window.windowTitle().size() > 4 * MaxLanguageTextLength)
                     failures << QStringLiteral("title of %1 characters").arg(window.windowTitle().size());
                 for (const TLanguageItem &item : items)
                     if (item.FileName == QLatin1String("czech.ini") && !serves)
                         failures << QStringLiteral("a file that cannot serve is offered");

                 // Every text the windows ask for.
                 const TLanguageFile file(QStringLiteral("czech.ini"));
                 for (const auto &[section, key] : std::as_const(keys))
                     if (file.Text(section, key).size() > MaxLanguageTextLength)
                         failures << QStringLiteral("text %1/%2 too long").arg(section, key);
                 // Loads the whole string table from the broken file; an exception there counts as
                 // a crash.
                 LanguageString.Load(file);

                 // The program never writes a language file.
                 if (ReadBytes(path) != bytes)
                     lost = true;
                 return failures;
             });
        ClearJazykWindows();
        SetDataModule_main(nullptr);
    }

    void fuzzCustomColors()
    {
        // The colour dialog of a code: it reads the custom colours, the user confirms a colour,
        // and it writes them back.
        TCodeDialog dialog;
        // The colour file must resolve under the fuzz home, or the dialog's writes would land
        // outside it.
        const QString path = TCodeDialog::ColorsFile();
        QCOMPARE(path, home + QStringLiteral("barvy.txt"));

        QList<QByteArray> bases;
        // Three bases from seeds 1, 2 and 3. Each colour is set with an 80 percent chance to
        // random RGB values and left unset otherwise.
        for (quint32 seed : {1u, 2u, 3u}) {
            TFuzzer f(seed);
            TCustomColors colors;
            for (auto &color : colors)
                if (f.Chance(80))
                    color = QColor(f.Below(256), f.Below(256), f.Below(256));
            // Each base is written by the program's own writer and read back as bytes.
            QVERIFY(WriteCustomColors(path, colors));
            bases << ReadBytes(path);
        }
        QFile::remove(path);

        // The values include negatives, too many hex digits, non-hex letters, prefixes, blanks and
        // trailing junk.
        TKindValues values{{"-1", "1000000", "fffffffff", "zz", "0x00ff", "", " ", "ffffff", "0", "-0", "+ff",
                            "7fffffffffffffff", "ffffffffffffffffffff", "FFFFFF", "00ff00 junk"},
                           outsidePaths()};
        // The large cases are 1 MiB of ColorA lines, a 5 MiB ColorA value, and 3 MiB of random
        // bytes.
        const QList<std::function<QByteArray(TFuzzer &, const QByteArray &)>> large = {
            [](TFuzzer &, const QByteArray &b) { return Padded(b, 1 << 20, [](int i) { return "ColorA=" + QByteArray::number(i % 0xFFFFFF, 16) + "\n"; }); },
            [](TFuzzer &f, const QByteArray &) { return "ColorA=" + f.TextLike(5 << 20); },
            [](TFuzzer &f, const QByteArray &) { return f.RandomBytes(3 << 20); },
        };
        fuzz(QStringLiteral("barvy.txt"), 18003, bases, CaseClasses(values, {"ColorA", "ColorP"}, 72, large),
             [&](const QByteArray &bytes, bool &lost) {
                 QStringList failures;
                 WriteBytes(path, bytes);
                 // Every colour that was read must be valid; an unset entry is allowed.
                 const TCustomColors read = ReadCustomColors(path);
                 for (const auto &color : read)
                     if (color && !color->isValid())
                         failures << QStringLiteral("invalid colour");

                 // Ticking chkBarva and then pressing btnVybrat with the recorded dialog returning
                 // 0x12, 0x34, 0x56 is what makes the dialog read the file and write it back.
                 dialog.chkBarva->setChecked(true);
                 dialog.chkBarvaClick();
                 dialogs->colors = {QColor(0x12, 0x34, 0x56)};
                 dialogs->customChanges.clear();
                 dialogs->customSeen.clear();
                 dialog.btnVybratClick();
                 // The colour dialog must have been offered exactly the custom colours the file
                 // held.
                 if (dialogs->customSeen != QList<TCustomColors>{read})
                     failures << QStringLiteral("the dialog got other colours than the file holds");
                 // The chosen colour is shown as "$00" followed by its blue, green and red bytes,
                 // so red 0x12, green 0x34 and blue 0x56 become "$00563412".
                 if (dialog.editColor->text() != QLatin1String("$00563412"))
                     failures << QStringLiteral("chosen colour ") + dialog.editColor->text();

                 // Written back: every colour that was there stays, the unset ones are white.
                 const TCustomColors written = ReadCustomColors(path);
                 // Each colour read must come back unchanged, and each unset one must come back as
                 // white.
                 for (size_t i = 0; i < read.size(); ++i)
                     if (written[i] != read[i].value_or(QColor(Qt::white)))
                         lost = true;
                 // The written file may hold at most 16 × 20 = 320 bytes.
                 if (QFileInfo(path).size() > 16 * 20)
                     failures << QStringLiteral("written file of %1 bytes").arg(QFileInfo(path).size());
                 QFile::remove(path);
                 return failures;
             });
    }

    // The whole start-up (every long-lived window made and given its texts) on broken files.
    void startUpOnBrokenFiles()
    {
        // The settings base uses CRLF line ends; the language base is the shipped Czech file.
        const QByteArray settingsBase = writtenSettings(true);
        const QByteArray czech = ReadBytes(QStringLiteral(LORMEN_SOURCE_DIR "/lng/czech.ini"));
        // Unlike the stackable list, this one includes Huge, so a round can get a large value.
        const QList<TMutator> mutators = {Truncated, WithoutEquals, SectionsWithoutBracket, Duplicated, Huge, WithNul,
                                          InvalidUtf8, LoneSurrogate, CarriageReturnsOnly, ByteOrderMarks,
                                          NumbersOutOfRange({outOfRangeNumbers(), outsidePaths()}),
                                          PathsOutside({outOfRangeNumbers(), outsidePaths()}, {"Cesta", "language"})};
        // Eight rounds. Each applies one to three mutators to both files, with the settings and
        // the language drawn separately.
        TFuzzer f(18004);
        for (int i = 0; i < 8; ++i) {
            QByteArray settings = settingsBase, language = czech;
            for (int n = 1 + f.Below(3); n > 0; --n) {
                settings = f.Pick(mutators)(f, settings);
                language = f.Pick(mutators)(f, language);
            }
            WriteBytes(home + QStringLiteral("settings.ini"), settings);
            WriteBytes(home + QStringLiteral("lng/czech.ini"), language);
            {
                // A fresh TProgram for each round builds the whole start-up from the files just
                // written.
                TProgram program({QStringLiteral("lormen")});
                program.Create();
                // After start-up the numbers are in range and the language is one of the two
                // shipped files.
                QCOMPARE(RangeFaults(Settings), QStringList());
                QVERIFY2(Settings.Language == QLatin1String("czech.ini") || Settings.Language == QLatin1String("english.ini"),
                         qPrintable(Settings.Language));
                QVERIFY(program.Tarnovka->windowTitle().size() <= 4 * MaxLanguageTextLength);
                // SaveSettings writes the settings back, and ClearJazykWindows runs before the
                // program's windows are destroyed.
                program.Tarnovka->SaveSettings();
                ClearJazykWindows();
            }
            // Outside writes and stray files are checked after every round, not only at cleanup.
            QCOMPARE(outsideWrites(), QStringList());
            QCOMPARE(unexpectedFiles(), QStringList());
        }
        SetDataModule_main(nullptr);
    }

    // ---- the cases the fuzzing taught, as fixed rows

    void outOfRangeNumbersReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("VAT -100") << QByteArray("[Others]\nDPH=-100\n") << "VatRate" << "19";
        QTest::newRow("VAT 1000") << QByteArray("[Others]\nDPH=1000\n") << "VatRate" << "19";
        QTest::newRow("VAT word") << QByteArray("[Others]\nDPH=abc\n") << "VatRate" << "19";
        QTest::newRow("VAT 0") << QByteArray("[Others]\nDPH=0\n") << "VatRate" << "0";
        QTest::newRow("left beyond int") << QByteArray("[MainForm]\nLeft=-999999999999\n") << "MainForm.Left" << "260";
        QTest::newRow("left at int max") << QByteArray("[MainForm]\nLeft=2147483647\n") << "MainForm.Left" << "260";
        QTest::newRow("left negative") << QByteArray("[MainForm]\nLeft=-40\n") << "MainForm.Left" << "-40";
        QTest::newRow("width 0") << QByteArray("[MainForm]\nWidth=0\n") << "MainForm.Width" << "660";
        // A height of -570 and the word "abc" both read as the default of 570.
        QTest::newRow("height -570") << QByteArray("[MainForm]\nHeight=-570\n") << "MainForm.Height" << "570";
        QTest::newRow("size word") << QByteArray("[MainForm]\nHeight=abc\n") << "MainForm.Height" << "570";
        QTest::newRow("panel top far away") << QByteArray("[panelGoods]\nTop=-5000000\n") << "GoodsPanel.Top" << "100";
        QTest::newRow("proxy port 70000") << QByteArray("[Update]\nProxyPort=70000\n") << "ProxyPort" << "0";
        QTest::newRow("proxy port 8080") << QByteArray("[Update]\nProxyPort=8080\n") << "ProxyPort" << "8080";
        // The RemindControls key under Others is the one read into RemindDays. Both 0 and 366 fall
        // outside its range and read as 14.
        QTest::newRow("remind 0 days") << QByteArray("[Others]\nRemindControls=0\n") << "RemindDays" << "14";
        QTest::newRow("remind 366 days") << QByteArray("[Others]\nRemindControls=366\n") << "RemindDays" << "14";
        QTest::newRow("due in 99999999 days") << QByteArray("[Others]\nDatumSplatnosti=99999999\n") << "DueDays" << "30";
        QTest::newRow("due -1") << QByteArray("[Others]\nDatumSplatnosti=-1\n") << "DueDays" << "30";
        QTest::newRow("auto login -7") << QByteArray("[UsersSettings]\nAutoLoginId=-7\n") << "AutoLoginId" << "0";
        QTest::newRow("round on 1e300") << QByteArray("[Application]\nRoundOn=1e300\n") << "RoundOn" << "1";
        QTest::newRow("round on inf") << QByteArray("[Application]\nRoundOn=inf\n") << "RoundOn" << "1";
        QTest::newRow("round on 100") << QByteArray("[Application]\nRoundOn=100\n") << "RoundOn" << "100";
        // A width that is none counts as none stored: the grid gives the first-start width.
        QTest::newRow("column width word") << QByteArray("[CustomersColumnHeight]\nJmeno=abc\n") << "Customers.Width2" << "";
        // A zero width and one past the maximum read as an empty width, the same as an unparsable
        // word.
        QTest::newRow("column width 0") << QByteArray("[CustomersColumnHeight]\nJmeno=0\n") << "Customers.Width2" << "";
        QTest::newRow("column width huge") << QByteArray("[RentsColumnHeight]\nCislo=99999999\n") << "Rents.Width0" << "";
        // A valid width is kept as written, leading space included; RangeFaults trims it before
        // checking.
        QTest::newRow("column width 120") << QByteArray("[CustomersColumnHeight]\nJmeno= 120\n") << "Customers.Width2" << " 120";
    }

    void outOfRangeNumbersReadAsDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // Only the row's key is in the file, so the rest of the record comes from the reader's
        // defaults.
        WriteBytes(home + QStringLiteral("settings.ini"), content);
        TSettings s;
        ReadSettingsFile(s, home + QStringLiteral("settings.ini"));
        const QMap<QString, QString> fields = {
            {"VatRate", QString::number(s.VatRate)},
            {"MainForm.Left", QString::number(s.MainForm.Left)},
            {"MainForm.Width", QString::number(s.MainForm.Width)},
            {"MainForm.Height", QString::number(s.MainForm.Height)},
            {"GoodsPanel.Top", QString::number(s.GoodsPanel.Top)},
            {"ProxyPort", QString::number(s.Update.ProxyPort)},
            {"RemindDays", QString::number(s.RemindDays)},
            {"DueDays", QString::number(s.DueDays)},
            {"AutoLoginId", QString::number(s.Users.AutoLoginId)},
            {"RoundOn", RoundOnText(s.RoundOn)},
            {"Customers.Width2", s.CustomersColumns.Width[2]},
            {"Rents.Width0", s.RentsColumns.Width[0]},
        };
        QVERIFY(fields.contains(field));
        QCOMPARE(fields.value(field), expected);
    }

    // Line ends and encodings of hand-edited files: each line keeps its own text.
    void lineEndsAndEncodings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("vatRate");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("tariff");
        // With bare '\r' line ends, each key must still read as its own line.
        QTest::newRow("CR only") << QByteArray("[Others]\rDPH=21\r[PriceType]\rCURRENCY=EUR\rSazba1=Den\r") << 21
                                 << "EUR" << "Den";
        QTest::newRow("CR LF with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Others]\r\nDPH=21\r\n[PriceType]\r\nCURRENCY=K\xC4\x8D\r\n") << 21
            << QStringLiteral("Kč") << "";
        QTest::newRow("one line in Windows-1250")
            << QByteArray("[PriceType]\nCURRENCY=K\xC4\x8D\nSazba1=P\xF9j\xE8ovn\xE9\n[Others]\nDPH=21\n") << 21
            << QStringLiteral("Kč") << QStringLiteral("Půjčovné");
        QTest::newRow("lone surrogate in one line")
            << QByteArray("[PriceType]\nSazba1=a\xED\xA0\x80z\nCURRENCY=K\xC4\x8D\n") << 19 << QStringLiteral("Kč")
            << QStringLiteral("aí\u00A0€z");
        // The NUL stays inside the currency's value, and the key after it still reads.
        QTest::newRow("NUL in a value") << QByteArrayLiteral("[PriceType]\nCURRENCY=K\0c\n[Others]\nDPH=21\n") << 21
                                        << QString::fromUtf8("K\0c", 3) << "";
        // An unclosed section header still groups the key under Others.
        QTest::newRow("section without bracket") << QByteArray("[Others\nDPH=21\n") << 21 << QStringLiteral("Kč") << "";
        // Only the first of the two Others sections counts, even though they differ in case; the
        // same goes for the repeated CURRENCY key.
        QTest::newRow("repeated section: the first counts")
            << QByteArray("[Others]\nDPH=21\n[others]\nDPH=5\n[PriceType]\nCURRENCY=A\nCURRENCY=B\n") << 21 << "A" << "";
    }

    void lineEndsAndEncodings()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, vatRate);
        QFETCH(QString, currency);
        QFETCH(QString, tariff);
        const QString path = home + QStringLiteral("settings.ini");
        // Writes the row's bytes as the whole settings file.
        WriteBytes(path, content);
        TSettings s;
        ReadSettingsFile(s, path);
        QCOMPARE(s.VatRate, vatRate);
        QCOMPARE(s.Currency, currency);
        QCOMPARE(s.Tariffs.Name1, tariff);

        // Written back, the file reads the same.
        s.VatPayer = false;
        // The record read from the odd file is written back, then read again, and both must give
        // the same stored fields.
        WriteSettingsFile(s, path);
        TSettings again;
        ReadSettingsFile(again, path);
        QCOMPARE(StoredFields(again), StoredFields(s));
    }

    // A language file too large or no text at all falls back to English as a missing one
    // does, with a line in bug.log; one under the limit serves.
    void languageFileTooLargeOrBroken_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("serves");
        const QByteArray czech = ReadBytes(QStringLiteral(LORMEN_SOURCE_DIR "/lng/czech.ini"));
        QTest::newRow("25 MB of lines") << Padded(czech, 25 << 20, [](int i) { return "Key" + QByteArray::number(i) + "=x\n"; })
                                        << false;
        QTest::newRow("a 25 MB caption") << QByteArray(czech).replace("[frmMain]", "[frmMain]\nCaption=" + QByteArray(25 << 20, 'x'))
                                         << false;
        QTest::newRow("one byte over the limit") << Padded(czech, MaxLanguageFileSize + 1, [](int) { return QByteArray(";"); })
                                                 << false;
        QTest::newRow("NUL bytes") << QByteArray(czech).insert(100, QByteArray(1, '\0')) << false;
        QTest::newRow("no section") << QByteArray("just some words\nkey=value\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("at the limit") << Padded(czech, MaxLanguageFileSize, [](int) { return QByteArray(";"); }).left(MaxLanguageFileSize)
                                      << true;
        // Invalid bytes in a comment line just before [frmMain] still let the file serve.
        QTest::newRow("invalid UTF-8 in a line") << QByteArray(czech).insert(czech.indexOf("[frmMain]") - 1, "\n; \xFF\xFE\n")
                                                 << true;
    }

    void languageFileTooLargeOrBroken()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, serves);
        TDataModule_main module;
        SetDataModule_main(&module);
        TTarnovka window({QStringLiteral("lormen")});
        // Windows registered by earlier tests are cleared, so only this window gets the texts.
        ClearJazykWindows();
        RegisterJazyk([&window](const QString &file) { window.Jazyk(file); });
        WriteBytes(home + QStringLiteral("lng/czech.ini"), content);

        Settings.Language = QStringLiteral("czech.ini");
        const QList<TLanguageItem> items = NastavZobrazJazyk();
        // The registration is undone before the checks, because the window and the module are
        // locals of this test.
        ClearJazykWindows();
        SetDataModule_main(nullptr);
        QCOMPARE(Settings.Language, serves ? QStringLiteral("czech.ini") : QStringLiteral("english.ini"));
        // The window's texts show which file served: "Konec" and "Leden" from Czech, "Exit" and
        // "January" from English.
        QCOMPARE(window.btnAppClose->text(), serves ? QStringLiteral("Konec") : QStringLiteral("Exit"));
        QCOMPARE(LanguageString.Month[0], serves ? QStringLiteral("Leden") : QStringLiteral("January"));
        QStringList offered;
        for (const TLanguageItem &item : items)
            offered << item.FileName;
        QCOMPARE(offered.contains(QStringLiteral("czech.ini")), serves);
        const QByteArray log = ReadBytes(home + QStringLiteral("bug.log"));
        // bug.log names the file only when it fell back.
        QCOMPARE(log.contains("lng/czech.ini"), !serves);
        // The language file is never rewritten.
        QCOMPARE(ReadBytes(home + QStringLiteral("lng/czech.ini")), content);
    }

    // The program's start with a 25 MB language file: English texts, a line in bug.log.
    void startUpWithOversizedLanguageFile()
    {
        const QByteArray czech = ReadBytes(QStringLiteral(LORMEN_SOURCE_DIR "/lng/czech.ini"));
        WriteBytes(home + QStringLiteral("lng/czech.ini"),
                   QByteArray(czech).replace("[frmMain]", "[frmMain]\nCaption=" + QByteArray(25 << 20, 'x')));
        // The settings ask for the Czech file, so the fallback is the program's own choice.
        WriteBytes(home + QStringLiteral("settings.ini"), "[Application]\nlanguage=czech.ini\n");
        {
            TProgram program({QStringLiteral("lormen")});
            program.Create();
            // The oversized file falls back to English at start-up, just as in
            // languageFileTooLargeOrBroken.
            QCOMPARE(Settings.Language, QStringLiteral("english.ini"));
            QCOMPARE(program.Tarnovka->btnAppClose->text(), QStringLiteral("Exit"));
            // The title stays short, so the 25 MB caption never reached it.
            QVERIFY(program.Tarnovka->windowTitle().size() < 100);
            ClearJazykWindows();
        }
        SetDataModule_main(nullptr);
        const QByteArray log = ReadBytes(home + QStringLiteral("bug.log"));
        QVERIFY2(log.contains("lng/czech.ini") && log.contains("is more than"), log.constData());
        QCOMPARE(log.count('\n'), 1); // once, not for every window
    }

    // The colour file: any line end, and nothing beyond its first bytes.
    void customColorsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("expected");
        // The ColorB line still reads after a bare '\r' line end.
        QTest::newRow("CR only") << QByteArray("ColorA=0000ff\rColorB=00ff00\r") << 1 << QColor(0, 0xFF, 0);
        QTest::newRow("CR LF") << QByteArray("ColorA=0000ff\r\nColorB=00ff00\r\n") << 1 << QColor(0, 0xFF, 0);
        // The hex is in blue-green-red order, so "0000ff" is red 255 and "00ff00" is green 255.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "ColorA=0000ff\n") << 0 << QColor(0xFF, 0, 0);
        // ColorB sits past the first MaxCustomColorsFileSize bytes, so it is not read and the
        // entry stays unset.
        QTest::newRow("beyond the first bytes")
            << QByteArray("ColorA=0000ff\n" + QByteArray(MaxCustomColorsFileSize, ';') + "\nColorB=00ff00\n") << 1 << QColor();
        // Bad bytes at the end of the ColorA line do not stop ColorC on the next line from reading
        // as blue.
        QTest::newRow("lone surrogate") << QByteArray("ColorA=0000ff\xED\xA0\x80\nColorC=ff0000\n") << 2 << QColor(0, 0, 0xFF);
        // Seven hex digits exceed a colour, so the entry stays unset.
        QTest::newRow("out of range") << QByteArray("ColorA=1000000\n") << 0 << QColor();
    }

    void customColorsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, index);
        QFETCH(QColor, expected);
        WriteBytes(home + QStringLiteral("barvy.txt"), content);
        const TCustomColors colors = ReadCustomColors(home + QStringLiteral("barvy.txt"));
        // value_or(QColor()) makes an unset entry compare equal to an invalid QColor.
        QCOMPARE(colors[size_t(index)].value_or(QColor()), expected);
    }

    // The table of every kind, printed last.
    void printTable()
    {
        // The fuzz tests must have run first, since they fill Tallies.
        QVERIFY(!Tallies().isEmpty());
        qInfo("%-16s | %-26s | %6s | %8s | %7s | %9s", "file", "case class", "cases", "failures", "crashes", "data lost");
        // One row per case class, then an "all" row with the kind's totals. Generated bytes are
        // shown in MB by shifting right by 20 bits.
        for (const TKindTally &kind : std::as_const(Tallies())) {
            TTally total;
            for (const auto &[name, tally] : kind.Classes) {
                qInfo("%-16s | %-26s | %6d | %8d | %7d | %9d   (%lld ms)", qPrintable(kind.Kind), qPrintable(name), tally.Cases,
                      tally.Failures, tally.Crashes, tally.DataLost, tally.Milliseconds);
                total.Cases += tally.Cases;
                total.Failures += tally.Failures;
                total.Crashes += tally.Crashes;
                total.DataLost += tally.DataLost;
            }
            qInfo("%-16s | %-26s | %6d | %8d | %7d | %9d   (%lld MB generated, %lld ms)", qPrintable(kind.Kind), "all",
                  total.Cases, total.Failures, total.Crashes, total.DataLost, kind.Bytes >> 20, kind.Milliseconds);
        }
    }
};

// QTEST_MAIN creates the application object before running the test functions in the order they
// are declared.
QTEST_MAIN(TestFuzzFiles)
#include "tst_fuzzfiles.moc"
