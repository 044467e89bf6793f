// The renaming journal's reader on arbitrary bytes: it never crashes, and a journal it
// reads survives a write and a second read with the same entries and records.
#include "core/fileops/rename_journal.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove::fileops;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    const std::optional<Journal> first = parseJournal(bytes);
    if (!first)
        return 0;
    std::vector<PlannedRename> plan;
    for (const JournalEntry &e : first->entries)
        plan.push_back(e.rename);
    QByteArray written = serializeJournal(first->kind, plan);
    for (size_t i = 0; i < first->entries.size(); ++i) {
        if (first->entries[i].done)
            written += "D " + QByteArray::number(static_cast<qulonglong>(i)) + '\n';
    }
    const std::optional<Journal> second = parseJournal(written);
    if (!second || second->kind != first->kind || second->entries.size() != first->entries.size())
        std::abort();
    for (size_t i = 0; i < first->entries.size(); ++i) {
        if (!(second->entries[i].rename == first->entries[i].rename)
            || second->entries[i].done != first->entries[i].done)
            std::abort();
    }
    return 0;
}
