/*
 * Builds the clever renaming dialog and runs the renaming from it. The condition and the case
 * check box are tied to Settings::cleverRename through one binding, which the shell callbacks,
 * options(), setOptions() and the Rename button share; the search word stays outside it and is
 * read straight from its edit when a run starts. A run first stores the choices in the shell's
 * settings, then calls the application, shows the outcome in the main window if there is one, and
 * on success signals and hides the dialog.
 */
#include "ui/fileops/clever_rename_dialog.h"

#include "core/app/songrove_app.h"
#include "ui/app/app_shell.h"
#include "ui/app/long_work.h"
#include "ui/app/main_window.h"
#include "ui/common/dialogs.h"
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

const char *const kCaption = "Clever renaming";
const char *const kIntro = "You may use the given renaming if you want to add to all names of "
                           "karaoke files the name of group which sang this song.";
const char *const kExplanation =
    "It works so: in the beginning you enter a word or a word collocation and the program "
    "begins to search for it on all columns of the table. If so word was found program scans "
    "the current name songs. And on your choice (look below) adds whether or not it in the "
    "beginning of the name of a file. Search occurs on all files from the table. It would be "
    "desirable to notice, that if required word it is not found in the current line (even if "
    "this song actually belongs to the required executor, but his name is not brought in a "
    "karaoke file) this file will not be renamed.";
const char *const kNotFound = "if the required word or a word collocation is not found in the "
                              "description of a file it will not be renamed.";
const char *const kWordPrompt = "Below enter a word or a word collocation (the name of group, "
                                "for example) which you will search in descriptions of all files:";
const char *const kConditionPrompt = "Further choose a condition at which this word will be "
                                     "added to the name songs (if it is found in any of columns)";
const char *const kWarning = "Be attentive: the given action cannot be cancelled!";
const char *const kUndoHint = "File > Rename files > Undo last renaming takes the renaming back.";
const char *const kConditionGroup = "The word will be added to the name songs";
// The position in this array is the button id and so the number saved as the condition: "In any
// case" is 2. Reordering the captions would change the meaning of stored settings.
const char *const kConditions[] = {
    "If it isn't found in the name of song at all",
    "If it isn't found in first half of name song",
    "In any case",
};

// Word wrap makes a label's height depend on its width, which is why the constructor asks the
// layout for a height at a given width.
QLabel *wrappedLabel(const char *text, QWidget *parent, const QString &name)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Controls are created first, laid out next, and sized and bound last, as the height needs the
// full layout and the binding needs the control pointers.
TForm14::TForm14(AppShell &shell) : QDialog(shell.mainWindow(), kFixedDialogFlags), m_shell(shell)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QString::fromUtf8(kCaption));

    auto *intro = wrappedLabel(kIntro, this, QStringLiteral("Label1"));
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    auto *explanation = wrappedLabel(kExplanation, this, QStringLiteral("Label2"));
    auto *notFound = wrappedLabel(kNotFound, this, QStringLiteral("Label3"));
    auto *wordPrompt = wrappedLabel(kWordPrompt, this, QStringLiteral("Label4"));
    wordPrompt->setStyleSheet(QStringLiteral("color: blue;"));

    m_wordEdit = new QLineEdit(this);
    m_wordEdit->setObjectName(QStringLiteral("Edit1"));
    m_wordEdit->setAccessibleName(QString::fromUtf8(kWordPrompt));
    wordPrompt->setBuddy(m_wordEdit);
    m_caseSensitive = new QCheckBox(QStringLiteral("Case sensitive"), this);
    m_caseSensitive->setObjectName(QStringLiteral("CheckBox1"));

    auto *conditionPrompt = wrappedLabel(kConditionPrompt, this, QStringLiteral("Label5"));
    conditionPrompt->setStyleSheet(QStringLiteral("color: blue;"));
    auto *group = new QGroupBox(QString::fromUtf8(kConditionGroup), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *groupLayout = new QVBoxLayout(group);
    m_condition = new QButtonGroup(this);
    // The count must match the entries of kConditions, which has no end marker.
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QString::fromUtf8(kConditions[i]), group);
        button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        m_condition->addButton(button, i);
        groupLayout->addWidget(button);
    }
    // One item is checked from the start, so tabToCheckedItem() finds it as the Tab stop.
    m_condition->button(0)->setChecked(true);
    tabToCheckedItem(m_condition);

    auto *warning = wrappedLabel(kWarning, this, QStringLiteral("Label6"));
    warning->setStyleSheet(QStringLiteral("color: maroon;"));
    auto *undoHint = wrappedLabel(kUndoHint, this, QStringLiteral("Label7"));

    m_renameButton = new QPushButton(QStringLiteral("Rename"), this);
    m_renameButton->setObjectName(QStringLiteral("Button1"));
    // As the default button it also answers Return pressed in the word edit.
    m_renameButton->setDefault(true);
    m_renameButton->setAutoDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_renameButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(explanation);
    layout->addWidget(notFound);
    layout->addWidget(wordPrompt);
    auto *wordRow = new QHBoxLayout;
    wordRow->addWidget(m_wordEdit, 1);
    wordRow->addWidget(m_caseSensitive);
    layout->addLayout(wordRow);
    layout->addWidget(conditionPrompt);
    layout->addWidget(group);
    layout->addWidget(warning);
    layout->addWidget(undoHint);
    layout->addLayout(buttons);
    setFixedWidth(520);
    // The labels wrap, so the height is worked out for the same 520 pixels; this has to come after
    // the last widget is in the layout.
    setFixedHeight(layout->totalHeightForWidth(520));

    connect(m_renameButton, &QPushButton::clicked, this, &TForm14::renameClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_binding.bind(m_condition,
                   settingsField<&Settings::cleverRename, &CleverRenameOptions::condition>());
    m_binding.bind(m_caseSensitive,
                   settingsField<&Settings::cleverRename, &CleverRenameOptions::caseSensitive>());
    // The shell gets both directions of the binding; the lambdas hold `this`, so they are valid
    // only while the dialog lives.
    shell.bindSettings([this](const Settings &s) { m_binding.show(s); },
                       [this](Settings &s) { m_binding.take(s); });
}

// Reads the controls through a scratch Settings, so the shell's settings stay untouched; the word
// is not part of the result.
CleverRenameOptions TForm14::options() const
{
    Settings settings;
    m_binding.take(settings);
    return settings.cleverRename;
}

// Loads the controls from a scratch Settings and writes nothing to the shell's; the word edit
// keeps its text.
void TForm14::setOptions(const CleverRenameOptions &options)
{
    Settings settings;
    settings.cleverRename = options;
    m_binding.show(settings);
}

void TForm14::showCentred()
{
    showCentredOnOwner(this);
    // Focus goes to the word after the window is shown and activated, so typing can begin at once.
    m_wordEdit->setFocus();
}

void TForm14::renameClicked()
{
    TForm4 *main = m_shell.mainWindow();
    // Stored before the run, so the choices are kept even if the renaming fails.
    m_binding.take(m_shell.settings());
    const app::TellFailure tell = [this](const QString &message) {
        // Declared before the message so that it spans the whole time the message call runs.
        const LongWork::AskingUser asking;
        m_shell.dialogs().message(this, message, windowTitle(), QMessageBox::Ok,
                                  MessageIcon::Warning);
    };
    app::RenameOutcome outcome;
    if (main) {
        // `wait` ends with this block, before the outcome is shown; that is why `outcome` is
        // declared outside.
        LongWork wait(*main);
        outcome = m_shell.app().cleverRename(m_wordEdit->text(), options(), tell, wait);
    } else {
        outcome = m_shell.app().cleverRename(m_wordEdit->text(), options(), tell);
    }
    // Not started (another program renames) or not journalled: said whatever "Messages
    // about errors" says; then the count under the table.
    if (main)
        main->showOutcome(outcome, this, windowTitle());
    // On failure the dialog stays open with the word and choices in place for another try, and
    // renamed() is not sent.
    if (!outcome.ok())
        return;
    emit renamed();
    hide();
}

} // namespace songrove
