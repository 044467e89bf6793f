/*
 * Decides what follows the Confirm dialog and a save, without carrying out any of it. The mode set
 * by ask() survives from the question through answer() to afterSave(), which uses it up; the
 * caller performs the returned step.
 */
#include "ui/app/pending_action.h"

namespace songrove {

// Turns a leftover ClosingAfterSave back into Closing, but keeps a waiting New scan.
void PendingAction::dialogShown()
{
    if (m_mode != ConfirmMode::NewScanWaiting)
        m_mode = ConfirmMode::Closing;
}

PendingAction::Next PendingAction::answer(ConfirmAnswer answer)
{
    switch (answer) {
    case ConfirmAnswer::Yes:
        // A waiting New scan keeps its mode, so that afterSave() returns to the scan and not to
        // the close.
        if (m_mode != ConfirmMode::NewScanWaiting)
            m_mode = ConfirmMode::ClosingAfterSave;
        return Next::SaveList;
    case ConfirmAnswer::No:
        if (m_mode == ConfirmMode::NewScanWaiting) {
            m_mode = ConfirmMode::Closing;
            return Next::DiscardAndNewScan;
        }
        return Next::CloseForGood;
    case ConfirmAnswer::Cancel:
        m_mode = ConfirmMode::Closing;
        return Next::Nothing;
    }
    return Next::Nothing;
}

PendingAction::Next PendingAction::afterSave(bool saved, bool cancelled)
{
    // The reason is taken out and reset before any return, so no outcome leaves it behind for the
    // next save.
    const ConfirmMode pending = m_mode;
    m_mode = ConfirmMode::Closing;
    if (!saved && !cancelled)
        return Next::Nothing;
    switch (pending) {
    case ConfirmMode::ClosingAfterSave:
        // A close waits for the list to be saved: a cancelled save dialog keeps the program
        // with its unsaved changes.
        return cancelled ? Next::Nothing : Next::CloseForGood;
    case ConfirmMode::NewScanWaiting:
        // Unlike the close, this goes on after a cancelled save too.
        return Next::NewScan;
    case ConfirmMode::Closing:
        break;
    }
    return Next::Nothing;
}

} // namespace songrove
