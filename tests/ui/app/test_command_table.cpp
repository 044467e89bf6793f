// The command table: every command wired or listed as not built, the menus and the toolbar
// built from the table alone, and wiring a wrong id stopping the program.
#include "ui_test_support.h"

#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSet>
#include <QToolBar>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The child process of wrongWiringStopsTheProgram: wires what the variable names.
constexpr char kWireVariable[] = "SONGROVE_TEST_WIRE";

bool listed(const QString &id)
{
    for (QLatin1String n : notBuiltYet()) {
        if (n == id)
            return true;
    }
    return false;
}

// The menus as built, one line an entry: "parent/id caption", separators as "parent/-".
void describeMenu(const QMenu *menu, QStringList &out)
{
    // Depth first: a submenu's own line comes out before the lines of its items, which carry the
    // submenu's object name as their parent.
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            out << menu->objectName() + QStringLiteral("/-");
            continue;
        }
        // Menu texts may carry a key after a tab; section 0 keeps only the caption, so
        // "Open\tCtrl+O" becomes "Open".
        out << menu->objectName() + QLatin1Char('/') + a->objectName() + QLatin1Char(' ')
                + a->text().section(QLatin1Char('\t'), 0, 0);
        if (a->menu())
            describeMenu(a->menu(), out);
    }
}

} // namespace

// The same executable plays two parts. Run normally, it checks the table against the built window;
// started by wrongWiringStopsTheProgram with kWireVariable set, it does one wrong wiring in
// initTestCase and is expected to die there.
class TestCommandTable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_serial = 0;
    // Each call gives a new path, "s1/prop.dat", then "s2/prop.dat", so no test starts from
    // settings another one left.
    QString freshSettings()
    {
        return m_dir.filePath(QStringLiteral("s%1/prop.dat").arg(++m_serial));
    }

private slots:
    void initTestCase()
    {
        // QtTest runs initTestCase before whichever test function was chosen, so the child gets
        // here first.
        if (qEnvironmentVariableIsSet(kWireVariable)) {
            // The child: wiring stops the program before the test can end.
            TestApp app(freshSettings());
            app.main->actions()->wire(qEnvironmentVariable(kWireVariable), [] {});
            // Reached only if wire() returns. The child then ends with a normal exit, which the
            // parent's CrashExit comparison rejects.
            QFAIL("wiring did not stop the program");
        }
        QVERIFY(m_dir.isValid());
    }

    void tableIsConsistent()
    {
        QSet<QString> ids;
        for (const CommandSpec &c : commandTable()) {
            const QString id = c.id;
            QVERIFY2(!ids.contains(id), qPrintable(id));
            ids.insert(id);
            if (!c.parent.isEmpty()) {
                // A menu comes before its items.
                const CommandSpec *parent = findCommand(c.parent);
                // ids holds only the entries passed so far, so a parent that exists but stands
                // further down the table fails here.
                QVERIFY2(parent && ids.contains(QString(c.parent)), qPrintable(id));
                QVERIFY(parent->kind == CommandKind::Menu || parent->kind == CommandKind::Popup);
            }
            // An entry that shows another command's key must have none itself, and the command it
            // points to must have one.
            if (!c.showsKeyOf.isEmpty()) {
                const CommandSpec *owner = findCommand(c.showsKeyOf);
                QVERIFY2(owner && owner->key.key() != Qt::Key_unknown, qPrintable(id));
                QVERIFY2(c.key.key() == Qt::Key_unknown, qPrintable(id));
            }
        }
        for (QLatin1String id : notBuiltYet()) {
            const CommandSpec *c = findCommand(id);
            QVERIFY2(c && isRunnable(*c), qPrintable(QString(id)));
        }
        for (QLatin1String id : toolBarLayout()) {
            // An empty id marks a separator in the layout, not a command.
            if (id.isEmpty())
                continue;
            const CommandSpec *c = findCommand(id);
            // The icon and hint are required here because menusAndToolbarComeFromTheTable reads
            // both from each button.
            QVERIFY2(c && isRunnable(*c) && c->icon && c->hint, qPrintable(QString(id)));
        }
    }

    // Once every window exists, each menu item and button is wired or listed as not built
    // yet, never both; listed ones are disabled.
    void everyCommandIsWiredOrListedAsNotBuilt()
    {
        TestApp app(freshSettings());
        MainActions *actions = app.main->actions();
        for (const CommandSpec &c : commandTable()) {
            if (!isRunnable(c))
                continue;
            const QString id = c.id;
            // On two bools, != is an exclusive or: wired and listed fails, and so does neither.
            QVERIFY2(actions->isWired(id) != listed(id),
                     qPrintable(id
                                + (listed(id) ? QStringLiteral(" is listed and wired")
                                              : QStringLiteral(" is neither wired nor listed"))));
            if (listed(id))
                QVERIFY2(!actions->action(id)->isEnabled(), qPrintable(id));
        }
        QStringList unwired;
        for (QLatin1String id : notBuiltYet())
            unwired << QString(id);
        unwired.sort();
        // Only the expected list is sorted here, so unwired() has to return its ids in sorted
        // order.
        QCOMPARE(actions->unwired(), unwired);
    }

    void menusAndToolbarComeFromTheTable()
    {
        TestApp app(freshSettings());
        MainActions *actions = app.main->actions();

        QStringList expected;
        QStringList built;
        for (const CommandSpec &c : commandTable()) {
            const QString id = c.id;
            // Entries without a parent never go into expected. Of these, only the Menu kind
            // belongs on the bar; a Popup is reached through actions instead.
            if (c.parent.isEmpty()) {
                if (c.kind == CommandKind::Menu)
                    built << QStringLiteral("bar/") + id + QLatin1Char(' ')
                            + QString::fromUtf8(c.caption);
                continue;
            }
            if (c.separatorBefore)
                expected << QString(c.parent) + QStringLiteral("/-");
            expected << QString(c.parent) + QLatin1Char('/') + id + QLatin1Char(' ')
                    + QString::fromUtf8(c.caption);
        }
        // The same lines in the menus' order: each menu's items follow the menu's line.
        QStringList bar;
        QStringList items;
        for (const QAction *top : app.main->menuBar()->actions()) {
            bar << QStringLiteral("bar/") + top->objectName() + QLatin1Char(' ') + top->text();
            describeMenu(top->menu(), items);
        }
        // The two popups do not hang on the menu bar, so the loop above misses them.
        describeMenu(actions->windowPopup(), items);
        describeMenu(actions->tablePopup(), items);
        QCOMPARE(bar, built);
        QStringList sortedItems = items;
        QStringList sortedExpected = expected;
        // The table's order and the depth-first walk may differ, so sorted copies only prove that
        // both hold the same lines, duplicates included. The loop below checks the order inside
        // each menu.
        sortedItems.sort();
        sortedExpected.sort();
        QCOMPARE(sortedItems, sortedExpected);
        // Within each menu, the table's order.
        for (const CommandSpec &c : commandTable()) {
            if (c.kind != CommandKind::Menu && c.kind != CommandKind::Popup)
                continue;
            const QMenu *menu = actions->menu(c.id);
            QVERIFY2(menu, c.id.data());
            QStringList inMenu;
            describeMenu(menu, inMenu);
            QStringList direct;
            for (const QString &line : inMenu) {
                // describeMenu also lists the submenus' items; the prefix keeps this menu's own
                // lines. The slash matters: "N1/" does not match a line of "N10".
                if (line.startsWith(menu->objectName() + QLatin1Char('/')))
                    direct << line;
            }
            QStringList fromTable;
            for (const QString &line : expected) {
                if (line.startsWith(menu->objectName() + QLatin1Char('/')))
                    fromTable << line;
            }
            QCOMPARE(direct, fromTable);
        }

        // Keys, shown keys and the check-all toggle as the entries say.
        for (const CommandSpec &c : commandTable()) {
            // No entry is skipped, so menus and popups need an action under their id as well.
            QAction *a = actions->action(c.id);
            QVERIFY2(a, c.id.data());
            QCOMPARE(a->objectName(), QString(c.id));
            // Key_unknown is the table's mark for "no key", while an action without a shortcut has
            // an empty sequence, so the one is turned into the other before comparing.
            const QKeySequence key = c.key.key() == Qt::Key_unknown ? QKeySequence()
                                                                    : QKeySequence(c.key);
            QCOMPARE(a->shortcut(), key);
            QCOMPARE(a->isCheckable(), c.checkable);
        }

        QStringList toolbar;
        // Separators become empty strings, the form they have in toolBarLayout(), so their
        // positions are compared too.
        for (const QAction *a : actions->toolBar()->actions())
            toolbar << (a->isSeparator() ? QString() : a->objectName());
        QStringList layout;
        for (QLatin1String id : toolBarLayout())
            layout << QString(id);
        QCOMPARE(toolbar, layout);
        for (const QAction *a : actions->toolBar()->actions()) {
            if (a->isSeparator())
                continue;
            const CommandSpec *c = findCommand(a->objectName());
            QCOMPARE(a->toolTip(), QString::fromLatin1(c->hint));
            QVERIFY(!a->icon().isNull());
        }

        // No action of the window outside the table.
        for (const QAction *a : static_cast<QWidget *>(app.main)->actions()) {
            QVERIFY2(findCommand(a->objectName()), qPrintable(a->objectName()));
        }
    }

    // A misspelled id, a menu, a command listed as not built and a second wiring each
    // stop the program at start-up, naming the id.
    void wrongWiringStopsTheProgram_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown") << QStringLiteral("N4x");
        QTest::newRow("menu") << QString(cmd::kSortMenu);
        // This row relies on kNewScan being wired by the time TestApp is constructed, so that the
        // child's call is the second one.
        QTest::newRow("wired already") << QString(cmd::kNewScan);
        // front() needs a non-empty list, so the row is left out once every command is built.
        if (!notBuiltYet().empty())
            QTest::newRow("not built yet") << QString(notBuiltYet().front());
    }

    void wrongWiringStopsTheProgram()
    {
        QFETCH(QString, id);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWireVariable), id);
        // The child needs no display of its own with this platform plugin.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        // readAll() reads standard output by default; merging brings in standard error, where Qt's
        // fatal messages normally go.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Without -nocrashhandler QtTest would catch the signal itself. Naming one test function
        // keeps the child from running the whole suite should wiring return.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-nocrashhandler"), QStringLiteral("tableIsConsistent")});
        QVERIFY(child.waitForFinished(60000));
        // An ordinary exit, even with an error code, does not count: the process must have been
        // ended by a crash or abort.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QString err = QString::fromUtf8(child.readAll());
        // The id is looked for with its quotation marks, as in "N4x", so a longer word that merely
        // contains it does not pass.
        QVERIFY2(err.contains(QLatin1Char('"') + id + QLatin1Char('"')), qPrintable(err));
    }
};

QTEST_MAIN(TestCommandTable)
#include "test_command_table.moc"
