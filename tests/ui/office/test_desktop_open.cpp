// "Ms &Excel" and "Ms &Word" hand their new file to the desktop's default application for
// its type, through the real opener: a handler of the test's own records what it got.
#include "../app/ui_test_support.h"

#include "core/listfile/list_commands.h"
#include "ui/app/command_table.h"
#include "ui/app/start_assistant.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

// The desktop is set up so that a small script is the default application for both office types.
// The program exports, the desktop's opener starts the script with the new file's path, and the
// script adds that path to a record file which the test reads. Later the same setup is taken
// apart, then broken, to see what the user is told.
class TestDesktopOpen : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // File the script writes to, one path on a line in the order of opening.
    QString m_record;

    QStringList recorded() const
    {
        QFile f(m_record);
        // Before the script has run for the first time there is no file, and that counts as
        // nothing recorded. This lets the test poll the size until the other process has written.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the test below as well.
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("opening files needs the X server");
        QVERIFY(m_dir.isValid());
        m_record = m_dir.filePath(QStringLiteral("record"));
        const QString script = m_dir.filePath(QStringLiteral("recorder.sh"));
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // arg() fills in %1 and leaves %s to printf, while "$1" is the path the script is given.
        // Because >> appends, the number of lines equals the number of files opened.
        s.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(m_record).toUtf8());
        s.close();
        // A newly written file cannot be run until it gets the execute permission.
        QVERIFY(s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("data/applications"))));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("config"))));
        // The MimeType key wants a semicolon after each type. The empty piece this leaves at the
        // end is dropped when the list is split further down.
        const QString types = QStringLiteral(
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;"
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document;");
        QFile desktop(
            m_dir.filePath(QStringLiteral("data/applications/songrove-test-recorder.desktop")));
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        // The path and the types are filled in together. %f stays as it is: in a desktop entry it
        // is the place where the opener puts the file's path.
        desktop.write(
            QStringLiteral(
                "[Desktop Entry]\nType=Application\nName=Recorder\nExec=%1 %f\nMimeType=%2\n"
                "NoDisplay=true\n")
                .arg(script, types)
                .toUtf8());
        desktop.close();
        QFile defaults(m_dir.filePath(QStringLiteral("config/mimeapps.list")));
        QVERIFY(defaults.open(QIODevice::WriteOnly));
        QString list = QStringLiteral("[Default Applications]\n");
        for (const QString &type : types.split(u';', Qt::SkipEmptyParts))
            list += type + QStringLiteral("=songrove-test-recorder.desktop\n");
        defaults.write(list.toUtf8());
        defaults.close();
        // The environment is set before the program starts, since the opener and the script
        // inherit it from there.
        qputenv("TMPDIR", m_dir.path().toUtf8());
        // The new files go to the folder of handed-on files under the test's own cache.
        qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
        // Desktop entries are looked up in the applications folder below this one, and
        // mimeapps.list in the config folder set next.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        // Openers use these variables to recognise the running desktop and hand over to its own
        // tool. Without them the choice rests on the files written above, whatever session the
        // test runs in.
        for (const char *desktopHint : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                        "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            qunsetenv(desktopHint);
    }

    // The steps build on each other in one running program, so the counts carry on: the record
    // grows to 2 files and stays there, while the messages go from 0 to 3.
    void newWorkbookAndDocumentReachTheDesktopsApplication()
    {
        TestApp app(m_dir.filePath(QStringLiteral("prop.dat")));
        app.start();
        app.shell->startAssistant()->CancelClick();
        Catalogue list;
        list.setRowCount(2);
        for (int r = 1; r <= 2; ++r) {
            list.setCell(Column::Number, r, QString::number(r));
            list.setCell(Column::Name, r, QStringLiteral("song%1.kar").arg(r));
            list.setCell(Column::Location, r, QStringLiteral("/music/"));
        }
        const QString listPath = m_dir.filePath(QStringLiteral("two.sgl"));
        QVERIFY(listfile::writeListFile(list, listPath).ok());
        // Queued before the command, as the path stands in for the user's choice in the file
        // dialog.
        app.dialogs.queueFile(listPath);
        app.main->OpenListFile();
        app.main->FormActivate();

        app.main->action(cmd::kExportExcel)->trigger();
        // The script runs in a process of its own, so its record is waited for. Messages are
        // compared straight after the trigger further down, which means a failure has to be known
        // by the time the command returns.
        QTRY_COMPARE_WITH_TIMEOUT(recorded().size(), 1, 20000);
        const QString workbook = recorded()[0];
        QCOMPARE(QFileInfo(workbook).fileName(), QStringLiteral("List of Karaoke files.xlsx"));
        QVERIFY(QFileInfo(workbook).size() > 0);

        app.main->action(cmd::kExportWord)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(recorded().size(), 2, 20000);
        QCOMPARE(QFileInfo(recorded()[1]).fileName(), QStringLiteral("Karaoke files.docx"));
        QVERIFY(app.dialogs.messages().isEmpty());

        // Without a default application for workbooks nothing is opened, and the message
        // names the new file, which takes a name of its own beside the first.
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("config/mimeapps.list"))));
        // Removing the default alone would not do: the entry still names the types it can open and
        // could be picked for them.
        QVERIFY(QFile::remove(
            m_dir.filePath(QStringLiteral("data/applications/songrove-test-recorder.desktop"))));
        app.main->action(cmd::kExportExcel)->trigger();
        QCOMPARE(app.dialogs.messages().size(), 1);
        QVERIFY(
            app.dialogs.messages()[0].contains(QStringLiteral("List of Karaoke files (2).xlsx")));
        QCOMPARE(recorded().size(), 2);

        // A default application whose launcher names a program that is not there: the
        // desktop's opener fails to start it, and that is said as well.
        QFile broken(
            m_dir.filePath(QStringLiteral("data/applications/songrove-test-broken.desktop")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Unlike the step before, an application is found here, and it is the start of its program
        // that fails.
        broken.write("[Desktop Entry]\nType=Application\nName=Broken\n"
                     "Exec=/nonexistent/songrove-test-office %f\n"
                     "MimeType=application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;"
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.document;\n"
                     "NoDisplay=true\n");
        broken.close();
        QFile brokenDefaults(m_dir.filePath(QStringLiteral("config/mimeapps.list")));
        QVERIFY(brokenDefaults.open(QIODevice::WriteOnly));
        brokenDefaults.write(
            "[Default Applications]\n"
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet="
            "songrove-test-broken.desktop\n"
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document="
            "songrove-test-broken.desktop\n");
        brokenDefaults.close();
        app.main->action(cmd::kExportExcel)->trigger();
        QCOMPARE(app.dialogs.messages().size(), 2);
        QVERIFY(
            app.dialogs.messages()[1].contains(QStringLiteral("List of Karaoke files (3).xlsx")));
        // Numbers are counted for each file name: this is the second document, so it gets (2),
        // although the workbook just before it was already at (3).
        app.main->action(cmd::kExportWord)->trigger();
        QCOMPARE(app.dialogs.messages().size(), 3);
        QVERIFY(app.dialogs.messages()[2].contains(QStringLiteral("Karaoke files (2).docx")));
    }
};

QTEST_MAIN(TestDesktopOpen)
#include "test_desktop_open.moc"
