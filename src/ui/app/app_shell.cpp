#include "ui/app/app_shell.h"

#include "core/settings/settings_file.h"
#include "ui/app/command_wiring.h"
#include "ui/app/main_window.h"
#include "ui/common/dialogs.h"

#include <QRandomGenerator>

namespace songrove {

AppShell::AppShell(Options options) : m_options(std::move(options))
{
    Q_ASSERT(m_options.dialogs);
    m_settingsPath = m_options.settingsPath.isEmpty() ? settingsfile::settingsFilePath()
                                                      : m_options.settingsPath;
    if (m_options.factories.empty())
        m_options.factories = windowFactories();
}

AppShell::~AppShell()
{
    // Windows without a parent are ours to delete; the others go with the main window.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        if (*it && !(*it)->parentWidget() && it->data() != m_main)
            delete it->data();
    }
    delete m_main;
}

void AppShell::createWindows()
{
    for (const WindowFactory &factory : m_options.factories) {
        QWidget *w = factory.create(*this);
        if (!w)
            continue;
        if (!m_main)
            m_main = qobject_cast<TForm4 *>(w);
        adopt(factory.name, w);
    }
    wireAllCommands(*this);
}

void AppShell::adopt(const QString &name, QWidget *window)
{
    m_windows << QPointer<QWidget>(window);
    m_named.emplace_back(name, QPointer<QWidget>(window));
}

QWidget *AppShell::window(const QString &name) const
{
    for (auto it = m_named.rbegin(); it != m_named.rend(); ++it) {
        if (it->first == name)
            return it->second.data();
    }
    return nullptr;
}

bool AppShell::isOwnWindow(const QWidget *widget) const
{
    if (!widget || !widget->isWindow() || widget == m_main)
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

int AppShell::random(int bound) const
{
    if (bound <= 0)
        return 0;
    if (m_options.random)
        return m_options.random(bound);
    return int(QRandomGenerator::global()->bounded(bound));
}

void AppShell::bindSettings(std::function<void(const Settings &)> apply,
                            std::function<void(Settings &)> collect)
{
    m_bindings.emplace_back(std::move(apply), std::move(collect));
    if (m_loaded && m_bindings.back().first)
        m_bindings.back().first(m_settings);
}

void AppShell::loadSettingsOnce()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const settingsfile::ReadResult read = settingsfile::loadSettings(m_settingsPath, m_settings);
    m_settings = read.settings;
    for (const auto &binding : m_bindings) {
        if (binding.first)
            binding.first(m_settings);
    }
    if (read.message)
        dialogs().message(m_main, read.message->text, QString(), QMessageBox::Ok,
                          MessageIcon::Critical);
}

bool AppShell::saveSettings()
{
    for (const auto &binding : m_bindings) {
        if (binding.second)
            binding.second(m_settings);
    }
    const QDateTime now = m_options.now ? m_options.now() : QDateTime::currentDateTime();
    if (const auto failure = settingsfile::saveSettings(m_settingsPath, m_settings, now)) {
        dialogs().message(m_main, failure->text, QString(), QMessageBox::Ok, MessageIcon::Critical);
        return false;
    }
    return true;
}

} // namespace songrove
