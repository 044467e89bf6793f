#pragma once

#include "core/app/songrove_app.h"
#include "core/catalogue/catalogue.h"
#include "core/settings/settings.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace songrove {

class Dialogs;
class TForm4;
class AppShell;

// One window of the program: created once at start-up, in the order of windowFactories(),
// and kept until the end.
struct WindowFactory {
    QString name; // the window's class name, e.g. "TForm3"
    std::function<QWidget *(AppShell &)> create;
};

// The windows of the program in their creation order, the main window first. A subsystem
// adds its window here, at its place in the order.
const std::vector<WindowFactory> &windowFactories();

// What the windows of the program share: the use cases with the catalogue and the settings
// model they own, the dialogs, and the windows themselves.
class AppShell
{
public:
    // Uniform random number in [0, bound).
    using Random = std::function<int(int bound)>;

    struct Options {
        Dialogs *dialogs = nullptr;           // required
        QString settingsPath;                 // empty: the user's prop.dat
        Random random;                        // empty: the system's generator
        std::function<QDateTime()> now;       // empty: the current local time
        std::vector<WindowFactory> factories; // empty: windowFactories()
    };

    explicit AppShell(Options options);
    ~AppShell();
    AppShell(const AppShell &) = delete;
    AppShell &operator=(const AppShell &) = delete;

    // Creates every window once, in order. The first one is the main window.
    void createWindows();

    TForm4 *mainWindow() const { return m_main; }
    // Keeps a window created outside the list (the splash, created once more at the end).
    void adopt(const QString &name, QWidget *window);
    // A window by its class name; null when it was not created.
    QWidget *window(const QString &name) const;
    template <class T>
    T *window(const QString &name) const
    {
        return qobject_cast<T *>(window(name));
    }
    const QList<QPointer<QWidget>> &windows() const { return m_windows; }
    // True for a top-level window of the program other than the main window.
    bool isOwnWindow(const QWidget *widget) const;

    app::SongroveApp &app() { return m_app; }
    Catalogue &catalogue() { return m_app.catalogue(); }
    Settings &settings() { return m_app.settings(); }
    Dialogs &dialogs() { return *m_options.dialogs; }
    int random(int bound) const { return m_app.random(bound); }
    QString settingsPath() const { return m_app.settingsPath(); }

    // A window that shows settings: `apply` puts the model's values into its controls
    // (after loading), `collect` takes them back (before writing).
    void bindSettings(std::function<void(const Settings &)> apply,
                      std::function<void(Settings &)> collect);

    // Loads prop.dat once per process and applies it to every bound window; reports a
    // damaged or unreadable file with a message box. Later calls do nothing.
    void loadSettingsOnce();
    bool settingsLoaded() const { return m_app.settingsLoaded(); }
    // Collects every bound window's values and writes prop.dat; on failure shows
    // "Can't write files on disc. It is full or protect of record." and returns false.
    bool saveSettings();

private:
    Options m_options;
    app::SongroveApp m_app;
    TForm4 *m_main = nullptr;
    QList<QPointer<QWidget>> m_windows;
    std::vector<std::pair<QString, QPointer<QWidget>>> m_named;
    std::vector<std::pair<std::function<void(const Settings &)>, std::function<void(Settings &)>>>
        m_bindings;
};

} // namespace songrove
