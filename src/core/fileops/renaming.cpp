#include "core/fileops/renaming.h"

#include "core/fileops/messages.h"
#include "core/fileops/song_pairs.h"
#include "core/text/file_names.h"

#include <QHash>

#include <climits>
#include <unistd.h>

namespace songrove::fileops {
namespace {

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

// What the journal's start means for the run's report.
void noteJournal(const RunJournal &journal, const QString &path, RenameRunReport &out)
{
    switch (journal.status) {
    case JournalStart::Status::Written:
        break;
    case JournalStart::Status::Busy:
        out.notStarted = fileopsmsg::kRenamingBusy;
        break;
    case JournalStart::Status::Unwritable:
        out.journalWarning = fileopsmsg::journalUnwritable(path, journal.reason);
        break;
    }
}

// Takes the journal for a run's plan (none without a plan or a journal path); a Busy
// journal leaves out.notStarted set: the run must not start.
JournalStart startJournal(const RenameRunSetup &setup, RenamingKind kind,
                          const std::vector<PlannedRename> &plan, RenameRunReport &out)
{
    JournalStart journal;
    if (!plan.empty() && !setup.journal.isEmpty()) {
        journal = JournalWriter::begin(setup.journal, kind, plan);
        noteJournal({journal.status, journal.reason}, setup.journal, out);
    }
    return journal;
}

// The row keeps the name its file has, in the row store and on screen.
void keepFileName(Catalogue &catalogue, int row, const QString &name)
{
    catalogue.setStoredCell(Column::Name, row, name);
    catalogue.setCell(Column::Name, row, name);
}

// A song's .cdg that is there but cannot be renamed (a link, a folder): its row fails
// before the run, so that neither file moves.
bool refusesPartner(const std::optional<Plan> &partner)
{
    return partner && partner->status != PlanStatus::Planned
        && partner->status != PlanStatus::NoFile;
}

// Puts a song's rename in the plan, and its partner's right after it; the partner's index,
// or none without a partner.
std::optional<size_t> addToPlan(std::vector<PlannedRename> &plan, PlannedRename song,
                                const std::optional<Plan> &partner)
{
    plan.push_back(std::move(song));
    if (!partner || partner->status != PlanStatus::Planned)
        return std::nullopt;
    plan.push_back(partner->rename);
    return plan.size() - 1;
}

// One step of a run: the row's file, and its .cdg with it when it has one.
RenameResult renameStep(const std::vector<PlannedRename> &plan, size_t rename,
                        std::optional<size_t> partner, const JournalStart &journal)
{
    return renameWithPartner(plan[rename], rename, partner ? &plan[*partner] : nullptr,
                             partner.value_or(0), journal.writer.get());
}

QString storedPath(const Catalogue &catalogue, int r)
{
    return catalogue.storedCell(Column::Location, r) + catalogue.storedCell(Column::Name, r);
}

} // namespace

std::vector<QString> namesOnDisk(const Catalogue &catalogue)
{
    std::vector<QString> names(static_cast<size_t>(catalogue.rowCount()));
    const int stored = catalogue.storedTableRows();
    for (int r = 1; r <= stored; ++r)
        names[static_cast<size_t>(r - 1)] = catalogue.storedCell(Column::Name, r);
    return names;
}

RenameRunReport renameFromNameColumn(Catalogue &catalogue, const RenameRunSetup &setup,
                                     const std::vector<QString> *diskNames)
{
    std::vector<QString> names = diskNames ? *diskNames : namesOnDisk(catalogue);
    names.resize(static_cast<size_t>(catalogue.rowCount()));
    auto failureText = [&](const QString &path, const QString &refused) {
        return setup.failureText
            ? setup.failureText(path)
            : fileopsmsg::nameColumnFailure(path, catalogue.mainStore, refused);
    };

    // Rows that could not even be planned fail before the first file moves; their messages
    // keep their place in table order among the others.
    struct Step {
        int row;
        std::optional<size_t> rename; // index into plan; none: refused before the run
        QString folder;
        QString asked;                 // the name the cell asked for
        std::optional<size_t> partner; // the .cdg of an MP3+G song, index into plan
    };
    std::vector<Step> steps;
    std::vector<PlannedRename> plan;
    FolderLook look;
    for (int r = 1; r <= catalogue.rowCount(); ++r) {
        const QString cell = catalogue.cell(Column::Name, r);
        const QString &stored = names[static_cast<size_t>(r - 1)];
        if (cell == stored)
            continue;
        const QString folder = catalogue.storedCell(Column::Location, r);
        Plan planned = planRename(folder, stored, cell, r, &look);
        std::optional<Plan> partner;
        if (planned.status == PlanStatus::Planned)
            partner = planPartner(planned.rename);
        if (planned.status == PlanStatus::Planned && !refusesPartner(partner)) {
            const size_t at = plan.size();
            steps.push_back({r, at, folder, cell, addToPlan(plan, planned.rename, partner)});
        } else if (planned.status != PlanStatus::NoFile) {
            steps.push_back({r, std::nullopt, folder, cell, std::nullopt});
        }
    }

    RenameRunReport out;
    const JournalStart journal = startJournal(setup, setup.kind, plan, out);
    for (size_t i = 0; i < steps.size() && out.notStarted.isEmpty(); ++i) {
        const Step &step = steps[i];
        const size_t r = static_cast<size_t>(step.row - 1);
        // The row shows its file's name before the message box can store the table.
        if (!step.rename) {
            keepFileName(catalogue, step.row, names[r]);
            report(setup, out, failureText(step.folder + names[r], step.asked));
            continue;
        }
        const PlannedRename &p = plan[*step.rename];
        const RenameResult result = renameStep(plan, *step.rename, step.partner, journal);
        if (result.ok()) {
            names[r] = p.newName;
            ++out.renamed;
        } else if (!silentlySkipped(result)) {
            keepFileName(catalogue, step.row, names[r]);
            report(setup, out, failureText(p.oldPath(), p.newName));
        }
        advance(setup.progress, qint64(i) + 1, qint64(steps.size()));
    }
    for (int r = 1; r <= catalogue.storedTableRows(); ++r)
        catalogue.setStoredCell(Column::Name, r, names[static_cast<size_t>(r - 1)]);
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

    // The plan first, so that the journal holds it before any file moves; the rows that
    // fail before the run (an empty name, no regular file) keep their place among the
    // renames for their messages.
    enum class Before { None, EmptyName, Refused };
    struct Step {
        int row;
        QString folder;
        QString oldName;
        std::optional<size_t> rename; // index into plan
        Before before = Before::None;
        std::optional<size_t> partner; // the .cdg of an MP3+G song, index into plan
    };
    std::vector<Step> steps;
    std::vector<PlannedRename> plan;
    FolderLook look;
    QHash<QString, qsizetype> limits;
    bool readsClock = false;
    for (size_t i = 0; i < choice.order.size(); ++i)
        readsClock = readsClock || (choice.checked[i] && choice.order[i] == ComplexPart::DateTime);
    for (int r = 1; r <= catalogue.storedTableRows(); ++r) {
        const QString folder = catalogue.storedCell(Column::Location, r);
        const QString oldName = catalogue.storedCell(Column::Name, r);
        Plan planned = planRename(folder, oldName, QString(), r, &look);
        if (planned.status == PlanStatus::NoFile)
            continue;
        if (choice.onlyChecked && !catalogue.IsMarked(r))
            continue;
        if (planned.status != PlanStatus::Planned) {
            steps.push_back({r, folder, oldName, std::nullopt, Before::Refused, std::nullopt});
            continue;
        }
        auto limit = limits.find(folder);
        if (limit == limits.end())
            limit = limits.insert(folder, nameMax(folder));
        const QString base = complexBaseName(choice, oldName, catalogue.tableRow(r),
                                             readsClock ? now() : QDateTime(), catalogue.mainStore,
                                             *limit);
        if (base.isEmpty()) {
            steps.push_back({r, folder, oldName, std::nullopt, Before::EmptyName, std::nullopt});
            continue;
        }
        planned.rename.newName = base + composedNameExtension(oldName);
        std::optional<Plan> partner = planPartner(planned.rename);
        if (refusesPartner(partner)) {
            steps.push_back({r, folder, oldName, std::nullopt, Before::Refused, std::nullopt});
            continue;
        }
        const size_t at = plan.size();
        const std::optional<size_t> partnerAt = addToPlan(plan, planned.rename, partner);
        steps.push_back({r, folder, oldName, at, Before::None, partnerAt});
    }

    const JournalStart journal = startJournal(setup, RenamingKind::Complex, plan, out.run);
    if (!out.run.notStarted.isEmpty())
        return out;
    for (size_t i = 0; i < steps.size(); ++i) {
        advance(setup.progress, qint64(i), qint64(steps.size()));
        const Step &step = steps[i];
        const QString oldPath = step.folder + step.oldName;
        if (step.before == Before::EmptyName) {
            report(setup, out.run, fileopsmsg::complexEmptyName(oldPath, catalogue.mainStore));
            keepFileName(catalogue, step.row, step.oldName);
            catalogue.skipReload = true;
            continue;
        }
        if (step.before == Before::Refused) {
            report(setup, out.run, fileopsmsg::complexFailure(oldPath, catalogue.mainStore));
            keepFileName(catalogue, step.row, step.oldName);
            continue;
        }
        const PlannedRename &p = plan[*step.rename];
        const RenameResult result = renameStep(plan, *step.rename, step.partner, journal);
        if (result.ok()) {
            keepFileName(catalogue, step.row, p.newName);
            ++out.run.renamed;
            catalogue.skipReload = true;
        } else if (!silentlySkipped(result)) {
            report(setup, out.run, fileopsmsg::complexFailure(p.oldPath(), catalogue.mainStore));
            keepFileName(catalogue, step.row, step.oldName);
        }
    }
    return out;
}

void applyUndoToCatalogue(Catalogue &catalogue, const std::vector<PlannedRename> &restored)
{
    // The rows by the path they name, made only when a row has moved since the run.
    std::optional<QMultiHash<QString, int>> rowsByPath;
    auto rowNaming = [&](const QString &path) -> int {
        if (!rowsByPath) {
            rowsByPath.emplace();
            for (int r = 1; r <= catalogue.storedTableRows(); ++r)
                rowsByPath->insert(storedPath(catalogue, r), r);
        }
        const QList<int> rows = rowsByPath->values(path);
        return rows.size() == 1 ? rows.first() : 0;
    };
    for (const PlannedRename &p : restored) {
        const QString newPath = p.newPath();
        int row = p.row;
        if (row < 1 || row > catalogue.storedTableRows() || storedPath(catalogue, row) != newPath)
            row = rowNaming(newPath);
        if (row == 0)
            continue;
        keepFileName(catalogue, row, p.oldName);
        if (rowsByPath) {
            rowsByPath->remove(newPath, row);
            rowsByPath->insert(p.oldPath(), row);
        }
    }
}

} // namespace songrove::fileops
