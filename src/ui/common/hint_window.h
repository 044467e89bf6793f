#pragma once

#include <QColor>
#include <QLabel>
#include <QTimer>

namespace songrove {

// A small borderless window that shows a text like a tooltip, at a given place, with a
// chosen background; optionally hides itself after a time. Used for the table's cell hint
// and the table's own hint.
class HintWindow final : public QLabel
{
    Q_OBJECT
public:
    explicit HintWindow(QWidget *parent = nullptr);

    void setBackground(const QColor &colour);
    // Shows `text` wrapped at `wrapWidth` pixels (0: no wrapping) with its top-left corner
    // at `globalPos`; `hideAfterMs` > 0 hides it after that time.
    void showText(const QString &text, const QPoint &globalPos, int wrapWidth = 0,
                  int hideAfterMs = 0);
    // The size showText would give for a text (for the "does it fit" test).
    QSize sizeFor(const QString &text, int wrapWidth) const;

private:
    QTimer m_timer;
};

} // namespace songrove
