// The Confirm dialog's pending action on its own: each reason, each answer, and how Save
// list ends.
#include "ui/app/pending_action.h"

#include <QtTest>

using namespace songrove;

using Next = PendingAction::Next;
Q_DECLARE_METATYPE(ConfirmMode)
Q_DECLARE_METATYPE(ConfirmAnswer)
Q_DECLARE_METATYPE(PendingAction::Next)

namespace {

enum class Save { None, Done, Cancelled, Failed };

} // namespace

Q_DECLARE_METATYPE(Save)

class TestPendingAction : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<ConfirmMode>("asked");
        QTest::addColumn<ConfirmAnswer>("answer");
        QTest::addColumn<Next>("next");
        QTest::addColumn<Save>("save"); // how the Save list that Yes runs ends
        QTest::addColumn<Next>("afterSave");
        QTest::addColumn<ConfirmMode>("left"); // the mode at the end

        const auto C = ConfirmMode::Closing;
        const auto S = ConfirmMode::NewScanWaiting;
        QTest::newRow("close: yes, saved")
            << C << ConfirmAnswer::Yes << Next::SaveList << Save::Done << Next::CloseForGood << C;
        QTest::newRow("close: yes, save cancelled")
            << C << ConfirmAnswer::Yes << Next::SaveList << Save::Cancelled << Next::Nothing << C;
        QTest::newRow("close: yes, save failed")
            << C << ConfirmAnswer::Yes << Next::SaveList << Save::Failed << Next::Nothing << C;
        QTest::newRow("close: no")
            << C << ConfirmAnswer::No << Next::CloseForGood << Save::None << Next::Nothing << C;
        QTest::newRow("close: cancel")
            << C << ConfirmAnswer::Cancel << Next::Nothing << Save::None << Next::Nothing << C;
        QTest::newRow("scan: yes, saved")
            << S << ConfirmAnswer::Yes << Next::SaveList << Save::Done << Next::NewScan << C;
        // The scan goes on even when the save dialog was cancelled (it asks again then).
        QTest::newRow("scan: yes, save cancelled")
            << S << ConfirmAnswer::Yes << Next::SaveList << Save::Cancelled << Next::NewScan << C;
        QTest::newRow("scan: yes, save failed")
            << S << ConfirmAnswer::Yes << Next::SaveList << Save::Failed << Next::Nothing << C;
        QTest::newRow("scan: no") << S << ConfirmAnswer::No << Next::DiscardAndNewScan << Save::None
                                  << Next::Nothing << C;
        QTest::newRow("scan: cancel")
            << S << ConfirmAnswer::Cancel << Next::Nothing << Save::None << Next::Nothing << C;
    }

    void answers()
    {
        QFETCH(ConfirmMode, asked);
        QFETCH(ConfirmAnswer, answer);
        QFETCH(Next, next);
        QFETCH(Save, save);
        QFETCH(Next, afterSave);
        QFETCH(ConfirmMode, left);
        PendingAction pending;
        pending.ask(asked);
        pending.dialogShown();
        QCOMPARE(pending.mode(), asked);
        QCOMPARE(pending.answer(answer), next);
        if (save != Save::None)
            QCOMPARE(pending.afterSave(save == Save::Done, save == Save::Cancelled), afterSave);
        QCOMPARE(pending.mode(), left);
    }

    // A Save list of the user's own, with nothing waiting, carries nothing out; showing
    // the dialog again after a Yes makes a close wait for its answer once more.
    void nothingWaiting()
    {
        PendingAction pending;
        QCOMPARE(pending.afterSave(true, false), Next::Nothing);
        pending.ask(ConfirmMode::Closing);
        pending.answer(ConfirmAnswer::Yes);
        QCOMPARE(pending.mode(), ConfirmMode::ClosingAfterSave);
        pending.dialogShown();
        QCOMPARE(pending.mode(), ConfirmMode::Closing);
        QCOMPARE(pending.afterSave(true, false), Next::Nothing);
    }
};

QTEST_APPLESS_MAIN(TestPendingAction)
#include "test_pending_action.moc"
