// The different-files filter in the program: its controls, the worked example copied from
// the dialog, the table and its stores untouched by the working texts (also when the table
// is stored in the middle of the run), Cancel, the scan of the target folder, a folder that
// cannot be made, the persisted folder and the information pop-up.
#include "search_test_support.h"

#include "core/settings/settings_file.h"
#include "ui/app/command_table.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/search/different_dialog.h"
#include "ui/search/different_info_popup.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct DifferentApp : SearchApp {
    DifferentApp(const QString &settings, const QString &songs) : SearchApp(settings)
    {
        // The worked example: "LOVE" is in "LOVE FOREVER" (both ways round, so each of the
        // two rows scores 2); nothing else matches.
        const char *names[] = {"one.kar", "two.kar", "three.kar", "four.kar"};
        const char *titles[] = {"", "Love", "love forever", ""};
        std::vector<StoredRow> rows;
        for (int i = 0; i < 4; ++i) {
            rows.push_back(
                rowOf({names[i], songs + '/', titles[i], "", "", i == 0 ? "\"a note\"" : "",
                       QString::number(1001 * (i + 1)), "01.01.2020", "10:00:00"}));
            writeBytes(songs + '/' + names[i], QByteArray("song ") + names[i]);
        }
        fill(rows);
        dialog = shell->differentDialog();
    }

    void open()
    {
        main->action(cmd::kFindDifferent)->trigger();
        QVERIFY(dialog->isVisible());
    }
    void start() { QTest::mouseClick(dialog->startButton(), Qt::LeftButton); }

    // Every cell of the table and of the row store.
    QStringList everything()
    {
        QStringList cells;
        for (int r = 0; r <= catalogue().rowCount(); ++r)
            for (int c = 0; c < kColumnCount; ++c)
                cells << catalogue().cell(c, r);
        for (const StoredRow &row : catalogue().storedRows())
            cells << QStringList(row.begin(), row.end());
        return cells;
    }

    TForm16 *dialog = nullptr;
};

} // namespace

class TestDifferentDialog : public QObject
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
    QString freshSettings() { return fresh("s") + "/prop.dat"; }

private slots:
    void controlsStartAtTheirDefaults()
    {
        DifferentApp app(freshSettings(), fresh("songs"));
        app.open();
        for (Column c :
             {Column::Name, Column::SongName, Column::Singer, Column::MadeBy, Column::Size})
            QVERIFY(app.dialog->columnBox(c)->isChecked());
        QVERIFY(!app.dialog->columnBox(Column::Comments)->isChecked());
        QCOMPARE(app.dialog->significance()->value(), 50);
        QCOMPARE(app.dialog->significance()->singleStep(), 5);
        QCOMPARE(app.dialog->significance()->maximum(), 100);
        QVERIFY(!app.dialog->caseSensitive()->isChecked());
        QVERIFY(app.dialog->ignoreQuotes()->isChecked());
        QVERIFY(app.dialog->scanTarget()->isChecked());
        QVERIFY(app.dialog->folderEdit()->isReadOnly());
        QVERIFY(app.dialog->progress()->isHidden());
        QCOMPARE(app.dialog->progress()->maximum(), TForm16::kProgressMaximum);
        const DifferentOptions given = app.dialog->options();
        QVERIFY(given.compared == DifferentOptions().compared);
        QCOMPARE(given.significance, 50);
    }

    void workedExampleCopiesTheRowsThatPass()
    {
        const QString songs = fresh("songs");
        DifferentApp app(freshSettings(), songs);
        const QString target = fresh("target") + "/New";
        const QStringList before = app.everything();
        app.open();
        app.dialog->setTargetFolder(target);
        app.dialog->scanTarget()->setChecked(false);
        app.start();
        QVERIFY(!app.dialog->isVisible());
        QVERIFY(app.dialog->progress()->isHidden());
        // Rows 2 and 3 score 2, the bound at 50 % is 1: only rows 1 and 4 are copied.
        QCOMPARE(QDir(target).entryList(QDir::Files), (QStringList{"four.kar", "one.kar"}));
        QCOMPARE(readBytes(target + "/one.kar"), QByteArray("song one.kar"));
        QVERIFY(app.dialogs.calls().isEmpty());
        // No random numbers, folded texts or removed quotes are left anywhere.
        QCOMPARE(app.everything(), before);

        // Run again: the copies there stay as they are.
        writeBytes(target + "/one.kar", "kept");
        app.open();
        app.start();
        QCOMPARE(readBytes(target + "/one.kar"), QByteArray("kept"));
    }

    void progressBarStepsOncePerInterval_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("end");
        // The bar steps once every floor(49 n^2 / 798) of the 42 n^2 comparisons: not at all
        // while that is 0, and to about six sevenths of its length for a larger table.
        QTest::newRow("4 rows: no step") << 4 << 0;
        QTest::newRow("12 rows: every 8") << 12 << 6048 / 8;
        QTest::newRow("30 rows: every 55") << 30 << 37800 / 55;
    }
    void progressBarStepsOncePerInterval()
    {
        QFETCH(int, rows);
        QFETCH(int, end);
        DifferentApp app(freshSettings(), fresh("songs"));
        std::vector<StoredRow> table;
        for (int i = 0; i < rows; ++i)
            table.push_back(rowOf({QStringLiteral("song%1.kar").arg(i), "/nowhere/",
                                   QStringLiteral("title %1").arg(i)}));
        app.fill(table);
        app.open();
        app.dialog->setTargetFolder(fresh("target"));
        app.dialog->scanTarget()->setChecked(false);
        QSignalSpy progress(app.dialog->progress(), &QProgressBar::valueChanged);
        app.start();
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.first().at(0).toInt(), 0);
        int highest = 0;
        for (const QList<QVariant> &value : progress)
            highest = std::max(highest, value.at(0).toInt());
        QCOMPARE(highest, end);
        QCOMPARE(progress.last().at(0).toInt(), end);
    }

    void storingTheTableDuringTheRunStoresTheUsersTexts()
    {
        DifferentApp app(freshSettings(), fresh("songs"));
        const QStringList before = app.everything();
        app.open();
        app.dialog->setTargetFolder(fresh("target"));
        app.dialog->scanTarget()->setChecked(false);
        // Every column left out takes random numbers, no case is folded, quotes are removed.
        for (Column c : kComparedColumns)
            app.dialog->columnBox(c)->setChecked(false);
        bool duringRun = false;
        // While the scores are made, the main window is stored and activated, and the table
        // takes the focus: what a switch between windows would do.
        QTimer::singleShot(0, app.main, [&] {
            duringRun = app.dialog->progress()->isVisible();
            app.main->StoreTable();
            app.main->FormActivate();
            app.main->table()->setFocus(Qt::OtherFocusReason);
            app.main->StoreTable();
        });
        app.start();
        QVERIFY(duringRun);
        QCOMPARE(app.everything(), before);
    }

    void cancelLeavesEverythingAsItWas()
    {
        DifferentApp app(freshSettings(), fresh("songs"));
        app.catalogue().setCell(Column::Number, 2, "V 2");
        app.main->StoreTable();
        const QStringList before = app.everything();
        const QString target = fresh("target") + "/New";
        app.open();
        app.dialog->setTargetFolder(target);
        app.dialog->columnBox(Column::Name)->setChecked(false);
        app.dialog->significance()->setValue(0);
        QTest::mouseClick(app.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!app.dialog->isVisible());
        QCOMPARE(app.everything(), before);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(app.dialogs.calls().isEmpty());
    }

    void scansTheTargetFolderAfterwards()
    {
        DifferentApp app(freshSettings(), fresh("songs"));
        const QString target = fresh("target");
        app.open();
        app.dialog->setTargetFolder(target);
        app.dialog->significance()->setValue(0); // every file
        app.catalogue().modified = false;
        app.dialogs.queueFile(target);
        app.start();
        QVERIFY(!app.dialog->isVisible());
        QCOMPARE(app.dialogs.calls().size(), 1);
        QCOMPARE(app.dialogs.calls()[0].kind, DialogCall::Kind::Directory);
        QCOMPARE(app.dialogs.calls()[0].directory, target);
        QCOMPARE(app.main->lastScanFolder(), target);
        // The catalogue now shows the copied collection.
        QCOMPARE(app.catalogue().rowCount(), 4);
        QCOMPARE(app.catalogue().cell(Column::Location, 1), target + '/');
    }

    void aFolderThatCannotBeMadeKeepsTheDialogOpen()
    {
        DifferentApp app(freshSettings(), fresh("songs"));
        const QString target = fresh("target") + "/missing/New";
        app.open();
        app.dialog->setTargetFolder(target);
        app.start();
        QCOMPARE(app.dialogs.messages().size(), 1);
        QVERIFY(app.dialogs.messages()[0].contains(target));
        QVERIFY(app.dialog->isVisible());
        QVERIFY(!QFileInfo::exists(target));
    }

    void targetFolderIsKeptInTheSettings()
    {
        const QString settings = freshSettings();
        const QString target = fresh("target");
        {
            DifferentApp app(settings, fresh("songs"));
            app.dialogs.queueFile(target);
            app.dialog->browseClicked(); // Browse
            QCOMPARE(app.dialogs.calls().last().kind, DialogCall::Kind::AnyDirectory);
            QCOMPARE(app.dialog->targetFolder(), target);
            QVERIFY(app.shell->saveSettings());
        }
        QCOMPARE(settingsfile::loadSettings(settings).settings.differentFiles.targetFolder, target);
        DifferentApp again(settings, fresh("songs"));
        QCOMPARE(again.dialog->targetFolder(), target);
    }

    void moreInDetailShowsThePopupUntilAClickElsewhere()
    {
        DifferentApp app(freshSettings(), fresh("songs"));
        app.open();
        auto *popup = app.shell->differentInfoPopup();
        QTest::mouseClick(app.dialog->moreInDetail(), Qt::LeftButton);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->size(), TForm17::kSize);
        QCOMPARE(popup->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(popup->geometry()));
        // A click outside the pop-up (it has the mouse while it is shown).
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
        QTRY_VERIFY(!popup->isVisible());
    }
};

QTEST_MAIN(TestDifferentDialog)
#include "test_different_dialog.moc"
