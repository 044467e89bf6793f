/*
 * Turns the command table into live menus, a toolbar and one QAction per entry, then attaches work
 * to them. The constructor runs build() before buildToolBar(), because the toolbar reuses the
 * actions build() has stored by id. Items and buttons start disabled; wire() connects a function
 * and sets the first enabled state, and applyCommandState() later switches the commands that
 * follow the table. m_wired and m_tableShown link these steps, so wiring may come before or after
 * the table is shown.
 */
#include "ui/app/main_actions.h"

#include "ui/app/command_table.h"
#include "ui/app/resources.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace songrove {

namespace {

bool hasKey(QKeyCombination key)
{
    return key.key() != Qt::Key_unknown;
}

bool listedAsNotBuilt(const QString &id)
{
    const auto list = notBuiltYet();
    return std::any_of(list.begin(), list.end(), [&id](QLatin1String n) { return n == id; });
}

} // namespace

MainActions::MainActions(QMainWindow *window) : QObject(window)
{
    build(window);
    buildToolBar(window);
}

// An unknown id gives null here, while spec() stops the program. Menus are found too, as their
// menuAction().
QAction *MainActions::action(const QString &id) const
{
    return m_actions.value(id, nullptr);
}

QMenu *MainActions::menu(const QString &id) const
{
    return m_menus.value(id, nullptr);
}

QMenu *MainActions::windowPopup() const
{
    return menu(cmd::kWindowPopup);
}

QMenu *MainActions::tablePopup() const
{
    return menu(cmd::kTablePopup);
}

// qFatal() does not return, so callers can use the reference unchecked. The id must also be in
// m_actions, which holds only after build() has run.
const CommandSpec &MainActions::spec(const QString &id, const char *what) const
{
    const CommandSpec *found = findCommand(id);
    if (!found || !m_actions.contains(id))
        qFatal("Songrove: %s an unknown command id \"%s\"", what, qPrintable(id));
    return *found;
}

void MainActions::build(QMainWindow *window)
{
    for (const CommandSpec &c : commandTable()) {
        const QString id = c.id;
        const QString caption = QString::fromUtf8(c.caption);
        QMenu *parent = c.parent.isEmpty() ? nullptr : m_menus.value(QString(c.parent));
        Q_ASSERT(c.parent.isEmpty() || parent); // a menu comes before its items
        if (parent && c.separatorBefore)
            parent->addSeparator();
        QAction *a = nullptr;
        switch (c.kind) {
        case CommandKind::Menu:
        case CommandKind::Popup: {
            QMenu *m = nullptr;
            if (c.kind == CommandKind::Popup)
                m = new QMenu(window);
            else if (parent)
                m = parent->addMenu(caption);
            else
                m = window->menuBar()->addMenu(caption);
            m->setObjectName(id);
            m_menus.insert(id, m);
            a = m->menuAction();
            if (parent)
                m_parentMenu.insert(a, parent);
            break;
        }
        case CommandKind::Item:
        case CommandKind::Button:
            a = new QAction(caption, this);
            if (hasKey(c.key))
                a->setShortcut(QKeySequence(c.key));
            if (!c.showsKeyOf.isEmpty()) {
                const CommandSpec *owner = findCommand(c.showsKeyOf);
                Q_ASSERT(owner && hasKey(owner->key));
                // A menu draws the text after a tab in its key column without registering a
                // shortcut, so the key still fires only its owner's action.
                a->setText(caption + QLatin1Char('\t')
                           + QKeySequence(owner->key).toString(QKeySequence::NativeText));
            }
            a->setCheckable(c.checkable);
            a->setEnabled(false); // until it is wired
            if (parent) {
                parent->addAction(a);
                m_parentMenu.insert(a, parent);
            }
            break;
        }
        a->setObjectName(id);
        m_actions.insert(id, a);
        if (c.startsDisabled)
            a->setEnabled(false);
    }

    // Shortcuts work while the window has the focus anywhere, the table included, but not
    // for an item whose menu is disabled (eventFilter).
    for (QAction *a : std::as_const(m_actions)) {
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
        if (!a->shortcut().isEmpty())
            a->installEventFilter(this);
    }
}

void MainActions::buildToolBar(QMainWindow *window)
{
    m_toolBar = window->addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QLatin1String id : toolBarLayout()) {
        if (id.isEmpty()) {
            m_toolBar->addSeparator();
            continue;
        }
        const CommandSpec &c = spec(id, "the toolbar names");
        QAction *a = m_actions.value(QString(id));
        a->setIcon(appIcon(QString::fromLatin1(c.icon)));
        a->setToolTip(QString::fromLatin1(c.hint));
        m_toolBar->addAction(a);
    }
}

bool MainActions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        if (auto *a = qobject_cast<QAction *>(watched)) {
            // Climbs from the item through its submenus to the top menu and swallows the key if
            // one of them is disabled. Ctrl+A shows why: kSelectAll does not follow the table
            // itself, but its menu does, so with the table hidden the item may be enabled and the
            // key must still do nothing. An action without a parent menu skips the loop.
            for (QMenu *m = m_parentMenu.value(a); m; m = m_parentMenu.value(m->menuAction())) {
                if (!m->menuAction()->isEnabled())
                    return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainActions::wire(const QString &id, std::function<void()> run)
{
    const CommandSpec &c = spec(id, "wiring");
    if (!isRunnable(c))
        qFatal("Songrove: wiring the menu \"%s\", which is no command", qPrintable(id));
    if (listedAsNotBuilt(id))
        qFatal("Songrove: wiring \"%s\", which the command table lists as not built yet",
               qPrintable(id));
    if (m_wired.contains(id))
        qFatal("Songrove: wiring \"%s\" a second time", qPrintable(id));
    m_wired.insert(id);
    QAction *a = m_actions.value(id);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    // A command that follows the table takes the state last given to applyCommandState(). Of the
    // others, kAbout is enabled at once, while kUndoRenaming stays disabled until
    // setCommandEnabled() is called for it.
    a->setEnabled(c.followsTable ? m_tableShown : !c.startsDisabled);
}

QStringList MainActions::unwired() const
{
    QStringList ids;
    for (const CommandSpec &c : commandTable()) {
        if (isRunnable(c) && !m_wired.contains(QString(c.id)))
            ids << QString(c.id);
    }
    // Sorted as text, not by number: "N10" comes before "N4".
    ids.sort();
    return ids;
}

void MainActions::setCommandEnabled(const QString &id, bool enabled)
{
    const CommandSpec &c = spec(id, "enabling");
    // Enabling a command that is not wired leaves it disabled, and the request is not remembered.
    // Menus need no wiring and take the state as given.
    m_actions.value(id)->setEnabled(enabled && (!isRunnable(c) || m_wired.contains(id)));
}

void MainActions::applyCommandState(bool tableShown)
{
    // Kept for wire(), which reads it for commands wired after this call.
    m_tableShown = tableShown;
    for (const CommandSpec &c : commandTable()) {
        // This overrides an earlier setCommandEnabled() on the same id, so a state that differs
        // from the table's, such as kRenameMenu enabled with the table hidden, has to be set again
        // afterwards.
        if (c.followsTable)
            setCommandEnabled(c.id, tableShown);
    }
}

} // namespace songrove
