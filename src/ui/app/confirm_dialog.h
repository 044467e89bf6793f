#pragma once

#include "ui/app/pending_action.h"

#include <QDialog>

class QPushButton;

namespace songrove {

// The Confirm dialog: asks "Save chenges to table?" before the program closes or before a
// New scan replaces a changed table. It reports its answer; the main window carries on
// with what was waiting (PendingAction) and hides it.
class TConfirmForm final : public QDialog
{
    Q_OBJECT
public:
    // Centred on `owner`, the main window.
    explicit TConfirmForm(QWidget &owner);

    // Shows the dialog (not blocking) centred on the main window.
    void ask();

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    QPushButton *cancelButton() const { return m_cancel; }

    void YesClick();
    void NoClick();
    void CancelClick();

signals:
    // Before the dialog is shown.
    void aboutToShow();
    void answered(ConfirmAnswer answer);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // the close box and Escape: Cancel

private:
    QWidget &m_owner;
    QPushButton *m_yes;
    QPushButton *m_no;
    QPushButton *m_cancel;
};

} // namespace songrove
