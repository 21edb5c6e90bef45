#pragma once
// The about window: the installed version and the maker's web page and e-mail addresses.
#include <QDialog>
#include <QLabel>

class QPushButton;

// A label that acts as a link: clicked, and blue while the mouse is over it.
class TLinkLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    void SetHot(bool hot);
    bool IsHot() const { return m_hot; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_hot = false;
};

class Tfrm_about : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_about(QWidget *parent = nullptr);

    // Texts of the section "frmAbout".
    void Jazyk(const QString &languageFile);

    // Opens STR_WEB_URL.
    void lblWebClick();
    // Opens a mail to the link's address, when it has one.
    void lblMailClick(const QLabel *link);

    QLabel *lblAktVerze = nullptr;
    QLabel *valueAktVerze = nullptr;
    QLabel *lblKontakt = nullptr;
    TLinkLabel *lblWeb = nullptr;
    TLinkLabel *lblMail = nullptr;
    TLinkLabel *lblMail2 = nullptr;
    QPushButton *btnOk = nullptr;
    QString STR_WEB_URL;

protected:
    // Over the window's background every link turns black again.
    void mouseMoveEvent(QMouseEvent *event) override;
};
