#pragma once

#include "core/help/help_rules.h"
#include "ui/textout/text_printing.h"

#include <QDialog>
#include <QTimer>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace songrove {

class AppShell;
class HintWindow;

// THelp: the built-in help. A list of topics, for three of them a list of questions, the
// question line and the answer area; "Print" prints the answer on the default printer.
class THelp final : public QDialog
{
    Q_OBJECT
public:
    explicit THelp(AppShell &shell);

    // Shows the window centred on the main window (N6, the toolbar's help button, N33).
    void showHelp();

    QListWidget *topics() const { return m_topics; }
    QListWidget *questions() const { return m_questions; }
    QLabel *questionsLabel() const { return m_questionsLabel; }
    QLabel *questionLine() const { return m_questionLine; }
    QLabel *answerLabel() const { return m_answerLabel; }
    QTextEdit *answerArea() const { return m_answerArea; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *printButton() const { return m_printButton; }
    HintWindow *listHint() const { return m_listHint; }

    void topicChosen(int row);
    void questionChosen(int row);
    void printClicked();

    // Where "Print" prints; empty: the system's default printer.
    void setPrinterSource(textout::PrinterSource source) { m_printer = std::move(source); }

signals:
    // A page went to the printer.
    void printed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showView(const help::HelpView &view);
    void pointAt(QListWidget *list, const QPoint &pos);
    void hideListHint();

    AppShell &m_shell;
    QListWidget *m_topics;
    QListWidget *m_questions;
    QLabel *m_questionsLabel;
    QLabel *m_questionLine;
    QLabel *m_answerLabel;
    QTextEdit *m_answerArea;
    QPushButton *m_okButton;
    QPushButton *m_printButton;
    HintWindow *m_listHint;
    QTimer m_hintDelay;
    QListWidget *m_keyIn = nullptr;    // the list a key is being pressed in
    QListWidget *m_hintList = nullptr; // the list and item the pointer is on
    int m_hintRow = -1;
    std::optional<help::Topic> m_topic;
    textout::PrinterSource m_printer;
    int m_dpi = 96;
};

} // namespace songrove
