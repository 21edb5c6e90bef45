#pragma once
#include <QWidget>

class TIniFile;

// A small always-on-top tool window floating beside the main window (the filter panels
// and the events panel). While a modal dialog is open the panel steps aside, so it never
// covers the dialog's buttons, and comes back when the dialog closes.
class TFloatingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TFloatingPanel(QWidget *parent = nullptr);

    // Loads the panel's texts from the language file.
    virtual void Jazyk(const QString &languageFile) { Q_UNUSED(languageFile); }
    // Adds the panel's own filter settings to the settings file being saved.
    virtual void WriteChecks(TIniFile &ini) const { Q_UNUSED(ini); }
    // Whether the panel is showing (a panel stepped aside for a dialog counts as showing).
    bool Showing() const { return isVisible() || m_steppedAside; }

    // Room the title bar needs to show the panel's title whole beside its close button.
    int TitleWidth() const;
    // Sizes the panel to its content and title as they are now (after a change of language
    // or of the boxes shown), at least `leastHeight` pixels tall (negative: the height
    // last given): it shrinks as well as grows, never below what its title and controls
    // need, and never beyond the screen's available area.
    void FitToContent(int leastHeight = -1);

signals:
    // The panel was closed, by the user or by the program.
    void Closed();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_steppedAside = false;
    int m_leastHeight = 0;
};
