#pragma once

#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace songrove {

// How far a long piece of work below the use cases has come: `done` of `total` on the
// work's own scale (rows, bytes), called as often as the work likes, every row if need be.
// The use case above passes it on to the front end at a bounded rate. Empty: nobody
// watches, and the work need not call it.
using WorkProgress = std::function<void(qint64 done, qint64 total)>;

// Calls the progress when there is one.
inline void advance(const WorkProgress &progress, qint64 done, qint64 total)
{
    if (progress)
        progress(done, total);
}

// The progress of one part of a piece of work that fills the whole's scale of `scale` from
// `from` to `to`: the part reports its own done of total. Empty when the whole is.
inline WorkProgress partOf(const WorkProgress &whole, qint64 from, qint64 to, qint64 scale)
{
    if (!whole)
        return {};
    return [whole, from, to, scale](qint64 done, qint64 total) {
        const qint64 share = total > 0 ? qint64(double(to - from) * double(done) / double(total))
                                       : 0;
        whole(from + std::clamp<qint64>(share, 0, to - from), scale);
    };
}

} // namespace songrove
