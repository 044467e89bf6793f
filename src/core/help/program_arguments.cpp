/*
 * Reduces the program's arguments to one action, without looking at the file itself. A leading
 * "--" is removed first, then the number of arguments is checked, then the options; what remains
 * is the list file. Because the count comes before the options, "--version" with a second argument
 * is a usage error.
 */
#include "core/help/program_arguments.h"

namespace songrove::help {

ProgramArguments parseProgramArguments(const QStringList &arguments)
{
    using Action = ProgramArguments::Action;
    const auto usage = [](const QString &problem) {
        return ProgramArguments{Action::Usage, QString(), problem};
    };
    QStringList rest = arguments;
    // "--" ends the options: a file whose name begins with "-" follows it.
    const bool optionsEnded = !rest.isEmpty() && rest.first() == QLatin1String("--");
    if (optionsEnded)
        rest.removeFirst();
    // Also reached for "--" alone, which therefore starts the program normally.
    if (rest.isEmpty())
        return {};
    if (rest.size() > 1)
        return usage(QStringLiteral("one list file at most"));
    const QString &argument = rest.first();
    if (!optionsEnded) {
        if (argument == QLatin1String("--version"))
            return {Action::Version, QString(), QString()};
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return {Action::Help, QString(), QString()};
        // The size test lets a single "-" through as a file name.
        if (argument.size() > 1 && argument.startsWith(QLatin1Char('-')))
            return usage(QStringLiteral("unknown option '%1'").arg(argument));
    }
    // Checked after "--" as well, so OpenList never carries an empty name.
    if (argument.isEmpty())
        return usage(QStringLiteral("an empty file name"));
    return {Action::OpenList, argument, QString()};
}

QString programUsage(const QString &program)
{
    return QStringLiteral("usage: %1 [LIST.sgl]\n"
                          "       %1 --version\n"
                          "Starts Songrove, with the list file LIST.sgl in its table when one is "
                          "given.\n")
        .arg(program);
}

} // namespace songrove::help
