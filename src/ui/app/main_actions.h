#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace songrove {

// The commands of the main window: one QAction per menu item and toolbar button, all
// created here with caption, shortcut, hint and object name (the item's name, e.g. "N4"),
// and the menu bar, the toolbar and the two pop-up menus assembled from them.
//
// A command whose work is done by another subsystem starts disabled ("not wired"); that
// subsystem attaches its work with wire(), which enables it under the command-state rule.
class MainActions final : public QObject
{
    Q_OBJECT
public:
    explicit MainActions(QMainWindow *window);

    // The action of a menu item, toolbar button or menu (menus by their name too: "N37" is
    // the "&Sort" menu's action). Null for an unknown name.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *windowPopup() const { return m_windowPopup; }
    QMenu *tablePopup() const { return m_tablePopup; }

    // Gives a command its work: connects `run` to the action and takes it off the list of
    // commands that are not wired yet.
    void wire(const QString &name, std::function<void()> run);
    bool isWired(const QString &name) const { return !m_unwired.contains(name); }
    // The commands that other subsystems have not attached yet.
    QStringList unwired() const;

    // The command state of the activation step: the items and buttons that follow the
    // table's visibility are enabled when it is shown, disabled otherwise (commands that
    // are not wired stay disabled).
    void applyCommandState(bool tableShown);
    // The names that follow the table's visibility.
    static const QStringList &tableCommands();

    // Enables or disables a command, keeping a command that is not wired disabled.
    void setCommandEnabled(const QString &name, bool enabled);

protected:
    // A shortcut of an item in a disabled menu does nothing, as the item cannot be reached.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *add(const QString &name, const QString &caption, const QKeySequence &key = {},
                 const QString &shownKey = {});
    QMenu *addMenu(QMenu *parentMenu, const QString &name, const QString &caption);
    void buildMenus(QMainWindow *window);
    void buildToolBar(QMainWindow *window);

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<const QAction *, QMenu *> m_parentMenu; // the menu that holds an item
    QSet<QString> m_unwired;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_windowPopup = nullptr;
    QMenu *m_tablePopup = nullptr;
};

} // namespace songrove
