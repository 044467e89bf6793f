#pragma once

// A whole program for UI tests: every window created as at start-up, dialogs answered by
// a script, a random source that answers from a queue, settings in a temporary folder.

#include "support/scripted_dialogs.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QDialog>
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
};

// Answers like ScriptedDialogs; a message box also shows a window of the program while it
// is up, as a real one does, so the main window loses and regains its activation.
class WindowedMessages final : public Dialogs
{
public:
    void answerWith(ScriptedDialogs *script) { m_script = script; }

    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter, QString *selectedFilter) override
    {
        return m_script->openFileName(parent, caption, dir, filter, selectedFilter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter, QString *selectedFilter,
                         const QString &defaultSuffix) override
    {
        return m_script->saveFileName(parent, caption, dir, filter, selectedFilter, defaultSuffix);
    }
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return m_script->existingDirectory(parent, caption, dir);
    }
    QString anyDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return m_script->anyDirectory(parent, caption, dir);
    }
    QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                        const QString &caption,
                                        QMessageBox::StandardButtons buttons,
                                        MessageIcon icon) override
    {
        QDialog box(parent);
        box.show();
        QApplication::processEvents();
        const auto answer = m_script->message(parent, text, caption, buttons, icon);
        box.hide();
        QApplication::processEvents();
        return answer;
    }

private:
    ScriptedDialogs *m_script = nullptr;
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
