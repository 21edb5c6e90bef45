/*
 * Switches the program's language. NastavZobrazJazyk settles which language file is in use, lists
 * the files in "lng/" that can serve, sets the number and date forms and Qt's own translation from
 * the file's Locale, and then calls every registered window's text loader with the chosen file
 * name. Windows hand in their loaders with RegisterJazyk, and ClearJazykWindows drops them all, so
 * a switch reaches only the windows registered since the last clear. SetProgramLocale and
 * InstallQtTranslation can also be called alone, and PostcodeText is a separate formatting helper.
 */
#include "app/localisation.h"
#include "app/datetext.h"
#include "app/chartview.h"
#include "app/globalres.h"
#include "app/language.h"
#include "app/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <QFileInfo>
#include <QPixmap>

namespace {
// A function-local static, so the list exists before any window registers, whatever order the
// static objects are initialised in.
QList<std::function<void(const QString &)>> &windows()
{
    static QList<std::function<void(const QString &)>> list;
    return list;
}
} // namespace

void RegisterJazyk(const std::function<void(const QString &)> &jazyk)
{
    windows().append(jazyk);
}

void ClearJazykWindows()
{
    windows().clear();
}

// Settings.Language is settled first because the listing marks the current item by it and the
// Locale is read from it; the windows are called last, after the locale has changed.
QList<TLanguageItem> NastavZobrazJazyk()
{
    // Only a file name: a language is never looked for outside "lng/".
    Settings.Language = QFileInfo(Settings.Language).fileName();
    if (Settings.Language.isEmpty())
        Settings.Language = QStringLiteral("czech.ini");
    // A file that cannot serve (too large, no text, no section) counts as missing.
    if (!LanguageFileServes(LanguageFilePath(Settings.Language)))
        Settings.Language = QStringLiteral("english.ini");

    QList<TLanguageItem> items;
    const QDir dir(ShippedDir(QStringLiteral("lng")));
    // Sorted by name, so the settings dialog lists the files alphabetically; each file that serves
    // is opened once more for its [Language] keys.
    for (const QString &name : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        if (!LanguageFileServes(LanguageFilePath(name)))
            continue; // nothing to offer: picking it would fall back to English
        const TLanguageFile file(name);
        const QString section = QStringLiteral("Language");
        TLanguageItem item;
        item.FileName = name;
        item.Version = file.Text(section, QStringLiteral("Version"));
        item.LangId = file.Text(section, QStringLiteral("LangId"));
        item.LangDesc = file.Text(section, QStringLiteral("LangDesc"));
        // Only the icon's file name is kept, so the icon is looked for in "lng/" alone; a missing
        // icon leaves the item without one.
        const QString icon = QFileInfo(file.Text(section, QStringLiteral("LangIco"))).fileName();
        if (!icon.isEmpty() && QFileInfo::exists(dir.filePath(icon)))
            item.Icon = QIcon(QPixmap(dir.filePath(icon)));
        item.Current = name == Settings.Language;
        items << item;
    }
    // An empty Locale does not start with "cs", so SetProgramLocale gives English forms, and
    // InstallQtTranslation installs no translation.
    const QString locale = TLanguageFile(Settings.Language).Text(QStringLiteral("Language"), QStringLiteral("Locale"));
    SetProgramLocale(locale);
    InstallQtTranslation(locale);
    // The texts come from the chosen file even when the directory listing lacks it.
    for (const auto &jazyk : std::as_const(windows()))
        jazyk(Settings.Language);
    return items;
}

void SetProgramLocale(const QString &locale)
{
    QLocale::setDefault(locale.startsWith(QLatin1String("cs")) ? QLocale(QLocale::Czech, QLocale::Czechia)
                                                               : QLocale(QLocale::English, QLocale::UnitedKingdom));
    LocalizeCharts();
    ReformatDateEdits();
}

void InstallQtTranslation(const QString &locale)
{
    // The one translator installed so far is removed and deleted before a new one is loaded, so
    // switching languages never stacks translators.
    static QTranslator *installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // English needs no translator because Qt's texts are English already.
    if (locale.isEmpty() || locale.startsWith(QLatin1String("en")))
        return;
    auto *translator = new QTranslator;
    // With locale "cs" this looks for a file such as "qtbase_cs.qm" in Qt's translations
    // directory; a failed load leaves Qt's texts in English.
    if (translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}

QString PostcodeText(const QString &postcode)
{
    // Three digits, at most one space, then two digits, with blanks allowed around them: "11000"
    // and " 110 00 " both become "110 00", while "110  00" with two spaces stays as it stands.
    static const QRegularExpression czech(QStringLiteral("^\\s*(\\d{3})\\s?(\\d{2})\\s*$"));
    const QRegularExpressionMatch match = czech.match(postcode);
    return match.hasMatch() ? match.captured(1) + QLatin1Char(' ') + match.captured(2) : postcode;
}
