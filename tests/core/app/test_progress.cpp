// The progress of long use cases: the scope's begin and end around the work, a stop asked
// for, and the rate bound that lets a per-item caller reach the front end only now and then.
#include "core/app/progress.h"

#include <gtest/gtest.h>

#include <QThread>

#include <vector>

using namespace songrove::app;

namespace {

struct Recorder final : Progress {
    std::vector<qint64> steps;
    qint64 begun = -1;
    int ends = 0;
    qint64 stopAt = -1; // the first step at or past it asks to stop

    void begin(qint64 total) override { begun = total; }
    bool step(const ProgressStep &s) override
    {
        steps.push_back(s.done);
        return stopAt < 0 || s.done < stopAt;
    }
    void end() override { ++ends; }
};

} // namespace

TEST(Progress, StepFraction)
{
    EXPECT_DOUBLE_EQ((ProgressStep{25, 100}).fraction(), 0.25);
    EXPECT_DOUBLE_EQ((ProgressStep{150, 100}).fraction(), 1.0);
    EXPECT_TRUE((ProgressStep{7, 0}).counted());
    EXPECT_DOUBLE_EQ((ProgressStep{7, 0}).fraction(), 0.0);
}

TEST(Progress, ScopeBeginsEndsAndRemembersAStop)
{
    Recorder recorder;
    recorder.stopAt = 2;
    {
        ProgressScope scope(recorder, 10);
        EXPECT_EQ(recorder.begun, 10);
        EXPECT_TRUE(scope.step(1));
        EXPECT_FALSE(scope.step(2));
        // Once asked, a stop stays asked for.
        EXPECT_FALSE(scope.step(3));
        EXPECT_TRUE(scope.stopped());
        EXPECT_EQ(recorder.ends, 0);
    }
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(recorder.steps, (std::vector<qint64>{1, 2, 3}));
}

TEST(Progress, RatePassesTheFirstAndTheLastAndFewBetween)
{
    Recorder recorder;
    {
        ProgressRate rate(recorder, 1000000, 1000);
        for (qint64 i = 1; i <= 1000000; ++i)
            ASSERT_TRUE(rate.step(i));
    }
    // Within a second: the first position and the last one.
    ASSERT_EQ(recorder.steps.size(), 2u);
    EXPECT_EQ(recorder.steps.front(), 1);
    EXPECT_EQ(recorder.steps.back(), 1000000);
    EXPECT_EQ(recorder.ends, 1);
}

TEST(Progress, RateGoesOnAfterItsInterval)
{
    Recorder recorder;
    ProgressRate rate(recorder, 0, 1);
    rate.step(1);
    for (qint64 i = 2; i < 2000; ++i) {
        if (i % 256 == 0)
            QThread::msleep(3);
        rate.step(i);
    }
    // Counted work reads the clock every 256 items: each reading after the pause passes.
    EXPECT_GE(recorder.steps.size(), 7u);
    EXPECT_EQ(recorder.steps.front(), 1);
    rate.finish();
    EXPECT_EQ(recorder.steps.back(), 1999);
}

TEST(Progress, RateTellsOfAStop)
{
    Recorder recorder;
    recorder.stopAt = 1;
    ProgressRate rate(recorder, 100);
    EXPECT_FALSE(rate.step(1));
    EXPECT_FALSE(rate.step(2));
    EXPECT_TRUE(rate.stopped());
    rate.finish();
    EXPECT_EQ(recorder.steps, (std::vector<qint64>{1}));
}

TEST(Progress, NoProgressNeverStops)
{
    EXPECT_TRUE(noProgress().step({1, 2}));
}
