#pragma once

// The desktop program as the window benchmarks run it: every window created as at
// start-up, the dialogs answered by a script, the settings in a temporary folder.

#include "core/catalogue/catalogue.h"
#include "support/scripted_dialogs.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/start_assistant.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace songrove::bench {

struct WindowProgram {
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<AppShell> shell;

    WindowProgram()
    {
        AppShell::Options options;
        options.dialogs = &dialogs;
        options.settingsPath = dir.filePath(QStringLiteral("prop.dat"));
        shell = std::make_unique<AppShell>(std::move(options));
        shell->createWindows();
    }
    TForm4 *main() const { return shell->mainWindow(); }

    // Shown, through its first activation step, with the start assistant closed.
    void start()
    {
        main()->show();
        main()->FormActivate();
        if (auto *assistant = shell->startAssistant())
            assistant->CancelClick();
        QApplication::processEvents();
    }

    // The stored rows of `collection` put into the table's stores and shown by an
    // activation step, as after a scan.
    void show(const Catalogue &collection)
    {
        for (const StoredRow &row : collection.storedRows())
            shell->catalogue().appendStoredRow(row);
        main()->FormActivate();
        QApplication::processEvents();
    }
};

} // namespace songrove::bench
