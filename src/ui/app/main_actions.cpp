#include "ui/app/main_actions.h"

#include "ui/app/resources.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace songrove {

namespace {

// Commands whose work another subsystem attaches (wire()); disabled until then.
const QStringList &laterCommands()
{
    static const QStringList names = {
        QStringLiteral("N21"), QStringLiteral("N22"), QStringLiteral("N27"),
        QStringLiteral("N51"), QStringLiteral("N28"), QStringLiteral("Excel3"),
        QStringLiteral("Word1"), QStringLiteral("N26"), QStringLiteral("Excel2"),
        QStringLiteral("N12"), QStringLiteral("N13"), QStringLiteral("N46"),
        QStringLiteral("N47"), QStringLiteral("N52"), QStringLiteral("N53"),
        QStringLiteral("N54"), QStringLiteral("N55"), QStringLiteral("N49"),
        QStringLiteral("N16"), QStringLiteral("N20"), QStringLiteral("N58"),
        QStringLiteral("N5"), QStringLiteral("N6"), QStringLiteral("N33"),
        QStringLiteral("N35"), QStringLiteral("N36"), QStringLiteral("ToolButton10"),
        QStringLiteral("ToolButton17"),
    };
    return names;
}

} // namespace

const QStringList &MainActions::tableCommands()
{
    static const QStringList names = {
        // menu items and submenus
        QStringLiteral("N29"), QStringLiteral("N9"), QStringLiteral("N22"),
        QStringLiteral("N27"), QStringLiteral("N51"), QStringLiteral("N28"),
        QStringLiteral("N23"), QStringLiteral("N11"), QStringLiteral("N47"),
        QStringLiteral("N48"), QStringLiteral("N17"), QStringLiteral("N37"),
        // toolbar buttons (3, 6, 8, 9, 10, 12, 14, 15, 16, 17, 20, 25, 26); the others
        // share their menu item's action
        QStringLiteral("Excel3"), QStringLiteral("Word1"), QStringLiteral("ToolButton10"),
        QStringLiteral("N26"), QStringLiteral("N52"), QStringLiteral("N54"),
        QStringLiteral("ToolButton17"), QStringLiteral("N49"), QStringLiteral("ToolButton25"),
        QStringLiteral("N38"),
    };
    return names;
}

MainActions::MainActions(QMainWindow *window) : QObject(window)
{
    for (const QString &name : laterCommands())
        m_unwired.insert(name);
    buildMenus(window);
    buildToolBar(window);
    for (const QString &name : laterCommands()) {
        if (QAction *a = action(name))
            a->setEnabled(false);
    }
    // Disabled at start in any case; the search enables them.
    m_actions.value(QStringLiteral("N53"))->setEnabled(false);
    m_actions.value(QStringLiteral("N55"))->setEnabled(false);
}

QAction *MainActions::action(const QString &name) const
{
    return m_actions.value(name, nullptr);
}

QMenu *MainActions::menu(const QString &name) const
{
    return m_menus.value(name, nullptr);
}

QAction *MainActions::add(const QString &name, const QString &caption, const QKeySequence &key,
                          const QString &shownKey)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    if (!shownKey.isEmpty()) {
        // The key belongs to another command (Qt fires neither on an ambiguous shortcut):
        // only its text is shown here.
        a->setText(caption + QLatin1Char('\t') + shownKey);
    }
    m_actions.insert(name, a);
    return a;
}

QMenu *MainActions::addMenu(QMenu *parentMenu, const QString &name, const QString &caption)
{
    auto *m = parentMenu ? parentMenu->addMenu(caption) : new QMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m_menus.insert(name, m);
    m_actions.insert(name, m->menuAction());
    return m;
}

void MainActions::buildMenus(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    auto top = [&](const QString &name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m_menus.insert(name, m);
        m_actions.insert(name, m->menuAction());
        return m;
    };
    const QString ctrlP = QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText);
    const QString ctrlAltT =
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T).toString(QKeySequence::NativeText);

    QMenu *file = top(QStringLiteral("N2"), QStringLiteral("&File"));
    file->addAction(add(QStringLiteral("N4"), QStringLiteral("&New scan..."), Qt::CTRL | Qt::Key_N));
    file->addAction(add(QStringLiteral("N8"), QStringLiteral("&Open list file..."), Qt::CTRL | Qt::Key_O));
    file->addAction(add(QStringLiteral("N21"), QStringLiteral("O&pen list as text...")));
    file->addSeparator();
    file->addAction(add(QStringLiteral("N29"), QStringLiteral("&Save list"), Qt::CTRL | Qt::Key_S));
    file->addAction(add(QStringLiteral("N9"), QStringLiteral("Save list &as...")));
    file->addAction(add(QStringLiteral("N22"), QStringLiteral("Save list as &text...")));
    file->addAction(add(QStringLiteral("N27"), QStringLiteral("Save as &Ms Word document...")));
    file->addSeparator();
    file->addAction(add(QStringLiteral("N51"), QStringLiteral("&Print (text)"), Qt::CTRL | Qt::Key_P));
    file->addAction(add(QStringLiteral("N28"), QStringLiteral("П&ечать из Ms Word (текст)")));
    file->addSeparator();
    QMenu *exportTo = addMenu(file, QStringLiteral("N23"), QStringLiteral("&Export to"));
    exportTo->addAction(add(QStringLiteral("Excel3"), QStringLiteral("Ms &Excel"), Qt::CTRL | Qt::ALT | Qt::Key_E));
    exportTo->addAction(add(QStringLiteral("Word1"), QStringLiteral("Ms &Word"), Qt::CTRL | Qt::ALT | Qt::Key_W));
    exportTo->addAction(add(QStringLiteral("N26"), QStringLiteral("Text file"), Qt::CTRL | Qt::ALT | Qt::Key_T));
    file->addAction(add(QStringLiteral("Excel2"), QStringLiteral("&Import from MS Excel file"), Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    QMenu *rename = addMenu(file, QStringLiteral("N11"), QStringLiteral("&Rename files"));
    rename->addAction(add(QStringLiteral("N12"), QStringLiteral("From column of &name of file")));
    rename->addAction(add(QStringLiteral("N13"), QStringLiteral("&Complex renaming...")));
    rename->addAction(add(QStringLiteral("N46"), QStringLiteral("&Clever renaming...")));
    file->addAction(add(QStringLiteral("N47"), QStringLiteral("Copy files to &another folder..."), Qt::Key_F5));
    file->addSeparator();
    file->addAction(add(QStringLiteral("N10"), QStringLiteral("&Exit")));

    QMenu *search = top(QStringLiteral("N48"), QStringLiteral("S&earch"));
    search->addAction(add(QStringLiteral("N52"), QStringLiteral("&Find..."), Qt::CTRL | Qt::Key_F));
    search->addAction(add(QStringLiteral("N53"), QStringLiteral("Search &again"), Qt::Key_F3));
    search->addAction(add(QStringLiteral("N54"), QStringLiteral("Find and &check..."), Qt::CTRL | Qt::Key_C));
    search->addAction(add(QStringLiteral("N55"), QStringLiteral("Find and check a&gain"), Qt::CTRL | Qt::Key_F3));
    search->addSeparator();
    search->addAction(add(QStringLiteral("N49"), QStringLiteral("Find &different files..."), Qt::CTRL | Qt::Key_R));

    QMenu *options = top(QStringLiteral("N14"), QStringLiteral("&Options"));
    options->addAction(add(QStringLiteral("N15"), QStringLiteral("Of &scan")));
    options->addAction(add(QStringLiteral("N16"), QStringLiteral("&General options"), Qt::SHIFT | Qt::CTRL | Qt::Key_F11));

    QMenu *table = top(QStringLiteral("N17"), QStringLiteral("&Table"));
    table->addAction(add(QStringLiteral("N25"), QStringLiteral("Sellect &All"), Qt::CTRL | Qt::Key_A));
    table->addAction(add(QStringLiteral("N56"), QStringLiteral("&Invert selection"), Qt::CTRL | Qt::Key_I));
    table->addAction(add(QStringLiteral("N19"), QStringLiteral("&Add row")));
    table->addSeparator();
    table->addAction(add(QStringLiteral("N20"), QStringLiteral("&Export to text"), {}, ctrlAltT));
    table->addAction(add(QStringLiteral("N58"), QStringLiteral("&Play file"), {}, ctrlP));

    QMenu *sort = top(QStringLiteral("N37"), QStringLiteral("&Sort"));
    sort->addAction(add(QStringLiteral("N38"), QStringLiteral("&Name")));
    sort->addAction(add(QStringLiteral("N39"), QStringLiteral("&Location")));
    sort->addAction(add(QStringLiteral("N45"), QStringLiteral("Name of &song or singer")));
    sort->addAction(add(QStringLiteral("N40"), QStringLiteral("Column \"&Author of words\"")));
    sort->addAction(add(QStringLiteral("N41"), QStringLiteral("Column \"&Composer\"")));
    sort->addAction(add(QStringLiteral("N42"), QStringLiteral("Column \"&Made by...\"")));
    sort->addAction(add(QStringLiteral("N43"), QStringLiteral("&Size"), Qt::Key_F11));
    sort->addAction(add(QStringLiteral("N44"), QStringLiteral("&Date and time"), Qt::Key_F12));

    QMenu *help = top(QStringLiteral("N18"), QStringLiteral("&Help"));
    help->addAction(add(QStringLiteral("N5"), QStringLiteral("&About...")));
    help->addAction(add(QStringLiteral("N6"), QStringLiteral("Songrove &Help"), Qt::Key_F1));

    // The window's own pop-up menu.
    m_windowPopup = new QMenu(window);
    m_windowPopup->setObjectName(QStringLiteral("PopupMenu1"));
    m_windowPopup->addAction(add(QStringLiteral("N34"), QStringLiteral("&New scan")));
    m_windowPopup->addAction(add(QStringLiteral("N33"), QStringLiteral("&Help")));

    // The table's pop-up menu.
    m_tablePopup = new QMenu(window);
    m_tablePopup->setObjectName(QStringLiteral("PopupMenu2"));
    m_tablePopup->addAction(add(QStringLiteral("N35"), QStringLiteral("Play file")));
    m_tablePopup->addAction(add(QStringLiteral("N36"), QStringLiteral("Play all files")));

    // Shortcuts work while the window has the focus anywhere, the table included, but not
    // for an item whose menu is disabled.
    for (QMenu *m : std::as_const(m_menus)) {
        for (QAction *a : m->actions()) {
            if (!a->isSeparator())
                m_parentMenu.insert(a, m);
        }
    }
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

    add(QStringLiteral("ToolButton10"), QStringLiteral("Rename..."));
    add(QStringLiteral("ToolButton17"), QStringLiteral("Play select file"));
    QAction *checkAll = add(QStringLiteral("ToolButton25"), QStringLiteral("Check all"));
    checkAll->setCheckable(true);

    struct Button {
        const char *action;
        const char *icon;
        const char *hint;
    };
    static const Button buttons[] = {
        {"N4", "new_scan", "New scan"},
        {"N8", "open_list", "Open list file"},
        {"N29", "save_list", "Save list file"},
        {"Excel2", "import_excel", "Import information from Ms Excel file (*.xls)"},
        {nullptr, nullptr, nullptr},
        {"N51", "print", "Print (text)"},
        {nullptr, nullptr, nullptr},
        {"Excel3", "export_excel", "Export to Ms Excel"},
        {"Word1", "export_word", "Export to Ms Word"},
        {"N26", "export_text", "Export to text"},
        {nullptr, nullptr, nullptr},
        {"ToolButton10", "rename", "Rename..."},
        {"N47", "copy_files", "Move to another folder"},
        {nullptr, nullptr, nullptr},
        {"N52", "find", "Find"},
        {"N54", "find_check", "Find and check"},
        {"N49", "different", "Find different (not the same) files in your collection"},
        {nullptr, nullptr, nullptr},
        {"ToolButton17", "play", "Play select file"},
        {nullptr, nullptr, nullptr},
        {"ToolButton25", "check_all", "Check all"},
        {nullptr, nullptr, nullptr},
        {"N38", "sort_name", "Sort by name"},
        {nullptr, nullptr, nullptr},
        {"N6", "help", "Help"},
    };
    for (const Button &b : buttons) {
        if (!b.action) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction *a = m_actions.value(QString::fromLatin1(b.action));
        a->setIcon(appIcon(QString::fromLatin1(b.icon)));
        a->setToolTip(QString::fromLatin1(b.hint));
        m_toolBar->addAction(a);
    }
    window->addAction(checkAll);
}

bool MainActions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        if (auto *a = qobject_cast<QAction *>(watched)) {
            for (QMenu *m = m_parentMenu.value(a); m; m = m_parentMenu.value(m->menuAction())) {
                if (!m->menuAction()->isEnabled())
                    return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainActions::wire(const QString &name, std::function<void()> run)
{
    QAction *a = action(name);
    if (!a)
        return;
    m_unwired.remove(name);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
}

QStringList MainActions::unwired() const
{
    QStringList names = m_unwired.values();
    names.sort();
    return names;
}

void MainActions::setCommandEnabled(const QString &name, bool enabled)
{
    if (QAction *a = action(name))
        a->setEnabled(enabled && !m_unwired.contains(name));
}

void MainActions::applyCommandState(bool tableShown)
{
    for (const QString &name : tableCommands())
        setCommandEnabled(name, tableShown);
}

} // namespace songrove
