// The window and songrove-cli run the same use cases: each command is run both ways on the
// same input, and what they did is compared: the rows of the lists they leave, the files
// they rename, copy or hand to the player, the texts they write and the messages they tell.
#include "ui_test_support.h"

#include "core/fileops/messages.h"
#include "core/listfile/list_commands.h"
#include "core/office/zip_archive.h"
#include "core/search/messages.h"
#include "core/settings/settings_file.h"
#include "fixtures/kar_builder.h"
#include "support/cli_run.h"
#include "support/file_bytes.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/start_assistant.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/desktop_opener.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/fileops/copy_files_dialog.h"
#include "ui/search/different_dialog.h"
#include "ui/search/find_dialog.h"
#include "ui/textout/text_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QTextEdit>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// An opener that records what it was given.
struct RecordingOpener final : DesktopOpener {
    // Paths in the order they were handed over. They pile up over the life of the window, so a
    // test that looks at one command alone has to clear the list first, as playCheckAgrees does.
    QStringList opened;
    bool open(const QString &path) override
    {
        // Answers true without starting a program, so the caller goes on as if the desktop had
        // taken the file.
        opened << path;
        return true;
    }
};

// Bare file names sorted by name, without subfolders, so that two folders can be compared with one
// equality. A folder that does not exist gives an empty list too, and two empty lists are equal.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The songs of a small collection: two folders, Cyrillic texts, and a file whose name holds
// "kar" but which is no song.
void makeCollection(const QString &folder)
{
    // Makes the collection folder and its subfolder in one go; opening a file below would create
    // neither of them.
    QDir().mkpath(folder + QStringLiteral("/more"));
    const auto song = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Two songs are by the Beatles, and of these only this one has the word in its file name. Let
    // it be.kar has it as the singer, so a search for beatles that gives 2 has looked beyond the
    // name column.
    song(QStringLiteral("Beatles - Help.kar"), fixtures::plainKar("Help", "Beatles", "maker"));
    song(QStringLiteral("Queen - Bohemian.kar"), fixtures::plainKar("Bohemian", "Queen"));
    // A scan is expected to list this file as well, which makes five rows for four songs.
    song(QStringLiteral("karaoke notes.txt"), "no song at all");
    song(QStringLiteral("more/Кино - Звезда.kar"),
         fixtures::plainKar(fixtures::win1251(QStringLiteral("Звезда")),
                            fixtures::win1251(QStringLiteral("Кино"))));
    song(QStringLiteral("more/Let it be.kar"), fixtures::plainKar("Let it be", "Beatles"));
}

// The data rows of a list file, every cell; the header row is the table's own.
QList<QStringList> rowsOf(const QString &list)
{
    Catalogue c;
    if (!listfile::openListFile(c, list).ok())
        return {};
    QList<QStringList> rows;
    // Row 0 is the header and rowCount() counts the data rows, hence the inclusive end: the five
    // files of the collection give six entries.
    for (int r = 0; r <= c.rowCount(); ++r) {
        const TableRow row = c.tableRow(r);
        rows << QStringList(row.begin(), row.end());
    }
    return rows;
}

// The paragraphs' text of a document.
QByteArray documentText(const QString &docx)
{
    ZipArchive zip;
    // An unreadable document comes back as an empty array. wordDocumentsAgree looks for a known
    // title before it compares, so two empty results do not pass as equal.
    if (!zip.openFile(docx))
        return {};
    bool ok = false;
    // Hands back the raw XML of the main part, markup included, so a difference in its formatting
    // counts as much as one in its wording.
    return zip.readEntry(QStringLiteral("word/document.xml"), 64 << 20, &ok);
}

// The program with the start assistant dismissed.
struct Window : TestApp {
    // Starts the program on the given settings file and leaves it ready for commands. The dialogs
    // are cleared after the assistant is dismissed, so what was told during the start does not
    // count among a test's messages. The opener is set through a free function, not on this
    // window, so a second Window alive at the same time would take its place.
    explicit Window(const QString &settings) : TestApp(settings)
    {
        start();
        shell->startAssistant()->CancelClick();
        dialogs.clear();
        setDesktopOpener(&opener);
    }
    // The opener is a member and dies before the TestApp base does, so its pointer has to be
    // withdrawn here, while it is still valid.
    ~Window() { setDesktopOpener(nullptr); }

    // Triggers the action without opening its menu: code hanging on the menu's aboutToShow does
    // not run, and a test that needs it emits the signal itself.
    void run(QLatin1String command) { main->action(command)->trigger(); }
    // Open list file and Save list as, through their menu items and file dialogs.
    void openList(const QString &list)
    {
        // The answer has to be waiting before the command runs, since the file dialog is asked for
        // while trigger() is still at work.
        dialogs.queueFile(list);
        run(cmd::kOpenList);
        // Marks the test as failed when the list came up empty. QVERIFY returns from this helper
        // alone, so the caller's next lines still run.
        QVERIFY(catalogue().rowCount() > 0);
    }
    QString saveListAs(const QString &list)
    {
        dialogs.queueFile(list);
        run(cmd::kSaveListAs);
        return list;
    }

    RecordingOpener opener;
};

} // namespace

// Each test builds its collection with songrove-cli scan, does the work once in a Window and once
// through cli(), and compares what both left behind. The tests share the temporary folder, the
// serial number and the environment of the command line; new paths come from fresh(), so they do
// not meet. Where a command changes the songs themselves, as in renamingsAndUndoAgree, both sides
// get a collection of their own.
class TestFrontEnds : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_serial = 0;
    QProcessEnvironment m_cliEnvironment;

    // A path in the temporary folder that was not given out before; nothing is created there. The
    // number lands at the very end, so fresh("window.sgl") may give window.sgl7. Where a file
    // should keep its ending, the caller adds it afterwards: fresh("cli") + ".xlsx" may give
    // cli8.xlsx.
    QString fresh(const QString &what)
    {
        return m_dir.filePath(QStringLiteral("%1%2").arg(what).arg(++m_serial));
    }
    // Names a file in a folder that does not exist yet, so a window given this path starts without
    // saved settings unless the test writes them there first.
    QString freshSettings()
    {
        return fresh(QStringLiteral("settings")) + QStringLiteral("/prop.dat");
    }
    // The calls share one environment, so undo-rename finds the journal that an earlier renaming
    // of the command line left.
    CliRun cli(const QStringList &args) { return runCli(args, m_cliEnvironment); }

    // A collection of its own and its list, made by songrove-cli scan.
    QString scannedCollection(QString *folder = nullptr)
    {
        const QString songs = fresh(QStringLiteral("songs"));
        makeCollection(songs);
        const QString list = fresh(QStringLiteral("list")) + QStringLiteral(".sgl");
        const CliRun scanned = cli({QStringLiteral("scan"), songs, QStringLiteral("--out"), list});
        // Told with a warning because QVERIFY holds a bare return and cannot stand in a function
        // that gives back a value. The path is given back in either case.
        if (scanned.exitCode != 0)
            qWarning() << scanned.err;
        if (folder)
            *folder = songs;
        return list;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The window's renaming journal and the command line's each in a folder of its own.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("window-data")).toUtf8());
        // This copy already holds the window's XDG_DATA_HOME set just above; the insert below
        // replaces it. With one journal for both, undo-rename could meet the window's renaming
        // instead of its own.
        m_cliEnvironment = QProcessEnvironment::systemEnvironment();
        m_cliEnvironment.insert(QStringLiteral("XDG_DATA_HOME"),
                                m_dir.filePath(QStringLiteral("cli-data")));
        // Several commands are run without --settings; what they look up in the XDG config folder
        // then comes from here, not from the home of whoever runs the tests.
        m_cliEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                                m_dir.filePath(QStringLiteral("cli-config")));
    }

    void scanAndTextExportAgree()
    {
        // Settings that are not the defaults, read by both.
        const QString settingsPath = freshSettings();
        Settings settings;
        settings.textFormat.addNext = true;
        settings.textFormat.chosenText = textFormatPhrases().at(2);
        // The result holds a failure if there was one, hence the negation. The file has to be
        // there before the window is started on it.
        QVERIFY(!settingsfile::saveSettings(settingsPath, settings, QDateTime::currentDateTime()));
        Window window(settingsPath);
        QString songs;
        const QString list = scannedCollection(&songs);
        window.dialogs.queueFile(songs);
        window.run(cmd::kNewScan);
        // Five rows: the three files of the top folder, the text file among them, and the two in
        // the subfolder.
        QCOMPARE(window.catalogue().rowCount(), 5);
        QCOMPARE(rowsOf(window.saveListAs(fresh(QStringLiteral("window.sgl")))), rowsOf(list));

        auto *text = window.shell->textWindow();
        // The spy must listen before the command runs, or an activation during trigger() would be
        // missed.
        QSignalSpy activated(text, &TForm8::activated);
        window.run(cmd::kExportTextFile);
        // The text is read once the window has been activated; QTRY_VERIFY keeps the event loop
        // turning until then, which a plain check would not.
        QTRY_VERIFY(activated.count() > 0);
        const QString windowText = text->textArea()->toPlainText();
        const QString out = fresh(QStringLiteral("cli.txt"));
        const CliRun exported = cli(
            {QStringLiteral("export-text"), list, out, QStringLiteral("--settings"), settingsPath});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.err, QString());
        // The file ends with one line break that the text area does not have.
        QCOMPARE(QString::fromUtf8(readBytes(out)), windowText + QLatin1Char('\n'));
        // Shows that the saved settings were used at all: with the defaults on both sides the
        // comparison above could pass as well.
        QVERIFY(windowText.endsWith(QLatin1Char(' ') + settings.textFormat.chosenText));
    }

    // The ids name the window's actions and are also passed word for word as the argument of
    // songrove-cli sort, so one column serves both sides.
    void sortsAgree_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("badSize");
        for (QLatin1String id :
             {cmd::kSortName, cmd::kSortLocation, cmd::kSortSongOrSinger, cmd::kSortAuthor,
              cmd::kSortComposer, cmd::kSortMadeBy, cmd::kSortSize, cmd::kSortDateTime})
            QTest::newRow(id.data()) << QString(id) << false;
        QTest::newRow("size that is no integer") << QString(cmd::kSortSize) << true;
    }
    void sortsAgree()
    {
        QFETCH(QString, command);
        QFETCH(bool, badSize);
        QString list = scannedCollection();
        // Row 3 gets a size that is not a number and the list is written back over itself, so both
        // front ends start from the same file.
        if (badSize) {
            Catalogue c;
            QVERIFY(listfile::openListFile(c, list).ok());
            c.setCell(Column::Size, 3, QStringLiteral("12 kB"));
            QVERIFY(listfile::writeListFile(c, list).ok());
        }
        Window window(freshSettings());
        window.openList(list);
        window.run(QLatin1String(command.toLatin1()));
        const QString saved = window.saveListAs(fresh(QStringLiteral("window.sgl")));
        const QString out = fresh(QStringLiteral("cli.sgl"));
        const CliRun sorted = cli(
            {QStringLiteral("sort"), list, command, QStringLiteral("--out"), out});
        // The refused sort: the command line gives exit code 2, tells on its error output what the
        // window shows as a message, and leaves no output file. There is no sorted list to
        // compare, so the test ends here.
        if (badSize) {
            QCOMPARE(sorted.exitCode, 2);
            QCOMPARE(window.dialogs.messages(), QStringList{kSortNotValidInteger.arg("12 kB")});
            QCOMPARE(sorted.err, window.dialogs.messages().first() + QLatin1Char('\n'));
            QVERIFY(!QFile::exists(out));
            return;
        }
        QCOMPARE(sorted.exitCode, 0);
        QVERIFY(window.dialogs.messages().isEmpty());
        // Compared byte for byte, which is stricter than rowsOf(): whatever the file holds besides
        // the cells has to agree too.
        QCOMPARE(readBytes(saved), readBytes(out));
    }

    void findAndCheckAgree()
    {
        const QString list = scannedCollection();
        Window window(freshSettings());
        window.openList(list);
        window.run(cmd::kFindAndCheck);
        TForm19 *find = window.shell->findDialog();
        // Typed in small letters while the songs have Beatles; the two matches expected below need
        // a search that ignores case.
        find->textEdit()->setText(QStringLiteral("beatles"));
        find->checkAllClicked();
        const QString saved = window.saveListAs(fresh(QStringLiteral("window.sgl")));
        const QString out = fresh(QStringLiteral("cli.sgl"));
        const CliRun found = cli({QStringLiteral("find"), list, QStringLiteral("beatles"),
                                  QStringLiteral("--out"), out});
        QCOMPARE(found.exitCode, 0);
        QCOMPARE(window.dialogs.messages(), QStringList{searchmsg::foundAndMarked(2)});
        // The count has to be the last line printed; what comes before it is left open.
        QVERIFY(found.out.endsWith(window.dialogs.messages().first() + QLatin1Char('\n')));
        QCOMPARE(readBytes(saved), readBytes(out));
    }

    void differentFilesAgree()
    {
        const QString list = scannedCollection();
        Window window(freshSettings());
        window.openList(list);
        window.run(cmd::kFindDifferent);
        TForm16 *different = window.shell->differentDialog();
        for (Column c : kComparedColumns)
            different->columnBox(c)->setChecked(true); // no random cells: the same scores
        // Has to stay the same number as --significance below, just as the ticked boxes have to
        // match the --columns list; otherwise the two sides would not be asked the same question.
        different->significance()->setValue(50);
        different->scanTarget()->setChecked(false);
        const QString windowTarget = fresh(QStringLiteral("window-target"));
        different->setTargetFolder(windowTarget);
        different->startClicked();
        QVERIFY(!different->isVisible());
        const QString cliTarget = fresh(QStringLiteral("cli-target"));
        const CliRun filtered = cli({QStringLiteral("different"), list,
                                     QStringLiteral("--significance"), QStringLiteral("50"),
                                     QStringLiteral("--columns"), QStringLiteral("1,3,4,5,6,7"),
                                     QStringLiteral("--copy-to"), cliTarget});
        QCOMPARE(filtered.exitCode, 0);
        // Without this, two missing target folders would both read as empty and agree.
        QVERIFY(!filesIn(windowTarget).isEmpty());
        QCOMPARE(filesIn(windowTarget), filesIn(cliTarget));
    }

    // Each front end's workbook read back by the other: the same rows.
    void excelExportAndImportAgree()
    {
        const QString list = scannedCollection();
        const QString settings = freshSettings();
        Window window(settings);
        window.openList(list);
        window.run(cmd::kExportExcel);
        // The command asks for no file name here; the test learns where the workbook lies from
        // what was handed to the opener.
        QCOMPARE(window.opener.opened.size(), 1);
        const QString windowBook = window.opener.opened.first();
        const QString cliBook = fresh(QStringLiteral("cli")) + QStringLiteral(".xlsx");
        QCOMPARE(cli({QStringLiteral("export-xlsx"), list, cliBook, QStringLiteral("--settings"),
                      settings})
                     .exitCode,
                 0);

        // Crossed over: the window imports the book of the command line, and the command line
        // below imports the window's.
        window.dialogs.queueFile(cliBook);
        window.run(cmd::kImportExcel);
        QVERIFY(window.dialogs.messages().isEmpty());
        const QString imported = window.saveListAs(fresh(QStringLiteral("window.sgl")));
        const QString out = fresh(QStringLiteral("cli.sgl"));
        const CliRun read = cli(
            {QStringLiteral("import"), windowBook, QStringLiteral("--out"), out});
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.out.trimmed(), window.main->resultLabel()->text());
        QCOMPARE(rowsOf(imported), rowsOf(out));
        // The header and five files. This also rules out that both lists were unreadable and
        // therefore equal.
        QCOMPARE(rowsOf(imported).size(), 6);
    }

    void wordDocumentsAgree()
    {
        const QString list = scannedCollection();
        const QString settings = freshSettings();
        Window window(settings);
        window.openList(list);
        const QString windowDoc = fresh(QStringLiteral("window")) + QStringLiteral(".docx");
        window.dialogs.queueFile(windowDoc);
        window.run(cmd::kSaveAsWordDocument);
        const QString cliDoc = fresh(QStringLiteral("cli")) + QStringLiteral(".docx");
        QCOMPARE(cli({QStringLiteral("export-docx"), list, cliDoc, QStringLiteral("--settings"),
                      settings})
                     .exitCode,
                 0);
        // The main part is compared, not the .docx files as a whole, whose archive data may
        // differ.
        const QByteArray text = documentText(windowDoc);
        QVERIFY(text.contains("Bohemian"));
        QCOMPARE(documentText(cliDoc), text);
    }

    // The three renamings and the undo of each: the same files afterwards, the same count.
    void renamingsAndUndoAgree_data()
    {
        // Holds the command word of songrove-cli; the test passes it on as it is and picks the
        // window's steps by it.
        QTest::addColumn<QString>("renaming");
        QTest::newRow("from the name column") << QStringLiteral("rename");
        QTest::newRow("complex") << QStringLiteral("complex-rename");
        QTest::newRow("clever") << QStringLiteral("clever-rename");
    }
    void renamingsAndUndoAgree()
    {
        QFETCH(QString, renaming);
        QString windowSongs;
        QString cliSongs;
        // Renaming changes files on disk, so both sides need their own collection. The file names
        // are the same in both, which lets the folders be compared later.
        const QString windowList = scannedCollection(&windowSongs);
        const QString cliList = scannedCollection(&cliSongs);
        Settings chosen;
        chosen.complexRename.parts[1] = true; // "Name of song"
        chosen.complexRename.parts[2] = true; // "Group or singer"
        chosen.complexRename.separatorItem = 0;
        const QString settings = freshSettings();
        QVERIFY(!settingsfile::saveSettings(settings, chosen, QDateTime::currentDateTime()));
        Window window(settings);
        window.openList(windowList);
        // Taken from one collection but valid for both, since makeCollection() writes the same
        // names. The second call is needed because filesIn() does not go into subfolders.
        const QStringList original = filesIn(cliSongs)
            + filesIn(cliSongs + QStringLiteral("/more"));

        QStringList args = {renaming};
        QString windowTold;
        if (renaming == QLatin1String("rename")) {
            window.catalogue().setCell(Column::Name, 2, QStringLiteral("renamed.kar"));
            // Triggering the action does not open the menu, so its aboutToShow is sent by hand
            // before the command is run.
            emit window.main->actions()->menu(cmd::kRenameMenu)->aboutToShow();
            window.main->StoreTable();
            window.run(cmd::kRenameFromNameColumn);
            windowTold = window.main->resultLabel()->text();
            // The command line has no table to edit, so it is given the change as two lists: the
            // scanned one first, then a copy with the new name in row 2.
            Catalogue edited;
            QVERIFY(listfile::openListFile(edited, cliList).ok());
            edited.setCell(Column::Name, 2, QStringLiteral("renamed.kar"));
            const QString editedList = fresh(QStringLiteral("edited")) + QStringLiteral(".sgl");
            QVERIFY(listfile::writeListFile(edited, editedList).ok());
            args << cliList << editedList;
        } else if (renaming == QLatin1String("complex-rename")) {
            window.run(cmd::kComplexRename);
            window.shell->complexRenameDialog()->startRenaming();
            // This renaming tells its result in the status text, the two others in the result
            // label.
            windowTold = window.main->statusText();
            args << cliList << QStringLiteral("--settings") << settings;
        } else {
            window.run(cmd::kCleverRename);
            window.shell->cleverRenameDialog()->wordEdit()->setText(QStringLiteral("Beatles"));
            window.shell->cleverRenameDialog()->renameClicked();
            windowTold = window.main->resultLabel()->text();
            args << cliList << QStringLiteral("--word") << QStringLiteral("Beatles");
        }
        const CliRun renamed = cli(args);
        QCOMPARE(renamed.exitCode, 0);
        QCOMPARE(renamed.err, QString());
        QCOMPARE(renamed.out, windowTold + QLatin1Char('\n'));
        const auto allFiles = [](const QString &songs) {
            return filesIn(songs) + filesIn(songs + QStringLiteral("/more"));
        };
        // Without a change on disk, the comparison below and the undo checks would pass for a
        // renaming that did nothing.
        QVERIFY(allFiles(cliSongs) != original);
        QCOMPARE(allFiles(windowSongs), allFiles(cliSongs));

        window.run(cmd::kUndoRenaming);
        // Takes no further arguments: what to give back comes from the journal in the command
        // line's own data folder.
        const CliRun undone = cli({QStringLiteral("undo-rename")});
        QCOMPARE(undone.exitCode, 0);
        QCOMPARE(undone.out, window.main->resultLabel()->text() + QLatin1Char('\n'));
        QVERIFY(window.dialogs.messages().isEmpty());
        // Both sides are held against the names from before the renaming, not just against each
        // other, so an undo that fails alike on both is noticed.
        QCOMPARE(allFiles(windowSongs), original);
        QCOMPARE(allFiles(cliSongs), original);
    }

    void copyAgrees()
    {
        const QString list = scannedCollection();
        Window window(freshSettings());
        window.openList(list);
        window.run(cmd::kCopyFiles);
        TForm15 *copier = window.shell->copyFilesDialog();
        // With the box off the copies are expected side by side in the target, so Let it be.kar
        // from the subfolder shows up in filesIn().
        copier->repeatInFolderName()->setChecked(false);
        copier->scanAfterFinish()->setChecked(false);
        const QString windowTarget = fresh(QStringLiteral("window-copies"));
        copier->folderEdit()->setText(windowTarget);
        copier->wordEdit()->setText(QStringLiteral("beatles"));
        copier->startClicked();
        QVERIFY(!copier->isVisible());
        QVERIFY(window.dialogs.messages().isEmpty());
        const QString cliTarget = fresh(QStringLiteral("cli-copies"));
        const CliRun copied = cli({QStringLiteral("copy"), list, QStringLiteral("--to"), cliTarget,
                                   QStringLiteral("--pattern"), QStringLiteral("beatles")});
        QCOMPARE(copied.exitCode, 0);
        QCOMPARE(copied.out, fileopsmsg::copiedCount(2, 2) + QLatin1Char('\n'));
        QCOMPARE(
            filesIn(windowTarget),
            (QStringList{QStringLiteral("Beatles - Help.kar"), QStringLiteral("Let it be.kar")}));
        QCOMPARE(filesIn(cliTarget), filesIn(windowTarget));
    }

    void playCheckAgrees()
    {
        const QString list = scannedCollection();
        Window window(freshSettings());
        window.openList(list);
        // Rows count from 1, as in the argument of play-check; row 0 is the header.
        for (int row = 1; row <= window.catalogue().rowCount(); ++row) {
            // Messages and opened paths pile up, and the checks below are about this row alone.
            window.dialogs.clear();
            window.opener.opened.clear();
            window.main->table()->setCursorCell(1, row);
            window.run(cmd::kTablePlayFile);
            const CliRun checked = cli({QStringLiteral("play-check"), list, QString::number(row)});
            const QString name = window.catalogue().cell(Column::Name, row);
            // Four rows take this branch. The text file takes the other one: its name holds kar,
            // but not as its ending.
            if (name.endsWith(QLatin1String(".kar"))) {
                QCOMPARE(checked.exitCode, 0);
                // The command line prints the path of the song, and it has to be the very one the
                // window handed to the opener.
                QCOMPARE(window.opener.opened, QStringList{checked.out.trimmed()});
                QVERIFY(window.dialogs.messages().isEmpty());
            } else {
                QCOMPARE(checked.exitCode, 1);
                QVERIFY(window.opener.opened.isEmpty());
                QCOMPARE(window.dialogs.messages().size(), 1);
                QCOMPARE(checked.err, window.dialogs.messages().first() + QLatin1Char('\n'));
            }
        }
    }
};

QTEST_MAIN(TestFrontEnds)
#include "test_front_ends.moc"
