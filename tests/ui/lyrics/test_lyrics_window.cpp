// The lyrics in the program: the pane that follows the cursor and is remembered across
// runs, the index filled in the background after Open list file, and Find in lyrics
// marking the rows a plain scan of the files finds.
#include "ui/app/ui_test_support.h"

#include "core/listfile/list_file.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/lyrics_index.h"
#include "core/lyrics/messages.h"
#include "core/lyrics/pane_settings.h"
#include "core/lyrics/word_folding.h"
#include "core/settings/settings_file.h"
#include "fixtures/lyrics_songs.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/start_assistant.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/lyrics/lyrics_commands.h"
#include "ui/lyrics/lyrics_find_dialog.h"
#include "ui/lyrics/lyrics_pane.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace songrove;
using namespace songrove::fixtures;
using namespace songrove::testing;

namespace {

// Number of song files that really get written. The list has one row more, so row kSongs + 1,
// which is 41, is the row whose file does not exist, and row kSongs is the last one with lyrics to
// read.
constexpr int kSongs = 40;

// The program started on a given settings file, past the start assistant and ready for a test. The
// two pointers are looked up in the main window once it runs and are not owned here.
struct LyricsApp : TestApp {
    explicit LyricsApp(const QString &settingsFile) : TestApp(settingsFile)
    {
        start();
        shell->startAssistant()->CancelClick();
        settleActivation(main);
        // Messages from the start are dropped, so that a test comparing dialogs.messages() sees
        // just what it caused itself.
        dialogs.clear();
        commands = main->findChild<LyricsCommands *>();
        pane = commands->pane();
    }

    QAction *command(QLatin1String id) const { return main->action(id); }
    // The column comes first, then the row, and rows count from 1.
    void moveTo(int row) { main->table()->setCursorCell(1, row); }
    QString numberCell(int row) { return catalogue().cell(Column::Number, row); }

    LyricsCommands *commands = nullptr;
    LyricsPane *pane = nullptr;
};

} // namespace

// The tests share one folder of songs, one saved list and one cache folder, all made once in
// initTestCase. What a user could change, the settings, gets a new folder for each test run
// instead. Expected results come from reading the song files directly, without the index, so an
// error in the index cannot hide in both sides of a comparison.
class TestLyricsWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_cache;
    QStringList m_files;
    QString m_list;
    // Number of the last settings folder handed out; see freshSettings.
    int m_serial = 0;

    // Gives a path in a folder not used before: s1/prop.dat, then s2/prop.dat. The folder has to
    // differ, not just the file name, because the pane keeps its own settings file beside prop.dat
    // and a shared folder would carry its choice into the next test.
    QString freshSettings()
    {
        return m_dir.filePath(QStringLiteral("s%1/prop.dat").arg(++m_serial));
    }
    // The row counts from 1 and m_files from 0, so row 3 reads m_files[2]. The lyrics are used
    // without a check, so the row must be one whose file has them, which leaves out row kSongs +
    // 1.
    QString lyricsOf(int row) const
    {
        return lyrics::readLyricsFile(m_files[row - 1]).lyrics->text;
    }
    // The rows a plain scan of the files finds.
    QList<int> plainScan(const QString &text) const
    {
        // Rows are gathered in ascending order, so the result can be compared directly with a list
        // of marked rows, and its first entry is where the cursor should land. Text and phrase go
        // through the same folding, and a file without readable lyrics is passed over.
        QList<int> rows;
        for (int r = 1; r <= int(m_files.size()); ++r) {
            const auto file = lyrics::readLyricsFile(m_files[r - 1]);
            if (file.lyrics
                && lyrics::holdsPhrase(lyrics::foldWords(file.lyrics->text),
                                       lyrics::foldWords(text)))
                rows << r;
        }
        return rows;
    }
    void openTheList(LyricsApp &app)
    {
        app.main->openList(m_list);
        QCOMPARE(app.catalogue().rowCount(), int(m_files.size()));
    }
    // Runs Find in lyrics as the user does: the command, the text typed, OK.
    int findInLyrics(LyricsApp &app, const QString &text)
    {
        // The spy must exist before the command is triggered, or a find that ends early would go
        // unseen.
        QSignalSpy shown(app.commands, &LyricsCommands::findShown);
        app.command(cmd::kFindInLyrics)->trigger();
        LyricsFindDialog *dialog = app.commands->dialog();
        // The QTRY macros leave with a plain return, which a function returning int cannot
        // contain. The lambda gives them a void function to return from; after a failure the code
        // below it still runs.
        [&] { QTRY_VERIFY(dialog->isVisible()); }();
        dialog->textEdit()->clear();
        // Typed key by key where the test keyboard has the keys.
        const bool latin = std::all_of(text.begin(), text.end(),
                                       [](QChar c) { return c.unicode() < 0x80; });
        // A text such as "река" has characters above 0x7F and is inserted in one piece instead.
        if (latin)
            QTest::keyClicks(dialog->textEdit(), text);
        else
            dialog->textEdit()->insert(text);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 20000); }();
        // The signal's first argument is the number of rows found. Without a signal the result is
        // -1, which no count can equal, so the caller's comparison fails too.
        return shown.isEmpty() ? -1 : shown.first().first().toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_cache.isValid());
        // Set before any program object exists, so that the index is made under the test's own
        // folder and not in the user's cache.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
        // A list of songs, two with a line of their own, and one file that is not there.
        QDir().mkpath(m_dir.filePath(QStringLiteral("songs")));
        for (int i = 1; i <= kSongs; ++i) {
            QByteArray bytes = madeUpSong(std::uint32_t(i), 6, 8).bytes;
            // Rows 7 and 23 get the known line. The backslash and the \r\n in the events mark line
            // breaks and do not show up as such: the text read back is "Wise men say\nOnly fools
            // rush in".
            if (i == 7 || i == 23)
                bytes = lyricEventsKar(
                    {"\\Wise ", "men ", "say\r\n", "Only ", "fools ", "rush ", "in"});
            const QString path = m_dir.filePath(QStringLiteral("songs/song %1.kar").arg(i));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            m_files << path;
        }
        // Added to the list but never written to disk, this becomes row 41.
        m_files << m_dir.filePath(QStringLiteral("songs/gone.kar"));
        Catalogue c;
        c.setRowCount(int(m_files.size()));
        for (int r = 1; r <= c.rowCount(); ++r) {
            const QFileInfo info(m_files[r - 1]);
            c.setCell(Column::Name, r, info.fileName());
            // absolutePath() has no slash at its end, so one is added to let Location and Name
            // join into the full path.
            c.setCell(Column::Location, r, info.absolutePath() + u'/');
        }
        m_list = m_dir.filePath(QStringLiteral("songs.sgl"));
        QFile list(m_list);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(listfile::serialize(c));
    }

    void commandsHaveKeysOfTheirOwn()
    {
        LyricsApp app(freshSettings());
        QAction *pane = app.command(cmd::kShowLyrics);
        QAction *find = app.command(cmd::kFindInLyrics);
        // The menu text may carry the key after a tab, so the part before the tab is what counts
        // as the name.
        QCOMPARE(pane->text().section(u'\t', 0, 0), QStringLiteral("Lyrics"));
        QCOMPARE(find->text().section(u'\t', 0, 0), QStringLiteral("Find in lyrics..."));
        QVERIFY(pane->isCheckable());
        QVERIFY(!pane->shortcut().isEmpty() && !find->shortcut().isEmpty());
        for (const CommandSpec &c : commandTable()) {
            // The two commands would clash with themselves, and Qt::Key_unknown stands for no key
            // at all, so these entries are left out.
            if (c.id == cmd::kShowLyrics || c.id == cmd::kFindInLyrics
                || c.key.key() == Qt::Key_unknown)
                continue;
            QVERIFY2(QKeySequence(c.key) != pane->shortcut(), c.id.data());
            QVERIFY2(QKeySequence(c.key) != find->shortcut(), c.id.data());
        }
        // Both follow the table: nothing to show or find without rows.
        QVERIFY(!find->isEnabled());
        openTheList(app);
        QVERIFY(find->isEnabled());
    }

    void paneFollowsTheCursorLazily()
    {
        LyricsApp app(freshSettings());
        openTheList(app);
        QVERIFY(!app.pane->isVisible());
        app.moveTo(3);
        app.command(cmd::kShowLyrics)->trigger();
        // paneWanted() is the user's choice and holds at once. Whether the pane is visible also
        // depends on there being rows, and is waited for.
        QVERIFY(app.commands->paneWanted());
        QTRY_VERIFY(app.pane->isVisible());
        QTRY_COMPARE(app.pane->text(), lyricsOf(3));
        QVERIFY(app.pane->x() > app.main->table()->x());

        // Many moves in a row: the cursor is there at once, the pane reads one file later.
        const int readBefore = app.pane->filesRead();
        // No events are handled between these moves. A pane that read its file within the move
        // would have raised the count by up to 40 here; the check below finds it unchanged, and
        // after the wait at most two more reads are allowed.
        for (int r = 1; r <= kSongs; ++r)
            app.moveTo(r);
        QCOMPARE(app.main->table()->cursorRow(), kSongs);
        QCOMPARE(app.pane->filesRead(), readBefore);
        QTRY_COMPARE(app.pane->text(), lyricsOf(kSongs));
        QVERIFY(app.pane->filesRead() <= readBefore + 2);

        // A file that is not there says so; the text can be selected and copied.
        app.moveTo(kSongs + 1);
        QTRY_VERIFY(app.pane->note().startsWith(QStringLiteral("The file cannot be read")));
        QVERIFY(app.pane->text().isEmpty());
        app.moveTo(7);
        QTRY_COMPARE(app.pane->text(), QStringLiteral("Wise men say\nOnly fools rush in"));
        QPlainTextEdit *text = app.pane->textView();
        QVERIFY(text->isReadOnly());
        text->selectAll();
        text->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Wise men say\nOnly fools rush in"));

        // Without rows the table and the pane are hidden; the choice stays.
        app.catalogue().setRowCount(0);
        // The stored rows go as well as the shown ones, and FormActivate then makes the window
        // look at the empty table again.
        app.catalogue().setStoredRows({});
        app.main->FormActivate();
        QVERIFY(!app.pane->isVisible());
        QVERIFY(app.commands->paneWanted());
    }

    void paneIsRememberedInAFileOfItsOwn()
    {
        // Both runs below use this one path. The inner blocks matter: the first program is gone
        // before the second starts and reads what was left on disk.
        const QString settings = freshSettings();
        {
            LyricsApp app(settings);
            openTheList(app);
            // A key sequence reaches a shortcut just in an active window.
            activate(app.main);
            QTest::keySequence(app.main, app.command(cmd::kShowLyrics)->shortcut());
            QTRY_VERIFY(app.pane->isVisible());
            app.main->closeForGood();
        }
        const QString ini = lyrics::paneSettingsPath(settings);
        QCOMPARE(QFileInfo(ini).absolutePath(), QFileInfo(settings).absolutePath());
        QVERIFY(lyrics::loadPaneSettings(ini).shown);
        // prop.dat keeps its fields as they are.
        const settingsfile::ReadResult read = settingsfile::loadSettings(settings);
        QVERIFY(read.complete());
        QCOMPARE(read.fieldsRead, settingsfile::kFieldCount);
        {
            LyricsApp app(settings);
            // The choice is back before a list is open, while the pane itself has to wait for
            // rows.
            QVERIFY(app.command(cmd::kShowLyrics)->isChecked());
            openTheList(app);
            QTRY_VERIFY(app.pane->isVisible());
            // Closed by its own button: off, and remembered so.
            app.pane->close();
            QVERIFY(!app.command(cmd::kShowLyrics)->isChecked());
        }
        // The second run ended without closeForGood, so the choice must have reached the file by
        // another way.
        QVERIFY(!lyrics::loadPaneSettings(ini).shown);
    }

    void indexFillsInTheBackgroundAfterOpenList()
    {
        LyricsApp app(freshSettings());
        QSignalSpy refreshed(&app.commands->indexer(), &lyrics::LyricsIndexer::refreshed);
        openTheList(app);
        QTRY_COMPARE_WITH_TIMEOUT(refreshed.size(), 1, 20000);
        // The second argument is 40 and not 41: the missing file is not counted.
        QCOMPARE(refreshed.first().at(1).toInt(), kSongs);
        lyrics::LyricsIndex index;
        // open() gives a value that is true on failure, hence the negation.
        QVERIFY(!index.open(lyrics::defaultIndexPath()));
        QVERIFY(lyrics::defaultIndexPath().startsWith(m_cache.path()));
        // m_files[6] is row 7. The index holds the words in small letters, with the line break
        // turned into a space.
        QCOMPARE(index.wordsOf(m_files[6]), QStringLiteral("wise men say only fools rush in"));
        QTRY_VERIFY(!app.commands->indexStatus()->isVisible());
    }

    void findMarksWhatAPlainScanFinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a line") << QStringLiteral("ONLY fools, rush");
        QTest::newRow("across lines") << QStringLiteral("say only");
        QTest::newRow("one word") << QStringLiteral("река");
        QTest::newRow("ё read as е") << QStringLiteral("ЗВЕЗДЫ");
        QTest::newRow("in the wrong order") << QStringLiteral("rush fools");
        // Taken as a search expression, this could match rows 7 and 23 through "only" alone. Taken
        // as words it is the phrase "only or fools", which their line does not hold.
        QTest::newRow("query syntax is only words") << QStringLiteral("\"only\" OR fools*");
    }

    void findMarksWhatAPlainScanFinds()
    {
        QFETCH(QString, text);
        LyricsApp app(freshSettings());
        openTheList(app);
        // The cursor starts on the last song, so that landing on the first row found is a real
        // move. The find does not wait for the background filling to report its end.
        app.moveTo(kSongs);
        const QList<int> expected = plainScan(text);
        QCOMPARE(findInLyrics(app, text), int(expected.size()));
        QVERIFY(!app.commands->dialog()->isVisible());
        QList<int> marked;
        for (int r = 1; r <= app.catalogue().rowCount(); ++r) {
            if (Catalogue::isMarkedText(app.numberCell(r)))
                marked << r;
        }
        QCOMPARE(marked, expected);
        QCOMPARE(app.main->statusText(), lyricsmsg::foundInLyrics(int(expected.size())));
        if (!expected.isEmpty())
            QCOMPARE(app.main->table()->cursorRow(), expected.first());
    }

    void findKeepsMarksAndEditsAndRefusesATextWithoutWords()
    {
        LyricsApp app(freshSettings());
        openTheList(app);
        app.catalogue().resizeMarkStore(0);
        // Row 7 will be found by the text below and row 8 will not, which covers both kinds of
        // earlier mark.
        app.main->model()->ToggleMark(7);
        app.main->model()->ToggleMark(8);
        app.main->StoreTable();
        QCOMPARE(findInLyrics(app, QStringLiteral("fools rush in")), 2);
        // A row found that was marked stays marked; other marks stay too.
        QVERIFY(Catalogue::isMarkedText(app.numberCell(7)));
        QVERIFY(Catalogue::isMarkedText(app.numberCell(8)));
        QVERIFY(Catalogue::isMarkedText(app.numberCell(23)));
        // The mark is a V in the number cell; a second one would mean that the find had marked the
        // row again.
        QCOMPARE(app.numberCell(7).count(u'V'), 1);

        app.command(cmd::kFindInLyrics)->trigger();
        LyricsFindDialog *dialog = app.commands->dialog();
        QTRY_VERIFY(dialog->isVisible());
        dialog->textEdit()->clear();
        QVERIFY(!dialog->okButton()->isEnabled());
        // Not empty, so OK can be clicked, but nothing is left after folding. The refusal
        // therefore comes on the click: one message, the dialog still open and no find started.
        QTest::keyClicks(dialog->textEdit(), QStringLiteral("?! -- ..."));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(app.dialogs.messages(), QStringList{lyricsmsg::kNoWords});
        QVERIFY(dialog->isVisible());
        QVERIFY(!app.commands->findPending());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }

    // A find asked while another runs replaces it: only the last one marks rows.
    void aNewerFindReplacesTheOneRunning()
    {
        LyricsApp app(freshSettings());
        openTheList(app);
        QSignalSpy shown(app.commands, &LyricsCommands::findShown);
        app.commands->find(QStringLiteral("only fools"));
        // Called without handling events in between, so the first find has had no chance to report
        // its result.
        app.commands->find(QStringLiteral("река"));
        QTRY_COMPARE(shown.size(), 1);
        // Gives a late result of the first find time to arrive. Row 7 holds "only fools", so a
        // mark there would show that the replaced find had still been applied.
        QTest::qWait(100);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toInt(), int(plainScan(QStringLiteral("река")).size()));
        QVERIFY(!Catalogue::isMarkedText(app.numberCell(7)));
    }
};

QTEST_MAIN(TestLyricsWindow)
#include "test_lyrics_window.moc"
