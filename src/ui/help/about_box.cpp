/*
 * Builds a fixed-size dialog with the product name, the version, a text, the last-work line and a
 * link that brings up the splash window. The constructor fills the text from the settings it finds
 * at that moment, and the function handed to bindSettings fills it again from the settings it is
 * given. The last-work line has no text until showEvent writes it, so each showing reads the
 * stored close time anew. showAbout is the way in: it centres the window, shows it and brings it
 * to the front.
 */
#include "ui/help/about_box.h"

#include "core/help/help_content.h"
#include "core/help/help_rules.h"
#include "core/help/messages.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/splash_window.h"
#include "ui/common/link_label.h"
#include "ui/common/window_placement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace songrove {

TForm5::TForm5(AppShell &shell)
    : QDialog(shell.mainWindow(), kFixedDialogFlags),
      m_shell(shell),
      m_memo(new QTextEdit(this)),
      m_lastWork(new QLabel(this)),
      m_showPrompt(new QLabel(helpmsg::kShowPrompt, this)),
      m_okButton(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(helpmsg::kAboutCaption);

    auto *product = new QLabel(helpmsg::kProductName, this);
    product->setObjectName(QStringLiteral("Label1"));
    QFont large = product->font();
    large.setPointSize(24);
    large.setItalic(true);
    product->setFont(large);
    product->setStyleSheet(QStringLiteral("color: red;"));
    product->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(helpmsg::aboutVersion(), this);
    version->setObjectName(QStringLiteral("Label2"));
    version->setAlignment(Qt::AlignCenter);

    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(helpmsg::kAboutCaption);
    m_memo->setReadOnly(true);
    m_memo->setPlainText(help::aboutText(help::helpAddresses(shell.settings())));
    m_memo->setStyleSheet(QStringLiteral("QTextEdit { background: yellow; color: black; }"));
    m_lastWork->setObjectName(QStringLiteral("Label3"));
    m_showPrompt->setObjectName(QStringLiteral("Label4"));
    makeLink(m_showPrompt, [this] { showPromptClicked(); });
    m_okButton->setObjectName(QStringLiteral("BitBtn1"));
    m_okButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_lastWork);
    // Only the text is the link, not the empty rest of its row.
    layout->addWidget(m_showPrompt, 0, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    setFixedSize(420, 340);

    // The box is hidden, not deleted, because the About command keeps a pointer to it and shows
    // the same object again.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::hide);
    // The text names the addresses of the settings, known once they are loaded.
    shell.bindSettings(
        [this](const Settings &s) {
            m_memo->setPlainText(help::aboutText(help::helpAddresses(s)));
        },
        {});
}

void TForm5::showAbout()
{
    // The main window's screen is used, so with several monitors the box opens where the program
    // is. rect() starts at (0, 0), so its centre is half the box: (209, 169) for 420 by 340. On an
    // available area of 1920 by 1040 at the origin, with centre (959, 519), the box moves to (750,
    // 350).
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    // show() does nothing for a box that is already open; raise() and activateWindow() bring that
    // one forward.
    show();
    raise();
    activateWindow();
}

void TForm5::showEvent(QShowEvent *event)
{
    m_lastWork->setText(help::lastWorkLine(m_shell.settings().lastClose, QLocale::system()));
    QDialog::showEvent(event);
}

void TForm5::showPromptClicked()
{
    // Without a splash window the click has no effect.
    if (auto *splash = m_shell.splash())
        splash->showNow();
}

} // namespace songrove
