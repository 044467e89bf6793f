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

class AppShell;
class Dialogs;
class LyricsFindDialog;
class TConfirmForm;
class TForm1;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm8;
class TForm9;
class TForm10;
class TForm14;
class TForm15;
class TForm16;
class TForm17;
class TForm18;
class TForm19;
class TForm20;
class TForm21;
class TForm22;
class THelp;
class TSplashForm;

// Each window of the program by what it is, once it is created: windowFactories() puts
// every window it creates into its place here, so that windows reach each other through
// these instead of looking a name up.
struct ProgramWindows {
    TForm4 *main = nullptr;                   // the main window
    TForm1 *startAssistant = nullptr;         // "What will you do?"
    TForm5 *about = nullptr;                  // About
    TForm3 *scanOptions = nullptr;            // the scan options
    TForm6 *complexRename = nullptr;          // complex renaming
    TForm8 *textWindow = nullptr;             // "Information as text"
    TForm9 *textFormat = nullptr;             // the text format settings
    TForm10 *generalSettings = nullptr;       // General settings
    THelp *help = nullptr;                    // the built-in help
    TConfirmForm *confirm = nullptr;          // Confirm
    TForm14 *cleverRename = nullptr;          // clever renaming
    TForm15 *copyFiles = nullptr;             // copy files to a folder
    TForm16 *differentSongs = nullptr;        // the different-files filter
    TForm17 *differentSongsInfo = nullptr;    // its information pop-up
    TForm18 *renamingChooser = nullptr;       // the toolbar's renaming chooser
    TForm19 *findText = nullptr;              // Find and Find and check
    TForm20 *searchFromBeginning = nullptr;   // the wrap question at the end of the table
    TForm21 *searchFromEnd = nullptr;         // the wrap question at its beginning
    TForm22 *whereToFind = nullptr;           // where to find karaoke files
    LyricsFindDialog *findInLyrics = nullptr; // Find in lyrics
    TSplashForm *splash = nullptr;            // the splash, kept hidden after the start
};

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

    // The program's windows by what they are; null for one not created.
    const ProgramWindows &programWindows() const { return m_byRole; }
    // Where windowFactories() puts each window it creates.
    ProgramWindows &windowSlots() { return m_byRole; }
    TForm4 *mainWindow() const { return m_byRole.main; }
    TForm1 *startAssistant() const { return m_byRole.startAssistant; }
    TForm5 *aboutBox() const { return m_byRole.about; }
    TForm3 *scanOptions() const { return m_byRole.scanOptions; }
    TForm6 *complexRenameDialog() const { return m_byRole.complexRename; }
    TForm8 *textWindow() const { return m_byRole.textWindow; }
    TForm9 *textFormatDialog() const { return m_byRole.textFormat; }
    TForm10 *generalSettings() const { return m_byRole.generalSettings; }
    THelp *helpWindow() const { return m_byRole.help; }
    TConfirmForm *confirmDialog() const { return m_byRole.confirm; }
    TForm14 *cleverRenameDialog() const { return m_byRole.cleverRename; }
    TForm15 *copyFilesDialog() const { return m_byRole.copyFiles; }
    TForm16 *differentDialog() const { return m_byRole.differentSongs; }
    TForm17 *differentInfoPopup() const { return m_byRole.differentSongsInfo; }
    TForm18 *renamingChooser() const { return m_byRole.renamingChooser; }
    TForm19 *findDialog() const { return m_byRole.findText; }
    TForm20 *searchFromBeginningQuestion() const { return m_byRole.searchFromBeginning; }
    TForm21 *searchFromEndQuestion() const { return m_byRole.searchFromEnd; }
    TForm22 *whereToFindPopup() const { return m_byRole.whereToFind; }
    LyricsFindDialog *lyricsFindDialog() const { return m_byRole.findInLyrics; }
    TSplashForm *splash() const { return m_byRole.splash; }

    // Keeps a window created outside the list under its name.
    void adopt(const QString &name, QWidget *window);
    // The splash, created once more at the end and kept hidden.
    void adoptSplash(TSplashForm *splash);
    // A window by its class name (wnd::), for tests and tools; null when it was not
    // created. The program's own windows use the accessors above.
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
    ProgramWindows m_byRole;
    QList<QPointer<QWidget>> m_windows;
    std::vector<std::pair<QString, QPointer<QWidget>>> m_named;
    std::vector<std::pair<std::function<void(const Settings &)>, std::function<void(Settings &)>>>
        m_bindings;
};

} // namespace songrove
