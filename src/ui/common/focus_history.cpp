/*
 * Keeps the last two windows that Qt reported as focused, so that a window just activated can ask
 * where the keyboard came from.
 */
#include "ui/common/focus_history.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

namespace songrove {

FocusHistory::FocusHistory(QObject *parent) : QObject(parent)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        // A null window counts as a change: going from one window to another program and back
        // leaves m_before null, so the return is no hand-over.
        if (window == m_now)
            return;
        m_before = m_now;
        m_now = window;
    });
}

QWidget *FocusHistory::previousWindow() const
{
    if (!m_before)
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == m_before)
            return widget;
    }
    return nullptr;
}

bool FocusHistory::handedOverTo(const QWidget *window,
                                const std::function<bool(QWidget *)> &isProgramWindow) const
{
    QWidget *before = previousWindow();
    return before && before != window && !qobject_cast<QMessageBox *>(before)
        && !qobject_cast<QFileDialog *>(before) && (!isProgramWindow || isProgramWindow(before));
}

} // namespace songrove
