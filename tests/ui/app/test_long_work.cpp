// A long command in the main window: the busy cursor while it works, the progress bar over
// the status bar once it has taken its time, the window repainted meanwhile, and
// everything as before once it is done.
#include "ui_test_support.h"

#include "core/listfile/list_commands.h"
#include "ui/app/command_table.h"
#include "ui/app/long_work.h"
#include "ui/app/start_assistant.h"
#include "ui/common/desktop_opener.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QStatusBar>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// A list of n made-up songs, none of them on disk. The remainders spread the rows over 40 folders
// and 300 singers: row 41 gets folder 1 and Singer 41, row 3000 gets folder 0, Singer 0 and size
// 23000.
Catalogue rows(int n)
{
    Catalogue c;
    c.setRowCount(n);
    for (int r = 1; r <= n; ++r) {
        c.setCell(Column::Name, r, QStringLiteral("Song %1.kar").arg(r));
        c.setCell(Column::Location, r, QStringLiteral("/music/folder %1/").arg(r % 40));
        c.setCell(Column::SongName, r, QStringLiteral("Песня номер %1").arg(r));
        c.setCell(Column::Singer, r, QStringLiteral("Singer %1").arg(r % 300));
        c.setCell(Column::Size, r, QString::number(20000 + r));
    }
    return c;
}

// Keeps the path of the exported workbook, which the test then feeds to the import.
struct RecordingOpener final : DesktopOpener {
    QStringList opened;
    bool open(const QString &path) override
    {
        opened << path;
        return true;
    }
};

// What the window looked like each time the work repainted it.
struct Seen {
    // Counts the paintings under the wait cursor. The flags below stay set once one such painting
    // had the state, so they need not have been true at the same moment.
    int looks = 0;
    bool busyCursor = false;
    bool barShown = false;
    bool statusBarHidden = false;
};

// Watches the main window's paintings while the work runs.
class Watcher final : public QObject
{
public:
    // The window must outlive the watcher, which holds a reference to it and takes its filter off
    // again in the destructor.
    explicit Watcher(TForm4 &main) : m_main(main) { m_main.installEventFilter(this); }
    ~Watcher() override { m_main.removeEventFilter(this); }
    Seen seen() const { return m_seen; }

protected:
    // Runs before the window gets the event. Passing on the result of the base class, which is
    // false, lets the painting go ahead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_main && event->type() == QEvent::Paint) {
            // Null when no override cursor is set. Paintings without the wait cursor are left out,
            // so the record speaks of the work and not of the idle window.
            const QCursor *cursor = QApplication::overrideCursor();
            if (cursor && cursor->shape() == Qt::WaitCursor) {
                ++m_seen.looks;
                m_seen.busyCursor = true;
                m_seen.barShown |= m_main.progressBar()->isVisible();
                m_seen.statusBarHidden |= !m_main.statusBar()->isVisible();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm4 &m_main;
    Seen m_seen;
};

} // namespace

// Each test writes a list, puts a Watcher on the window just before a command, reads what it saw
// right after, and lets verifyIdle() check that cursor and bars are back. The commands finish
// inside the call, so nothing waits between command and check. The timing of LongWork belongs to
// no single window, hence init() and cleanup() around each test.
class TestLongWork : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Gives each application its own settings folder, s1, s2 and so on, so that settings saved by
    // one are not read by the next.
    int m_serial = 0;

    std::unique_ptr<TestApp> startedApp()
    {
        auto app = std::make_unique<TestApp>(
            m_dir.filePath(QStringLiteral("s%1/prop.dat").arg(++m_serial)));
        app->start();
        app->shell->startAssistant()->CancelClick();
        // Painted only once it is on the screen.
        if (!QTest::qWaitForWindowExposed(app->main))
            qWarning("the main window is not shown");
        return app;
    }

    // The window as it stands when no work runs.
    static void verifyIdle(TForm4 &main)
    {
        // Override cursors are stacked, so one left over means that the work set more of them than
        // it took back.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!main.progressBar()->isVisible());
        QVERIFY(main.statusBar()->isVisible());
        QVERIFY(main.isVisible());
    }

private slots:
    void init()
    {
        // Shown at once and repainted at every step: the work of a test is short.
        LongWork::setTiming({0, 0});
    }
    // Called after a failed test too, so a timing set by a test does not outlast it.
    void cleanup() { LongWork::setTiming({}); }

    void openListShowsTheWaitAndTheProgress()
    {
        auto app = startedApp();
        const QString list = m_dir.filePath(QStringLiteral("list.sgl"));
        Catalogue collection = rows(3000);
        QVERIFY(listfile::writeListFile(collection, list).ok());

        Watcher watcher(*app->main);
        app->dialogs.queueFile(list);
        app->main->OpenListFile();
        const Seen seen = watcher.seen();
        // More than one painting shows that the window was repainted as the work went on, not just
        // once at its start.
        QVERIFY(seen.looks > 1);
        QVERIFY(seen.busyCursor);
        QVERIFY(seen.barShown);
        QVERIFY(seen.statusBarHidden);

        verifyIdle(*app->main);
        QCOMPARE(app->catalogue().rowCount(), 3000);
        QCOMPARE(app->catalogue().cell(Column::SongName, 3000), QStringLiteral("Песня номер 3000"));
        QCOMPARE(app->main->progressBar()->maximum(), 100); // the scan's bar as it was
    }

    void aShortCommandShowsNoBar()
    {
        // Replaces the timing from init(): with 60000 as the delay, the bar is not due before the
        // work ends. The wait cursor does not hang on that delay and has to be seen all the same.
        LongWork::setTiming({60000, 0});
        auto app = startedApp();
        const QString list = m_dir.filePath(QStringLiteral("short.sgl"));
        Catalogue collection = rows(200);
        QVERIFY(listfile::writeListFile(collection, list).ok());
        Watcher watcher(*app->main);
        app->dialogs.queueFile(list);
        app->main->OpenListFile();
        const Seen seen = watcher.seen();
        QVERIFY(seen.busyCursor);
        QVERIFY(!seen.barShown);
        verifyIdle(*app->main);
    }

    void exportAndImportShowTheWaitAndTheProgress()
    {
        RecordingOpener opener;
        setDesktopOpener(&opener);
        auto app = startedApp();
        const QString list = m_dir.filePath(QStringLiteral("office.sgl"));
        Catalogue collection = rows(2000);
        QVERIFY(listfile::writeListFile(collection, list).ok());
        app->dialogs.queueFile(list);
        app->main->OpenListFile();
        app->main->FormActivate();
        // Drops what was told while opening, since the messages have to be empty at the end.
        app->dialogs.clear();

        {
            // The block takes this watcher off before verifyIdle() and lets the import below start
            // with a blank record.
            Watcher watcher(*app->main);
            app->main->action(cmd::kExportExcel)->trigger();
            const Seen seen = watcher.seen();
            QVERIFY(seen.busyCursor);
            QVERIFY(seen.barShown);
        }
        verifyIdle(*app->main);
        QCOMPARE(opener.opened.size(), 1);

        {
            Watcher watcher(*app->main);
            app->dialogs.queueFile(opener.opened.first());
            app->main->action(cmd::kImportExcel)->trigger();
            const Seen seen = watcher.seen();
            QVERIFY(seen.busyCursor);
            QVERIFY(seen.barShown);
        }
        verifyIdle(*app->main);
        QCOMPARE(app->catalogue().rowCount(), 2000);
        QVERIFY(app->dialogs.messages().isEmpty());
        setDesktopOpener(nullptr);
    }

    void renamingAndItsUndoShowTheWaitAndTheProgress()
    {
        // Set before the program starts, so that the journal the undo reads lies in the temporary
        // folder.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        // The slash belongs to the cell: location and name are put together as they are to make
        // the path, as in the loop below.
        const QString folder = m_dir.filePath(QStringLiteral("songs")) + u'/';
        QVERIFY(QDir().mkpath(folder));
        constexpr int kFiles = 500;
        Catalogue collection = rows(kFiles);
        for (int r = 1; r <= kFiles; ++r) {
            // Opening for writing is enough to create the file. The songs stay empty, as the
            // renaming tested here goes by the names.
            QFile song(folder + collection.cell(Column::Name, r));
            QVERIFY(song.open(QIODevice::WriteOnly));
            collection.setCell(Column::Location, r, folder);
        }
        auto app = startedApp();
        const QString list = m_dir.filePath(QStringLiteral("songs.sgl"));
        QVERIFY(listfile::writeListFile(collection, list).ok());
        app->dialogs.queueFile(list);
        app->main->OpenListFile();
        app->main->FormActivate();
        // Changed in the window's table after the list was opened, so the files on disk keep the
        // names Song 1.kar to Song 500.kar until the command runs.
        for (int r = 1; r <= kFiles; ++r)
            app->catalogue().setCell(Column::Name, r, QStringLiteral("renamed %1.kar").arg(r));

        // The order counts: the undo takes back what the first round renamed. Both rounds get a
        // new watcher, so the paintings of one cannot pass for those of the other.
        for (const QLatin1String command : {cmd::kRenameFromNameColumn, cmd::kUndoRenaming}) {
            Watcher watcher(*app->main);
            app->main->action(command)->trigger();
            const Seen seen = watcher.seen();
            QVERIFY(seen.busyCursor);
            QVERIFY(seen.barShown);
            verifyIdle(*app->main);
            QVERIFY(app->dialogs.messages().isEmpty());
        }
        QVERIFY(QFile::exists(folder + QStringLiteral("Song 1.kar"))); // given back
    }
};

QTEST_MAIN(TestLongWork)
#include "test_long_work.moc"
