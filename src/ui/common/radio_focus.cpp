/*
 * Keeps one button of a group in the Tab order by rewriting the focus policies of its buttons,
 * once at the call and again when a button is checked.
 */
#include "ui/common/radio_focus.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace songrove {

namespace {

void placeTabStop(QButtonGroup *group)
{
    const QList<QAbstractButton *> buttons = group->buttons();
    QAbstractButton *stop = group->checkedButton();
    if (!stop && !buttons.isEmpty())
        stop = buttons.first();
    // ClickFocus leaves the Tab order but still takes the mouse.
    for (QAbstractButton *button : buttons)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

void tabToCheckedItem(QButtonGroup *group)
{
    placeTabStop(group);
    QObject::connect(group, &QButtonGroup::buttonToggled, group,
                     [group](QAbstractButton *, bool on) {
                         // A switch toggles two buttons; only the newly checked one moves the
                         // stop.
                         if (on)
                             placeTabStop(group);
                     });
}

} // namespace songrove
