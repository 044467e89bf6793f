/*
 * Builds a fixed-size dialog whose single check box is tied to the plentyOfFiles setting through
 * m_binding. The shell gets two callbacks that copy the value in either direction. Each showing
 * remembers the box's state; OK writes the box to the settings, while the other ways out restore
 * the remembered state in both places.
 */
#include "ui/app/scan_options_dialog.h"

#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/messages.h"
#include "ui/common/window_placement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace songrove {

TForm3::TForm3(AppShell &shell)
    : QDialog(shell.mainWindow(), kFixedDialogFlags),
      m_shell(shell),
      m_plentyOfFiles(new QCheckBox(appmsg::kPlentyOfFiles, this))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(appmsg::kScanOptionsCaption);
    m_plentyOfFiles->setObjectName(QStringLiteral("CheckBox1"));
    auto *label = new QLabel(appmsg::kPlentyLabel, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    auto *note = new QLabel(appmsg::kPlentyNote, this);
    note->setObjectName(QStringLiteral("Label2"));
    note->setWordWrap(true);
    QFont small = note->font();
    small.setItalic(true);
    note->setFont(small);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_plentyOfFiles);
    layout->addWidget(label);
    layout->addWidget(note);
    layout->addLayout(buttons);
    setFixedWidth(360);
    // The height can only be taken once the layout holds all its widgets and the width is settled.
    setFixedHeight(sizeHint().height());

    connect(ok, &QPushButton::clicked, this, &TForm3::OKClick);
    connect(cancel, &QPushButton::clicked, this, &TForm3::CancelClick);
    // The binding comes before bindSettings(), because both callbacks handed over there work
    // through it.
    m_binding.bind(m_plentyOfFiles,
                   settingsField<&Settings::scan, &ScanDialogOptions::plentyOfFiles>());
    // Both lambdas hold this, so the dialog has to live as long as the shell may call them.
    shell.bindSettings([this](const Settings &s) { showSettings(s); },
                       [this](Settings &s) { takeControls(s); });
}

void TForm3::showCentred()
{
    // The owner's centre minus the dialog's own centre gives the top left corner. Without a parent
    // the position is left as it is.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TForm3::showEvent(QShowEvent *event)
{
    // The state to put back unless the dialog is left with OK.
    m_remembered = m_plentyOfFiles->isChecked();
    QDialog::showEvent(event);
}

void TForm3::OKClick()
{
    // The settings take the value before accept() closes the dialog; this path does not pass
    // through reject(), so nothing is put back.
    takeControls(m_shell.settings());
    accept();
}

void TForm3::CancelClick()
{
    // Goes through the same override as Escape, so the restoring is written in one place.
    reject();
}

void TForm3::reject()
{
    // Cancel, Escape and the close box.
    m_plentyOfFiles->setChecked(m_remembered);
    // The setting is restored along with the box, since the bound callback lets the shell copy the
    // box into the settings while the dialog is open.
    m_shell.settings().scan.plentyOfFiles = m_remembered;
    QDialog::reject();
}

} // namespace songrove
