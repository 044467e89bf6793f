// The office commands of the window: the Excel export to a new workbook handed to the
// desktop, the Excel import, and the five Word commands.
#include "../app/ui_test_support.h"

#include "core/listfile/list_commands.h"
#include "core/office/docx_writer.h"
#include "core/office/import_messages.h"
#include "core/office/office_commands.h"
#include "core/office/office_messages.h"
#include "core/office/zip_archive.h"
#include "core/textout/messages.h"
#include "support/cli_run.h"
#include "support/office_suite.h"
#include "ui/app/command_table.h"
#include "ui/app/start_assistant.h"
#include "ui/app/window_names.h"
#include "ui/common/desktop_opener.h"
#include "ui/office/office_commands.h"
#include "ui/textout/text_window.h"
#include "xlsx_looks.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include <limits>

using namespace songrove;
using namespace songrove::testing;

namespace {

// Records what would have been opened; refuses when told to.
struct FakeOpener final : DesktopOpener {
    // Paths in the order they were handed over, including refused ones.
    QStringList opened;
    bool accept = true;
    bool open(const QString &path) override
    {
        // The path is recorded before the answer is given, so a test with accept set to false can
        // still learn which file was meant to open.
        opened << path;
        return accept;
    }
};

// Three rows whose longest texts are also the widest on screen, so that the window's
// measure and the command line's count of characters agree on the widest cells.
Catalogue threeRows()
{
    Catalogue c;
    // The rows must exist before the cells are filled. Songs are numbered from 1, so names[r - 1]
    // maps row 1 to "a.kar".
    c.setRowCount(3);
    const char *names[] = {"a.kar", "bb.kar", "cccccccccc.kar"};
    for (int r = 1; r <= 3; ++r) {
        c.setCell(Column::Number, r, QString::number(r));
        c.setCell(Column::Name, r, QString::fromLatin1(names[r - 1]));
        // Lengths grow with the row number: the location has 12, 16 and 20 characters and the song
        // name below 10, 15 and 20. Row 3 therefore holds the longest text in both columns, which
        // the column width comparison relies on.
        c.setCell(Column::Location, r, QStringLiteral("/music/") + QString(r * 4, u'm') + u'/');
        c.setCell(Column::SongName, r, QStringLiteral("Song %1").arg(QString(r * 5, u'S')));
        // Row 2 has no singer and only row 3 has a comment, so empty cells in the middle and at
        // the top of a column go through export and import too. The Cyrillic text checks that
        // letters outside Latin-1 survive.
        c.setCell(Column::Singer, r, r == 2 ? QString() : QStringLiteral("Группа %1").arg(r));
        c.setCell(Column::MadeBy, r, QStringLiteral("maker"));
        c.setCell(Column::Comments, r, r == 3 ? QStringLiteral("no comment at all") : QString());
        c.setCell(Column::Size, r, QString::number(1000 * r));
        c.setCell(Column::Date, r, QStringLiteral("01.02.2003"));
        c.setCell(Column::Time, r, QStringLiteral("04:05:06"));
    }
    return c;
}

// A started program with the assistant out of the way and a recording opener in place of the
// desktop. Tests first call openList() when they need a table, then trigger actions and look at
// opener.opened and dialogs.
struct OfficeApp : TestApp {
    explicit OfficeApp(const QString &path) : TestApp(path)
    {
        // Set before start(), so that files opened at any point of the run go to the recorder. The
        // member is already constructed here, because members are initialised before the
        // constructor's body runs.
        setDesktopOpener(&opener);
        start();
        // Start brings up the assistant; cancelling it leaves the main window as it is before any
        // list is opened.
        shell->startAssistant()->CancelClick();
    }
    // The destructor's body runs before the members are destroyed, so the pointer is withdrawn
    // while the opener still exists.
    ~OfficeApp() { setDesktopOpener(nullptr); }

    // Opens a list file of the catalogue as the user does.
    void openList(Catalogue catalogue, const QString &listPath)
    {
        // A failing QVERIFY returns from this helper only; the calling test goes on and fails at
        // its next check of the table.
        QVERIFY(listfile::writeListFile(catalogue, listPath).ok());
        // The answer has to be queued before OpenListFile() asks for a file.
        dialogs.queueFile(listPath);
        main->OpenListFile();
        main->FormActivate();
        // Forgets the dialog used for opening, so that later checks of calls() and messages() see
        // only what the test itself caused.
        dialogs.clear();
    }
    QAction *action(QLatin1String id) { return main->action(id); }
    TForm8 *text() { return shell->textWindow(); }

    FakeOpener opener;
};

// Returns the unpacked bytes of one archive entry, or an empty array when either the archive or
// the entry cannot be read. In a comparison with the expected XML both failures show up as a plain
// mismatch.
QByteArray zipPart(const QString &archive, const char *name)
{
    ZipArchive zip;
    bool ok = zip.openFile(archive);
    // The same flag is reused: it first tells whether the archive opened, then whether the entry
    // was read.
    const QByteArray bytes = ok ? zip.readEntry(QString::fromLatin1(name), 1 << 26, &ok)
                                : QByteArray();
    return ok ? bytes : QByteArray();
}

} // namespace

// Each test builds its own program object from fresh paths and drives it as a user would, by
// triggering actions with the dialog answers queued beforehand. The tests share only the temporary
// folder, the serial number and the environment variables set in initTestCase() and init(), so
// their order does not matter.
class TestOfficeCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Counts up over the whole run and is not reset between tests, which keeps the paths of
    // different tests apart.
    int m_serial = 0;
    QString fresh(const QString &name)
    {
        // The number goes in front so that the file extension stays intact: the first test gets
        // "1-cache" from init(), then "2-prop.dat" and "3-three.sgl". Only a path is made;
        // creating the file or folder is left to the caller.
        return m_dir.filePath(QStringLiteral("%1-%2").arg(++m_serial).arg(name));
    }

private slots:
    // The folder the new workbooks and documents are handed on from, this test's own.
    QString handedOnFolder() const
    {
        // Read from the environment at each call, so it follows the folder init() has just set.
        // Although declared among the slots, this is not run as a test, since Qt Test runs only
        // private slots that return void and take no arguments.
        return qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/songrove/exports");
    }

    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tmp")));
        // QDir::tempPath() follows TMPDIR on Unix, so from here on the temporary folder is an
        // empty one that a test can list. m_dir itself was created earlier, with the test object,
        // and is not inside it.
        qputenv("TMPDIR", m_dir.filePath(QStringLiteral("tmp")).toUtf8());
    }

    // Every test starts with a cache folder of its own.
    void init()
    {
        const QString cache = fresh(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(cache));
        // Qt Test calls init() before each test function, so the variable is in place before the
        // test constructs its program object.
        qputenv("XDG_CACHE_HOME", cache.toUtf8());
    }

    // The files handed on land in the program's own folder under the cache folder, under
    // names of their own; nothing is left in the temporary folder.
    void handedOnFilesLandInTheCacheFolder()
    {
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        app.openList(threeRows(), fresh(QStringLiteral("three.sgl")));
        // The second round finds both names taken and has to choose new ones. The workbook and the
        // document are numbered separately, so each gets "(2)" rather than the document getting
        // "(3)".
        for (int i = 0; i < 2; ++i) {
            app.action(cmd::kExportExcel)->trigger();
            app.action(cmd::kExportWord)->trigger();
        }
        QCOMPARE(app.opener.opened,
                 (QStringList{handedOnFolder() + QStringLiteral("/List of Karaoke files.xlsx"),
                              handedOnFolder() + QStringLiteral("/Karaoke files.docx"),
                              handedOnFolder() + QStringLiteral("/List of Karaoke files (2).xlsx"),
                              handedOnFolder() + QStringLiteral("/Karaoke files (2).docx")}));
        // QFileInfo reports size 0 for a missing file as well, so this checks both that the file
        // exists and that it has content.
        for (const QString &path : app.opener.opened)
            QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
        // Hidden entries are listed too, since temporary files often have names starting with a
        // dot; "." and ".." are left out so that an empty folder gives an empty list.
        QVERIFY(QDir(QDir::tempPath())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
        QVERIFY(app.dialogs.messages().isEmpty());
    }

    // At start the files handed on more than a day ago go; younger ones stay, since another
    // run of the program may have just handed them on.
    void startRemovesOnlyOldHandedOnFiles()
    {
        // init() made only the cache folder itself, and opening a QFile does not create missing
        // folders.
        QVERIFY(QDir().mkpath(handedOnFolder()));
        const QDateTime now = QDateTime::currentDateTime();
        const auto plant = [this](const QString &name, const QDateTime &changed) {
            QFile file(handedOnFolder() + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            // The byte must reach the disk before the time is set. Otherwise closing the file
            // would write it afterwards and move the modification time back to now.
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
        };
        // One file on each side of the one-day limit: 48 hours old, which must go, and 23 hours
        // old, which must stay. The hour to spare keeps the result independent of how long the
        // test takes.
        plant(QStringLiteral("List of Karaoke files.xlsx"), now.addDays(-2));
        plant(QStringLiteral("Karaoke files.docx"), now.addSecs(-23 * 3600));
        // The clean-up is part of the start, so the files have to be planted before this line.
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        QCOMPARE(QDir(handedOnFolder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Karaoke files.docx")});
        app.openList(threeRows(), fresh(QStringLiteral("three.sgl")));
        app.action(cmd::kExportWord)->trigger();
        // The surviving document keeps its name, so the new one must step aside to "(2)" instead
        // of overwriting it. value(0) gives an empty string if nothing was opened, so the
        // comparison fails without an out-of-range access.
        QCOMPARE(QFileInfo(app.opener.opened.value(0)).fileName(),
                 QStringLiteral("Karaoke files (2).docx"));
    }

    void commandsAreWired()
    {
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        // Checked before a list is opened: import has to be available with no table shown, because
        // it is one way to get a table.
        for (QLatin1String id : {cmd::kImportExcel}) {
            QVERIFY(app.action(id)->isEnabled());
        }
        QCOMPARE(app.action(cmd::kImportExcel)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(app.action(cmd::kExportExcel)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
        // The export and Word commands follow the table: off while it is hidden.
        for (QLatin1String id : {cmd::kExportExcel, cmd::kExportWord, cmd::kSaveAsWordDocument,
                                 cmd::kPrintThroughWord})
            QVERIFY(!app.action(id)->isEnabled());
        app.openList(threeRows(), fresh(QStringLiteral("three.sgl")));
        for (QLatin1String id : {cmd::kExportExcel, cmd::kExportWord, cmd::kSaveAsWordDocument,
                                 cmd::kPrintThroughWord})
            QVERIFY(app.action(id)->isEnabled());
        QVERIFY(app.text()->action(textcmd::kSaveInWord)->isEnabled());
        QVERIFY(app.text()->action(textcmd::kPrintFromWord)->isEnabled());
    }

    void exportOpensANewWorkbookEqualToTheCommandLines()
    {
        const QString settingsPath = fresh(QStringLiteral("prop.dat"));
        OfficeApp app(settingsPath);
        const QString list = fresh(QStringLiteral("three.sgl"));
        app.openList(threeRows(), list);
        // A copy, not a reference, so that the comparison below is with the state before the
        // export.
        const Catalogue before = app.catalogue();
        app.action(cmd::kExportExcel)->trigger();
        QCOMPARE(app.opener.opened.size(), 1);
        const QString path = app.opener.opened[0];
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("List of Karaoke files.xlsx"));
        QCOMPARE(QFileInfo(path).absolutePath(), handedOnFolder());
        QVERIFY(app.dialogs.messages().isEmpty());
        QVERIFY(app.catalogue().rowCount() == before.rowCount());
        // Starts at row 0 and includes rowCount(), so the row before the first song is compared
        // along with rows 1 to 3.
        for (int r = 0; r <= before.rowCount(); ++r)
            QCOMPARE(app.catalogue().tableRow(r), before.tableRow(r));

        // The command line with the same settings writes the same workbook.
        QVERIFY(app.shell->saveSettings());
        const QString cliOut = fresh(QStringLiteral("cli.xlsx"));
        // The command line reads the settings file the window has just saved and the same list
        // file. Without the save the two could work with different settings.
        const CliRun run = runCli({QStringLiteral("export-xlsx"), list, cliOut,
                                   QStringLiteral("--settings"), settingsPath});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        XlsxLooks window, cli;
        QString error;
        QVERIFY2(window.load(path, &error), qPrintable(error));
        QVERIFY2(cli.load(cliOut, &error), qPrintable(error));
        QCOMPARE(window.sheetName(), cli.sheetName());
        // Sheet row 1 holds the headings and rows 2 to 4 the songs. Going on to row 8 also catches
        // anything that only one of the two writes below the table.
        for (int r = 1; r <= 8; ++r) {
            for (int c = 1; c <= 11; ++c) {
                if (!(window.cell(r, c) == cli.cell(r, c)))
                    QFAIL(qPrintable(QStringLiteral("cell %1,%2 differs").arg(r).arg(c)));
            }
        }
        for (int c = 1; c <= 11; ++c)
            QCOMPARE(window.columnWidth(c), cli.columnWidth(c));
        // Fixed values from the first and last used rows; without them two equally empty workbooks
        // would pass the comparison.
        QCOMPARE(window.cell(1, 2).value, QStringLiteral("Name"));
        QCOMPARE(window.cell(4, 2).value, QStringLiteral("cccccccccc.kar"));
    }

    void exportWithoutRowsOrOpenerFailing()
    {
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        // Called directly because the action is disabled while the table is hidden, and triggering
        // a disabled QAction does nothing.
        officecmd::exportToExcel(*app.shell); // no rows: nothing happens
        QVERIFY(app.opener.opened.isEmpty());
        QVERIFY(app.dialogs.messages().isEmpty());

        app.openList(threeRows(), fresh(QStringLiteral("three.sgl")));
        app.opener.accept = false;
        app.action(cmd::kExportExcel)->trigger();
        QCOMPARE(app.opener.opened.size(), 1);
        const QString path = app.opener.opened[0];
        // The workbook must stay although it could not be opened, since the message tells the user
        // where it is.
        QVERIFY(QFile::exists(path));
        QCOMPARE(app.dialogs.messages(),
                 QStringList{officemsg::notOpened(QDir::toNativeSeparators(path))});
    }

    void importOfWorkbooksLibreOfficeWrote()
    {
        if (officeSuiteProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        app.openList(threeRows(), fresh(QStringLiteral("three.sgl")));
        app.action(cmd::kExportExcel)->trigger();
        QCOMPARE(app.opener.opened.size(), 1);
        // The reference for all three rounds, copied because each import replaces the catalogue's
        // contents.
        const Catalogue exported = app.catalogue();
        const QString outDir = fresh(QStringLiteral("converted"));
        QVERIFY(QDir().mkpath(outDir));
        for (const char *target : {"xls:MS Excel 97", "xlsx:Calc MS Excel 2007 XML", "ods"}) {
            // The part before the colon is the file extension: "xls:MS Excel 97" gives "xls",
            // while "ods" has no colon and is returned whole.
            const QString format = QString::fromLatin1(target).section(u':', 0, 0);
            QString error;
            const QString workbook = convertWithOfficeSuite(
                app.opener.opened[0], QString::fromLatin1(target), format, outDir, &error);
            QVERIFY2(!workbook.isEmpty(), qPrintable(error));
            // Puts in values the import must replace. Without this, the checks of mainStore and
            // listFileName below could pass on what the list or the previous round left behind.
            app.catalogue().listFileName = QStringLiteral("/somewhere/list.sgl");
            app.catalogue().mainStore = false;
            app.dialogs.queueFile(workbook);
            app.action(cmd::kImportExcel)->trigger();
            QVERIFY2(app.dialogs.messages().isEmpty(),
                     qPrintable(app.dialogs.messages().join(u'\n')));
            QCOMPARE(app.dialogs.calls().last().filter, kImportFilter);
            QCOMPARE(app.catalogue().rowCount(), 3);
            for (int r = 1; r <= 3; ++r) {
                // Column 0 is left out of the comparison. Here cell() takes the column first and
                // then the row, the reverse of XlsxLooks::cell().
                for (int c = 1; c < kColumnCount; ++c)
                    QCOMPARE(app.catalogue().cell(c, r), exported.cell(c, r));
            }
            QVERIFY(app.catalogue().mainStore);
            QVERIFY(!app.catalogue().listFileName.has_value());
            QCOMPARE(app.main->resultLabel()->text(), importmsg::imported(3));
            QVERIFY(app.main->resultLabel()->isVisible());
            QVERIFY(app.main->waitLabel()->text().isEmpty());
            QVERIFY(app.main->tableShown());
            // Makes messages() and calls().last() in the next round refer to that round alone.
            app.dialogs.clear();
        }
    }

    void importOfLongTextsTruthAndErrorValues()
    {
        if (officeSuiteProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        // 9800 Cyrillic letters take 19600 bytes in UTF-16. One record of the .xls format holds at
        // most 8224 bytes, so there the text is split over several records and the import has to
        // join them again.
        const QString longText = QString(9800, QChar(0x0416));
        // Writes a flat OpenDocument sheet with a heading row and two songs. extraCell becomes
        // cell C2, the only difference between the good and the bad workbook.
        const auto fods = [&](const QString &name, const QString &extraCell) {
            const QString path = fresh(name);
            QFile f(path);
            // QVERIFY cannot be used here, as it returns without a value and this lambda returns a
            // QString. An empty path makes the conversion fail later.
            if (!f.open(QIODevice::WriteOnly))
                return QString();
            const QString cell = QStringLiteral(
                "<table:table-cell "
                "office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>");
            QString rows = QStringLiteral("<table:table-row>") + cell.arg(QStringLiteral("#"))
                + cell.arg(QStringLiteral("Name")) + cell.arg(QStringLiteral("Location"))
                + cell.arg(QStringLiteral("Song")) + QStringLiteral("</table:table-row>");
            // Cells A2 to D2: the number, the long text, the caller's cell and a formula giving
            // TRUE. The formula is written without a stored result, so the office suite has to
            // calculate it while converting.
            rows += QStringLiteral("<table:table-row>") + cell.arg(QStringLiteral("1"))
                + cell.arg(longText) + extraCell
                + QStringLiteral(
                        "<table:table-cell table:formula=\"of:=TRUE()\"/></table:table-row>");
            rows += QStringLiteral("<table:table-row>") + cell.arg(QStringLiteral("2"))
                + cell.arg(QStringLiteral("b")) + cell.arg(QStringLiteral("c"))
                + cell.arg(QStringLiteral("d")) + QStringLiteral("</table:table-row>");
            f.write(
                QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
                               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                               "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" "
                               "office:version=\"1.2\" "
                               "office:mimetype=\"application/"
                               "vnd.oasis.opendocument.spreadsheet\"><office:body>"
                               "<office:spreadsheet><table:table "
                               "table:name=\"S\">%1</table:table></office:spreadsheet>"
                               "</office:body></office:document>")
                    .arg(rows)
                    .toUtf8());
            return path;
        };
        const QString good = fods(QStringLiteral("good.fods"),
                                  QStringLiteral("<table:table-cell/>"));
        // Dividing by zero gives C2 an error value, which is why the message expected below names
        // that cell.
        const QString bad = fods(QStringLiteral("bad.fods"),
                                 QStringLiteral("<table:table-cell table:formula=\"of:=1/0\"/>"));
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        const QString outDir = fresh(QStringLiteral("converted"));
        QVERIFY(QDir().mkpath(outDir));
        for (const char *target : {"xls:MS Excel 97", "xlsx:Calc MS Excel 2007 XML", "ods"}) {
            const QString format = QString::fromLatin1(target).section(u':', 0, 0);
            QString error;
            const QString goodBook = convertWithOfficeSuite(good, QString::fromLatin1(target),
                                                            format, outDir, &error);
            QVERIFY2(!goodBook.isEmpty(), qPrintable(error));
            const QString badBook = convertWithOfficeSuite(bad, QString::fromLatin1(target), format,
                                                           outDir, &error);
            QVERIFY2(!badBook.isEmpty(), qPrintable(error));

            app.dialogs.queueFile(goodBook);
            app.action(cmd::kImportExcel)->trigger();
            QVERIFY2(app.dialogs.messages().isEmpty(),
                     qPrintable(app.dialogs.messages().join(u'\n')));
            QCOMPARE(app.catalogue().rowCount(), 2);
            // The length is compared first and the text with a plain ==, so that a failure does
            // not print two texts of 9800 letters.
            QCOMPARE(app.catalogue().cell(Column::Name, 1).size(), longText.size());
            QVERIFY(app.catalogue().cell(Column::Name, 1) == longText);
            // A truth value arrives in the table as the text "True".
            QCOMPARE(app.catalogue().cell(Column::SongName, 1), QStringLiteral("True"));
            app.dialogs.clear();

            app.dialogs.queueFile(badBook);
            app.action(cmd::kImportExcel)->trigger();
            QCOMPARE(app.dialogs.messages().size(), 1);
            QVERIFY(app.dialogs.messages()[0].startsWith(
                QStringLiteral("Cell C2 holds the error value")));
            // The wait text must be cleared after a refused import as well, not just after a
            // successful one.
            QVERIFY(app.main->waitLabel()->text().isEmpty());
            app.dialogs.clear();
        }
    }

    void theAssistantsImportChoiceRunsTheImport()
    {
        const QString workbook = fresh(QStringLiteral("three.xlsx"));
        const Catalogue three = threeRows();
        // The workbook is written by the core function directly, so this test needs neither a
        // table in the window nor an opener.
        QCOMPARE(office::exportWorkbook(three, ExcelExportInput{}, workbook).status,
                 office::Written::Status::Written);
        // TestApp is used instead of OfficeApp, whose constructor cancels the assistant this test
        // needs.
        TestApp app(fresh(QStringLiteral("prop.dat")));
        app.start();
        auto *assistant = app.shell->startAssistant();
        QTRY_VERIFY(assistant->isVisible());
        QRadioButton *choice = nullptr;
        // Looks the choice up by its label to make sure the user is offered it. If no button has
        // that text, choice stays null and the check below fails before using it.
        for (QRadioButton *button : assistant->findChildren<QRadioButton *>()) {
            if (button->text() == u"Import list from Ms Excel file")
                choice = button;
        }
        QVERIFY(choice && choice->isEnabled());
        assistant->setChoice(TForm1::Choice::ImportExcel);
        app.dialogs.queueFile(workbook);
        assistant->OKClick();
        // Polls while the event loop runs, so the test holds whether the import finishes inside
        // OKClick() or shortly after it.
        QTRY_COMPARE(app.catalogue().rowCount(), 3);
        QCOMPARE(app.catalogue().cell(Column::Name, 3), QStringLiteral("cccccccccc.kar"));
        QCOMPARE(app.main->resultLabel()->text(), importmsg::imported(3));
    }

    void importFailuresLeaveTheTable()
    {
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        app.openList(threeRows(), fresh(QStringLiteral("three.sgl")));
        const QString junk = fresh(QStringLiteral("junk.xlsx"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
        // Closing writes out the buffered text; the import would otherwise find an empty file.
        f.close();
        app.dialogs.queueFile(QString()); // cancelled: nothing happens
        app.action(cmd::kImportExcel)->trigger();
        QVERIFY(app.dialogs.messages().isEmpty());
        app.dialogs.queueFile(junk);
        app.action(cmd::kImportExcel)->trigger();
        QCOMPARE(app.dialogs.messages(), QStringList{importmsg::notWorkbook(junk)});
        // The refused file must leave the table whole, so both the row count and the last row are
        // checked.
        QCOMPARE(app.catalogue().rowCount(), 3);
        QCOMPARE(app.catalogue().cell(Column::Name, 3), QStringLiteral("cccccccccc.kar"));
    }

    void msWordOpensADocumentOfTheTextWindowsLines()
    {
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        app.openList(threeRows(), fresh(QStringLiteral("three.sgl")));
        // Starts from a different mode to show that the command switches to ExportView by itself
        // and does not act on the mode left from earlier.
        app.text()->setTextMode(textout::TextMode::OpenFile);
        app.action(cmd::kExportWord)->trigger();
        QCOMPARE(app.opener.opened.size(), 1);
        const QString path = app.opener.opened[0];
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Karaoke files.docx"));
        QVERIFY(!app.text()->isVisible());
        QCOMPARE(app.text()->textMode(), textout::TextMode::ExportView);
        // Read after the command, so this is the text the document was made from; the window
        // renders it while staying hidden.
        const QString shown = app.text()->textArea()->toPlainText();
        // Makes sure the rendered text has its title and first song, since the comparison below
        // would also hold for an empty text.
        QVERIFY(shown.startsWith(QStringLiteral("Karaoke files\n1    /music/")));
        QCOMPARE(zipPart(path, "word/document.xml"), documentXml(shown));
        // No file dialog of the text window was opened on the way.
        QVERIFY(app.dialogs.calls().isEmpty());
    }

    void wordSaveCommands()
    {
        OfficeApp app(fresh(QStringLiteral("prop.dat")));
        app.openList(threeRows(), fresh(QStringLiteral("three.sgl")));
        app.dialogs.queueFile(QString()); // cancelled
        app.action(cmd::kSaveAsWordDocument)->trigger();
        // A cancelled dialog still counts as a call, which shows that the command did ask for a
        // file name.
        QCOMPARE(app.dialogs.calls().size(), 1);
        QCOMPARE(app.dialogs.calls()[0].filter, kDocumentFilter);
        const QString saved = fresh(QStringLiteral("list.docx"));
        app.dialogs.queueFile(saved);
        app.action(cmd::kSaveAsWordDocument)->trigger();
        QVERIFY(app.dialogs.messages().isEmpty());
        QVERIFY(app.opener.opened.isEmpty()); // saved, not shown
        const QString rendered = app.text()->textArea()->toPlainText();
        QCOMPARE(zipPart(saved, "word/document.xml"), documentXml(rendered));

        // The text window's "Sa&ve in Word" keeps what the user typed.
        TForm8 *text = app.text();
        text->showInMode(textout::TextMode::ExportView);
        // Waits for the rendering to finish before typing; text inserted earlier could be replaced
        // by it.
        QTRY_VERIFY(text->textArea()->toPlainText().startsWith(QStringLiteral("Karaoke files")));
        text->textArea()->moveCursor(QTextCursor::End);
        text->textArea()->insertPlainText(QStringLiteral("typed by me"));
        const QString typed = fresh(QStringLiteral("typed.docx"));
        app.dialogs.queueFile(typed);
        text->action(textcmd::kSaveInWord)->trigger();
        // Shows that the typed words reached the file. The comparison after it shows that the rest
        // of the text was kept with them and not rendered anew.
        QVERIFY(QString::fromUtf8(zipPart(typed, "word/document.xml"))
                    .contains(QStringLiteral("typed by me")));
        QCOMPARE(zipPart(typed, "word/document.xml"), documentXml(text->textArea()->toPlainText()));
    }
};

// Provides main() with the application object the windows need. The class with Q_OBJECT is defined
// in this .cpp, so the generated .moc file has to be included after it, or its meta-object code
// would be missing at link time.
QTEST_MAIN(TestOfficeCommands)
#include "test_office_commands.moc"
