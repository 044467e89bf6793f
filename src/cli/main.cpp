#include "cli/command.h"

#include <QCoreApplication>

#include <cstdio>

namespace songrove::cli {

std::map<QString, Command> &registry()
{
    static std::map<QString, Command> commands;
    return commands;
}

bool registerCommand(const QString &name, Command command)
{
    registry().emplace(name, std::move(command));
    return true;
}

} // namespace songrove::cli

int main(int argc, char *argv[])
{
    using namespace songrove::cli;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("songrove"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    Io io{out, err};

    QStringList args = QCoreApplication::arguments().mid(1);
    auto usage = [&] {
        err << "usage: songrove-cli COMMAND [ARGS...]\n\ncommands:\n";
        for (const auto &[name, command] : registry())
            err << "  " << command.usage << "\n";
        err.flush();
    };
    if (args.isEmpty() || args.first() == QLatin1String("help")
        || args.first() == QLatin1String("--help")) {
        usage();
        return args.isEmpty() ? kExitFailure : 0;
    }
    const QString name = args.takeFirst();
    const auto it = registry().find(name);
    if (it == registry().end()) {
        err << "songrove-cli: unknown command '" << name << "'\n";
        usage();
        return kExitFailure;
    }
    const int status = it->second.run(args, io);
    out.flush();
    err.flush();
    return status;
}
