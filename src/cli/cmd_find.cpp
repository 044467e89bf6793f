// songrove-cli find: "Check all" of find-and-check over a list file: the rows that hold a
// text, the count message, and optionally the list with those rows marked.
#include "cli/command.h"

#include "core/app/songrove_app.h"

namespace songrove::cli {

namespace {

const QString kCommand = QStringLiteral("find");

int runFind(const QStringList &args, Io &io)
{
    Arguments a;
    if (QString error = sortOutArguments(
            args, {QStringLiteral("--out")},
            {QStringLiteral("--case-sensitive"), QStringLiteral("--clean-marks")}, a);
        !error.isEmpty())
        return usageError(kCommand, error, io);
    if (a.positional.size() != 2)
        return usageError(kCommand, QStringLiteral("a list file and a text are needed"), io);
    const std::optional<QString> out = a.value(QStringLiteral("--out"));
    if (out && out->isEmpty())
        return usageError(kCommand, QStringLiteral("--out needs a file name"), io);

    app::SongroveApp app;
    TextFinder &finder = app.finder();
    finder.setMode(FindMode::FindAndCheck);
    finder.setCaseSensitive(a.has(QStringLiteral("--case-sensitive")));
    finder.setText(a.positional[1]);
    if (!out) {
        // Nothing is written back: the list is read row by row, without a table.
        const app::CheckAllOutcome found = app.checkAllInListFile(
            a.positional[0],
            [&](int row, const QString &name) { io.out << row << '\t' << name << '\n'; });
        print(found, io, kCommand);
        return found.ok() ? 0 : kExitFailure;
    }

    if (!openList(app, a.positional[0], io, kCommand))
        return kExitFailure;
    finder.setCleanMarks(a.has(QStringLiteral("--clean-marks")));
    const app::CheckAllOutcome checked = app.checkAll();
    for (const int row : checked.found.rows)
        io.out << row << '\t' << app.catalogue().cell(Column::Name, row) << '\n';
    print(checked, io, kCommand);

    // The table as the activation step after the dialog shows it, marks included.
    app.activate();
    if (const app::ListOutcome saved = app.writeList(*out); !saved.ok()) {
        print(saved, io, kCommand);
        return kExitFailure;
    }
    return 0;
}

const bool registered = registerCommand(
    kCommand,
    {QStringLiteral("find LIST.sgl TEXT [--case-sensitive] [--out OUT.sgl [--clean-marks]]   "
                    "the rows holding TEXT (number, name) and the count; --out writes the "
                    "list with them marked (--clean-marks: marked ones unmarked)"),
     runFind});

} // namespace

} // namespace songrove::cli
