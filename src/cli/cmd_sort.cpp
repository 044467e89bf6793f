// songrove-cli sort: opens a list file, sorts it by one of the sort commands, saves it.
#include "cli/command.h"

#include "core/app/songrove_app.h"

namespace songrove::cli {

namespace {

struct SortArgs {
    QString in;
    QString out;
    std::optional<SortCommand> command;
};

// Parses "sort FILE.sgl COMMAND --out OUT.sgl"; returns an error text on bad usage.
QString parseArgs(const QStringList &args, SortArgs &parsed)
{
    Arguments a;
    if (QString error = sortOutArguments(args, {QStringLiteral("--out")}, {}, a); !error.isEmpty())
        return error;
    if (a.positional.size() != 2)
        return QStringLiteral("a list file and a sort command are needed");
    parsed.in = a.positional[0];
    parsed.command = sortCommandFromName(a.positional[1]);
    if (!parsed.command)
        return QStringLiteral("unknown sort command '%1'").arg(a.positional[1]);
    parsed.out = a.value(QStringLiteral("--out")).value_or(QString());
    if (parsed.out.isEmpty())
        return QStringLiteral("no --out file given");
    return {};
}

int runSort(const QStringList &args, Io &io)
{
    SortArgs parsed;
    if (const QString error = parseArgs(args, parsed); !error.isEmpty())
        return usageError(QStringLiteral("sort"), error, io);

    // What the program does: open the list, the activation step, the sort (which runs the
    // activation step itself), then Save list as.
    app::SongroveApp app;
    if (!openList(app, parsed.in, io))
        return kExitFailure;

    if (const app::Outcome sorted = app.sort(*parsed.command); !sorted.ok()) {
        print(sorted, io);
        return kExitFailure;
    }

    if (const app::ListOutcome saved = app.writeList(parsed.out); !saved.ok()) {
        print(saved, io);
        return kExitFailure;
    }
    return 0;
}

const bool registered = registerCommand(
    QStringLiteral("sort"),
    {QStringLiteral("sort FILE.sgl COMMAND --out OUT.sgl   sort a list file by N38 N39 N45 N40 "
                    "N41 N42 N43 N44 and write the result"),
     runSort});

} // namespace

} // namespace songrove::cli
