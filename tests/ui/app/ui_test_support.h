#pragma once

// A whole program for UI tests: every window created as at start-up, dialogs answered by
// a script, a random source that answers from a queue, settings in a temporary folder.

#include "support/scripted_dialogs.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

namespace songrove::testing {

struct TestApp {
    ScriptedDialogs dialogs;
    std::deque<int> randomAnswers; // empty: 0
    QString settingsPath;
    std::unique_ptr<AppShell> shell;
    TForm4 *main = nullptr;

    // `answering` (optional) stands in for the scripted dialogs, e.g. to wrap them.
    explicit TestApp(const QString &settingsFile, Dialogs *answering = nullptr)
    {
        settingsPath = settingsFile;
        AppShell::Options options;
        options.dialogs = answering ? answering : &dialogs;
        options.settingsPath = settingsPath;
        options.random = [this](int bound) {
            if (randomAnswers.empty())
                return 0;
            const int v = randomAnswers.front();
            randomAnswers.pop_front();
            return v % bound;
        };
        shell = std::make_unique<AppShell>(std::move(options));
        shell->createWindows();
        main = shell->mainWindow();
    }

    // Shows the main window and lets its first activation run.
    void start()
    {
        main->show();
        QTRY_VERIFY(main->firstActivationDone());
    }

    Catalogue &catalogue() { return shell->catalogue(); }
    template <class T>
    T *window(const char *name)
    {
        return shell->window<T>(QString::fromLatin1(name));
    }
};

// Makes a window the active one. The offscreen platform keeps a hidden window active, so
// the test says which window the user is in now.
inline void activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QTRY_VERIFY(window->isActiveWindow());
}

// After the start assistant was dismissed: on X the window manager may still report the
// assistant's activation (and so the main window's next activation step) a moment later;
// that is let through first, so that it does not rebuild the table in the middle of a test.
inline void settleActivation(QWidget *main)
{
    QTest::qWait(QGuiApplication::platformName() == QLatin1String("xcb") ? 150 : 0);
    activate(main);
    QApplication::processEvents();
}

inline QString samplesFolder()
{
    return QStringLiteral(SONGROVE_SAMPLES);
}

} // namespace songrove::testing
