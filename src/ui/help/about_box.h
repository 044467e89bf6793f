#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace songrove {

class AppShell;

// TForm5: the About box. The product name, the version, a text about the program, the
// time of the program's last work and the link "Show prompt" that shows the splash.
class TForm5 final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm5(AppShell &shell);

    // Shows the box centred on the desktop (N5).
    void showAbout();

    QLabel *lastWork() const { return m_lastWork; }
    QLabel *showPrompt() const { return m_showPrompt; }
    QTextEdit *memo() const { return m_memo; }
    QPushButton *okButton() const { return m_okButton; }

    void showPromptClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppShell &m_shell;
    QTextEdit *m_memo;
    QLabel *m_lastWork;
    QLabel *m_showPrompt;
    QPushButton *m_okButton;
};

} // namespace songrove
