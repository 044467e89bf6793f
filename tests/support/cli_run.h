#pragma once

// Runs the built songrove-cli (its path in SONGROVE_CLI_PATH) as a user runs it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace songrove::testing {

struct CliRun {
    int exitCode = -1; // -1 when the program did not finish or crashed
    QString out;
    QString err;
};

// Runs it in the environment given.
inline CliRun runCli(const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SONGROVE_CLI_PATH), args);
    CliRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// With configHome, the program's XDG_CONFIG_HOME (where it looks for its settings file).
inline CliRun runCli(const QStringList &args, const QString &configHome = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    return runCli(args, env);
}

} // namespace songrove::testing
