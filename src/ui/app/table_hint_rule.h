#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace songrove {

// The table's own hint: how often it shows, and what it shows. Pure: the random source
// (uniform in [0, bound)) is passed in.
struct TableHintState {
    std::uint8_t runCount = 0; // hints shown on the table in this run
    qint64 counter = 0;        // over all runs (kept in the settings)
    bool hintOn = true;        // the table still shows its hint
    QString text;              // the table's hint text; grows by "!!" now and then
};

struct TableHintShow {
    QString text;
    int timeoutMs = 3000;
};

// The hint the application is about to show on the table: updates the counters, may
// switch the hint off for later, and returns what to show this time.
TableHintShow nextTableHint(TableHintState &state, const std::function<int(int)> &random);

// At activation: more than this many hints over all runs start the table without its hint.
inline constexpr qint64 kHintsBeforeSilence = 5;

} // namespace songrove
