// songrove-cli find: "Check all" of find-and-check over a list file: the rows that hold a
// text, the count message, and optionally the list with those rows marked.
#include "cli/command.h"

#include "core/app/songrove_app.h"
#include "core/search/list_find.h"
#include "core/search/messages.h"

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

    const QString &text = a.positional[1];
    const bool caseSensitive = a.has(QStringLiteral("--case-sensitive"));
    if (!out) {
        // Nothing is written back: the list is read row by row, without a table.
        const ListFindOutcome found = findInListFile(
            a.positional[0], text, caseSensitive,
            [&](int row, const QString &name) { io.out << row << '\t' << name << '\n'; });
        if (!found.read.ok()) {
            io.err << "songrove-cli " << kCommand << ": " << found.read.failure.message << "\n";
            return kExitFailure;
        }
        io.out << searchmsg::foundAndMarked(found.count) << '\n';
        return 0;
    }

    app::SongroveApp app;
    if (!openList(app, a.positional[0], io, kCommand))
        return kExitFailure;

    TextFinder &finder = app.finder();
    finder.setMode(FindMode::FindAndCheck);
    finder.setCaseSensitive(caseSensitive);
    finder.setCleanMarks(a.has(QStringLiteral("--clean-marks")));
    finder.setText(text);
    const app::CheckAllOutcome checked = app.checkAll();
    for (const int row : checked.found.rows)
        io.out << row << '\t' << app.catalogue().cell(Column::Name, row) << '\n';
    print(checked, io, kCommand);

    if (out) {
        // The table as the activation step after the dialog shows it, marks included.
        app.activate();
        if (const app::ListOutcome saved = app.writeList(*out); !saved.ok()) {
            print(saved, io, kCommand);
            return kExitFailure;
        }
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
