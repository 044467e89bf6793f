#pragma once

// Runs the built songrove-cli (its path in SONGROVE_CLI_PATH) on a pseudo-terminal, as on
// a user's terminal: standard input, output and error are the terminal.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace songrove::testing {

struct PtyRun {
    int exitCode = -1; // -1 when the program did not end normally
    QByteArray output; // everything the terminal received
};

inline PtyRun runCliOnTerminal(const QStringList &args)
{
    std::vector<QByteArray> bytes{QByteArray(SONGROVE_CLI_PATH)};
    for (const QString &arg : args)
        bytes.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    PtyRun run;
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0)
        return run;
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            run.output.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EIO: the program ended and the terminal closed
    }
    ::close(master);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace songrove::testing
