// songrove-cli rename / complex-rename / clever-rename / undo-rename: the renamings of the
// main window on a list file's songs, journalled as in the program, so that undo-rename
// takes back the last run of any (or of the window's). Exit status 0 when everything was
// done, 1 when something was not (a file not renamed, a run that cannot be undone), 2 for
// bad usage or a list that cannot be read.
#include "cli/command.h"

#include "core/catalogue/catalogue.h"
#include "core/fileops/clever_rename.h"
#include "core/fileops/messages.h"
#include "core/fileops/renaming.h"
#include "core/listfile/list_commands.h"
#include "core/settings/settings_file.h"

#include <QFileInfo>

namespace songrove::cli {

namespace {

using namespace songrove::fileops;

// Every failure is printed as it happens, on the error stream.
RenameRunSetup setupFor(Io &io)
{
    RenameRunSetup setup;
    setup.journal = journalPath();
    setup.showMessage = [&io](const QString &message) {
        io.err << message << "\n";
        io.err.flush();
    };
    return setup;
}

// A run that did not start: why, on the error stream.
bool started(const RenameRunReport &report, Io &io)
{
    if (report.notStarted.isEmpty())
        return true;
    io.err << report.notStarted << "\n";
    return false;
}

// --out: the list as the table stands after the activation step that follows the run. The
// exit status: 0 only when every row was done as asked and the run can be undone.
int finish(Catalogue &catalogue, const RenameRunReport &report, const std::optional<QString> &out,
           Io &io)
{
    if (!report.journalWarning.isEmpty())
        io.err << report.journalWarning << "\n";
    const int status = report.allDone() ? 0 : kExitNotAllDone;
    if (!out)
        return status;
    if (catalogue.skipReload)
        catalogue.skipReload = false;
    else
        catalogue.RefreshTable();
    const listfile::Outcome saved = listfile::writeListFile(catalogue, *out);
    if (!saved.ok()) {
        io.err << saved.failure.message << "\n";
        return kExitNotAllDone;
    }
    return status;
}

int runRename(const QStringList &args, Io &io)
{
    const QString command = QStringLiteral("rename");
    Arguments a;
    if (QString error = sortOutArguments(args, {QStringLiteral("--out")}, {}, a); !error.isEmpty())
        return usageError(command, error, io);
    if (a.positional.size() != 2)
        return usageError(command, QStringLiteral("the stored and the edited list are needed"), io);

    Catalogue catalogue;
    Catalogue edited;
    if (!openList(catalogue, a.positional[0], io) || !openList(edited, a.positional[1], io))
        return kExitFailure;
    if (edited.rowCount() != catalogue.rowCount()) {
        io.err << "songrove-cli rename: the lists have " << catalogue.rowCount() << " and "
               << edited.rowCount() << " rows; they must pair up row by row\n";
        return kExitFailure;
    }
    // The edited list's names in the table, the stored list's behind it.
    for (int r = 1; r <= catalogue.rowCount(); ++r)
        catalogue.setCell(Column::Name, r, edited.cell(Column::Name, r));

    const RenameRunReport report = renameFromNameColumn(catalogue, setupFor(io));
    if (!started(report, io))
        return kExitNotAllDone;
    io.out << fileopsmsg::renamedLabel(report.renamed) << "\n";
    return finish(catalogue, report, a.value(QStringLiteral("--out")), io);
}

int runComplexRename(const QStringList &args, Io &io)
{
    const QString command = QStringLiteral("complex-rename");
    Arguments a;
    if (QString error = sortOutArguments(args,
                                         {QStringLiteral("--settings"), QStringLiteral("--out")},
                                         {QStringLiteral("--only-checked")}, a);
        !error.isEmpty())
        return usageError(command, error, io);
    if (a.positional.size() != 1)
        return usageError(command, QStringLiteral("one list file is needed"), io);
    const std::optional<QString> settingsPath = a.value(QStringLiteral("--settings"));
    if (!settingsPath)
        return usageError(command, QStringLiteral("no --settings file given"), io);
    if (!QFileInfo(*settingsPath).isFile()) {
        io.err << "songrove-cli complex-rename: no settings file " << *settingsPath << "\n";
        return kExitFailure;
    }
    const settingsfile::ReadResult read = settingsfile::loadSettings(*settingsPath);
    if (read.message)
        io.err << read.message->text << "\n"; // what could be read is used, as at start-up

    Catalogue catalogue;
    if (!openList(catalogue, a.positional[0], io))
        return kExitFailure;
    ComplexChoice choice = complexChoiceFrom(read.settings.complexRename);
    if (a.has(QStringLiteral("--only-checked")))
        choice.onlyChecked = true;

    const ComplexRunReport report = complexRename(catalogue, choice, setupFor(io));
    if (report.nothingChecked) {
        io.err << fileopsmsg::kNothingChecked << "\n";
        return kExitFailure;
    }
    if (!started(report.run, io))
        return kExitNotAllDone;
    io.out << fileopsmsg::renamedStatus(report.run.renamed) << "\n";
    return finish(catalogue, report.run, a.value(QStringLiteral("--out")), io);
}

int runCleverRename(const QStringList &args, Io &io)
{
    const QString command = QStringLiteral("clever-rename");
    Arguments a;
    if (QString error = sortOutArguments(
            args,
            {QStringLiteral("--word"), QStringLiteral("--condition"), QStringLiteral("--out")},
            {QStringLiteral("--case-sensitive")}, a);
        !error.isEmpty())
        return usageError(command, error, io);
    if (a.positional.size() != 1)
        return usageError(command, QStringLiteral("one list file is needed"), io);
    const std::optional<QString> word = a.value(QStringLiteral("--word"));
    if (!word)
        return usageError(command, QStringLiteral("no --word given"), io);
    CleverRenameOptions options;
    options.caseSensitive = a.has(QStringLiteral("--case-sensitive"));
    if (const auto condition = a.value(QStringLiteral("--condition"))) {
        static const QStringList kConditions = {QStringLiteral("0"), QStringLiteral("1"),
                                                QStringLiteral("2")};
        if (!kConditions.contains(*condition))
            return usageError(command, QStringLiteral("--condition is 0, 1 or 2"), io);
        options.condition = static_cast<CleverCondition>(condition->toInt());
    }

    Catalogue catalogue;
    if (!openList(catalogue, a.positional[0], io))
        return kExitFailure;
    const RenameRunReport report = cleverRename(catalogue, *word, options, setupFor(io));
    if (!started(report, io))
        return kExitNotAllDone;
    io.out << fileopsmsg::cleverRenamed(report.renamed) << "\n";
    return finish(catalogue, report, a.value(QStringLiteral("--out")), io);
}

int runUndoRename(const QStringList &args, Io &io)
{
    if (!args.isEmpty())
        return usageError(QStringLiteral("undo-rename"), QStringLiteral("no arguments are taken"),
                          io);
    const UndoReport report = undoLastRenaming(journalPath());
    if (report.nothingToUndo) {
        io.out << report.problem << "\n";
        return 0;
    }
    if (!report.problem.isEmpty()) {
        io.err << report.problem << "\n";
        return kExitNotAllDone;
    }
    for (const UndoFailure &failure : report.failed)
        io.err << failure.message << "\n";
    io.out << fileopsmsg::undoneLabel(static_cast<int>(report.restored.size())) << "\n";
    return report.failed.empty() ? 0 : kExitNotAllDone;
}

const bool registeredRename = registerCommand(
    QStringLiteral("rename"),
    {QStringLiteral("rename STORED.sgl EDITED.sgl [--out OUT.sgl]   rename each song whose name "
                    "cell in EDITED differs from STORED (row by row) to that name"),
     runRename});
const bool registeredComplex = registerCommand(
    QStringLiteral("complex-rename"),
    {QStringLiteral(
         "complex-rename LIST.sgl --settings PROP.DAT [--only-checked] [--out OUT.sgl]   "
         "rename the songs by the complex-rename choices of the settings file"),
     runComplexRename});
const bool registeredClever = registerCommand(
    QStringLiteral("clever-rename"),
    {QStringLiteral("clever-rename LIST.sgl --word TEXT [--condition 0|1|2] [--case-sensitive] "
                    "[--out OUT.sgl]   put the word in front of the names of the songs whose row "
                    "holds it"),
     runCleverRename});
const bool registeredUndo = registerCommand(
    QStringLiteral("undo-rename"),
    {QStringLiteral("undo-rename   give the files of the last renaming back their old names"),
     runUndoRename});

} // namespace

} // namespace songrove::cli
