/*
 * Ties the table's cursor, the lyrics pane, the lyrics index and the search dialog together. A
 * cursor move starts a short timer, and its end loads the current row's file into the pane. The
 * pane is visible only if the settings want it and the main window shows its table. Searching has
 * two stages: find() checks the text, remembers the phrase and asks the indexer; the indexer's
 * found signal later brings the paths to showFound, which moves the cursor to the first match.
 * Indexer progress and messages share one status bar label.
 */
#include "ui/lyrics/lyrics_commands.h"

#include "core/app/songrove_app.h"
#include "core/lyrics/lyrics_index.h"
#include "core/lyrics/messages.h"
#include "core/search/lyrics_find.h"
#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"
#include "ui/lyrics/lyrics_find_dialog.h"
#include "ui/lyrics/lyrics_pane.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>

namespace songrove {

LyricsFindDialog *createLyricsFindDialog(AppShell &shell)
{
    return new LyricsFindDialog(shell.mainWindow());
}

void wireLyricsCommands(AppShell &shell, MainActions &actions)
{
    auto *dialog = shell.lyricsFindDialog();
    // The main window is the parent and so deletes this object. The dialog may be null, which
    // leaves the search command without effect.
    auto *commands = new LyricsCommands(shell, actions, dialog);
    actions.wire(cmd::kShowLyrics, [commands, &actions] {
        commands->setPaneWanted(actions.action(cmd::kShowLyrics)->isChecked());
    });
    actions.wire(cmd::kFindInLyrics, [commands] {
        if (commands->dialog())
            commands->dialog()->showCentred();
    });
}

LyricsCommands::LyricsCommands(AppShell &shell, MainActions &actions, LyricsFindDialog *dialog)
    : QObject(shell.mainWindow()),
      m_shell(shell),
      m_main(*shell.mainWindow()),
      m_actions(actions),
      m_dialog(dialog),
      m_pane(new LyricsPane(&m_main)),
      m_indexStatus(new QLabel(&m_main)),
      m_indexer(lyrics::defaultIndexPath()),
      m_settingsPath(lyrics::paneSettingsPath(shell.settingsPath())),
      m_settings(lyrics::loadPaneSettings(m_settingsPath))
{
    setObjectName(QStringLiteral("LyricsCommands"));
    m_main.addDockWidget(Qt::RightDockWidgetArea, m_pane);
    // Starts hidden even if the settings want it; applyPaneVisibility shows it once the main
    // window reports activation or a new catalogue.
    m_pane->hide();
    m_indexStatus->setObjectName(QStringLiteral("LyricsIndexStatus"));
    m_indexStatus->hide();
    m_main.statusBar()->addPermanentWidget(m_indexStatus);
    m_actions.action(cmd::kShowLyrics)->setChecked(m_settings.shown);

    m_follow.setSingleShot(true);
    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, &LyricsCommands::updatePane);
    m_messageTimer.setSingleShot(true);
    m_messageTimer.setInterval(kMessageMs);
    connect(&m_messageTimer, &QTimer::timeout, this, [this] {
        // While the indexer is busy the label is still needed for its progress, and the idle
        // signal hides it later.
        if (!m_indexer.busy())
            m_indexStatus->hide();
    });

    connect(m_main.table()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LyricsCommands::followCursor);
    connect(&m_main, &TForm4::activated, this, [this] {
        // The order counts: followCursor does nothing for a hidden pane, so visibility comes
        // first.
        applyPaneVisibility();
        followCursor();
    });
    connect(&m_main, &TForm4::catalogueReplaced, this, [this] {
        applyPaneVisibility();
        followCursor();
        refreshIndex();
    });
    connect(&m_main, &TForm4::closingForGood, this, &LyricsCommands::saveSettings);
    connect(m_pane, &LyricsPane::closedByUser, this, [this] {
        m_actions.action(cmd::kShowLyrics)->setChecked(false);
        setPaneWanted(false);
    });

    connect(&m_indexer, &lyrics::LyricsIndexer::progress, this, [this](int done, int total) {
        // Progress replaces a message still on show. Stopping its timer lets the idle handler hide
        // the label at once.
        m_messageTimer.stop();
        showIndexText(lyricsmsg::indexing(done, total));
    });
    connect(&m_indexer, &lyrics::LyricsIndexer::idle, this, [this] {
        // A message still within its time stays; its own timer hides it.
        if (!m_messageTimer.isActive())
            m_indexStatus->hide();
    });
    connect(&m_indexer, &lyrics::LyricsIndexer::message, this, [this](const QString &text) {
        showIndexText(text);
        m_indexStatus->setToolTip(text);
        m_messageTimer.start();
    });
    connect(&m_indexer, &lyrics::LyricsIndexer::found, this,
            [this](const QStringList &phrase, const QStringList &paths, int) {
                showFound(phrase, paths);
            });
    if (m_dialog)
        connect(m_dialog, &LyricsFindDialog::findRequested, this, &LyricsCommands::find);
}

LyricsFindDialog *LyricsCommands::dialog() const
{
    return m_dialog;
}

void LyricsCommands::showIndexText(const QString &text)
{
    m_indexStatus->setText(text);
    m_indexStatus->show();
}

void LyricsCommands::setPaneWanted(bool on)
{
    // A repeated call does nothing, so it does no harm if unticking the action in the closedByUser
    // handler has already led here.
    if (m_settings.shown == on)
        return;
    // Only a visible pane has a width worth keeping; one that is already hidden leaves the stored
    // width as it was.
    if (!on && m_pane->isVisible())
        m_settings.width = m_pane->width();
    m_settings.shown = on;
    saveSettings();
    applyPaneVisibility();
    if (on)
        followCursor();
}

void LyricsCommands::applyPaneVisibility()
{
    const bool show = m_settings.shown && m_main.tableShown();
    if (show == m_pane->isVisible())
        return;
    m_pane->setVisible(show);
    // The width is set at the first showing only, so later changes by the user survive hiding and
    // showing. A stored 320 gives 320; a stored 0 gives the default.
    if (show && !m_placed) {
        m_placed = true;
        m_main.resizeDocks({m_pane},
                           {m_settings.width > 0 ? m_settings.width : LyricsPane::kDefaultWidth},
                           Qt::Horizontal);
    }
}

void LyricsCommands::saveSettings()
{
    if (m_pane->isVisible())
        m_settings.width = m_pane->width();
    lyrics::savePaneSettings(m_settingsPath, m_settings);
}

// This limits the rate and does not wait for quiet: a running timer is not restarted, so the pane
// keeps up about every kFollowMs while an arrow key is held.
void LyricsCommands::followCursor()
{
    // The cursor moves at once; the pane reads the new row's file a moment later, once
    // for any number of moves in between.
    if (m_pane->isVisible() && !m_follow.isActive())
        m_follow.start();
}

void LyricsCommands::updatePane()
{
    // The pane may have been hidden while the timer ran.
    if (!m_pane->isVisible())
        return;
    const int row = m_main.table()->cursorRow();
    const Catalogue &cat = m_shell.catalogue();
    // Catalogue rows count from 1: with 50 rows, 1 to 50 give a path, while 0 and 51 give an empty
    // one.
    m_pane->showFile(row >= 1 && row <= cat.rowCount() ? cat.fullPath(row) : QString());
}

void LyricsCommands::refreshIndex()
{
    m_indexer.refresh(catalogueFileList(m_shell.catalogue()));
}

void LyricsCommands::find(const QString &text)
{
    const app::LyricsQuery query = m_shell.app().lyricsQuery(text);
    // A refused text returns before the dialog is hidden, so the user can correct it there.
    if (!query.ok()) {
        m_main.showOutcome(query, m_dialog ? static_cast<QWidget *>(m_dialog) : &m_main,
                           lyricsmsg::kFindCaption);
        return;
    }
    if (m_dialog)
        m_dialog->hide();
    m_pendingPhrase = query.phrase;
    showIndexText(lyricsmsg::waitingForIndex());
    m_indexer.find(query.files, query.phrase);
}

void LyricsCommands::showFound(const QStringList &phrase, const QStringList &paths)
{
    // Only the latest search counts. If "moon" is followed by "sun" before the answer comes, the
    // result for "moon" is dropped. Clearing the phrase below also drops a second answer to the
    // same search.
    if (phrase != m_pendingPhrase)
        return;
    m_pendingPhrase.clear();
    CatalogueView *table = m_main.table();
    // What is typed into the table's open editor goes to the table first.
    table->commitPendingEdit();
    const app::LyricsFoundOutcome shown = m_shell.app().showLyricsFound(paths);
    // Without a match the cursor stays where it is, and the status line still reports 0.
    if (!shown.rows.empty()) {
        // The cursor keeps its column and changes only its row; without a current cell it goes to
        // column 1.
        const QModelIndex current = table->currentIndex();
        const int column = current.isValid() ? CatalogueModel::tableColumn(current.column()) : 1;
        table->setCursorCell(column, shown.rows.front());
    }
    m_main.showStatus(lyricsmsg::foundInLyrics(int(shown.rows.size())));
    emit findShown(int(shown.rows.size()));
}

} // namespace songrove
