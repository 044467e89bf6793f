#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

namespace songrove {

// Which window of the program had the keyboard before the one that has it now. A window
// uses it to tell its activations apart: one handed over by another window of the program
// (an activation in the program's sense) from one that comes back from a message box, a
// file dialog or another program.
class FocusHistory final : public QObject
{
public:
    explicit FocusHistory(QObject *parent);

    // The top-level widget that had the keyboard before the present one; null for none or
    // another program's.
    QWidget *previousWindow() const;

    // True when `window` was just activated by a hand-over from another window of the
    // program: not itself, a message box or a file dialog; `isProgramWindow` (optional)
    // narrows what counts as one.
    bool handedOverTo(const QWidget *window,
                      const std::function<bool(QWidget *)> &isProgramWindow = {}) const;

private:
    QPointer<QWindow> m_before;
    QPointer<QWindow> m_now;
};

} // namespace songrove
