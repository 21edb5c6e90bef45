// Creates a database filled with made-up Czech data: for demonstrations and benchmarks.
//   lormen-generate [--rentals N] [--customers N] [--goods N] [--reservations N] [--invoices N] [--years N]
//                   [--seed N] [--today YYYY-MM-DD] [--replace] DIRECTORY
// writes DIRECTORY/TARN07.GDB. Without sizes: 10,000 rentals, a fifth as many customers and goods.
// The same seed and reference date ("today", by default the real one) give the same data.
#include "generator.h"

#include "app/datamod_main.h"
#include "app/errors.h"
#include "app/fbroot.h"
#include "app/paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills a new Lormen database with made-up Czech data."));
    parser.addHelpOption();
    const QCommandLineOption rentals(QStringLiteral("rentals"), QStringLiteral("Rentals (default 10000)."), QStringLiteral("N"));
    const QCommandLineOption customers(QStringLiteral("customers"), QStringLiteral("Customers (default rentals / 5)."), QStringLiteral("N"));
    const QCommandLineOption goods(QStringLiteral("goods"), QStringLiteral("Goods items (default rentals / 5)."), QStringLiteral("N"));
    const QCommandLineOption reservations(QStringLiteral("reservations"), QStringLiteral("Reservations (default goods / 10)."), QStringLiteral("N"));
    const QCommandLineOption invoices(QStringLiteral("invoices"), QStringLiteral("Invoices (default 0)."), QStringLiteral("N"));
    const QCommandLineOption years(QStringLiteral("years"), QStringLiteral("Years the rentals spread over (default 4)."), QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed (default 1)."), QStringLiteral("N"));
    const QCommandLineOption today(QStringLiteral("today"), QStringLiteral("Reference date the data leads up to (default today)."),
                                   QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption replace(QStringLiteral("replace"), QStringLiteral("Replace a database that is already there."));
    parser.addOptions({rentals, customers, goods, reservations, invoices, years, seed, today, replace});
    parser.addPositionalArgument(QStringLiteral("directory"), QStringLiteral("Where TARN07.GDB is written."));
    // Handles --help and malformed options itself, so only a valid option set reaches the checks
    // below; exactly one DIRECTORY is required, and otherwise help is shown and the tool exits
    // with code 2.
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // Returns the fallback untouched when the option is absent, so a negative fallback such as -1
    // can pass; a given value that is not an integer or is below 0 ends the tool with code 2.
    auto number = [&parser](const QCommandLineOption &option, int fallback) {
        if (!parser.isSet(option))
            return fallback;
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        if (!ok || value < 0) {
            std::fprintf(stderr, "--%s wants a whole number of 0 or more\n", qPrintable(option.names().first()));
            std::exit(2);
        }
        return value;
    };
    TGeneratorSizes sizes;
    // Later defaults depend on this value, so it must be read first: --rentals 12 gives 2
    // customers (12/5) and 20 goods (the floor of 20 beats 2).
    sizes.Rentals = number(rentals, 10000);
    sizes.Customers = number(customers, qMax(1, sizes.Rentals / 5));
    sizes.Goods = number(goods, qMax(20, sizes.Rentals / 5));
    // -1 reaches the generator only when --reservations is absent, because a given negative value
    // is refused above.
    sizes.Reservations = number(reservations, -1);
    sizes.Invoices = number(invoices, 0);
    // Clamped to at least 1, so --years 0 still spreads rentals over one year.
    sizes.Years = qMax(1, number(years, 4));
    // The lambda only lets 0 through INT_MAX pass, so the conversion to quint32 keeps the value.
    sizes.Seed = quint32(number(seed, 1));
    // Without --today, the date set in sizes stays as TGeneratorSizes leaves it; an unparseable
    // date ends with code 2 before any file is touched.
    if (parser.isSet(today)) {
        sizes.Today = QDate::fromString(parser.value(today), Qt::ISODate);
        if (!sizes.Today.isValid()) {
            std::fprintf(stderr, "--today wants a date as YYYY-MM-DD\n");
            return 2;
        }
    }

    const QString directory = parser.positionalArguments().first();
    // The directory is created first so that QFileInfo below resolves an existing path; mkpath's
    // result is not checked, so a failure shows up later as a generator error.
    QDir().mkpath(directory);
    const QString file = TDataModule_main::DatabaseFile(QFileInfo(directory).absoluteFilePath());
    // An existing database is kept unless --replace is given; that case exits with code 1, not the
    // usage code 2.
    if (QFileInfo::exists(file)) {
        if (!parser.isSet(replace)) {
            std::fprintf(stderr, "%s exists; --replace replaces it\n", qPrintable(file));
            return 1;
        }
        QFile::remove(file);
    }

    // The same private engine root as the program run from this directory (or LORMEN_HOME),
    // so that both share one lock directory.
    QString error;
    // The engine root must be ready before GenerateDatabase opens the file.
    if (!PrepareFirebirdRoot(ProgramFile(QStringLiteral("firebird")), &error)) {
        std::fprintf(stderr, "Cannot prepare the database engine: %s\n", qPrintable(error));
        return 1;
    }
    try {
        const TGeneratorResult result = GenerateDatabase(file, sizes);
        // Zero elapsed milliseconds would divide by zero, so the rate is printed as 0 in that
        // case; for example, 50,000 rows in 2,500 ms prints 2.5 s and 20000 rows per second.
        const double seconds = result.Milliseconds / 1000.0;
        std::printf("%s\n  %d customers, %d goods, %d rentals (%d out now) with %d slots, %d reservations, %d invoices\n"
                    "  %d rows in %.1f s: %.0f rows per second\n",
                    qPrintable(file), result.Customers, result.Goods, result.Rentals, result.RentalsOut, result.Slots,
                    result.Reservations, result.Invoices, result.Rows(), seconds, seconds > 0 ? result.Rows() / seconds : 0.0);
    } catch (const ELormenError &failure) {
        // Generation errors exit with code 1, like the engine and existing-file failures; only bad
        // arguments use code 2.
        std::fprintf(stderr, "%s\n", qPrintable(failure.message()));
        return 1;
    }
    return 0;
}
