/*
 * Owns the program's windows and carries settings between them and the application model. Windows
 * are created from a list of factories, then wired together. Bindings push loaded settings into
 * the windows and collect them again before saving.
 */
#include "ui/app/app_shell.h"

#include "ui/app/command_wiring.h"
#include "ui/app/main_window.h"
#include "ui/app/splash_window.h"
#include "ui/app/window_names.h"
#include "ui/common/dialogs.h"
#include "ui/common/keyboard_focus.h"

namespace songrove {

namespace {

app::SongroveApp::Options appOptions(const AppShell::Options &options)
{
    app::SongroveApp::Options o;
    o.settingsPath = options.settingsPath;
    o.random = options.random;
    o.now = options.now;
    return o;
}

} // namespace

// m_app is built from m_options, not from the moved-from parameter, so m_options must stay
// declared first.
AppShell::AppShell(Options options) : m_options(std::move(options)), m_app(appOptions(m_options))
{
    Q_ASSERT(m_options.dialogs);
    if (m_options.factories.empty())
        m_options.factories = windowFactories();
}

AppShell::~AppShell()
{
    // Windows without a parent are ours to delete; the others go with the main window.
    QWidget *main = mainWindow();
    // Newest first. The pointers turn null when a window is deleted elsewhere, so none is deleted
    // twice.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (*it && !(*it)->parentWidget() && it->data() != main)
            delete it->data();
    }
    delete main;
}

void AppShell::createWindows()
{
    for (const WindowFactory &factory : m_options.factories) {
        // A factory may return null, and its window is then left out.
        if (QWidget *w = factory.create(*this))
            adopt(factory.name, w);
    }
    // Wiring waits until the loop has finished, because it connects windows to each other.
    wireAllCommands(*this);
    keepKeyboardWithShownWindows();
}

void AppShell::adopt(const QString &name, QWidget *window)
{
    m_windows << QPointer<QWidget>(window);
    m_named.emplace_back(name, QPointer<QWidget>(window));
}

void AppShell::adoptSplash(TSplashForm *splash)
{
    m_byRole.splash = splash;
    adopt(wnd::kSplash, splash);
}

QWidget *AppShell::window(const QString &name) const
{
    // Searched from the end, so the latest window adopted under a name wins.
    for (auto it = m_named.rbegin(); it != m_named.rend(); ++it) {
        if (it->first == name)
            return it->second.data();
    }
    return nullptr;
}

bool AppShell::isOwnWindow(const QWidget *widget) const
{
    if (!widget || !widget->isWindow() || widget == mainWindow())
        return false;
    // Pop-ups, tool windows and splash screens have other types and do not count.
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

void AppShell::bindSettings(std::function<void(const Settings &)> apply,
                            std::function<void(Settings &)> collect)
{
    m_bindings.emplace_back(std::move(apply), std::move(collect));
    // A window bound after loading gets the values at once, as loadSettingsOnce() will not run its
    // bindings again.
    if (m_app.settingsLoaded() && m_bindings.back().first)
        m_bindings.back().first(m_app.settings());
}

void AppShell::loadSettingsOnce()
{
    if (m_app.settingsLoaded())
        return;
    const std::optional<app::Message> message = m_app.loadSettingsOnce();
    for (const auto &binding : m_bindings) {
        if (binding.first)
            binding.first(m_app.settings());
    }
    // Shown only after the bindings have run, so the windows already hold their values behind the
    // box.
    if (message)
        dialogs().message(mainWindow(), message->text, QString(), QMessageBox::Ok,
                          MessageIcon::Critical);
}

bool AppShell::saveSettings()
{
    // Collecting must come before the write; where two windows set the same value, the later
    // binding wins.
    for (const auto &binding : m_bindings) {
        if (binding.second)
            binding.second(m_app.settings());
    }
    if (const auto failure = m_app.saveSettings()) {
        dialogs().message(mainWindow(), failure->text, QString(), QMessageBox::Ok,
                          MessageIcon::Critical);
        return false;
    }
    return true;
}

} // namespace songrove
