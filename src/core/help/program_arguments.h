#pragma once

#include <QString>
#include <QStringList>

// What the command line of the desktop program asks for: nothing (the start assistant),
// a list file to open (as the desktop hands a file to its program), the version, or the
// usage after an argument it does not know.
namespace songrove::help {

struct ProgramArguments {
    enum class Action {
        Start,    // no argument: the start assistant
        OpenList, // one file: opened as "Open list file" opens it, without the assistant
        Version,  // --version
        Help,     // --help: the usage on standard output
        Usage,    // anything else: the usage on standard error, a failure
    };
    Action action = Action::Start;
    QString listFile; // OpenList: as given
    QString problem;  // Usage: the argument that was not understood
};

// The arguments after the program's name (Qt's own options already taken out).
ProgramArguments parseProgramArguments(const QStringList &arguments);
// The usage text of `program` (its name as started).
QString programUsage(const QString &program);

} // namespace songrove::help
