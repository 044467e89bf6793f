// songrove-cli play-check: whether the window's "Play file" would hand a row's song to the
// desktop's player, and which file it would hand on (every link resolved). Exit status 0
// when it would, 1 when it would refuse the file (the reason on the error stream), 2 for
// bad usage or a list that cannot be read.
#include "cli/command.h"

#include "core/app/songrove_app.h"

namespace songrove::cli {

namespace {

const QString kCommand = QStringLiteral("play-check");

int runPlayCheck(const QStringList &args, Io &io)
{
    Arguments a;
    if (QString error = sortOutArguments(args, {}, {}, a); !error.isEmpty())
        return usageError(kCommand, error, io);
    if (a.positional.size() != 2)
        return usageError(kCommand, QStringLiteral("a list file and a row number are needed"), io);
    bool ok = false;
    const int row = a.positional[1].toInt(&ok);

    app::SongroveApp app;
    if (!openList(app, a.positional[0], io, kCommand))
        return kExitFailure;
    if (!ok || row < 1 || row > app.catalogue().rowCount())
        return usageError(kCommand,
                          QStringLiteral("the list has no data row '%1'").arg(a.positional[1]), io);
    const app::PlayOutcome checked = app.playCheck(row);
    if (!checked.ok()) {
        print(checked, io);
        return kExitNotAllDone;
    }
    io.out << checked.check.resolvedPath << "\n";
    return 0;
}

const bool registered = registerCommand(
    kCommand,
    {QStringLiteral("play-check LIST.sgl ROW   the file \"Play file\" would hand to the "
                    "desktop's player for that row, or why it would not"),
     runPlayCheck});

} // namespace

} // namespace songrove::cli
