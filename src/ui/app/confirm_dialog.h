#pragma once

#include <QDialog>

class QPushButton;

namespace songrove {

class TForm4;

// The Confirm dialog: asks "Save chenges to table?" before the program closes or before a
// New scan replaces a changed table; its buttons carry on with what was waiting.
class TConfirmForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TConfirmForm(TForm4 &main);

    // Shows the dialog (not blocking) centred on the main window.
    void ask();

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    QPushButton *cancelButton() const { return m_cancel; }

    void YesClick();
    void NoClick();
    void CancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // the close box and Escape: Cancel

private:
    TForm4 &m_main;
    QPushButton *m_yes;
    QPushButton *m_no;
    QPushButton *m_cancel;
};

} // namespace songrove
