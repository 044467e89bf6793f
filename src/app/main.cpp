#include "core/help/messages.h"
#include "core/help/program_arguments.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/messages.h"
#include "ui/app/splash_window.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kUsageExit = 2;

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The version and the usage need no display: answered before the application starts.
// Returns the exit code, or -1 when the program starts.
int answerWithoutWindows(const songrove::help::ProgramArguments &parsed)
{
    using Action = songrove::help::ProgramArguments::Action;
    const QString program = QStringLiteral("songrove");
    switch (parsed.action) {
    case Action::Version:
        std::fputs(qPrintable(songrove::helpmsg::versionLine(program) + QLatin1Char('\n')), stdout);
        return 0;
    case Action::Help:
        std::fputs(qPrintable(songrove::help::programUsage(program)), stdout);
        return 0;
    case Action::Usage:
        std::fputs(qPrintable(program + QStringLiteral(": ") + parsed.problem + QLatin1Char('\n')
                              + songrove::help::programUsage(program)),
                   stderr);
        return kUsageExit;
    case Action::Start:
    case Action::OpenList:
        break;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace songrove;
    using Action = help::ProgramArguments::Action;
    // --version, --help and a wrong command line are answered before Qt looks for a
    // display; Qt's own options (-platform ...) are known only after it has taken them out.
    const QStringList raw = argumentsOf(argc, argv);
    const help::ProgramArguments early = help::parseProgramArguments(raw);
    const bool mayHoldQtOptions = std::any_of(raw.begin(), raw.end(), [](const QString &a) {
        return a.size() > 1 && a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1String("--"));
    });
    if (early.action == Action::Version || early.action == Action::Help
        || (early.action == Action::Usage && !mayHoldQtOptions))
        return answerWithoutWindows(early);

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("songrove"));
    app.setOrganizationName(QString());
    app.setApplicationVersion(helpmsg::versionNumber());
    app.setDesktopFileName(QStringLiteral("songrove"));
    const help::ProgramArguments parsed = help::parseProgramArguments(argumentsOf(argc, argv));
    if (const int code = answerWithoutWindows(parsed); code >= 0)
        return code;

    auto *splash = new TSplashForm;
    splash->showNow();

    QtDialogs dialogs;
    AppShell shell({&dialogs, {}, {}, {}, {}});
    shell.createWindows();
    if (parsed.action == Action::OpenList)
        shell.mainWindow()->setStartListFile(QFileInfo(parsed.listFile).absoluteFilePath());

    // The splash goes, and stays on, hidden, as the last window.
    splash->hide();
    shell.adoptSplash(splash);

    shell.mainWindow()->show();
    return app.exec();
}
