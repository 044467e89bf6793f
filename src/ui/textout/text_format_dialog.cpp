#include "ui/textout/text_format_dialog.h"

#include "core/textout/messages.h"
#include "ui/textout/text_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace songrove {

using namespace textout;

TForm9::TForm9(QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                  | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_checkBox1(new QCheckBox(QStringLiteral("Add &date and time"), this)),
      m_checkBox2(new QCheckBox(QStringLiteral("Add &next"), this)),
      m_comboBox1(new QComboBox(this)),
      m_button1(new QPushButton(QStringLiteral("OK"), this)),
      m_button2(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(kFormatCaption);
    m_checkBox1->setObjectName(QStringLiteral("CheckBox1"));
    m_checkBox2->setObjectName(QStringLiteral("CheckBox2"));
    m_comboBox1->setObjectName(QStringLiteral("ComboBox1"));
    m_comboBox1->setAccessibleName(QStringLiteral("Add next"));
    m_comboBox1->setEditable(true);
    m_comboBox1->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox1->addItems(textFormatPhrases());
    m_comboBox1->setMinimumContentsLength(22);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setDefault(true);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_binding.bind(m_checkBox1,
                   settingsField<&Settings::textFormat, &TextFormatOptions::addDateTime>());
    m_binding.bind(m_checkBox2,
                   settingsField<&Settings::textFormat, &TextFormatOptions::addNext>());
    m_binding.bind(m_comboBox1,
                   settingsField<&Settings::textFormat, &TextFormatOptions::chosenText>());
    setOptions(TextFormatOptions{});

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button1);
    buttons->addWidget(m_button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_checkBox1);
    layout->addWidget(m_checkBox2);
    layout->addWidget(m_comboBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_checkBox2, &QCheckBox::toggled, this, &TForm9::CheckBox2Click);
    connect(m_button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TForm9::Button2Click);
}

TextFormatOptions TForm9::options() const
{
    Settings settings;
    takeControls(settings);
    return settings.textFormat;
}

void TForm9::setOptions(const TextFormatOptions &options)
{
    Settings settings;
    settings.textFormat = options;
    showSettings(settings);
}

void TForm9::showSettings(const Settings &settings)
{
    m_binding.show(settings);
    m_comboBox1->setEnabled(settings.textFormat.addNext);
}

void TForm9::showCentred(Opener opener)
{
    m_opener = opener;
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TForm9::showEvent(QShowEvent *event)
{
    // What "Отмена" and the close box put back.
    m_remembered = options();
    m_comboBox1->setEnabled(m_checkBox2->isChecked());
    m_confirmed = false;
    QDialog::showEvent(event);
}

void TForm9::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    emit hidden(std::exchange(m_opener, Opener::Elsewhere));
}

void TForm9::CheckBox2Click()
{
    m_comboBox1->setEnabled(m_checkBox2->isChecked());
}

void TForm9::Button1Click()
{
    m_confirmed = true;
    if (m_textWindow && m_textWindow->textMode() == TextMode::ExportView)
        m_textWindow->appendLines(
            formatDialogLines(options(), m_now ? m_now() : QDateTime::currentDateTime()));
    accept();
}

void TForm9::Button2Click()
{
    restore();
    QDialog::reject();
}

void TForm9::reject()
{
    // Escape and the close box without "OK".
    if (!m_confirmed)
        restore();
    QDialog::reject();
}

void TForm9::restore()
{
    setOptions(m_remembered);
}

} // namespace songrove
