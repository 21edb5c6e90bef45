#pragma once
// The messages window: the downloaded messages in the program's language, the selected one
// shown and marked read after three seconds.
#include "online/messages.h"

#include <QDialog>
#include <QIcon>
#include <QList>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class QTreeWidget;

class Tfrm_zpravy : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_zpravy(QWidget *parent = nullptr);

    // Texts of the section "frmMessages".
    void Jazyk(const QString &languageFile);

    // Reads every message file; returns the unread messages in the program's language and,
    // when `fill` is set, lists those messages.
    int nactiZpravy(bool fill);
    // Becoming active: the list filled, the text emptied.
    void FormActivate();
    // A row chosen by click or key: its body shown, the read marking started.
    void lvMessagesSelect();
    // Three seconds later: the shown message marked read, its file rewritten.
    void TimerTimer();

    // Columns of lvMessages.
    enum { ColIcon, ColDatum, ColPredmet, ColPosition };
    // The icons of `imgsRead`: 0 read, 1 unread.
    QIcon imgsRead[2];

    QTreeWidget *lvMessages = nullptr;
    QLabel *lblText = nullptr;
    QTextEdit *richText = nullptr;
    QPushButton *btnOk = nullptr;
    QTimer *Timer = nullptr;

    const QList<TMessage> &Messages() const { return m_messages; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<TMessage> m_messages;
};

// Opens the messages window modally.
void ShowMessagesWindow(QWidget *parent);
