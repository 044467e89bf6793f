/*
 * Shows plain text in a tooltip-like label that takes neither focus nor mouse input. sizeFor()
 * computes the window size from the font, margin and frame, and showText() fixes the window to it,
 * so a size asked for beforehand matches what is then shown as long as the font stays the same.
 */
#include "ui/common/hint_window.h"

#include <QFontMetrics>

namespace songrove {

namespace {
constexpr int kMargin = 2;
}

HintWindow::HintWindow(QWidget *parent)
    : QLabel(parent,
             Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                 | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setMargin(kMargin);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void HintWindow::setBackground(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::ToolTipBase, colour);
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

QSize HintWindow::sizeFor(const QString &text, int wrapWidth) const
{
    const QFontMetrics fm(font());
    // Margin and frame line on both sides: 2 * (2 + 1) = 6 pixels in each direction.
    const int frame = 2 * (kMargin + lineWidth());
    if (wrapWidth <= 0) {
        // A box far larger than the text leaves the line breaks in the text itself as the only
        // ones.
        const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, text);
        return r.size() + QSize(frame, frame);
    }
    // Lines break between words; a word longer than a line widens the window, as the
    // label draws it whole.
    const QRect r = fm.boundingRect(QRect(0, 0, wrapWidth, 100000),
                                    Qt::AlignLeft | Qt::TextWordWrap, text);
    return r.size() + QSize(frame, frame);
}

void HintWindow::showText(const QString &text, const QPoint &globalPos, int wrapWidth,
                          int hideAfterMs)
{
    setWordWrap(wrapWidth > 0);
    setText(text);
    const QSize size = sizeFor(text, wrapWidth);
    setFixedSize(size);
    move(globalPos);
    show();
    raise();
    // Restarting or stopping the timer keeps the time left from an earlier text from hiding this
    // one early.
    if (hideAfterMs > 0)
        m_timer.start(hideAfterMs);
    else
        m_timer.stop();
}

} // namespace songrove
