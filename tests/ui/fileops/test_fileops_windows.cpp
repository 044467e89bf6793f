// The file operations in the program: clever renaming from its menu item (the files on
// disk, the messages by "Messages about errors", Label3 and the status bar, its persisted
// choices), copy files (the folder following the typed word, the checked mode, the word
// missing, the scan of the target folder), and playing a row's file through the desktop.
#include "ui/app/command_table.h"
#include "ui/search/search_test_support.h"

#include "core/fileops/messages.h"
#include "core/text/file_names.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/desktop_opener.h"
#include "ui/fileops/clever_rename_dialog.h"
#include "ui/fileops/copy_files_dialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

void writeFile(const QString &path, const QByteArray &bytes = "song")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// An opener that records what it was given.
struct FakeOpener final : DesktopOpener {
    QStringList opened;
    bool accept = true; // false: the desktop's player did not start
    bool open(const QString &path) override
    {
        opened << path;
        return accept;
    }
};

struct FileopsApp : SearchApp {
    // Rows: name and singer; every file exists in songs.
    FileopsApp(const QString &settings, const QString &folder,
               std::initializer_list<std::pair<QString, QString>> rows)
        : SearchApp(settings), songs(folder + '/')
    {
        std::vector<StoredRow> stored;
        for (const auto &[name, singer] : rows) {
            writeFile(songs + name, name.toUtf8());
            stored.push_back(rowOf({name, songs, "", singer}));
        }
        fill(stored);
        catalogue().modified = false;
    }
    QStringList names()
    {
        QStringList out;
        for (int r = 1; r <= catalogue().rowCount(); ++r)
            out << catalogue().cell(Column::Name, r);
        return out;
    }
    TForm14 *clever() { return shell->cleverRenameDialog(); }
    TForm15 *copier() { return shell->copyFilesDialog(); }
    QString songs;
};

} // namespace

class TestFileopsWindows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_serial = 0;
    QString fresh(const QString &what)
    {
        const QString path = m_dir.filePath(QStringLiteral("%1%2").arg(what).arg(++m_serial));
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        // The renaming journal goes to the test's own data folder.
        qputenv("XDG_DATA_HOME", fresh("data").toUtf8());
    }

    void cleverRenamingFromItsMenuItem()
    {
        const QString settings = fresh("s") + "/prop.dat";
        FileopsApp app(settings, fresh("songs"),
                       {{"Help.kar", "BEATLES"},
                        {"Queen.kar", "Queen"},
                        {"Let it be.kar", "Beatles"},
                        {"Beatles -- Yesterday.kar", "Beatles"}});
        writeFile(app.songs + "Beatles -- Let it be.kar", "other"); // not in the table
        app.main->action(cmd::kCleverRename)->trigger();
        TForm14 *dialog = app.clever();
        QVERIFY(dialog->isVisible());
        QTest::keyClicks(dialog->wordEdit(), "Beatles");
        QTest::mouseClick(dialog->renameButton(), Qt::LeftButton);

        QVERIFY(!dialog->isVisible());
        QCOMPARE(filesIn(app.songs),
                 QStringList({"Beatles -- Help.kar", "Beatles -- Let it be.kar",
                              "Beatles -- Yesterday.kar", "Let it be.kar", "Queen.kar"}));
        QCOMPARE(app.dialogs.messages(),
                 QStringList{fileopsmsg::nameColumnFailure(app.songs + "Let it be.kar", true)});
        QCOMPARE(app.names(),
                 QStringList({"Beatles -- Help.kar", "Queen.kar", "Let it be.kar",
                              "Beatles -- Yesterday.kar"}));
        QCOMPARE(app.main->resultLabel()->text(), QString("Переименовано 1 файла(ов)"));
        QVERIFY(app.main->resultLabel()->isVisible());
        QCOMPARE(app.main->statusText(), QString("Renamed 1 file(s)."));

        // With "Messages about errors" off the failure is silent; condition 2 adds the word
        // again. The choices are kept in the settings file.
        app.dialogs.clear();
        app.shell->settings().general.errorMessages = false;
        app.main->action(cmd::kCleverRename)->trigger();
        dialog->condition()->button(2)->click();
        dialog->caseSensitive()->setChecked(true);
        QTest::mouseClick(dialog->renameButton(), Qt::LeftButton);
        QVERIFY(app.dialogs.messages().isEmpty());
        QCOMPARE(app.names(),
                 QStringList({"Beatles -- Beatles -- Help.kar", "Queen.kar", "Let it be.kar",
                              "Beatles -- Beatles -- Yesterday.kar"}));
        QVERIFY(app.shell->saveSettings());
        TestApp again(settings);
        again.start();
        const CleverRenameOptions kept = again.shell->cleverRenameDialog()->options();
        QCOMPARE(kept.condition, CleverCondition::Always);
        QVERIFY(kept.caseSensitive);
    }

    void copyFilesByWordThenScan()
    {
        FileopsApp app(fresh("s") + "/prop.dat", fresh("songs"),
                       {{"a.kar", "Beatles"}, {"b.kar", "Queen"}, {"c.kar", "the beatles"}});
        const QString base = fresh("to");
        app.main->action(cmd::kCopyFiles)->trigger();
        TForm15 *dialog = app.copier();
        QVERIFY(dialog->isVisible());
        dialog->folderEdit()->setText(base);
        QVERIFY(dialog->repeatInFolderName()->isChecked());
        QTest::keyClicks(dialog->wordEdit(), "Beatles");
        QCOMPARE(dialog->folderEdit()->text(), base + "/Beatles");
        QTest::keyClick(dialog->wordEdit(), Qt::Key_Backspace);
        QCOMPARE(dialog->folderEdit()->text(), base + "/Beatle");
        QTest::keyClick(dialog->wordEdit(), 's');

        app.dialogs.queueFile(base + "/Beatles"); // the folder dialog of the scan
        dialog->startClicked();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(filesIn(base + "/Beatles"), QStringList({"a.kar", "c.kar"}));
        QCOMPARE(app.dialogs.calls().size(), 1);
        QCOMPARE(app.dialogs.calls()[0].kind, DialogCall::Kind::Directory);
        QCOMPARE(app.dialogs.calls()[0].directory, base + "/Beatles");
        QCOMPARE(app.catalogue().rowCount(), 2);
        QCOMPARE(app.catalogue().cell(Column::Location, 1), base + "/Beatles/");
    }

    void copyFilesCheckedAndWithoutWord()
    {
        FileopsApp app(fresh("s") + "/prop.dat", fresh("songs"),
                       {{"a.kar", "Beatles"}, {"b.kar", "Queen"}});
        app.catalogue().ToggleMark(2);
        const QString target = fresh("to");
        app.main->action(cmd::kCopyFiles)->trigger();
        TForm15 *dialog = app.copier();
        // Browse: the chosen folder replaces the target, and the word no longer names it.
        app.main->setLastScanFolder(app.songs);
        app.dialogs.queueFile(target);
        dialog->browseClicked();
        QCOMPARE(app.dialogs.calls().last().directory, app.songs);
        QCOMPARE(dialog->folderEdit()->text(), target);
        QVERIFY(!dialog->repeatInFolderName()->isChecked());
        QTest::keyClicks(dialog->wordEdit(), "x");
        QCOMPARE(dialog->folderEdit()->text(), target);
        dialog->wordEdit()->clear();
        app.dialogs.clear();
        dialog->scanAfterFinish()->setChecked(false);

        // Pattern mode without a word: a message, and the dialog stays.
        dialog->startClicked();
        QCOMPARE(app.dialogs.messages(), QStringList{"Please, Enter a required word!"});
        QVERIFY(dialog->isVisible());

        dialog->checkedMode()->click();
        QVERIFY(!dialog->patternGroup()->isEnabled());
        dialog->startClicked();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(filesIn(target), QStringList{"b.kar"});
        QCOMPARE(app.dialogs.calls().size(), 1); // no scan
    }

    void playingHandsOnlyPlainSongFiles()
    {
        FileopsApp app(fresh("s") + "/prop.dat", fresh("songs"),
                       {{"a.kar", ""}, {"run.kar", ""}, {"gone.kar", ""}, {"b.kar", ""}});
        const QByteArray midi("MThd\0\0\0\6\0\1\0\1\0\x60", 14);
        writeFile(app.songs + "a.kar", midi);
        writeFile(app.songs + "run.kar", midi); // b.kar holds text: no song
        QFile::setPermissions(app.songs + "run.kar", QFile::ReadOwner | QFile::ExeOwner);
        QFile::remove(app.songs + "gone.kar");
        FakeOpener opener;
        setDesktopOpener(&opener);

        app.main->table()->setCursorCell(3, 1);
        app.main->action(cmd::kPlaySelectedFile)->trigger();
        QCOMPARE(opener.opened, QStringList{app.songs + "a.kar"});
        QVERIFY(app.dialogs.messages().isEmpty());

        opener.opened.clear();
        app.main->action(cmd::kPlayAllFiles)->trigger();
        QCOMPARE(opener.opened, QStringList{app.songs + "a.kar"});
        QCOMPARE(app.dialogs.messages(),
                 QStringList(
                     {fileopsmsg::playExecutable(app.songs + "run.kar"),
                      fileopsmsg::cannotOpenFile(app.songs + "gone.kar"),
                      fileopsmsg::playNotASong(
                          app.songs + "b.kar",
                          ".kar, .mid, .midi, .rmi, .mp3, .zip, .txt, .mp4, .mkv, .webm, .avi")}));

        // The Table menu's item runs the button, which plays the current row.
        opener.opened.clear();
        app.dialogs.clear();
        app.main->table()->setCursorCell(1, 2);
        app.main->action(cmd::kTablePlayFile)->trigger();
        QVERIFY(opener.opened.isEmpty());
        QCOMPARE(app.dialogs.messages(),
                 QStringList{fileopsmsg::playExecutable(app.songs + "run.kar")});

        // A song handed on that no player took is said, not passed over.
        opener.accept = false;
        app.dialogs.clear();
        app.main->table()->setCursorCell(1, 1);
        app.main->action(cmd::kPlaySelectedFile)->trigger();
        QCOMPARE(opener.opened, QStringList{app.songs + "a.kar"});
        QCOMPARE(app.dialogs.messages(),
                 QStringList{fileopsmsg::cannotOpenFile(app.songs + "a.kar")});
        setDesktopOpener(nullptr);
    }

    void fileUrlsKeepTheBytesOfTheName()
    {
        const QString plain = "/music/Песни #1 50%.kar";
        QCOMPARE(fileUrl(plain), QUrl::fromLocalFile(plain));
        const QString raw = filenames::fromBytes("/music/\xcf\xe5\xf1\xed\xff.kar");
        QCOMPARE(fileUrl(raw).toEncoded(), QByteArray("file:///music/%CF%E5%F1%ED%FF.kar"));
    }

    // Browse takes a typed folder that does not exist yet: it asks, and makes it on "Yes";
    // on "No" it opens again.
    void browseMakesATypedNewFolderOnceAsked_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::newRow("Yes") << true;
        QTest::newRow("No, then cancelled") << false;
    }

    void browseMakesATypedNewFolderOnceAsked()
    {
        QFETCH(bool, agreed);
        FileopsApp app(fresh("s") + "/prop.dat", fresh("songs"), {{"a.kar", "Beatles"}});
        app.main->action(cmd::kCopyFiles)->trigger();
        TForm15 *dialog = app.copier();
        const QString before = dialog->folderEdit()->text();
        const QString typed = fresh("to") + "/new/songs";
        app.dialogs.queueFile(typed);
        app.dialogs.queueButton(agreed ? QMessageBox::Yes : QMessageBox::No);
        dialog->browseClicked();
        QCOMPARE(app.dialogs.messages(), QStringList{fileopsmsg::folderMissing(typed)});
        QCOMPARE(QFileInfo(typed).isDir(), agreed);
        QCOMPARE(dialog->folderEdit()->text(), agreed ? typed : before);
        // The chooser of every Browse takes typed new folders.
        for (const DialogCall &call : app.dialogs.calls()) {
            if (call.kind != DialogCall::Kind::Message)
                QCOMPARE(call.kind, DialogCall::Kind::AnyDirectory);
        }
        QCOMPARE(app.dialogs.calls().size(), agreed ? 2 : 3);
    }

    // The program's own chooser accepts a typed path of a folder that does not exist, where
    // Qt's refuses it with "Directory not found".
    void theChooserAcceptsATypedNewFolder()
    {
        const QString typed = fresh("chooser") + "/not/there/yet";
        QtDialogs dialogs;
        QTimer::singleShot(0, [typed] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // Whatever else comes up (Qt's own warning) is closed, so that the test never waits.
        QTimer::singleShot(3000, [] {
            while (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        QCOMPARE(dialogs.anyDirectory(nullptr, QStringLiteral("Choose"), fresh("start")), typed);
        QVERIFY(!QFileInfo::exists(typed)); // made only once the user agrees
    }
};

QTEST_MAIN(TestFileopsWindows)
#include "test_fileops_windows.moc"
