/*
 * Shows a frameless note with a read-only text that vanishes as soon as the user turns to
 * something else. The text is set in the constructor and again by the function given to
 * bindSettings. Each showing runs place(), which puts the window near the assistant's link, using
 * a screen extent worked out once. Every way of closing only hides the window, so the object and
 * its remembered extent serve the next showing.
 */
#include "ui/help/where_to_find_popup.h"

#include "core/help/help_content.h"
#include "core/help/help_rules.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/start_assistant.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace songrove {

namespace {

// The decimal values hold blue, green and red from the high byte down: 6748143 is hex 66F7EF, so
// red is EF (239), green F7 (247) and blue 66 (102).
const QColor kBackground(239, 247, 102);     // colour value 6748143
const QColor kTextBackground(251, 238, 125); // colour value 8253179

} // namespace

TForm22::TForm22(AppShell &shell)
    : QWidget(shell.mainWindow(), Qt::Dialog | Qt::FramelessWindowHint),
      m_shell(shell),
      m_memo(new QTextEdit(this))
{
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("Where I can find karaoke files and player?"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);

    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(windowTitle());
    m_memo->setReadOnly(true);
    m_memo->setFrameStyle(QFrame::NoFrame);
    QPalette text = m_memo->palette();
    text.setColor(QPalette::Base, kTextBackground);
    text.setColor(QPalette::Text, Qt::black);
    m_memo->setPalette(text);
    // Clicks on the text arrive at the memo's viewport, not at this window, so they have to be
    // caught there.
    m_memo->viewport()->installEventFilter(this);
    m_memo->setPlainText(help::whereToFindText(help::helpAddresses(shell.settings())));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_memo);
    setFixedSize(380, 210);

    shell.bindSettings(
        [this](const Settings &s) {
            m_memo->setPlainText(help::whereToFindText(help::helpAddresses(s)));
        },
        {});
}

void TForm22::showEvent(QShowEvent *event)
{
    place();
    QWidget::showEvent(event);
}

void TForm22::place()
{
    // Worked out at the first showing only; later showings use the same extent even if the main
    // window has moved to another screen.
    if (!m_extent) {
        // The first position is centred on the screen; twice its centre is the extent.
        QScreen *screen = parentWidget() ? parentWidget()->screen()
                                         : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        m_extent = help::popupScreenExtent(available, size());
    }
    // Used as it stands when there is no start assistant to place the window by.
    QPoint at(5, 5);
    if (auto *assistant = m_shell.startAssistant()) {
        const QPoint label = assistant->link()->mapTo(assistant, QPoint(0, 0));
        at = help::popupPosition(assistant->frameGeometry().topLeft(), label, size(), *m_extent);
    }
    move(at);
}

bool TForm22::event(QEvent *event)
{
    // Hiding the window can itself bring a deactivation, so an already hidden window is left
    // alone.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        hide();
    return QWidget::event(event);
}

bool TForm22::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memo->viewport() && event->type() == QEvent::MouseButtonRelease) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm22::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace songrove
