#include "core/fileops/renaming.h"

#include "core/fileops/messages.h"
#include "core/text/file_names.h"

#include <QHash>

#include <climits>
#include <unistd.h>

namespace songrove::fileops {
namespace {

constexpr int kNameIndex = col(Column::Name) - 1;
constexpr int kLocationIndex = col(Column::Location) - 1;

// The rows the row store holds for the table (row r at index r - 1).
int storedRows(const Catalogue &catalogue)
{
    return std::min({catalogue.rowCount(), catalogue.storedCount(),
                     static_cast<int>(catalogue.rowStore().size())});
}

QString storedLocation(const Catalogue &catalogue, int r)
{
    return r <= storedRows(catalogue)
        ? catalogue.rowStore()[static_cast<size_t>(r - 1)][kLocationIndex]
        : QString();
}

void setStoredName(Catalogue &catalogue, int r, const QString &name)
{
    if (r <= storedRows(catalogue))
        catalogue.rowStore()[static_cast<size_t>(r - 1)][kNameIndex] = name;
}

void report(const RenameRunSetup &setup, RenameRunReport &out, const QString &message)
{
    out.failures << message;
    if (setup.errorMessages && setup.showMessage)
        setup.showMessage(message);
}

// A rename that did not happen and is no failure: the file vanished since it was planned,
// which the renamings treat as a row without a file.
bool silentlySkipped(const RenameResult &r)
{
    return r.status == RenameStatus::SourceMissing;
}

} // namespace

std::vector<QString> namesOnDisk(const Catalogue &catalogue)
{
    std::vector<QString> names(static_cast<size_t>(catalogue.rowCount()));
    const int stored = storedRows(catalogue);
    for (int r = 1; r <= stored; ++r)
        names[static_cast<size_t>(r - 1)] =
            catalogue.rowStore()[static_cast<size_t>(r - 1)][kNameIndex];
    return names;
}

RenameRunReport renameFromNameColumn(Catalogue &catalogue, const RenameRunSetup &setup,
                                     const std::vector<QString> *diskNames)
{
    const std::vector<QString> current = diskNames ? std::vector<QString>()
                                                   : namesOnDisk(catalogue);
    std::vector<QString> names = diskNames ? *diskNames : current;
    names.resize(static_cast<size_t>(catalogue.rowCount()));

    std::vector<PlannedRename> plan;
    std::vector<int> rows;
    for (int r = 1; r <= catalogue.rowCount(); ++r) {
        const QString &cell = catalogue.cellRef(col(Column::Name), r);
        const QString &stored = names[static_cast<size_t>(r - 1)];
        if (cell == stored)
            continue;
        if (auto planned = planRename(storedLocation(catalogue, r), stored, cell)) {
            plan.push_back(std::move(*planned));
            rows.push_back(r);
        }
    }

    RenameRunReport out;
    runPlan(plan, setup.kind, setup.journal, [&](size_t i, const RenameResult &result) {
        const PlannedRename &p = plan[i];
        if (result.ok()) {
            names[static_cast<size_t>(rows[i] - 1)] = p.newName;
            ++out.renamed;
        } else if (!silentlySkipped(result)) {
            report(setup, out,
                   setup.failureText
                       ? setup.failureText(p.oldPath())
                       : fileopsmsg::nameColumnFailure(p.oldPath(), catalogue.mainStore));
        }
    });
    for (int r = 1; r <= storedRows(catalogue); ++r)
        setStoredName(catalogue, r, names[static_cast<size_t>(r - 1)]);
    return out;
}

qsizetype nameMaxBytes(const QString &folder)
{
    const long max = ::pathconf(
        filenames::toBytes(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
        _PC_NAME_MAX);
    return max > 0 ? static_cast<qsizetype>(max) : qsizetype(NAME_MAX);
}

ComplexRunReport complexRename(Catalogue &catalogue, const ComplexChoice &choice,
                               const RenameRunSetup &setup, const std::function<QDateTime()> &now,
                               const std::function<qsizetype(const QString &)> &nameMax)
{
    ComplexRunReport out;
    if (!choice.anyChecked()) {
        out.nothingChecked = true;
        return out;
    }

    // The plan first, so that the journal holds it before any file moves; the empty names
    // keep their place among the renames for their messages.
    struct Step {
        int row;
        std::optional<size_t> rename; // index into plan; none: the name came out empty
    };
    std::vector<Step> steps;
    std::vector<PlannedRename> plan;
    QHash<QString, qsizetype> limits;
    bool readsClock = false;
    for (size_t i = 0; i < choice.order.size(); ++i)
        readsClock = readsClock || (choice.checked[i] && choice.order[i] == ComplexPart::DateTime);
    for (int r = 1; r <= storedRows(catalogue); ++r) {
        const StoredRow &stored = catalogue.rowStore()[static_cast<size_t>(r - 1)];
        const QString &folder = stored[kLocationIndex];
        const QString &oldName = stored[kNameIndex];
        auto planned = planRename(folder, oldName, QString());
        if (!planned)
            continue;
        if (choice.onlyChecked && !catalogue.IsMarked(r))
            continue;
        auto limit = limits.find(folder);
        if (limit == limits.end())
            limit = limits.insert(folder, nameMax(folder));
        const QString base = complexBaseName(choice, oldName, catalogue.row(r),
                                             readsClock ? now() : QDateTime(), catalogue.mainStore,
                                             *limit);
        if (base.isEmpty()) {
            steps.push_back({r, std::nullopt});
            continue;
        }
        planned->newName = base + kKarExtension;
        steps.push_back({r, plan.size()});
        plan.push_back(std::move(*planned));
    }

    std::unique_ptr<JournalWriter> journal;
    if (!plan.empty() && !setup.journal.isEmpty())
        journal = JournalWriter::begin(setup.journal, RenamingKind::Complex, plan);
    for (const Step &step : steps) {
        if (!step.rename) {
            const StoredRow &stored = catalogue.rowStore()[static_cast<size_t>(step.row - 1)];
            report(setup, out.run,
                   fileopsmsg::complexEmptyName(stored[kLocationIndex] + stored[kNameIndex],
                                                catalogue.mainStore));
            catalogue.skipReload = true;
            continue;
        }
        const PlannedRename &p = plan[*step.rename];
        const RenameResult result = performRename(p, journal.get(), *step.rename);
        if (result.ok()) {
            setStoredName(catalogue, step.row, p.newName);
            catalogue.setCell(Column::Name, step.row, p.newName);
            ++out.run.renamed;
            catalogue.skipReload = true;
        } else if (!silentlySkipped(result)) {
            report(setup, out.run, fileopsmsg::complexFailure(p.oldPath(), catalogue.mainStore));
        }
    }
    return out;
}

void applyUndoToCatalogue(Catalogue &catalogue, const std::vector<PlannedRename> &restored)
{
    QHash<QString, QString> oldNames; // new path -> old name
    for (const PlannedRename &r : restored)
        oldNames.insert(r.newPath(), r.oldName);
    for (int r = 1; r <= storedRows(catalogue); ++r) {
        StoredRow &stored = catalogue.rowStore()[static_cast<size_t>(r - 1)];
        const auto it = oldNames.constFind(stored[kLocationIndex] + stored[kNameIndex]);
        if (it == oldNames.constEnd())
            continue;
        stored[kNameIndex] = *it;
        catalogue.setCell(Column::Name, r, *it);
    }
}

} // namespace songrove::fileops
