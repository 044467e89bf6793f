// songrove-cli rename / complex-rename / clever-rename / undo-rename: the renamings of the
// main window on a list file's songs, journalled as in the program, so that undo-rename
// takes back the last run of any (or of the window's). Exit status 0 when everything was
// done, 1 when something was not (a file not renamed, a run that cannot be undone), 2 for
// bad usage or a list that cannot be read.
#include "cli/command.h"
#include "cli/terminal_progress.h"

#include "core/app/songrove_app.h"
#include "core/fileops/messages.h"

#include <QFileInfo>

namespace songrove::cli {

namespace {

// Every failure is printed as it happens, on the error stream, above the percentage that a
// terminal shows.
app::TellFailure tellOn(Io &io, TerminalProgress &terminal)
{
    return [&io, &terminal](const QString &message) {
        terminal.clearLine();
        io.err << message << "\n";
        io.err.flush();
    };
}

// A run with its percentage on a terminal, cleared before what the run tells is printed.
template <typename Run>
auto withProgress(Io &io, Run run)
{
    TerminalProgress terminal(io);
    return run(tellOn(io, terminal), terminal);
}

// After a run: what it tells (a run that could not start or cannot be undone on the error
// stream, its count on the output), then `count` when given; --out: the list as the table
// stands after the activation step that follows the run. The exit status: 0 only when every
// row was done as asked and the run can be undone.
int finish(app::SongroveApp &app, const app::RenameOutcome &outcome,
           const std::optional<QString> &count, const std::optional<QString> &out, Io &io)
{
    print(outcome, io);
    if (!outcome.ok())
        return kExitNotAllDone;
    if (count)
        io.out << *count << "\n";
    const int status = outcome.report.allDone() ? 0 : kExitNotAllDone;
    if (!out)
        return status;
    app.activate();
    if (const app::ListOutcome saved = app.writeList(*out); !saved.ok()) {
        print(saved, io);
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

    app::SongroveApp app;
    app::SongroveApp edited;
    if (!openList(app, a.positional[0], io) || !openList(edited, a.positional[1], io))
        return kExitFailure;
    Catalogue &catalogue = app.catalogue();
    if (edited.catalogue().rowCount() != catalogue.rowCount()) {
        io.err << "songrove-cli rename: the lists have " << catalogue.rowCount() << " and "
               << edited.catalogue().rowCount() << " rows; they must pair up row by row\n";
        return kExitFailure;
    }
    // The edited list's names in the table, the stored list's behind it.
    for (int r = 1; r <= catalogue.rowCount(); ++r)
        catalogue.setCell(Column::Name, r, edited.catalogue().cell(Column::Name, r));

    const app::RenameOutcome outcome = withProgress(
        io, [&](const app::TellFailure &tell, app::Progress &progress) {
            return app.renameFromNameColumn(tell, nullptr, progress);
        });
    return finish(app, outcome, std::nullopt, a.value(QStringLiteral("--out")), io);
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
    app::SongroveApp::Options options;
    options.settingsPath = *settingsPath;
    app::SongroveApp app(options);
    // What could be read is used, as at start-up.
    if (const std::optional<app::Message> damaged = app.loadSettingsOnce())
        io.err << damaged->text << "\n";
    // The command line tells every failure, whatever the settings say.
    app.settings().general.errorMessages = true;

    if (!openList(app, a.positional[0], io))
        return kExitFailure;
    fileops::ComplexChoice choice = fileops::complexChoiceFrom(app.settings().complexRename);
    if (a.has(QStringLiteral("--only-checked")))
        choice.onlyChecked = true;

    const app::RenameOutcome outcome = withProgress(
        io, [&](const app::TellFailure &tell, app::Progress &progress) {
            return app.complexRename(choice, tell, progress);
        });
    if (outcome.nothingChecked) {
        print(outcome, io);
        return kExitFailure;
    }
    return finish(app, outcome, fileopsmsg::renamedStatus(outcome.report.renamed),
                  a.value(QStringLiteral("--out")), io);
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

    app::SongroveApp app;
    if (!openList(app, a.positional[0], io))
        return kExitFailure;
    const app::RenameOutcome outcome = withProgress(
        io, [&](const app::TellFailure &tell, app::Progress &progress) {
            return app.cleverRename(*word, options, tell, progress);
        });
    return finish(app, outcome, std::nullopt, a.value(QStringLiteral("--out")), io);
}

int runUndoRename(const QStringList &args, Io &io)
{
    if (!args.isEmpty())
        return usageError(QStringLiteral("undo-rename"), QStringLiteral("no arguments are taken"),
                          io);
    // Nothing to undo is no failure; a journal that cannot be used, or a name that could
    // not be given back, is.
    app::SongroveApp app;
    const app::UndoOutcome outcome = withProgress(
        io, [&](const app::TellFailure &, app::Progress &progress) {
            return app.undoLastRenaming(progress);
        });
    print(outcome, io);
    return outcome.status == app::Status::Failed ? kExitNotAllDone : 0;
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
