#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>

namespace songrove::cli {

// Output streams of one command run; tests and main() pass their own.
struct Io {
    QTextStream &out;
    QTextStream &err;
};

// A command takes its arguments (without the command word) and returns the exit status.
using CommandFn = std::function<int(const QStringList &args, Io &io)>;

struct Command {
    QString usage;   // one line, shown by "songrove-cli help"
    CommandFn run;
};

std::map<QString, Command> &registry();

// Registers a command at static-initialisation time:
//   static const bool registered = registerCommand("scan", {"scan DIR ...", runScan});
bool registerCommand(const QString &name, Command command);

// Exit status for bad usage or bad input.
inline constexpr int kExitFailure = 2;

} // namespace songrove::cli
