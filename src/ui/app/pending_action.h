#pragma once

namespace songrove {

// Why the Confirm dialog is open.
enum class ConfirmMode : int { Closing = 0, ClosingAfterSave = 1, NewScanWaiting = 3 };

// The Confirm dialog's answers.
enum class ConfirmAnswer { Yes, No, Cancel };

// What the Confirm dialog holds back while it asks "Save chenges to table?" (the close or a
// New scan), and what the main window does after each answer and after Save list.
class PendingAction
{
public:
    // What the main window does next.
    enum class Next {
        Nothing,
        SaveList,         // Yes: save the list, then afterSave()
        CloseForGood,     // close the program (settings written)
        NewScan,          // run New scan again
        DiscardAndNewScan // drop the unsaved changes (modified cleared), then New scan
    };

    ConfirmMode mode() const { return m_mode; }

    // The dialog is about to ask for this reason.
    void ask(ConfirmMode mode) { m_mode = mode; }
    // The dialog is shown: a close waits again for its answer.
    void dialogShown();
    Next answer(ConfirmAnswer answer);
    // Save list ended (saved, or `cancelled` in its file dialog); a failed save leaves
    // nothing waiting.
    Next afterSave(bool saved, bool cancelled);

private:
    ConfirmMode m_mode = ConfirmMode::Closing;
};

} // namespace songrove
