#include "ui/fileops/rename_commands.h"

#include "core/app/songrove_app.h"
#include "core/fileops/renaming.h"
#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/long_work.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/fileops/rename_chooser.h"

#include <QAction>
#include <QMenu>

#include <optional>
#include <vector>

namespace songrove {

namespace {

// The state the renaming commands share: the names on disk taken when the chooser was
// shown, and whether the journal holds a renaming to undo.
class RenameCommands final : public QObject
{
public:
    RenameCommands(AppShell &shell, MainActions &actions)
        : QObject(shell.mainWindow()), m_shell(shell), m_actions(actions)
    {
    }

    // Each failure of a run, as it happens, in a box over the window that started it.
    app::TellFailure tellOver(QWidget *parent)
    {
        return [this, parent](const QString &text) {
            const LongWork::AskingUser asking;
            m_shell.dialogs().message(parent, text, QString(), QMessageBox::Ok,
                                      MessageIcon::Warning);
        };
    }

    // The menu holding N12 is about to open. Its closing gives the table the focus back,
    // which stores the table, before N12 runs: the names on disk are those stored now.
    void renameMenuAboutToShow() { m_namesBeforeMenu = fileops::namesOnDisk(m_shell.catalogue()); }

    // N12 from the menu.
    void renameFromMenu()
    {
        std::optional<std::vector<QString>> names = std::move(m_namesBeforeMenu);
        m_namesBeforeMenu.reset();
        renameFromNameColumn(names ? &*names : nullptr);
    }

    // N12, from the menu or through the chooser (with the names taken before it was shown).
    void renameFromNameColumn(const std::vector<QString> *diskNames)
    {
        TForm4 *main = m_shell.mainWindow();
        main->table()->commitPendingEdit();
        app::RenameOutcome outcome;
        {
            LongWork wait(*main);
            outcome = m_shell.app().renameFromNameColumn(tellOver(main), diskNames, wait);
        }
        // The rows that kept their files' names show them at once.
        main->table()->reloadKeepingCursor();
        main->showOutcome(outcome, main, QString());
        updateUndo();
    }

    void showChooser()
    {
        auto *chooser = m_shell.renamingChooser();
        if (!chooser)
            return;
        // Showing the chooser stores the table: the names on disk are those stored now.
        m_namesBeforeChooser = fileops::namesOnDisk(m_shell.catalogue());
        chooser->setItemAvailable(TForm18::Clever, m_actions.isWired(cmd::kCleverRename));
        chooser->showCentred();
    }

    void chosen(int item)
    {
        const std::vector<QString> names = std::move(m_namesBeforeChooser);
        m_namesBeforeChooser.clear();
        switch (item) {
        case TForm18::FromNameColumn:
            renameFromNameColumn(&names);
            break;
        case TForm18::Complex:
            showComplex();
            break;
        case TForm18::Clever:
            if (QAction *clever = m_actions.action(cmd::kCleverRename))
                clever->trigger();
            break;
        default:
            break;
        }
    }

    // The dialog shows the settings model's values (the general settings' defaults may
    // have changed them) and writes back every change.
    void showComplex()
    {
        if (auto *dialog = m_shell.complexRenameDialog()) {
            dialog->setOptions(m_shell.settings().complexRename);
            dialog->showCentred();
        }
    }

    void startComplex(TForm6 *dialog)
    {
        app::RenameOutcome outcome;
        {
            LongWork wait(*m_shell.mainWindow());
            outcome = m_shell.app().complexRename(dialog->choice(), tellOver(dialog), wait);
        }
        TForm4 *main = m_shell.mainWindow();
        main->showOutcome(outcome, dialog, QString());
        if (!outcome.ok())
            return;
        updateUndo();
        dialog->hide();
        main->raise();
        main->activateWindow();
    }

    void undo()
    {
        TForm4 *main = m_shell.mainWindow();
        main->table()->commitPendingEdit();
        app::UndoOutcome outcome;
        {
            LongWork wait(*main);
            outcome = m_shell.app().undoLastRenaming(wait);
        }
        main->table()->reloadKeepingCursor();
        main->showOutcome(outcome, main, QString());
        updateUndo();
    }

    // "&Undo last renaming" is enabled while the journal holds something to undo, or cannot
    // be read (the undo then says why); the "&Rename files" submenu then stays reachable
    // also with the table hidden (after a start that follows a killed run).
    void updateUndo()
    {
        m_undoAvailable = m_shell.app().undoAvailable();
        applyMenuState();
    }

    void applyMenuState()
    {
        const bool shown = m_shell.mainWindow()->tableShown();
        m_actions.setCommandEnabled(cmd::kUndoRenaming, m_undoAvailable);
        m_actions.setCommandEnabled(cmd::kRenameMenu, shown || m_undoAvailable);
    }

private:
    AppShell &m_shell;
    MainActions &m_actions;
    std::vector<QString> m_namesBeforeChooser;
    std::optional<std::vector<QString>> m_namesBeforeMenu;
    bool m_undoAvailable = false;
};

} // namespace

TForm6 *createComplexRenameDialog(AppShell &shell)
{
    auto *dialog = new TForm6(shell.mainWindow());
    shell.bindSettings([dialog](const Settings &s) { dialog->setOptions(s.complexRename); },
                       [dialog](Settings &s) { s.complexRename = dialog->options(); });
    QObject::connect(dialog, &TForm6::optionsChanged, dialog,
                     [&shell, dialog] { shell.settings().complexRename = dialog->options(); });
    return dialog;
}

TForm18 *createRenamingChooser(AppShell &shell)
{
    return new TForm18(shell.mainWindow());
}

void wireRenameCommands(AppShell &shell, MainActions &actions)
{
    TForm4 *main = shell.mainWindow();
    auto *commands = new RenameCommands(shell, actions);
    actions.wire(cmd::kRenameFromNameColumn, [commands] { commands->renameFromMenu(); });
    if (QMenu *menu = actions.menu(cmd::kRenameMenu))
        QObject::connect(menu, &QMenu::aboutToShow, commands,
                         [commands] { commands->renameMenuAboutToShow(); });
    actions.wire(cmd::kUndoRenaming, [commands] { commands->undo(); });
    if (auto *dialog = shell.complexRenameDialog()) {
        actions.wire(cmd::kComplexRename, [commands] { commands->showComplex(); });
        QObject::connect(dialog, &TForm6::startRenaming, commands,
                         [commands, dialog] { commands->startComplex(dialog); });
        QObject::connect(dialog, &TForm6::cancelled, commands, [main, dialog] {
            main->raise();
            main->activateWindow();
            dialog->hide();
        });
    }
    if (auto *chooser = shell.renamingChooser()) {
        actions.wire(cmd::kRenameChooser, [commands] { commands->showChooser(); });
        QObject::connect(chooser, &TForm18::chosen, commands,
                         [commands](int item) { commands->chosen(item); });
    }
    if (auto *clever = shell.cleverRenameDialog())
        QObject::connect(clever, &TForm14::renamed, commands,
                         [commands] { commands->updateUndo(); });
    QObject::connect(main, &TForm4::activated, commands,
                     [commands] { commands->applyMenuState(); });
    commands->updateUndo();
}

} // namespace songrove
