/*
 * Runs one command of the command line and holds the helpers the commands share. Each command
 * enters itself in a map during static initialisation; main() looks up the first argument there,
 * hands the remaining ones to the function it finds and returns that function's status. The
 * commands sort their arguments, open lists and report outcomes through the helpers here, writing
 * to the Io that main() builds. Failures go to the error stream and results to the output, so the
 * output can be piped on.
 */
#include "cli/command.h"

#include "core/app/songrove_app.h"
#include "core/catalogue/catalogue.h"
#include "core/help/messages.h"

#include <QCoreApplication>

#include <cstdio>

namespace songrove::cli {

std::map<QString, Command> &registry()
{
    // Built on the first call, so a command can register from its own file's static initialisation
    // whatever order the files are initialised in.
    static std::map<QString, Command> commands;
    return commands;
}

bool registerCommand(const QString &name, Command command)
{
    // emplace() keeps an existing entry, so a second command of the same name is dropped. The
    // result is always true and only gives the caller a static to initialise.
    registry().emplace(name, std::move(command));
    return true;
}

QString sortOutArguments(const QStringList &args, const QStringList &valueOptions,
                         const QStringList &switchOptions, Arguments &out)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Only a double dash marks an option: "-x" is positional.
        if (!arg.startsWith(QLatin1String("--"))) {
            out.positional << arg;
            continue;
        }
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // Split at the first equals sign, so "--pattern=a=b" gives the value "a=b".
        const QString name = eq > 0 ? arg.left(eq) : arg;
        if (valueOptions.contains(name)) {
            // "--out=" is accepted with an empty value, which the commands check themselves. A
            // repeated option keeps its last value.
            if (eq > 0)
                out.values[name] = arg.mid(eq + 1);
            else if (i + 1 < args.size())
                out.values[name] = args[++i];
            else
                return QStringLiteral("%1 needs a value").arg(name);
        } else if (eq < 0 && switchOptions.contains(name)) {
            // Reached only without an equals sign; "--tsv=1" is reported as an unknown option.
            out.switches.insert(name);
        } else {
            return QStringLiteral("unknown option '%1'").arg(arg);
        }
    }
    return {};
}

int usageError(const QString &command, const QString &error, Io &io)
{
    // at() throws for a name that is not registered, so command must be the exact word it was
    // registered under.
    io.err << "songrove-cli " << command << ": " << error
           << "\nusage: " << registry().at(command).usage << "\n";
    return kExitFailure;
}

void print(const app::Outcome &outcome, Io &io, const QString &command)
{
    for (const app::Message &message : outcome.messages) {
        if (message.text.isEmpty())
            continue;
        switch (message.kind) {
        case app::MessageKind::Error:
        case app::MessageKind::Warning:
        case app::MessageKind::Label:
            if (!command.isEmpty())
                io.err << "songrove-cli " << command << ": ";
            io.err << message.text << "\n";
            break;
        case app::MessageKind::Information:
        case app::MessageKind::Result:
        case app::MessageKind::StatusLine:
            io.out << message.text << "\n";
            break;
        }
    }
}

bool openList(app::SongroveApp &app, const QString &path, Io &io, const QString &command,
              app::Progress *progress)
{
    const app::ListOutcome opened = app.openList(path, progress ? *progress : app::noProgress());
    if (!opened.ok()) {
        print(opened, io, command);
        return false;
    }
    // Only a list that opened is activated; after a failure the caller has to stop.
    app.activate();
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
    // --quiet, anywhere among the arguments, keeps a long command's progress off the
    // terminal; the commands never see it.
    io.quiet = args.removeAll(QStringLiteral("--quiet")) > 0;
    auto usage = [&] {
        err << "usage: songrove-cli COMMAND [ARGS...] [--quiet]\n       songrove-cli "
               "--version\n\ncommands:\n";
        // The map is ordered, so the commands are listed by name.
        for (const auto &[name, command] : registry())
            err << "  " << command.usage << "\n";
        err.flush();
    };
    // Taken only when it stands alone; with further arguments it is looked up as a command.
    if (args.size() == 1 && args.first() == QLatin1String("--version")) {
        out << songrove::helpmsg::versionLine(QStringLiteral("songrove-cli")) << "\n";
        return 0;
    }
    if (args.isEmpty() || args.first() == QLatin1String("help")
        || args.first() == QLatin1String("--help")) {
        usage();
        // The same text either way, but asking for help succeeds while giving no command is bad
        // usage.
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
