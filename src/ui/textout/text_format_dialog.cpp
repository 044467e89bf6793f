/*
 * Edits the options for the closing lines of the text rendering. The controls themselves hold the
 * current options: options() and setOptions() pass them through a temporary Settings object and
 * the binding. Each showing remembers the options, and leaving without "OK" writes them back.
 * Hiding the dialog emits hidden() with the opener, which lets the text window run its activation
 * step again.
 */
#include "ui/textout/text_format_dialog.h"

#include "core/textout/messages.h"
#include "ui/common/window_placement.h"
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
    : QDialog(owner, kFixedDialogFlags),
      m_addDateTime(new QCheckBox(QStringLiteral("Add &date and time"), this)),
      m_addNext(new QCheckBox(QStringLiteral("Add &next"), this)),
      m_chosenText(new QComboBox(this)),
      m_okButton(new QPushButton(QStringLiteral("OK"), this)),
      m_cancelButton(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(kFormatCaption);
    m_addDateTime->setObjectName(QStringLiteral("CheckBox1"));
    m_addNext->setObjectName(QStringLiteral("CheckBox2"));
    m_chosenText->setObjectName(QStringLiteral("ComboBox1"));
    m_chosenText->setAccessibleName(QStringLiteral("Add next"));
    m_chosenText->setEditable(true);
    m_chosenText->setInsertPolicy(QComboBox::NoInsert);
    m_chosenText->addItems(textFormatPhrases());
    m_chosenText->setMinimumContentsLength(22);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setDefault(true);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    m_binding.bind(m_addDateTime,
                   settingsField<&Settings::textFormat, &TextFormatOptions::addDateTime>());
    m_binding.bind(m_addNext, settingsField<&Settings::textFormat, &TextFormatOptions::addNext>());
    m_binding.bind(m_chosenText,
                   settingsField<&Settings::textFormat, &TextFormatOptions::chosenText>());
    // Runs before the signals are connected; showSettings sets the enabling of the text box itself
    // and does not depend on toggled.
    setOptions(TextFormatOptions{});

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_addDateTime);
    layout->addWidget(m_addNext);
    layout->addWidget(m_chosenText);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_addNext, &QCheckBox::toggled, this, &TForm9::addNextClicked);
    connect(m_okButton, &QPushButton::clicked, this, &TForm9::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TForm9::cancelClicked);
}

TextFormatOptions TForm9::options() const
{
    // Starts from default settings and lets the binding fill in the bound fields; the rest of this
    // temporary object is thrown away.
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
    m_chosenText->setEnabled(settings.textFormat.addNext);
}

// Changing the parent hides a widget, so it is done only while the dialog is not visible. The
// window flags are passed along because setParent without them would turn the dialog into an
// embedded child.
void TForm9::showCentred(Opener opener, QWidget *over)
{
    m_opener = opener;
    // The window it was opened from becomes its owner: the dialog is centred on it and the
    // window manager keeps it in front of it.
    if (over && !isVisible() && over->window() != parentWidget())
        setParent(over->window(), windowFlags());
    showCentredOnOwner(this);
}

void TForm9::showEvent(QShowEvent *event)
{
    // What "Отмена" and the close box put back.
    m_remembered = options();
    m_chosenText->setEnabled(m_addNext->isChecked());
    m_confirmed = false;
    QDialog::showEvent(event);
}

void TForm9::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // The opener is reset as it is reported, so a later showing that does not go through
    // showCentred counts as Elsewhere.
    emit hidden(std::exchange(m_opener, Opener::Elsewhere));
}

void TForm9::addNextClicked()
{
    m_chosenText->setEnabled(m_addNext->isChecked());
}

void TForm9::okClicked()
{
    m_confirmed = true;
    // The lines are appended before accept() hides the dialog, because hiding emits hidden() and
    // so may start the text window's activation step.
    if (m_textWindow && m_textWindow->textMode() == TextMode::ExportView)
        m_textWindow->appendLines(
            formatDialogLines(options(), m_now ? m_now() : QDateTime::currentDateTime()));
    accept();
}

void TForm9::cancelClicked()
{
    restore();
    // Calls the base class directly, since the override would restore a second time.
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
