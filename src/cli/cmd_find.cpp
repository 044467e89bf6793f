// songrove-cli find: "Check all" of find-and-check over a list file: the rows that hold a
// text, the count message, and optionally the list with those rows marked.
#include "cli/command.h"

#include "core/app/songrove_app.h"
#include "core/search/messages.h"
#include "core/search/text_finder.h"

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
    if (!openList(app, a.positional[0], io, kCommand))
        return kExitFailure;
    Catalogue &catalogue = app.catalogue();

    TextFinder finder;
    finder.setMode(FindMode::FindAndCheck);
    finder.setCaseSensitive(a.has(QStringLiteral("--case-sensitive")));
    finder.setCleanMarks(a.has(QStringLiteral("--clean-marks")));
    finder.setText(a.positional[1]);
    const CheckAllResult found = finder.checkAll(catalogue);
    for (const int row : found.rows)
        io.out << row << '\t' << catalogue.cell(Column::Name, row) << '\n';
    io.out << searchmsg::foundAndMarked(found.count) << '\n';

    if (out) {
        catalogue.RenumberRows();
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
