/*
 * Reads and writes the program settings record TSettings in an INI file through TIniFile, one
 * section after another. ReadSettingsFile fills the stored fields. It checks each number against
 * its range with ReadIntegerIn and falls back to a default-constructed TSettings, so a missing or
 * damaged file still yields usable values. Writing is split in two: WriteSettingsFile stores the
 * options kept by dialogs, and SaveSettingsFile stores the layout (grid columns, main window,
 * toolbar and panels). Keys go into the TIniFile and reach the file at UpdateFile(), so the
 * TIniFile overload of SaveSettingsFile leaves that call to its caller.
 */
#include "app/settings.h"

#include "app/colortext.h"
#include "app/inifile.h"
#include "app/paths.h"

#include <QLocale>

#include <climits>
#include <cmath>

// Key order is column order: key i names grid column i in both the view and the width section, so
// reordering a list hands stored settings to other columns.
const QStringList CustomersColumnKeys = {
    "PocetPujceni", "Typ", "Jmeno", "Firma", "Ico", "Dic", "FUlice", "FCislo", "FMesto", "FPsc",
    "RodneCislo", "CisloOP", "Tel1", "Tel2", "Tel3", "Email", "Web", "PujcPocet", "Vydelano", "Sleva"};

const QStringList GoodsColumnKeys = {
    "Pujceno", "Typ", "Stav", "Nazev", "PujcOd", "PujcDo", "Rezervace", "Kod1", "Kod2",
    "Cena1", "Cena2", "Cena3", "Zaloha", "PujcPocet", "Vydelano", "Kontrola1", "Kontrola2"};

// 34 keys, exactly TParamsColumn::Count and the longest of the four lists; no list may exceed
// Count, since ReadColumns and SaveColumns index the column arrays by key position.
const QStringList RentsColumnKeys = {
    "Cislo", "CisFakt", "VypujcOd", "VypujcDo", "CelkCena", "CelkZaloha", "Sleva", "ZasJmeno",
    "JmenoDB", "FirmaDB", "IcoDB", "DicDB", "Jmeno", "Firma", "Ico", "Dic",
    "Zbozi1", "Zbozi2", "Zbozi3", "Zbozi4", "Zbozi5", "Zbozi6", "Zbozi7", "Zbozi8",
    "Zbozi9", "Zbozi10", "Zbozi11", "Zbozi12", "Zbozi13", "Zbozi14", "Zbozi15",
    "Vystavil", "Editoval", "Vraceno"};

// Widths only: this list is read with an empty view section and its View entries are never read
// from or written to the file.
const QStringList InvoicesColumnKeys = {
    "EvidCis", "CisVyp", "CenaSDph", "CenaBezDph", "Sleva", "DatumVys", "DatumUZP", "DatumSplat",
    "Nazev", "Jmeno", "Ico", "Dic", "Ulice", "Cislo", "Mesto", "Psc", "Forma", "Vystavil", "Editoval"};

TParamsColumn::TParamsColumn()
{
    // Every column starts shown, since IsVisible counts any text but "False" as visible;
    // ReadColumns later overwrites only the entries that have keys.
    View.fill(QStringLiteral("True"));
    // No width stored: the grids start each column wide enough for its title and content.
    Width.fill(QString());
}

namespace {
// Indexed by the TTariffUnit value, so this order must stay None, Hour, Day, Weekend, Week.
const char *const tariffUnitTexts[] = {"none", "hour", "day", "weekend", "week"};
}

QString TariffUnitText(TTariffUnit unit)
{
    // No range check here: unit must be one of the five enumerators for the index to stay inside
    // the array.
    return QLatin1String(tariffUnitTexts[int(unit)]);
}

TTariffUnit TariffUnitFromText(const QString &text)
{
    // Each known text is compared after trimming and ignoring case, so " Day " reads as Day; an
    // empty or unmatched text falls through to None.
    for (int u = 0; u < 5; ++u)
        if (text.trimmed().compare(QLatin1String(tariffUnitTexts[u]), Qt::CaseInsensitive) == 0)
            return TTariffUnit(u);
    return TTariffUnit::None;
}

QString SettingsFilePath()
{
    return ProgramConfigDir() + QStringLiteral("settings.ini");
}

QString RoundOnText(double value)
{
    // Produces the shortest text that converts back to the same double: a RoundOn of 0.5 is
    // written as "0.5" and RoundOnFromText returns exactly 0.5.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double RoundOnFromText(const QString &text)
{
    bool ok = false;
    // A comma is turned into a point before parsing, so "0,5" gives 0.5; "0", "-1", "2000" or
    // "abc" all end up as 1.0 through the check below.
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    // Prices are rounded to multiples of 1/RoundOn, so only a positive finite factor is
    // usable, and one beyond MaxRoundOn would overflow the rounded amount.
    return ok && std::isfinite(value) && value > 0 && value <= MaxRoundOn ? value : 1.0;
}

int ReadIntegerIn(const TIniFile &ini, const QString &section, const QString &key, int def, int min, int max)
{
    const int value = ini.ReadInteger(section, key, def);
    // A value outside the range gives def and is not clamped to the nearest bound: DPH=150 with
    // max 100 reads as 19, the default VatRate.
    return value >= min && value <= max ? value : def;
}

TWindowPlacement ReadWindowPlacement(const TIniFile &ini, const QString &section)
{
    // A default TWindowPlacement supplies each number's fallback, so a stored Width of 0 reads
    // back as 660.
    const TWindowPlacement def;
    TWindowPlacement p;
    // The state text is taken unchecked; WriteWindowPlacement treats anything other than the
    // maximised and minimised texts as a normal window.
    p.WindowState = ini.ReadString(section, "WindowState", QString());
    p.Left = ReadIntegerIn(ini, section, "Left", def.Left, -MaxScreenCoordinate, MaxScreenCoordinate);
    p.Top = ReadIntegerIn(ini, section, "Top", def.Top, -MaxScreenCoordinate, MaxScreenCoordinate);
    p.Height = ReadIntegerIn(ini, section, "Height", def.Height, 1, MaxScreenCoordinate);
    p.Width = ReadIntegerIn(ini, section, "Width", def.Width, 1, MaxScreenCoordinate);
    return p;
}

void WriteWindowPlacement(TIniFile &ini, const QString &section, const TWindowPlacement &placement)
{
    if (placement.WindowState == QLatin1String("wsMinimized"))
        return; // the last normal or maximised state stays stored
    // A maximised window writes only its state, so Left, Top, Height and Width keep the geometry
    // of the last normal save for when the window is restored.
    if (placement.WindowState == QLatin1String("wsMaximized")) {
        ini.WriteString(section, "WindowState", "wsMaximized");
        return;
    }
    // Any other state text is stored as "wsNormal" together with the current geometry.
    ini.WriteString(section, "WindowState", "wsNormal");
    ini.WriteInteger(section, "Left", placement.Left);
    ini.WriteInteger(section, "Top", placement.Top);
    ini.WriteInteger(section, "Height", placement.Height);
    ini.WriteInteger(section, "Width", placement.Width);
}

namespace {

TPanelState ReadPanel(const TIniFile &ini, const QString &section)
{
    // Fallbacks for Left and Top come from a default TPanelState, so an out-of-range Top reads as
    // 100.
    const TPanelState def;
    TPanelState p;
    p.Visible = ini.ReadBoolF(section, "Visible");
    p.Left = ReadIntegerIn(ini, section, "Left", def.Left, -MaxScreenCoordinate, MaxScreenCoordinate);
    p.Top = ReadIntegerIn(ini, section, "Top", def.Top, -MaxScreenCoordinate, MaxScreenCoordinate);
    return p;
}

void WritePanel(TIniFile &ini, const QString &section, const TPanelState &panel)
{
    ini.WriteBool(section, "Visible", panel.Visible);
    ini.WriteInteger(section, "Left", panel.Left);
    ini.WriteInteger(section, "Top", panel.Top);
}

// viewSection may be empty for a grid that stores widths only.
void ReadColumns(const TIniFile &ini, const QString &viewSection, const QString &widthSection,
                 const QStringList &keys, TParamsColumn &columns)
{
    // The loop runs over the keys and not over Count, so entries past keys.size() keep the values
    // they already had.
    for (int i = 0; i < keys.size(); ++i) {
        // With an empty view section the View entries stay as they are, which is how the invoices
        // grid, with widths only, is read.
        if (!viewSection.isEmpty())
            columns.View[i] = ini.ReadString(viewSection, keys[i], "True");
        // A width is a number of pixels a screen can show; anything else counts as no width
        // stored, and the grid gives the column its first-start width.
        const QString width = ini.ReadString(widthSection, keys[i], QString());
        bool ok = false;
        const int pixels = width.trimmed().toInt(&ok);
        // The text is kept exactly as read, spaces included, once its trimmed form passes: "120"
        // stays "120", while "0", "-5" or "wide" become empty.
        columns.Width[i] = ok && pixels >= 1 && pixels <= MaxScreenCoordinate ? width : QString();
    }
}

// A hidden column keeps the width stored when it was last shown.
void SaveColumns(TIniFile &ini, const QString &viewSection, const QString &widthSection,
                 const QStringList &keys, const TParamsColumn &columns)
{
    for (int i = 0; i < keys.size(); ++i) {
        // A visible column writes both keys; a hidden one writes only "False" and leaves its width
        // key unwritten.
        if (columns.IsVisible(i)) {
            ini.WriteString(viewSection, keys[i], "True");
            ini.WriteString(widthSection, keys[i], columns.Width[i]);
        } else {
            ini.WriteString(viewSection, keys[i], "False");
        }
    }
}

} // namespace

void ReadSettingsFile(TSettings &s, const QString &path)
{
    const TIniFile ini(path);
    // A default-constructed record whose members give the fallback of each range-checked or
    // defaulted key.
    const TSettings def;

    s.MainForm = ReadWindowPlacement(ini, "MainForm");

    s.Language = ini.ReadString("Application", "language", QString());
    s.ExportFolder = ini.ReadString("Application", "ExportFolder", QString());
    // Unlike the other integers, Messages is read without a range check.
    s.Messages = ini.ReadInteger("Application", "Messages", def.Messages);
    s.Version = ini.ReadString("Application", "Version", def.Version);
    s.AutoRun = ini.ReadBoolF("Application", "AutoRun");
    s.PanelEvents = ini.ReadBoolF("Application", "PanelEvents");
    // Read as text so that RoundOnFromText can accept a comma separator and turn a bad or
    // out-of-range factor into 1.
    s.RoundOn = RoundOnFromText(ini.ReadString("Application", "RoundOn", "1"));

    s.SendBugReport = ini.ReadBoolT("Others", "SendBugReport", true);
    s.VatRate = ReadIntegerIn(ini, "Others", "DPH", def.VatRate, 0, MaxVatRate);
    s.DueDays = ReadIntegerIn(ini, "Others", "DatumSplatnosti", def.DueDays, 0, MaxDueDays);
    s.VatPayer = ini.ReadBoolT("Others", "PlatceDPH", true);
    s.RemindDays = ReadIntegerIn(ini, "Others", "RemindControls", def.RemindDays, 1, MaxRemindDays);
    s.RemindControls = ini.ReadBoolT("Others", "RemindControlsUse");
    // A colour text that ColorFromText cannot read (no value in the optional) gives the default
    // overdue colour.
    s.OverdueColor = ColorFromText(ini.ReadString("Others", "OverdueColor", QString())).value_or(def.OverdueColor);
    s.DefaultTextContract = ReadIntegerIn(ini, "Others", "DefaultTextContract", def.DefaultTextContract, 0, INT_MAX);

    s.Currency = ini.ReadString("PriceType", "CURRENCY", def.Currency);
    s.Tariffs.Name1 = ini.ReadString("PriceType", "Sazba1", QString());
    s.Tariffs.Name2 = ini.ReadString("PriceType", "Sazba2", QString());
    s.Tariffs.Name3 = ini.ReadString("PriceType", "Sazba3", QString());
    s.Tariffs.Unit1 = TariffUnitFromText(ini.ReadString("PriceType", "Jednotka1", QString()));
    s.Tariffs.Unit2 = TariffUnitFromText(ini.ReadString("PriceType", "Jednotka2", QString()));
    s.Tariffs.Unit3 = TariffUnitFromText(ini.ReadString("PriceType", "Jednotka3", QString()));

    s.Update.AutoCheckVersion = ini.ReadBoolF("Update", "AutoCheckVersion", false);
    s.Update.AutoDownloadMessages = ini.ReadBoolF("Update", "AutoDownloadMessages", false);
    s.Update.ProxyUse = ini.ReadBoolF("Update", "ProxyUse", false);
    s.Update.ProxyName = ini.ReadString("Update", "ProxyName", QString());
    s.Update.ProxyPort = ReadIntegerIn(ini, "Update", "ProxyPort", def.Update.ProxyPort, 0, 65535);
    // Trimmed, and a blank value falls back to the default, so a key that is present but empty
    // does not leave the record without a server.
    s.Update.Server = ini.ReadString("Update", "Server", def.Update.Server).trimmed();
    if (s.Update.Server.isEmpty())
        s.Update.Server = def.Update.Server;
    s.Update.AllowHttp = ini.ReadBoolT("Update", "AllowHttp");

    s.Logo.Path = ini.ReadString("Logo", "Cesta", QString());
    s.Logo.Stretch = ini.ReadBoolF("Logo", "Stretch");
    s.Logo.Center = ini.ReadBoolF("Logo", "Center");
    s.Logo.Show = ini.ReadBoolF("Logo", "Use");

    s.Users.AutoLoginName = ini.ReadString("UsersSettings", "AutoLoginName", QString());
    s.Users.AutoLoginId = ReadIntegerIn(ini, "UsersSettings", "AutoLoginId", def.Users.AutoLoginId, 0, INT_MAX);
    s.Users.RequireLogin = ini.ReadBoolF("UsersSettings", "RequireLogin");
    s.Users.ViewLogScreen = ini.ReadBoolT("UsersSettings", "ViewLogScreen");
    s.Users.LastUserName = ini.ReadString("UsersSettings", "LastUser", QString());

    s.ToolbarVisible = ini.ReadBoolF("ToolBar1", "Visible");
    s.EventsPanel = ReadPanel(ini, "panelEvents");
    s.RentsPanel = ReadPanel(ini, "panelRents");
    s.CustomersPanel = ReadPanel(ini, "panelCustomers");
    s.GoodsPanel = ReadPanel(ini, "panelGoods");

    s.Database.Path = ini.ReadString("Database", "Cesta", QString());
    s.Database.Kind = ini.ReadString("Database", "Typ", QString());
    s.Database.AutoBackups = ini.ReadBoolT("Database", "AutoBackups");
    s.Database.AutoDelBackups = ini.ReadBoolT("Database", "AutoDelBackups");
    // Set by hand for a server whose SYSDBA password is not the default one.
    s.Database.User = ini.ReadString("Database", "User", QString());
    // An empty user or password in the file gives the Tdb default rather than an empty login.
    if (s.Database.User.isEmpty())
        s.Database.User = Tdb().User;
    s.Database.Password = ini.ReadString("Database", "Password", QString());
    if (s.Database.Password.isEmpty())
        s.Database.Password = Tdb().Password;
    // KeepBackups and RefreshByEvent are not read from the file: each read sets them to these
    // fixed values.
    s.Database.KeepBackups = 30;
    s.Database.RefreshByEvent = true;

    s.Background.Path = ini.ReadString("Background", "Cesta", QString());
    s.Background.Stretch = ini.ReadBoolF("Background", "Stretch");
    s.Background.Show = ini.ReadBoolT("Background", "Visible");

    // Widths come from the ...ColumnHeight sections; the invoices grid passes an empty view
    // section because it stores widths only.
    ReadColumns(ini, "CustomersColumnView", "CustomersColumnHeight", CustomersColumnKeys, s.CustomersColumns);
    ReadColumns(ini, "GoodsColumnView", "GoodsColumnHeight", GoodsColumnKeys, s.GoodsColumns);
    ReadColumns(ini, "RentsColumnView", "RentsColumnHeight", RentsColumnKeys, s.RentsColumns);
    ReadColumns(ini, QString(), "InvoicesColumnHeight", InvoicesColumnKeys, s.InvoicesColumns);
}

void WriteSettingsFile(const TSettings &s, const QString &path)
{
    // Writes neither the layout keys, which SaveSettingsFile handles, nor the update server,
    // AllowHttp or the database login, which are set by hand in the file.
    TIniFile ini(path);

    ini.WriteBool("Application", "AutoRun", s.AutoRun);
    ini.WriteBool("Application", "PanelEvents", s.PanelEvents);
    ini.WriteString("Application", "Version", s.Version);
    ini.WriteString("Application", "ExportFolder", s.ExportFolder);
    ini.WriteInteger("Application", "Messages", s.Messages);
    ini.WriteString("Application", "language", s.Language);

    ini.WriteBool("Others", "SendBugReport", s.SendBugReport);

    ini.WriteString("PriceType", "Sazba1", s.Tariffs.Name1);
    ini.WriteString("PriceType", "Sazba2", s.Tariffs.Name2);
    ini.WriteString("PriceType", "Sazba3", s.Tariffs.Name3);
    ini.WriteString("PriceType", "Jednotka1", TariffUnitText(s.Tariffs.Unit1));
    ini.WriteString("PriceType", "Jednotka2", TariffUnitText(s.Tariffs.Unit2));
    ini.WriteString("PriceType", "Jednotka3", TariffUnitText(s.Tariffs.Unit3));

    ini.WriteString("Logo", "Cesta", s.Logo.Path);
    ini.WriteBool("Logo", "Use", s.Logo.Show);
    ini.WriteBool("Logo", "Stretch", s.Logo.Stretch);
    ini.WriteBool("Logo", "Center", s.Logo.Center);

    ini.WriteString("UsersSettings", "AutoLoginName", s.Users.AutoLoginName);
    ini.WriteInteger("UsersSettings", "AutoLoginId", s.Users.AutoLoginId);
    ini.WriteBool("UsersSettings", "ViewLogScreen", s.Users.ViewLogScreen);
    ini.WriteString("UsersSettings", "LastUser", s.Users.LastUserName);
    ini.WriteBool("UsersSettings", "RequireLogin", s.Users.RequireLogin);

    ini.WriteString("Database", "Cesta", s.Database.Path);
    ini.WriteString("Database", "Typ", s.Database.Kind);
    ini.WriteBool("Database", "AutoBackups", s.Database.AutoBackups);
    ini.WriteBool("Database", "AutoDelBackups", s.Database.AutoDelBackups);

    // An empty background path is not written at all.
    if (!s.Background.Path.isEmpty())
        ini.WriteString("Background", "Cesta", s.Background.Path);
    ini.WriteBool("Background", "Visible", s.Background.Show);
    ini.WriteBool("Background", "Stretch", s.Background.Stretch);

    ini.WriteInteger("Others", "DefaultTextContract", s.DefaultTextContract);

    ini.WriteBool("Update", "AutoCheckVersion", s.Update.AutoCheckVersion);
    ini.WriteBool("Update", "AutoDownloadMessages", s.Update.AutoDownloadMessages);
    ini.WriteBool("Update", "ProxyUse", s.Update.ProxyUse);
    ini.WriteString("Update", "ProxyName", s.Update.ProxyName);
    ini.WriteInteger("Update", "ProxyPort", s.Update.ProxyPort);

    ini.WriteBool("Others", "RemindControlsUse", s.RemindControls);
    // Stored in the form ColorToText gives, which ReadSettingsFile parses back with ColorFromText.
    ini.WriteString("Others", "OverdueColor", ColorToText(s.OverdueColor));
    ini.WriteInteger("Others", "RemindControls", s.RemindDays);

    ini.WriteBool("Application", "PanelEvents", s.PanelEvents);
    ini.WriteString("Application", "RoundOn", RoundOnText(s.RoundOn));

    ini.WriteBool("Others", "platceDPH", s.VatPayer);
    ini.WriteInteger("Others", "DPH", s.VatRate);
    ini.WriteInteger("Others", "DatumSplatnosti", s.DueDays);

    ini.WriteString("PriceType", "CURRENCY", s.Currency);

    // Puts the collected keys into the file; throws ELormenError when the file cannot be written.
    ini.UpdateFile();
}

void SaveSettingsFile(const TSettings &s, TIniFile &ini)
{
    // RemindDays is written here as well as in WriteSettingsFile, so a save at closing also stores
    // the current reminder period.
    ini.WriteInteger("Others", "RemindControls", s.RemindDays);

    SaveColumns(ini, "CustomersColumnView", "CustomersColumnHeight", CustomersColumnKeys, s.CustomersColumns);
    SaveColumns(ini, "GoodsColumnView", "GoodsColumnHeight", GoodsColumnKeys, s.GoodsColumns);
    SaveColumns(ini, "RentsColumnView", "RentsColumnHeight", RentsColumnKeys, s.RentsColumns);
    // With no view section, every invoice width is written as it stands, an empty one included.
    for (int i = 0; i < InvoicesColumnKeys.size(); ++i)
        ini.WriteString("InvoicesColumnHeight", InvoicesColumnKeys[i], s.InvoicesColumns.Width[i]);

    // A minimised main window leaves the stored placement as it is (see WriteWindowPlacement).
    WriteWindowPlacement(ini, "MainForm", s.MainForm);

    ini.WriteBool("ToolBar1", "Visible", s.ToolbarVisible);

    WritePanel(ini, "panelRents", s.RentsPanel);
    WritePanel(ini, "panelGoods", s.GoodsPanel);
    WritePanel(ini, "panelCustomers", s.CustomersPanel);
    WritePanel(ini, "panelEvents", s.EventsPanel);
}

// Writes the layout and flushes it at once; the TIniFile overload leaves UpdateFile to callers
// that add their own keys first.
void SaveSettingsFile(const TSettings &s, const QString &path)
{
    TIniFile ini(path);
    SaveSettingsFile(s, ini);
    ini.UpdateFile();
}
