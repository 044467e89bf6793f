/*
 * Turns a plain label into a clickable link by giving it the link look and hanging an event filter
 * on it that calls a stored function on a left-button release or an activating key.
 */
#include "ui/common/link_label.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace songrove {

namespace {

class LinkFilter final : public QObject
{
public:
    LinkFilter(QLabel *label, std::function<void()> activate)
        : QObject(label), m_activate(std::move(activate))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A handled event ends here, since returning true keeps it from the label; other buttons
        // and keys go on to the base filter.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_activate();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                m_activate();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_activate;
};

} // namespace

void makeLink(QLabel *label, std::function<void()> activate)
{
    label->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    label->setCursor(Qt::PointingHandCursor);
    label->setFocusPolicy(Qt::TabFocus);
    label->setAccessibleName(label->text());
    // The filter is the label's child, so it needs no other owner and goes when the label does.
    label->installEventFilter(new LinkFilter(label, std::move(activate)));
}

} // namespace songrove
