#pragma once

#include <QHash>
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

struct CommandSpec;

// The commands of the main window: one QAction per entry of the command table
// (ui/app/command_table.h), with its caption, key, hint and object name (the entry's id,
// e.g. "N4"), and the menu bar, the toolbar and the two pop-up menus built from that table.
//
// A command is disabled until its work is attached with wire(); from then on it follows
// its entry's enabling rule.
class MainActions final : public QObject
{
    Q_OBJECT
public:
    explicit MainActions(QMainWindow *window);

    // The action of a menu item, toolbar button or menu (menus by their id too: "N37" is
    // the "&Sort" menu's action). Null for an unknown id.
    QAction *action(const QString &id) const;
    QMenu *menu(const QString &id) const;
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *windowPopup() const;
    QMenu *tablePopup() const;

    // Gives a command its work: connects `run` to its action and enables it by its rule.
    // An id that is not in the command table, that is listed as not built yet or that is
    // wired already stops the program with a message naming the id.
    void wire(const QString &id, std::function<void()> run);
    bool isWired(const QString &id) const { return m_wired.contains(id); }
    // The menu items and buttons that nothing has wired.
    QStringList unwired() const;

    // The command state of the activation step: the commands that follow the table are
    // enabled when it is shown, disabled otherwise (commands not wired stay disabled).
    void applyCommandState(bool tableShown);

    // Enables or disables a command, keeping a command that is not wired disabled. An id
    // that is not in the command table stops the program.
    void setCommandEnabled(const QString &id, bool enabled);

protected:
    // A shortcut of an item in a disabled menu does nothing, as the item cannot be reached.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const CommandSpec &spec(const QString &id, const char *what) const;
    void build(QMainWindow *window);
    void buildToolBar(QMainWindow *window);

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<const QAction *, QMenu *> m_parentMenu; // the menu that holds an item
    QSet<QString> m_wired;
    bool m_tableShown = false;
    QToolBar *m_toolBar = nullptr;
};

} // namespace songrove
