/*
 * Asks how to fill the table and passes the answer to the main window. The radio buttons' ids
 * equal the Choice values, so the checked id is the answer; OK hides the dialog and then starts
 * the chosen work. The first activation, whether of this dialog or of the main window, also loads
 * the settings through the shell. Cancel and Escape just hide the dialog, while the close box
 * writes the settings as well.
 */
#include "ui/app/start_assistant.h"

#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/app/messages.h"
#include "ui/app/resources.h"
#include "ui/common/dialogs.h"
#include "ui/common/link_label.h"
#include "ui/common/radio_focus.h"
#include "ui/help/where_to_find_popup.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace songrove {

namespace {
// Used for the picture, its label and the layout's top margin, so the three stay in step.
constexpr int kBannerHeight = 70;
constexpr int kBannerWidth = 300;
} // namespace

TForm1::TForm1(AppShell &shell)
    : QDialog(shell.mainWindow(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                  | Qt::WindowSystemMenuHint),
      m_shell(shell),
      m_banner(new QLabel(this)),
      m_choices(new QButtonGroup(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_link(new QLabel(appmsg::kAssistantLink, this))
{
    // The banner's icon is read from the resources further down, so they are registered first.
    initAppResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(appmsg::kAssistantCaption);

    m_banner->setObjectName(QStringLiteral("Image1"));
    m_banner->setAccessibleName(QStringLiteral("Songrove"));
    m_banner->setPixmap(
        appIcon(QStringLiteral("banner")).pixmap(QSize(kBannerWidth, kBannerHeight)));
    m_banner->setFixedSize(kBannerWidth, kBannerHeight);

    auto *greeting = new QLabel(appmsg::kAssistantGreeting, this);
    greeting->setObjectName(QStringLiteral("StaticText1"));
    greeting->setWordWrap(true);
    greeting->setAlignment(Qt::AlignCenter);
    auto *question = new QLabel(appmsg::kAssistantQuestion, this);
    question->setObjectName(QStringLiteral("Label1"));
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    question->setStyleSheet(QStringLiteral("color: navy;"));

    auto *group = new QGroupBox(appmsg::kAssistantChoice, this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *groupLayout = new QVBoxLayout(group);
    for (int i = 0; i < appmsg::kAssistantItems.size(); ++i) {
        auto *item = new QRadioButton(appmsg::kAssistantItems[i], group);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        // The index becomes the button id, which choice() converts straight to Choice; the order
        // of kAssistantItems must therefore match the enum.
        m_choices->addButton(item, i);
        groupLayout->addWidget(item);
    }
    // One item is checked from the start, and the exclusive group keeps one checked from then on.
    m_choices->button(0)->setChecked(true);
    tabToCheckedItem(m_choices);
    // The choices come first: the arrow keys move the choice, Enter confirms it.
    setTabOrder(m_choices->buttons().constLast(), m_ok);
    setTabOrder(m_ok, m_cancel);

    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("Button2"));
    m_link->setObjectName(QStringLiteral("Label2"));
    makeLink(m_link, [this] { LinkClick(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    // The banner is not in the layout, so the top margin keeps its place free: 70 + 16 = 86
    // pixels. The banner covers 8 to 78, which leaves 8 pixels above the greeting.
    layout->setContentsMargins(12, kBannerHeight + 16, 12, 12);
    layout->addWidget(greeting);
    layout->addWidget(question, 0, Qt::AlignHCenter);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addWidget(m_link, 0, Qt::AlignHCenter);
    setFixedWidth(420);
    // Measured last, once the layout is filled and the width is fixed.
    setFixedHeight(sizeHint().height());

    connect(m_ok, &QPushButton::clicked, this, &TForm1::OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &TForm1::CancelClick);
}

TForm1::Choice TForm1::choice() const
{
    // checkedId() is -1 when nothing is checked; max() turns that into 0, which is ScanFolder.
    return Choice(std::max(0, m_choices->checkedId()));
}

void TForm1::setChoice(Choice choice)
{
    // An id without a button changes nothing, and checking one button unchecks the others in the
    // group.
    if (QAbstractButton *button = m_choices->button(int(choice)))
        button->setChecked(true);
}

void TForm1::centreBanner()
{
    // With the dialog 420 wide and the banner 300, the left edge is at (420 - 300) / 2 = 60.
    m_banner->move((width() - m_banner->width()) / 2, 8);
}

void TForm1::assistantActivation()
{
    centreBanner();
    // The banner is centred on every call; what follows runs once in the dialog's life.
    if (m_activatedOnce)
        return;
    // Set before the loading starts, so an activation that arrives during it does not load a
    // second time.
    m_activatedOnce = true;
    m_shell.loadSettingsOnce();
}

void TForm1::showAssistant()
{
    // The import can be chosen once the command that does it is there.
    TForm4 *main = m_shell.mainWindow();
    // Without a main window, or while its import command is not wired, the item stays disabled.
    // This is decided anew at each showing.
    const bool importReady = main && main->actions()->isWired(cmd::kImportExcel);
    m_choices->button(int(Choice::ImportExcel))->setEnabled(importReady);
    // Centres on the screen the main window is on, or on the primary one if there is no main
    // window.
    if (QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    // Focus goes to the checked radio button, so the arrow keys work at once and Enter still
    // presses the default OK.
    if (QAbstractButton *chosen = m_choices->checkedButton())
        chosen->setFocus(Qt::OtherFocusReason);
}

void TForm1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    assistantActivation();
}

void TForm1::OKClick()
{
    // The dialog goes first, so it does not stand over the windows that the chosen work opens. The
    // choice can still be read, as hiding leaves the buttons as they are.
    hide();
    TForm4 *main = m_shell.mainWindow();
    if (!main)
        return;
    switch (choice()) {
    case Choice::ScanFolder:
        main->NewScan();
        break;
    case Choice::OpenListFile:
        main->OpenListFile();
        break;
    case Choice::ImportExcel:
        // The import runs through its action, just as from a menu. A missing or disabled action
        // ends this quietly, with the assistant already hidden.
        if (QAction *import = main->action(cmd::kImportExcel); import && import->isEnabled())
            import->trigger();
        break;
    }
}

void TForm1::CancelClick()
{
    hide();
}

// Escape arrives here. QDialog::reject() is not called, so neither rejected() nor finished() is
// sent; code that waits for those signals would not hear of the cancel.
void TForm1::reject()
{
    CancelClick();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The close box: the settings are written.
    m_shell.saveSettings();
    // The event is accepted here without the base class, whose closeEvent() would go through
    // reject().
    event->accept();
    hide();
}

void TForm1::LinkClick()
{
    // The shell may have no such window to give; the click then does nothing.
    if (QWidget *where = m_shell.whereToFindPopup()) {
        where->show();
        where->raise();
        where->activateWindow();
    }
}

} // namespace songrove
