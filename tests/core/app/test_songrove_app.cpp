// The use-case layer's own state: the settings file read once and written back, the
// activation step with its skip-reload marker and the shown table, and the unsaved changes
// the close question looks at.
#include "core/app/songrove_app.h"

#include "core/settings/messages.h"
#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::app;

namespace {

// Keeps the settings file inside the test's own folder. The folder goes away with the
// QTemporaryDir, so that object has to outlive every app using these options.
SongroveApp::Options optionsIn(const QTemporaryDir &dir)
{
    SongroveApp::Options options;
    options.settingsPath = dir.filePath(QStringLiteral("prop.dat"));
    return options;
}

void storeRows(Catalogue &catalogue, int rows)
{
    // The stored rows replaced; m stays until a row is appended.
    const int m = catalogue.storedCount();
    catalogue.setStoredRows({});
    // Puts the former count back over the emptied store. With rows 0 the loop adds nothing, so the
    // store is empty while the count still says, for example, 2; the activation test ends in that
    // state and expects no shown table.
    catalogue.setStoredCount(m);
    for (int r = 1; r <= rows; ++r) {
        StoredRow row;
        row[0] = QStringLiteral("song%1.kar").arg(r);
        catalogue.appendStoredRow(row);
    }
}

} // namespace

TEST(SongroveApp, SettingsAreReadOnceAndWrittenBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // This app is gone before the second one is made, so the folder read back further down can
        // only have come through the file.
        SongroveApp app(optionsIn(dir));
        EXPECT_FALSE(app.loadSettingsOnce()); // no file yet: a first run, nothing to say
        app.settings().lastScanFolder = QStringLiteral("/songs");
        EXPECT_FALSE(app.saveSettings());
    }
    SongroveApp again(optionsIn(dir));
    // Constructing the app reads nothing; the flag turns true with the first load, even though
    // that load has no message to give.
    EXPECT_FALSE(again.settingsLoaded());
    EXPECT_FALSE(again.loadSettingsOnce());
    EXPECT_TRUE(again.settingsLoaded());
    EXPECT_EQ(again.settings().lastScanFolder, QStringLiteral("/songs"));
    // A second load reads nothing: what the run changed stays.
    again.settings().lastScanFolder = QStringLiteral("/other");
    EXPECT_FALSE(again.loadSettingsOnce());
    EXPECT_EQ(again.settings().lastScanFolder, QStringLiteral("/other"));
}

TEST(SongroveApp, ADamagedSettingsFileIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("prop.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not the marker");
    file.close();
    SongroveApp app(optionsIn(dir));
    const std::optional<Message> message = app.loadSettingsOnce();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, MessageKind::Error);
    EXPECT_EQ(message->text, settingsmsg::damaged(file.fileName()));
    // A damaged file leaves the default settings in place, with nothing half read.
    EXPECT_EQ(app.settings(), Settings());
}

TEST(SongroveApp, ASettingsFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file stands where the settings path needs a folder. Writing then fails whatever
    // rights the user running the test has, which a read-only folder would not ensure.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SongroveApp::Options options;
    options.settingsPath = dir.filePath(QStringLiteral("file/prop.dat"));
    SongroveApp app(options);
    const std::optional<Message> message = app.saveSettings();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, settingsmsg::writeFailed());
}

TEST(SongroveApp, ActivationRebuildsTheTableUnlessToldToKeepItOnce)
{
    SongroveApp app;
    Catalogue &cat = app.catalogue();
    storeRows(cat, 2);
    EXPECT_FALSE(app.tableShown());
    app.activate();
    ASSERT_EQ(cat.rowCount(), 2);
    EXPECT_TRUE(app.tableShown());
    EXPECT_EQ(cat.cell(Column::Name, 2), QStringLiteral("song2.kar"));

    // A cell changed behind the stores: the marker keeps it for one step.
    cat.setCell(Column::Name, 2, QStringLiteral("kept.kar"));
    cat.skipReload = true;
    app.activate();
    EXPECT_FALSE(cat.skipReload);
    EXPECT_EQ(cat.cell(Column::Name, 2), QStringLiteral("kept.kar"));
    // The marker was used up by the activation before, so this one rebuilds from the stored rows
    // and the edit, which lived in the table cell only, is lost.
    app.activate();
    EXPECT_EQ(cat.cell(Column::Name, 2), QStringLiteral("song2.kar"));

    storeRows(cat, 0);
    app.activate();
    EXPECT_FALSE(app.tableShown());
}

TEST(SongroveApp, TheFrontEndsStepIsTheActivationStep)
{
    SongroveApp app;
    int steps = 0;
    // Once a step is set, activate() runs it. The step has to call rebuildTable itself for the
    // stored row to reach the table, as the row count at the end shows.
    app.setActivationStep([&] {
        ++steps;
        app.rebuildTable();
    });
    storeRows(app.catalogue(), 1);
    app.activate();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(app.catalogue().rowCount(), 1);
}

TEST(SongroveApp, TheCloseQuestionAsksOnlyForAShownTableWithChanges)
{
    struct Case {
        int rows;
        bool modified;
        bool closes;
        bool modifiedAfter;
    };
    // With no table shown, closing is allowed even with the flag set, and asking drops the flag. A
    // shown table closes when unmodified; when modified it does not, and its flag stays for the
    // question to the user.
    for (const Case c :
         {Case{0, true, true, false}, Case{2, false, true, false}, Case{2, true, false, true}}) {
        SongroveApp app;
        storeRows(app.catalogue(), c.rows);
        app.activate();
        // Set after the activation and for every case, because a new catalogue already starts out
        // as modified.
        app.catalogue().modified = c.modified;
        EXPECT_EQ(app.mayCloseWithoutAsking(), c.closes) << c.rows;
        // Read after the call on purpose: mayCloseWithoutAsking can change the flag, as the first
        // case shows.
        EXPECT_EQ(app.catalogue().modified, c.modifiedAfter) << c.rows;
    }
    SongroveApp app;
    app.tableEdited();
    EXPECT_TRUE(app.catalogue().modified);
    app.discardChanges();
    EXPECT_FALSE(app.catalogue().modified);
}
