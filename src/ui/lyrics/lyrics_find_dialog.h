#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace songrove {

// "Find in lyrics": asks for a line of a song. Its OK hands the text on and leaves it to
// the command to close the dialog (a text without words keeps it open).
class LyricsFindDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit LyricsFindDialog(QWidget *parent = nullptr);

    // Shown centred on the main window, the text selected for typing over.
    void showCentred();

    QLineEdit *textEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void findRequested(const QString &text);

private:
    QLineEdit *m_edit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace songrove
