/*
 * Offers three kinds of renaming as radio buttons and reports the picked one through a signal,
 * without renaming anything itself. Each button's id is its Item value, and the methods that read,
 * set or enable an item work through these ids. OK hides the window and emits chosen(); Cancel
 * only rejects.
 */
#include "ui/fileops/rename_chooser.h"

#include "ui/common/radio_focus.h"
#include "ui/common/window_placement.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace songrove {

TForm18::TForm18(QWidget *owner)
    : QDialog(owner, kFixedDialogFlags),
      m_itemsBox(new QGroupBox(QStringLiteral("Type of renaming"), this)),
      m_items(new QButtonGroup(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral("Renaming"));
    setWindowModality(Qt::ApplicationModal);
    m_itemsBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto *group = new QVBoxLayout(m_itemsBox);
    // The index becomes the button id, so the captions must keep the order of Item: index 2,
    // "&Clever renaming", gets id 2, which is Clever.
    const char *captions[] = {"From column of &name of file", "&Difficult renaming",
                              "&Clever renaming"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QString::fromUtf8(captions[i]), m_itemsBox);
        button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        m_items->addButton(button, i);
        group->addWidget(button);
    }
    m_items->button(FromNameColumn)->setChecked(true);
    tabToCheckedItem(m_items);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("Button2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_itemsBox);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &TForm18::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TForm18::choice() const
{
    return m_items->checkedId();
}

// An id without a button, such as 3, yields null and changes nothing.
void TForm18::setChoice(int item)
{
    if (QAbstractButton *button = m_items->button(item))
        button->setChecked(true);
}

// Changes only whether the user can pick the item; the check mark stays where it is.
void TForm18::setItemAvailable(int item, bool available)
{
    if (QAbstractButton *button = m_items->button(item))
        button->setEnabled(available);
}

void TForm18::showCentred()
{
    showCentredOnOwner(this);
}

void TForm18::okClicked()
{
    const int item = choice();
    // Hidden before the signal, because the receiver may rename or show another dialog inside the
    // emit, and this window is application-modal.
    hide();
    // hide() and setResult() stand in for accept(), so accepted() and finished() are not emitted;
    // listen to chosen() instead.
    setResult(QDialog::Accepted);
    emit chosen(item);
}

} // namespace songrove
