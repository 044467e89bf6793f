/*
 * Works out one showing of the table's hint from the counts kept in the caller's state and the
 * random source passed in.
 */
#include "ui/app/table_hint_rule.h"

#include "ui/app/messages.h"

namespace songrove {

TableHintShow nextTableHint(TableHintState &state, const std::function<int(int)> &random)
{
    TableHintShow show;
    // Copied before the text can grow, so an added "!!" is first seen at the next showing.
    show.text = state.text;
    state.runCount = static_cast<std::uint8_t>(state.runCount + 1);
    if (state.runCount > 2) {
        // From the third showing on, one chance in 70 brings a rare hint.
        if (random(70) == 65) {
            const int c = random(3);
            // Drawing 2 sets the count to 6 and shows the third rare hint.
            state.runCount = static_cast<std::uint8_t>(c + 4);
            show.text = appmsg::kRareHints.value(c);
        } else {
            // This showing still goes ahead; the switch counts for later ones.
            state.hintOn = false;
        }
        ++state.counter;
    }
    if (random(2) == 1)
        state.text += QStringLiteral("!!");
    return show;
}

} // namespace songrove
