#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <optional>

class QTextEdit;

namespace songrove {

class AppShell;

// TForm22: the borderless pop-up that the start assistant's link opens, telling where
// karaoke songs and players are found. It hides when it loses activation, is clicked or
// gets Escape.
class TForm22 final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm22(AppShell &shell);

    QTextEdit *memo() const { return m_memo; }
    // The screen extent remembered at the first showing (twice the centre of the centred
    // position).
    std::optional<QSize> screenExtent() const { return m_extent; }

protected:
    // Every showing places the pop-up over the assistant's link label, inside the screen.
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();

    AppShell &m_shell;
    QTextEdit *m_memo;
    std::optional<QSize> m_extent;
};

} // namespace songrove
