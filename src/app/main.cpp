#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/messages.h"
#include "ui/app/splash_window.h"
#include "ui/app/window_names.h"
#include "ui/common/dialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    using namespace songrove;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("songrove"));
    app.setOrganizationName(QString());

    auto *splash = new TSplashForm;
    splash->showNow();

    QtDialogs dialogs;
    AppShell shell({&dialogs, {}, {}, {}, {}});
    shell.createWindows();

    // The splash goes, and stays on, hidden, as the last window.
    splash->hide();
    shell.adopt(wnd::kSplash, splash);

    shell.mainWindow()->show();
    return app.exec();
}
