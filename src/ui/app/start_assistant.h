#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace songrove {

class AppShell;

// TForm1: the start assistant. Shown once, at the main window's first activation, it asks
// how to fill the table: scan a folder, open a list file, or import from an Excel file.
class TForm1 final : public QDialog
{
    Q_OBJECT
public:
    enum class Choice { ScanFolder = 0, OpenListFile = 1, ImportExcel = 2 };

    explicit TForm1(AppShell &shell);

    // Run by the assistant's own activation and by every activation of the main window:
    // centres the banner; the first run loads the settings.
    void assistantActivation();
    // Shows the assistant on top of the main window (the first activation).
    void showAssistant();

    Choice choice() const;
    void setChoice(Choice choice);
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *link() const { return m_link; }
    QLabel *banner() const { return m_banner; }

    void OKClick();
    void CancelClick();
    void LinkClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void centreBanner();

    AppShell &m_shell;
    bool m_activatedOnce = false;
    QLabel *m_banner;
    QButtonGroup *m_choices;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QLabel *m_link;
};

} // namespace songrove
