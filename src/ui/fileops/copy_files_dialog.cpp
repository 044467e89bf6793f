/*
 * Builds the dialog that collects the choices for a copy run and starts that run. Four inputs
 * (case, repeat, scan afterwards and folder) are bound to Settings::copyFiles, while the word and
 * the mode live only in the widgets. Typing a word can rewrite the folder through wordEdited(),
 * and switching the mode enables or disables the word's inputs. Starting writes the bound values
 * to the settings, passes request() to the application's copyFiles() and hides the dialog unless
 * the outcome is a failure.
 */
#include "ui/fileops/copy_files_dialog.h"

#include "core/app/songrove_app.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/common/dialogs.h"
#include "ui/common/folder_chooser.h"
#include "ui/common/radio_focus.h"
#include "ui/common/window_placement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace songrove {

namespace {

const char *const kCaption = "Copying of the files in a separate folder";
const char *const kPatternMode = "Copying of the chosen on a pattern files in a separate folder";
const char *const kCheckedMode = "Copying of the checked files in a separate folder";
const char *const kExplanation =
    "Here you enter any word or a word collocation and specify a folder for copying files. The "
    "program scans all files for presence of a required word or a word collocation. If it is "
    "found, the file is copied in a folder if no the file is not copied.";
// This text and the next each serve as a group title and as the accessible name of the edit
// inside; the folder text is also handed to the folder chooser.
const char *const kWordGroup = "Enter a required word or a word collocation";
const char *const kFolderGroup = "Choose a folder for copying";
const char *const kScanAfter = "To scan a folder after finish (if even one file was copied)";

} // namespace

// The widgets get their initial states before any signal is connected, so setting them up runs
// none of the handlers. The main window is the Qt parent and deletes the dialog with itself.
TForm15::TForm15(AppShell &shell) : QDialog(shell.mainWindow(), kFixedDialogFlags), m_shell(shell)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QString::fromUtf8(kCaption));

    m_patternMode = new QRadioButton(QString::fromUtf8(kPatternMode), this);
    m_patternMode->setObjectName(QStringLiteral("RadioButton1"));
    m_patternMode->setChecked(true);
    m_checkedMode = new QRadioButton(QString::fromUtf8(kCheckedMode), this);
    m_checkedMode->setObjectName(QStringLiteral("RadioButton2"));
    auto *modes = new QButtonGroup(this);
    modes->addButton(m_patternMode);
    modes->addButton(m_checkedMode);
    tabToCheckedItem(modes);

    m_explanation = new QLabel(QString::fromUtf8(kExplanation), this);
    m_explanation->setObjectName(QStringLiteral("Label1"));
    m_explanation->setWordWrap(true);
    m_patternGroup = new QGroupBox(QString::fromUtf8(kWordGroup), this);
    m_patternGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_wordEdit = new QLineEdit(m_patternGroup);
    m_wordEdit->setObjectName(QStringLiteral("Edit1"));
    m_wordEdit->setAccessibleName(QString::fromUtf8(kWordGroup));
    m_caseSensitive = new QCheckBox(QStringLiteral("Case sensitive"), m_patternGroup);
    m_caseSensitive->setObjectName(QStringLiteral("CheckBox1"));
    m_repeatInFolderName = new QCheckBox(QStringLiteral("To repeat in a name of folder"),
                                         m_patternGroup);
    m_repeatInFolderName->setObjectName(QStringLiteral("CheckBox2"));
    m_repeatInFolderName->setChecked(true);
    auto *patternLayout = new QVBoxLayout(m_patternGroup);
    patternLayout->addWidget(m_wordEdit);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_caseSensitive);
    checks->addWidget(m_repeatInFolderName);
    checks->addStretch();
    patternLayout->addLayout(checks);

    auto *folderGroup = new QGroupBox(QString::fromUtf8(kFolderGroup), this);
    folderGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_folderEdit = new QLineEdit(defaultTargetRoot(), folderGroup);
    m_folderEdit->setObjectName(QStringLiteral("Edit2"));
    m_folderEdit->setAccessibleName(QString::fromUtf8(kFolderGroup));
    auto *browse = new QPushButton(QStringLiteral("Browse..."), folderGroup);
    browse->setObjectName(QStringLiteral("Button1"));
    auto *folderLayout = new QHBoxLayout(folderGroup);
    folderLayout->addWidget(m_folderEdit, 1);
    folderLayout->addWidget(browse);

    m_scanAfterFinish = new QCheckBox(QString::fromUtf8(kScanAfter), this);
    m_scanAfterFinish->setObjectName(QStringLiteral("CheckBox3"));
    m_scanAfterFinish->setChecked(true);

    auto *start = new QPushButton(QStringLiteral("Start"), this);
    start->setObjectName(QStringLiteral("Button2"));
    // Makes Enter in either edit start the run.
    start->setDefault(true);
    start->setAutoDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button3"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_patternMode);
    layout->addWidget(m_checkedMode);
    layout->addWidget(m_explanation);
    layout->addWidget(m_patternGroup);
    layout->addWidget(folderGroup);
    layout->addWidget(m_scanAfterFinish);
    layout->addLayout(buttons);
    setFixedWidth(500);
    // The explanation wraps, so the height depends on the width and is asked of the layout for the
    // same 500 pixels; change both numbers together.
    setFixedHeight(layout->totalHeightForWidth(500));

    // One connection is enough: the group is exclusive, so checking the other button toggles this
    // one too. The pattern mode starts checked with its inputs enabled, so applyMode() need not
    // run here.
    connect(m_patternMode, &QRadioButton::toggled, this, &TForm15::applyMode);
    connect(m_wordEdit, &QLineEdit::textEdited, this, &TForm15::wordEdited);
    // textEdited reports typing only, textChanged also setText(), so m_wordBefore follows a word
    // set by code without the folder being rewritten for it.
    connect(m_wordEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_wordBefore = t; });
    connect(browse, &QPushButton::clicked, this, &TForm15::browseClicked);
    connect(start, &QPushButton::clicked, this, &TForm15::startClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    using Options = CopyFilesOptions;
    m_binding.bind(m_caseSensitive, settingsField<&Settings::copyFiles, &Options::caseSensitive>());
    m_binding.bind(m_repeatInFolderName,
                   settingsField<&Settings::copyFiles, &Options::repeatInFolderName>());
    m_binding.bind(m_scanAfterFinish,
                   settingsField<&Settings::copyFiles, &Options::scanAfterFinish>());
    m_binding.bind(m_folderEdit, settingsField<&Settings::copyFiles, &Options::targetFolder>());
    // The shell gets one function that shows the settings in the widgets and one that reads the
    // widgets back. Bind a new field above this call, so that neither can run without it.
    shell.bindSettings([this](const Settings &s) { m_binding.show(s); },
                       [this](Settings &s) { m_binding.take(s); });
}

// Reads the widgets into a temporary Settings, so the program's own settings stay untouched. A
// copyFiles field without a bound widget comes back with its default.
CopyFilesOptions TForm15::options() const
{
    Settings settings;
    m_binding.take(settings);
    return settings.copyFiles;
}

// Fills the bound widgets only; the word and the mode stay as they are. The folder is shown as
// given, because setting it by code does not reach wordEdited().
void TForm15::setOptions(const CopyFilesOptions &options)
{
    Settings settings;
    settings.copyFiles = options;
    m_binding.show(settings);
}

// Reads the widgets at the moment of the call, not the settings. The word is filled in for the
// checked mode too, so r.choice is what tells the two kinds of run apart.
fileops::CopyFilesRequest TForm15::request() const
{
    fileops::CopyFilesRequest r;
    r.choice = m_checkedMode->isChecked() ? fileops::CopyChoice::Checked
                                          : fileops::CopyChoice::Pattern;
    r.word = m_wordEdit->text();
    r.caseSensitive = m_caseSensitive->isChecked();
    r.targetFolder = m_folderEdit->text();
    return r;
}

void TForm15::applyMode()
{
    const bool pattern = m_patternMode->isChecked();
    // The explanation lies outside the group and needs its own switch. Disabling the group also
    // disables the word edit and the check boxes in it; the folder and the scan check box serve
    // both modes.
    m_explanation->setEnabled(pattern);
    m_patternGroup->setEnabled(pattern);
}

// Runs for typing only. If the user types c after ab, word is "abc" while m_wordBefore is still
// "ab", and folderForWord() gets both along with the present folder text.
void TForm15::wordEdited(const QString &word)
{
    // m_wordBefore still holds the text before this keystroke (textChanged follows textEdited).
    if (m_repeatInFolderName->isChecked())
        m_folderEdit->setText(fileops::folderForWord(m_folderEdit->text(), m_wordBefore, word));
}

// In the checked mode the word edit is disabled through its group, so the folder edit takes the
// focus instead.
void TForm15::showCentred()
{
    showCentredOnOwner(this);
    (m_wordEdit->isEnabled() ? m_wordEdit : m_folderEdit)->setFocus();
}

void TForm15::browseClicked()
{
    // Unchecked before the chooser opens, so it stays off even when no folder is picked. Later
    // typing then leaves the chosen folder alone.
    m_repeatInFolderName->setChecked(false);
    const QString folder = chooseFolder(m_shell.dialogs(), this, QString::fromUtf8(kFolderGroup),
                                        m_shell.settings().lastScanFolder);
    // An empty result keeps the folder already entered.
    if (!folder.isEmpty())
        m_folderEdit->setText(folder);
}

void TForm15::startClicked()
{
    // Stored before the run, so the settings keep these choices even when the copying fails.
    m_binding.take(m_shell.settings());
    TForm4 *main = m_shell.mainWindow();
    const app::CopyOutcome outcome = m_shell.app().copyFiles(
        request(), m_scanAfterFinish->isChecked(), [this, main] {
            // The dialog goes away before NewScan() begins. Without a main window there is no
            // scan.
            hide();
            if (main)
                main->NewScan();
        });
    if (!outcome.ok()) {
        // No word, or a folder that cannot be made: the dialog stays open.
        if (main)
            main->showOutcome(outcome, this, windowTitle());
        return;
    }
    // Does no harm if the callback has already hidden the dialog: hiding a hidden widget changes
    // nothing.
    hide();
}

} // namespace songrove
