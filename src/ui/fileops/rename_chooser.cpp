#include "ui/fileops/rename_chooser.h"

#include "ui/common/window_placement.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace songrove {

TForm18::TForm18(QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                  | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_radioGroup1(new QGroupBox(QStringLiteral("Type of renaming"), this)),
      m_items(new QButtonGroup(this)),
      m_button1(new QPushButton(QStringLiteral("OK"), this)),
      m_button2(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral("Renaming"));
    setWindowModality(Qt::ApplicationModal);
    m_radioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *group = new QVBoxLayout(m_radioGroup1);
    const char *captions[] = {"From column of &name of file", "&Difficult renaming",
                              "&Clever renaming"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QString::fromUtf8(captions[i]), m_radioGroup1);
        button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        m_items->addButton(button, i);
        group->addWidget(button);
    }
    m_items->button(FromNameColumn)->setChecked(true);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setDefault(true);
    m_button2->setObjectName(QStringLiteral("Button2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button1);
    buttons->addWidget(m_button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_radioGroup1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_button1, &QPushButton::clicked, this, &TForm18::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &QDialog::reject);
}

int TForm18::choice() const
{
    return m_items->checkedId();
}

void TForm18::setChoice(int item)
{
    if (QAbstractButton *button = m_items->button(item))
        button->setChecked(true);
}

void TForm18::setItemAvailable(int item, bool available)
{
    if (QAbstractButton *button = m_items->button(item))
        button->setEnabled(available);
}

void TForm18::showCentred()
{
    showCentredOnOwner(this);
}

void TForm18::Button1Click()
{
    const int item = choice();
    hide();
    setResult(QDialog::Accepted);
    emit chosen(item);
}

} // namespace songrove
