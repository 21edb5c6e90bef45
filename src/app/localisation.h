#pragma once
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

// One language file found in "lng/".
struct TLanguageItem
{
    QString FileName;
    QString Version, LangId, LangDesc;
    QIcon Icon;
    bool Current = false;
};

// Long-lived windows hand in their Jazyk here, in the order they are created.
void RegisterJazyk(const std::function<void(const QString &languageFile)> &jazyk);
void ClearJazykWindows();

// The language switch: settles Settings.Language (empty → "czech.ini", a file that is not
// there or cannot serve → "english.ini"), loads the texts of every registered window from
// it, and returns the language files found that can serve, for the settings dialog's list.
QList<TLanguageItem> NastavZobrazJazyk();

// Qt's own texts (standard buttons, file and print dialogs) in the language `locale`
// ("cs", "en"); an unknown or empty locale leaves them in English.
void InstallQtTranslation(const QString &locale);
// Numbers, amounts and dates in the forms of the language `locale` ("cs": Czech, anything
// else: English), whatever the machine's locale; charts follow.
void SetProgramLocale(const QString &locale);
// A Czech postcode as it is written, "110 00" (five digits, with or without the space);
// any other text as it stands.
QString PostcodeText(const QString &postcode);
