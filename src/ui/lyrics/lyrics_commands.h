#pragma once

#include "core/lyrics/index_worker.h"
#include "core/lyrics/pane_settings.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QLabel;
class QWidget;

namespace songrove {

class AppShell;
class LyricsFindDialog;
class LyricsPane;
class MainActions;
class TForm4;

// "Find in lyrics..." in the program's window list.
LyricsFindDialog *createLyricsFindDialog(AppShell &shell);

// The main window's lyrics: Table → "Lyrics" (the pane) and Search → "Find in lyrics...".
void wireLyricsCommands(AppShell &shell, MainActions &actions);

// The lyrics of the main window: the pane that follows the table's cursor, the index that
// fills in the background after a New scan or Open list file (its progress in the status
// bar), and Find in lyrics, which marks the rows found. A child of the main window.
class LyricsCommands final : public QObject
{
    Q_OBJECT
public:
    // The pane reads the file of the cursor row at most this often while the cursor moves.
    static constexpr int kFollowMs = 40;
    // A message of the index stays in the status bar this long.
    static constexpr int kMessageMs = 10000;

    LyricsCommands(AppShell &shell, MainActions &actions, LyricsFindDialog *dialog);

    LyricsPane *pane() const { return m_pane; }
    LyricsFindDialog *dialog() const;
    QLabel *indexStatus() const { return m_indexStatus; }
    lyrics::LyricsIndexer &indexer() { return m_indexer; }
    // The user's choice: the pane is shown whenever the table is.
    bool paneWanted() const { return m_settings.shown; }
    void setPaneWanted(bool on);

    // Sends the table's files to the index.
    void refreshIndex();
    // Finds the rows whose lyrics hold the words of the text one after the other: a text
    // without words is refused with a message; otherwise the dialog closes and the rows
    // are marked once the index has answered.
    void find(const QString &text);
    bool findPending() const { return !m_pendingPhrase.isEmpty(); }

signals:
    // A find was shown: the rows marked.
    void findShown(int count);

private:
    void followCursor();
    void updatePane();
    void applyPaneVisibility();
    void saveSettings();
    void showFound(const QStringList &phrase, const QStringList &paths);
    void showIndexText(const QString &text);

    AppShell &m_shell;
    TForm4 &m_main;
    MainActions &m_actions;
    QPointer<LyricsFindDialog> m_dialog;
    LyricsPane *m_pane;
    QLabel *m_indexStatus;
    lyrics::LyricsIndexer m_indexer;
    QString m_settingsPath;
    lyrics::PaneSettings m_settings;
    QTimer m_follow;
    QTimer m_messageTimer;
    QStringList m_pendingPhrase;
    bool m_placed = false;
};

} // namespace songrove
