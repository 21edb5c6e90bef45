/*
 * Base dialog for editing one code-list entry, which has a name and an optional highlight colour.
 * Fill loads a TCodeItem into the widgets and keeps its ID; Item reads the widgets back. The
 * colour is picked through ChooseColor, which loads the sixteen custom colours from the colours
 * file before opening the colour dialog and writes them back only after a confirmed choice.
 * Subclasses add their own rows to the protected grid, where row 1 is left free, and may override
 * Fill and Item.
 */
#include "app/codedialog.h"

#include "app/colortext.h"
#include "app/dialogs.h"
#include "app/paths.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCodeDialog::TCodeDialog(QWidget *parent)
    : QDialog(parent),
      grpTypZak(new QGroupBox(this)),
      lblTyp(new QLabel(QStringLiteral("Typ:"), grpTypZak)),
      editTyp(new QLineEdit(grpTypZak)),
      chkBarva(new QCheckBox(QStringLiteral("Barevně zvýrazňovat typ zákazníka v tabulce zákazníků"), grpTypZak)),
      lblBarva(new QLabel(QStringLiteral("Barva:"), grpTypZak)),
      editColor(new QLineEdit(grpTypZak)),
      panColor(new QFrame(grpTypZak)),
      btnVybrat(new QPushButton(QStringLiteral("Vybrat"), grpTypZak)),
      btnOk(new QPushButton(QStringLiteral("Uložit"), this)),
      btnStrono(new QPushButton(QStringLiteral("Storno"), this)),
      m_grid(new QGridLayout(grpTypZak))
{
    editTyp->setObjectName(QStringLiteral("editTyp"));
    // Caps the name at what the database column holds.
    editTyp->setMaxLength(TCodeItem::NameMax);
    lblTyp->setBuddy(editTyp);
    chkBarva->setObjectName(QStringLiteral("chkBarva"));
    editColor->setObjectName(QStringLiteral("editColor"));
    // The colour text cannot be typed; it changes only through the colour dialog, Fill and
    // unticking the box.
    editColor->setEnabled(false);
    panColor->setObjectName(QStringLiteral("panColor"));
    panColor->setFrameShape(QFrame::Box);
    panColor->setAutoFillBackground(true);
    panColor->setMinimumSize(40, 22);
    btnVybrat->setObjectName(QStringLiteral("btnVybrat"));

    m_grid->addWidget(lblTyp, 0, 0);
    m_grid->addWidget(editTyp, 0, 1, 1, 3);
    // Row 1 is the customer type's discount.
    m_grid->addWidget(chkBarva, 2, 0, 1, 4);
    m_grid->addWidget(lblBarva, 3, 0);
    m_grid->addWidget(editColor, 3, 1);
    m_grid->addWidget(panColor, 3, 2);
    m_grid->addWidget(btnVybrat, 3, 3);

    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnStrono, &QPushButton::clicked, this, &QDialog::reject);
    connect(editTyp, &QLineEdit::textChanged, this, &TCodeDialog::editTypChange);
    connect(chkBarva, &QCheckBox::clicked, this, &TCodeDialog::chkBarvaClick);
    connect(btnVybrat, &QPushButton::clicked, this, &TCodeDialog::btnVybratClick);
    auto *buttons = NewButtonRow({btnOk, btnStrono});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpTypZak);
    layout->addLayout(buttons);

    // Starts as an empty new entry, which also leaves Save disabled until a name is typed.
    Fill(TCodeItem());
}

QString TCodeDialog::ColorsFile()
{
    return ProgramFile(QStringLiteral("barvy.txt"));
}

void TCodeDialog::Fill(const TCodeItem &item)
{
    m_id = item.ID;
    editTyp->setText(item.Nazev);
    const auto color = ColorFromText(item.Barva);
    // Whether the box is ticked depends only on the text, so a colour text that names no colour
    // still shows ticked, with that text, over a white sample.
    const bool colored = item.Barva != QLatin1String("-") && !item.Barva.isEmpty();
    chkBarva->setChecked(colored);
    btnVybrat->setEnabled(colored);
    editColor->setText(colored ? item.Barva : QString());
    paintSample(color.value_or(QColor(Qt::white)));
    // Sets Save's state for the loaded name directly.
    editTypChange();
}

TCodeItem TCodeDialog::Item() const
{
    TCodeItem item;
    item.ID = m_id;
    item.Nazev = editTyp->text();
    item.Barva = chkBarva->isChecked() ? editColor->text() : QStringLiteral("-");
    return item;
}

void TCodeDialog::editTypChange()
{
    // Save needs a non-empty name; a name made only of spaces still enables it.
    btnOk->setEnabled(!editTyp->text().isEmpty());
}

void TCodeDialog::chkBarvaClick()
{
    btnVybrat->setEnabled(chkBarva->isChecked());
    // Unticking clears the colour text, so ticking again gives an empty colour text until a colour
    // is chosen.
    if (!chkBarva->isChecked()) {
        editColor->clear();
        paintSample(Qt::white);
    }
}

QColor TCodeDialog::ChooseColor(const QColor &initial)
{
    // Whatever the colour dialog leaves in custom is written only when a colour was chosen;
    // cancelling keeps the file as it was.
    TCustomColors custom = ReadCustomColors(ColorsFile());
    const QColor chosen = Dialogs().ChooseColor(initial, custom);
    if (chosen.isValid())
        WriteCustomColors(ColorsFile(), custom);
    return chosen;
}

void TCodeDialog::btnVybratClick()
{
    // An empty or unreadable colour text opens the dialog at white.
    const QColor chosen = ChooseColor(ColorFromText(editColor->text()).value_or(QColor(Qt::white)));
    if (!chosen.isValid())
        return; // cancelled: the previous colour stays
    editColor->setText(ColorToText(chosen));
    paintSample(chosen);
}

QColor TCodeDialog::SampleColor() const
{
    // Reads back the Window role that paintSample sets.
    return panColor->palette().color(QPalette::Window);
}

void TCodeDialog::paintSample(const QColor &color)
{
    // The frame paints its background from the palette's Window role because autoFillBackground is
    // on, so changing the palette recolours the sample.
    QPalette palette = panColor->palette();
    palette.setColor(QPalette::Window, color);
    panColor->setPalette(palette);
}
