// The general settings window TForm10: enabling rules, the snapshot and its restore,
// "OK", "Hints", "&Default settings", the credit counter, the two "Settings..." buttons,
// the width mode and persistence across a restart.
#include "../app/ui_test_support.h"

#include "core/settings/general_settings.h"
#include "core/settings/messages.h"
#include "core/settings/settings_file.h"
#include "fixtures/fixture_tree.h"
#include "fixtures/kar_builder.h"
#include "fixtures/song_files.h"
#include "ui/app/command_table.h"
#include "ui/app/scan_options_dialog.h"
#include "ui/app/start_assistant.h"
#include "ui/app/window_names.h"
#include "ui/fileops/complex_rename_dialog.h"
#include "ui/settings/general_settings_dialog.h"
#include "ui/textout/text_format_dialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

namespace {

// Drives the general settings window inside a running program and compares the places where one
// value can be seen: the window's controls, the shell's live settings, the catalogue and the
// stored files. A test builds a SettingsApp over a settings path no other test uses. That starts
// the program, cancels the start assistant and fetches the window, which open() then shows through
// its menu command. Controls are found by object name, so those names are part of what the tests
// rely on. Tests of persistence save through the shell, destroy the program and build a second one
// over the same path.
struct SettingsApp : TestApp {
    explicit SettingsApp(const QString &path) : TestApp(path)
    {
        // The order matters: the program must be running before its assistant can be cancelled,
        // and the window pointer is fetched last. The struct only borrows that pointer and never
        // deletes it.
        start();
        shell->startAssistant()->CancelClick();
        form = shell->generalSettings();
    }
    // Opens the window as the menu item does.
    void open()
    {
        main->action(cmd::kGeneralOptions)->trigger();
        // Polls while events are processed, because a window need not be visible as soon as the
        // command returns.
        QTRY_VERIFY(form->isVisible());
    }
    template <class T>
    T *control(const char *name)
    {
        // Searches all descendants, so controls on pages that are not in front are found too. Both
        // the type and the object name must match, otherwise the result is null.
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    QCheckBox *box(const char *name) { return control<QCheckBox>(name); }
    QRadioButton *radio(const char *group, int item)
    {
        // Joins group and item, so ("RadioGroup1", 2) looks for "RadioGroup1_2"; items count from
        // 0. The byte array behind constData() is a temporary that lives until the end of the full
        // expression, which covers the call to control().
        return control<QRadioButton>(QStringLiteral("%1_%2")
                                         .arg(QString::fromLatin1(group))
                                         .arg(item)
                                         .toLatin1()
                                         .constData());
    }
    // Goes through the widget's close event, a different way out than calling okClicked() or
    // cancelClicked().
    void closeBox() { form->close(); }

    TForm10 *form = nullptr;
};

} // namespace

class TestGeneralSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_serial = 0;
    // The counter is raised before use, giving s1/prop.dat, s2/prop.dat and so on. Only the path
    // is made, not the folder or the file, so a program started on it finds no stored settings and
    // shows its start values. A test that needs a restart must keep the returned path, since a
    // second call gives another one.
    QString freshSettings()
    {
        return m_dir.filePath(QStringLiteral("s%1/prop.dat").arg(++m_serial));
    }

private slots:
    // QtTest runs this before the other slots and runs none of them if it fails, so no test works
    // with paths in a temporary folder that was never made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void opensFromTheMenuWithItsPagesAndStartValues()
    {
        SettingsApp app(freshSettings());
        QAction *item = app.main->action(cmd::kGeneralOptions);
        QVERIFY(item->isEnabled());
        QCOMPARE(item->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F11));
        app.open();
        QCOMPARE(app.form->windowTitle(), QStringLiteral("General settings"));
        QCOMPARE(app.form->size(), QSize(TForm10::kClientWidth, TForm10::kClientHeight));
        QTabWidget *pages = app.form->pages();
        QCOMPARE(pages->count(), 5);
        QCOMPARE(pages->tabText(pages->currentIndex()), QStringLiteral("Text format"));
        QVERIFY(app.radio("RadioGroup1", 2)->isChecked());
        QVERIFY(app.radio("RadioGroup2", 2)->isChecked());
        QVERIFY(app.radio("RadioGroup3", 0)->isChecked());
        for (const char *on : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                               "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox11",
                               "CheckBox13", "CheckBox14", "CheckBox15", "CheckBox17"})
            QVERIFY2(app.box(on)->isChecked(), on);
        // These two start unchecked, which is why ComboBox1 and Edit1 are expected to be disabled
        // below although both already hold their texts.
        QVERIFY(!app.box("CheckBox10")->isChecked());
        QVERIFY(!app.box("CheckBox12")->isChecked());
        QVERIFY(app.box("CheckBox4")->isHidden());
        QVERIFY(app.box("CheckBox5")->font().italic());
        auto *list1 = app.control<QComboBox>("ComboBox1");
        auto *list2 = app.control<QComboBox>("ComboBox2");
        QCOMPARE(list1->currentText(), QStringLiteral("Collection"));
        QCOMPARE(list2->currentText(), QStringLiteral("Made in Earth"));
        QCOMPARE(list1->count(), 34);
        QCOMPARE(list2->count(), 10);
        QVERIFY(list1->isEditable() && list2->isEditable());
        QVERIFY(!list1->isEnabled());
        QVERIFY(!app.control<QLineEdit>("Edit1")->isEnabled());
        QCOMPARE(app.control<QLineEdit>("Edit1")->text(), QStringLiteral("Karaoke"));
        QCOMPARE(app.box("CheckBox13")->toolTip(),
                 QStringLiteral("If it was checked Error messages will be shown"));

        // Afterwards it shows the page it was left on.
        pages->setCurrentIndex(2);
        app.form->okClicked();
        app.open();
        QCOMPARE(pages->currentIndex(), 2);
    }

    void enablingRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("follower");
        QTest::newRow("number of row, italic") << "CheckBox1"
                                               << "CheckBox5";
        // "RadioGroup2" without an item number is the widget around the radio buttons, so this row
        // checks that the group is enabled or disabled as a whole.
        QTest::newRow("borders, what borders") << "CheckBox8"
                                               << "RadioGroup2";
        QTest::newRow("date or time, what is added") << "CheckBox9"
                                                     << "RadioGroup3";
        QTest::newRow("list 1") << "CheckBox10"
                                << "ComboBox1";
        QTest::newRow("list 2") << "CheckBox11"
                                << "ComboBox2";
        QTest::newRow("own string") << "CheckBox12"
                                    << "Edit1";
    }
    void enablingRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, follower);
        SettingsApp app(freshSettings());
        app.open();
        QCheckBox *check = app.form->findChild<QCheckBox *>(box);
        // Looked up as a plain QWidget because the followers are of different classes: a check
        // box, radio groups, combo boxes and a line edit.
        QWidget *control = app.form->findChild<QWidget *>(follower);
        QVERIFY(check && control);
        // Two clicks visit both states wherever the box starts: CheckBox1 goes off and on again,
        // CheckBox10 goes on and off again.
        for (int i = 0; i < 2; ++i) {
            check->click();
            QCOMPARE(control->isEnabled(), check->isChecked());
        }
    }

    void cancelAndCloseBoxPutTheSnapshotBack()
    {
        SettingsApp app(freshSettings());
        app.open();
        app.radio("RadioGroup2", 0)->click();
        app.box("CheckBox17")->click();
        app.box("CheckBox14")->click(); // "Hints" off: the whole program at once
        QVERIFY(!HintSwitch::instance().hintsOn());
        // The clicks have already reached the live settings without "OK" (item 0 of the group is
        // Vertical). Cancelling therefore has to restore the model as well as the controls, and
        // both are checked below.
        QCOMPARE(app.shell->settings().excel.borders, ExportBorders::Vertical);
        QVERIFY(!app.shell->settings().excel.colourAllFill);
        app.control<QPushButton>("Button1")->click(); // "Cancel"
        QVERIFY(!app.form->isVisible());
        QVERIFY(app.radio("RadioGroup2", 2)->isChecked());
        QVERIFY(app.box("CheckBox17")->isChecked());
        QVERIFY(app.box("CheckBox14")->isChecked());
        QVERIFY(HintSwitch::instance().hintsOn());
        // The whole struct can be compared with a default one because this program started without
        // a settings file.
        QCOMPARE(app.shell->settings().excel, ExcelExportOptions{});

        // The close box without "OK" undoes the changes...
        app.open();
        app.box("CheckBox1")->click();
        app.control<QLineEdit>("Edit1")->setText(QStringLiteral("Mine"));
        app.closeBox();
        QVERIFY(!app.form->isVisible());
        QVERIFY(app.box("CheckBox1")->isChecked());
        QCOMPARE(app.shell->settings().excel.addStringText, QStringLiteral("Karaoke"));
        // ...and after "OK" the close box keeps what "OK" confirmed.
        app.open();
        // CheckBox1 starts checked, so this click clears it. After "OK" and a second opening, the
        // close box has to leave it cleared, which shows that the state it returns to is the
        // confirmed one.
        app.box("CheckBox1")->click();
        app.form->okClicked();
        app.open();
        app.closeBox();
        QVERIFY(!app.box("CheckBox1")->isChecked());
        QVERIFY(!app.shell->settings().excel.numberOfRow);
    }

    void snapshotHoldsTheTextFormatAndScanChecks()
    {
        SettingsApp app(freshSettings());
        auto *format = app.shell->textFormatDialog();
        auto *scan = app.shell->scanOptions();
        app.open();
        // Both boxes belong to other dialogs and are changed only after open(), so the changes are
        // newer than the snapshot and cancelling this window must undo them.
        format->addDateTime()->setChecked(true);
        scan->plentyOfFiles()->setChecked(true);
        app.form->cancelClicked();
        QVERIFY(!format->addDateTime()->isChecked());
        QVERIFY(!scan->plentyOfFiles()->isChecked());
    }

    void defaultSettingsResetEveryWindow()
    {
        SettingsApp app(freshSettings());
        Settings &s = app.shell->settings();
        // Ten different numbers let each position show where its value came from after the reset.
        s.userWidths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        s.lastScanFolder = QStringLiteral("/music");
        ComplexRenameOptions rename;
        rename.parts.fill(true);
        rename.userString = QStringLiteral("mine");
        app.shell->complexRenameDialog()->setOptions(rename);
        auto *format = app.shell->textFormatDialog();
        auto *scan = app.shell->scanOptions();
        scan->plentyOfFiles()->setChecked(true);
        app.open();
        app.box("CheckBox10")->click();
        app.box("CheckBox3")->click();
        app.radio("RadioGroup1", 0)->click();
        app.box("CheckBox14")->click();
        // "&Default settings" acts and closes the window in one click; no "OK" follows.
        app.control<QPushButton>("Button4")->click();
        QVERIFY(!app.form->isVisible());

        QVERIFY(!scan->plentyOfFiles()->isChecked());
        QVERIFY(format->addDateTime()->isChecked());
        QVERIFY(format->addNext()->isChecked());
        QCOMPARE(format->options().chosenText, QString());
        // The reset state is not quite the start state. The two list texts become empty, whereas a
        // first start shows "Collection" and "Made in Earth", so they are cleared in the expected
        // value.
        ExcelExportOptions expected;
        expected.list1Text.clear();
        expected.list2Text.clear();
        QCOMPARE(s.excel, expected);
        QCOMPARE(s.general, GeneralOptions{});
        QVERIFY(HintSwitch::instance().hintsOn());
        QCOMPARE(app.control<QComboBox>("ComboBox1")->currentText(), QString());
        // An index of -1 means that no entry of the list is chosen.
        QCOMPARE(app.control<QComboBox>("ComboBox2")->currentIndex(), -1);
        // The initialiser names two elements and the rest become false. After all parts were
        // switched on above, exactly the one at index 1 may remain on.
        QCOMPARE(s.complexRename.parts, (std::array<bool, kRenamePartCount>{false, true}));
        QCOMPARE(s.complexRename.dateTime, RenameDateTime::DateAndTime);
        QCOMPARE(s.complexRename.phraseItem, 16);
        QCOMPARE(s.complexRename.separatorItem, 5);
        QCOMPARE(s.complexRename.userString, QStringLiteral("Write what you want!!!!"));
        // The complex rename dialog shows them, so that they are what the file keeps.
        QCOMPARE(app.shell->complexRenameDialog()->options(), s.complexRename);
        // Only the first seven widths are reset; 8, 9 and 10 are still the numbers put in at the
        // start of the test.
        QCOMPARE(s.userWidths, (ColumnWidths{60, 60, 75, 60, 60, 60, 60, 8, 9, 10}));
        // The catalogue has its own userWidths, which must follow the settings at once.
        QCOMPARE(app.catalogue().userWidths, s.userWidths);
        QCOMPARE(s.lastScanFolder, QDir::rootPath());

        // The snapshot is not put back: reopening and closing keeps the defaults.
        app.open();
        app.closeBox();
        QVERIFY(!app.box("CheckBox10")->isChecked());
    }

    void creditBoxAtTheTwelfthClickOnce()
    {
        SettingsApp app(freshSettings());
        app.open();
        auto *area = app.control<QLabel>("StaticText1");
        QVERIFY(area);
        // Eleven clicks must stay silent and the twelfth shows the credits. The next twelve add
        // nothing, so the box does not come back at click 24.
        for (int i = 0; i < 11; ++i)
            QTest::mouseClick(area, Qt::LeftButton);
        QCOMPARE(app.dialogs.messages().size(), 0);
        QTest::mouseClick(area, Qt::LeftButton);
        QCOMPARE(app.dialogs.messages(), QStringList{settingsmsg::credits()});
        for (int i = 0; i < 12; ++i)
            QTest::mouseClick(area, Qt::LeftButton);
        QCOMPARE(app.dialogs.messages().size(), 1);
        // Hiding and reopening starts the count again.
        app.form->okClicked();
        app.open();
        for (int i = 0; i < 12; ++i)
            QTest::mouseClick(area, Qt::LeftButton);
        // The recorded messages are never cleared in this test, so 2 is the one from the first
        // showing plus one from the second.
        QCOMPARE(app.dialogs.messages().size(), 2);
    }

    void settingsButtonsShowTheirDialogs()
    {
        SettingsApp app(freshSettings());
        app.open();
        app.control<QPushButton>("Button3")->click();
        auto *format = app.shell->textFormatDialog();
        QTRY_VERIFY(format->isVisible());
        // Centred on this window, which the window manager keeps it in front of.
        const QPoint offset = format->frameGeometry().center() - app.form->frameGeometry().center();
        // The length is |x| + |y|, which leaves a little room for rounding of the centres: an
        // offset of (2, -2) passes and (3, 2) does not.
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        QCOMPARE(format->windowHandle()->transientParent(), app.form->windowHandle());
        format->cancelClicked();
        app.control<QPushButton>("BitBtn1")->click();
        auto *scan = app.shell->scanOptions();
        QTRY_VERIFY(scan->isVisible());
        scan->CancelClick();
        QVERIFY(app.form->isVisible()); // neither dialog blocks or closes the window
    }

    void widthModeActsAtTheNextActivation()
    {
        SettingsApp app(freshSettings());
        // The answer for the folder question has to be queued before the scan asks it.
        app.dialogs.queueFile(samplesFolder());
        app.main->NewScan();
        // Makes sure the widths are checked on a table that has rows.
        QVERIFY(app.catalogue().rowCount() > 0);
        app.open();
        app.radio("RadioGroup1", 0)->click();
        app.form->okClicked();
        // Called directly so that the test does not depend on the window system giving the main
        // window the focus. After this call both the mode and the widths must be the fixed ones.
        app.main->FormActivate();
        QCOMPARE(app.catalogue().widthMode, WidthMode::Fixed);
        QCOMPARE(app.catalogue().widths, kFixedWidths);
    }

    void persistedAcrossARestart()
    {
        const QString path = freshSettings();
        {
            // The inner scope destroys this program before the next one is built on the same path,
            // so what the second one shows has to come from the stored settings.
            SettingsApp app(path);
            app.open();
            // The choices made here differ from the start values (item 1 instead of 2, item 2
            // instead of 0, CheckBox13 off, CheckBox12 on), so a value that was not stored would
            // show up as its default.
            app.radio("RadioGroup1", 1)->click();
            app.radio("RadioGroup3", 2)->click();
            app.box("CheckBox13")->click();
            app.box("CheckBox12")->click();
            // Cyrillic text checks that characters outside Latin-1 survive the settings file.
            app.control<QLineEdit>("Edit1")->setText(QStringLiteral("Мои песни"));
            app.control<QComboBox>("ComboBox2")->setCurrentIndex(0);
            app.form->okClicked();
            QVERIFY(app.shell->saveSettings());
        }
        SettingsApp again(path);
        again.open();
        QVERIFY(again.radio("RadioGroup1", 1)->isChecked());
        QVERIFY(again.radio("RadioGroup3", 2)->isChecked());
        QVERIFY(!again.box("CheckBox13")->isChecked());
        QVERIFY(again.box("CheckBox12")->isChecked());
        // The enabling rule must also hold for a loaded state, not just after a click on
        // CheckBox12.
        QVERIFY(again.control<QLineEdit>("Edit1")->isEnabled());
        QCOMPARE(again.control<QLineEdit>("Edit1")->text(), QStringLiteral("Мои песни"));
        QCOMPARE(again.control<QComboBox>("ComboBox2")->currentText(),
                 QStringLiteral("Best songs"));
        QCOMPARE(again.catalogue().widthMode, WidthMode::User);
    }

    // The group "Other karaoke formats" of the page "Scanning": a check box per format and
    // the name pattern, off by default, taken back by "Cancel", kept in formats.conf, and
    // what the next New scan looks for.
    void otherFormatsAreChosenOnTheScanningPage()
    {
        const QString path = freshSettings();
        fixtures::FixtureTree tree;
        // Three files that should make two rows: the song, and an mp3 and CDG pair with the same
        // base name. The extension in capitals checks that the pair is matched regardless of case.
        QVERIFY(tree.addFile(QStringLiteral("a.kar"), fixtures::plainKar("Song A", "Group A")));
        QVERIFY(
            tree.addFile(QStringLiteral("SF101-05 - Abba - Waterloo.mp3"), fixtures::mpegFrames()));
        QVERIFY(
            tree.addFile(QStringLiteral("SF101-05 - Abba - Waterloo.CDG"), fixtures::cdgPackets()));
        {
            SettingsApp app(path);
            app.open();
            auto *pattern = app.control<QComboBox>("NamePattern");
            QVERIFY(app.control<QGroupBox>("OtherFormats"));
            for (const char *name :
                 {"FormatMidi", "FormatMp3g", "FormatZip", "FormatUltraStar", "FormatVideo"})
                QVERIFY2(!app.box(name)->isChecked(), name);
            QCOMPARE(pattern->currentText(), QStringLiteral("%singer% - %song%"));
            QCOMPARE(pattern->count(), 3);
            QVERIFY(!pattern->isEnabled()); // no format on takes texts from names

            app.box("FormatMp3g")->click();
            QVERIFY(app.shell->settings().formats.has(formats::SongFormat::Mp3g));
            QVERIFY(pattern->isEnabled());
            pattern->setCurrentIndex(1);
            QCOMPARE(app.shell->settings().formats.namePattern,
                     QStringLiteral("%id% - %singer% - %song%"));
            app.form->cancelClicked();
            // Covers the chosen format and the name pattern together, as both were changed before
            // cancelling.
            QCOMPARE(app.shell->settings().formats, formats::FormatOptions{});
            QVERIFY(!app.box("FormatMp3g")->isChecked());

            app.open();
            app.box("FormatMp3g")->click();
            // Typed this time instead of picked from the list, so both ways of setting the pattern
            // are shown to reach the settings.
            pattern->setEditText(QStringLiteral("%id% - %singer% - %song%"));
            app.form->okClicked();
            QCOMPARE(app.shell->settings().formats.namePattern,
                     QStringLiteral("%id% - %singer% - %song%"));

            app.dialogs.queueFile(tree.path());
            app.main->action(cmd::kNewScan)->trigger();
            const Catalogue &shown = app.catalogue();
            QCOMPARE(shown.rowCount(), 2);
            // The order of the rows is not assumed: the pair is in whichever of the two rows does
            // not hold "a.kar".
            const int pair = shown.cell(Column::Name, 1) == QStringLiteral("a.kar") ? 2 : 1;
            QCOMPARE(shown.cell(Column::Name, pair),
                     QStringLiteral("SF101-05 - Abba - Waterloo.mp3"));
            // The pattern splits the base name at " - " with its spaces, so the hyphen inside
            // "SF101-05" stays. The three parts go to comments, singer and song name.
            QCOMPARE(shown.cell(Column::SongName, pair), QStringLiteral("Waterloo"));
            QCOMPARE(shown.cell(Column::Singer, pair), QStringLiteral("Abba"));
            QCOMPARE(shown.cell(Column::Comments, pair), QStringLiteral("SF101-05"));
            QVERIFY(app.shell->saveSettings());
        }
        // The formats are stored in a file of their own, in the same folder as the settings file.
        QVERIFY(QFile::exists(QFileInfo(path).dir().filePath(QStringLiteral("formats.conf"))));
        SettingsApp again(path);
        again.open();
        QVERIFY(again.box("FormatMp3g")->isChecked());
        QVERIFY(!again.box("FormatZip")->isChecked());
        QCOMPARE(again.control<QComboBox>("NamePattern")->currentText(),
                 QStringLiteral("%id% - %singer% - %song%"));
        // "&Default settings" turns them off again.
        again.control<QPushButton>("Button4")->click();
        QCOMPARE(again.shell->settings().formats, formats::FormatOptions{});
    }

    // Every field of the window's pages is shown by a control and taken back from it: a
    // file with no field at its shipped value fills the controls, and a change of one
    // control gives the model every value again, from the controls alone.
    void everyFieldIsShownAndTakenBack()
    {
        Settings changed;
        // Filled by position, so the order of the values must match the order of the fields in the
        // struct.
        changed.general = {WidthMode::User, false, false};
        ExcelExportOptions &e = changed.excel;
        // Each flag is inverted rather than set, so it differs from its shipped value whichever
        // that is. A flag added to the struct needs a place in this list to be covered.
        for (bool *on : {&e.numberOfRow, &e.italic, &e.colourHeadingsText, &e.colourHeadingsBorders,
                         &e.colourHeadingsFill, &e.colourAllText, &e.colourAllBorders,
                         &e.colourAllFill, &e.widestColumns, &e.columnNames, &e.addDateTime,
                         &e.useList1, &e.useList2, &e.addString})
            *on = !*on;
        e.borders = ExportBorders::Horizontal;
        e.addition = ExportAddition::Time;
        e.list1Text = exportList1().at(3);
        e.list2Text = exportList2().at(1);
        e.addStringText = QStringLiteral("Мои песни");
        const QString path = freshSettings();
        // This function's result is false when saving succeeded, the reverse of the shell's
        // saveSettings(). The file must exist before the program below is built, as it is read at
        // the start.
        QVERIFY(!settingsfile::saveSettings(path, changed, QDateTime::currentDateTime()));

        SettingsApp app(path);
        app.open();
        QCOMPARE(app.shell->settings().general, changed.general);
        QCOMPARE(app.shell->settings().excel, changed.excel);
        // Wipes the live settings without telling the window, whose controls still show the values
        // from the file.
        app.shell->settings().general = GeneralOptions{};
        app.shell->settings().excel = ExcelExportOptions{};
        // Two clicks leave the box as it was, yet each makes the window write its controls to the
        // settings. A field that is not read back would keep its shipped value and fail the
        // comparison below.
        app.box("CheckBox12")->click();
        app.box("CheckBox12")->click();
        QCOMPARE(app.shell->settings().general, changed.general);
        QCOMPARE(app.shell->settings().excel, changed.excel);
        app.form->okClicked();
    }
};

// Supplies main() with a QApplication. The moc file is included after it because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestGeneralSettings)
#include "test_general_settings.moc"
