#pragma once

#include <QStringList>
#include <QTextStream>

#include <QSet>

#include <functional>
#include <map>
#include <optional>

namespace songrove::app {
class SongroveApp;
class Progress;
struct Outcome;
} // namespace songrove::app

namespace songrove::cli {

// Output streams of one command run; tests and main() pass their own.
struct Io {
    QTextStream &out;
    QTextStream &err;
    bool quiet = false; // --quiet: no progress on the terminal
};

// A command takes its arguments (without the command word) and returns the exit status.
using CommandFn = std::function<int(const QStringList &args, Io &io)>;

struct Command {
    QString usage; // one line, shown by "songrove-cli help"
    CommandFn run;
};

std::map<QString, Command> &registry();

// Registers a command at static-initialisation time:
//   static const bool registered = registerCommand("scan", {"scan DIR ...", runScan});
bool registerCommand(const QString &name, Command command);

// Exit status for bad usage or bad input.
inline constexpr int kExitFailure = 2;
// Exit status of a command that ran but left something undone: a file not renamed or not
// copied, a renaming that cannot be undone, an undo that could not give every name back.
inline constexpr int kExitNotAllDone = 1;

// A command's arguments sorted out: options with a value ("--out FILE" or "--out=FILE"),
// switches ("--tsv") and the rest in their order.
struct Arguments {
    QStringList positional;
    std::map<QString, QString> values;
    QSet<QString> switches;

    std::optional<QString> value(const QString &option) const
    {
        const auto it = values.find(option);
        return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    bool has(const QString &option) const { return switches.contains(option); }
};

// Sorts out the arguments by the options the command knows; returns an error text on bad
// usage (an unknown option, an option without its value).
QString sortOutArguments(const QStringList &args, const QStringList &valueOptions,
                         const QStringList &switchOptions, Arguments &out);

// Without a window there is no table font: a cell is as wide as it has characters.
inline int characterWidth(const QString &text)
{
    return static_cast<int>(text.size());
}

// Open list file, then the activation step that follows it in the program; prints the
// failure (after "songrove-cli COMMAND: " when a command is named) and returns false.
bool openList(app::SongroveApp &app, const QString &path, Io &io, const QString &command = {},
              app::Progress *progress = nullptr);

// Prints what a use case reports: errors and warnings on the error stream (after
// "songrove-cli COMMAND: " when a command is named), every other text on the output.
void print(const app::Outcome &outcome, Io &io, const QString &command = {});

// Prints "songrove-cli COMMAND: error" and the command's usage; returns kExitFailure.
int usageError(const QString &command, const QString &error, Io &io);

} // namespace songrove::cli
