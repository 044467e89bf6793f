// The renaming journal's reader on arbitrary bytes: it never crashes, and a journal it
// reads survives a write and a second read with the same runs, entries and records.
#include "core/fileops/rename_journal.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove::fileops;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    QString why;
    const std::optional<Journal> first = parseJournal(bytes, &why);
    if (!first) {
        if (why.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const std::optional<Journal> second = parseJournal(serializeJournal(*first));
    if (!second || second->runs.size() != first->runs.size())
        std::abort();
    for (size_t r = 0; r < first->runs.size(); ++r) {
        const JournalRun &a = first->runs[r];
        const JournalRun &b = second->runs[r];
        if (a.kind != b.kind || a.entries.size() != b.entries.size())
            std::abort();
        for (size_t i = 0; i < a.entries.size(); ++i) {
            if (!(a.entries[i].rename == b.entries[i].rename)
                || a.entries[i].done != b.entries[i].done
                || a.entries[i].valid != b.entries[i].valid)
                std::abort();
        }
    }
    return 0;
}
