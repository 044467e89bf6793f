#include "ui/fileops/copy_files_dialog.h"

#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_placement.h"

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
const char *const kWordGroup = "Enter a required word or a word collocation";
const char *const kFolderGroup = "Choose a folder for copying";
const char *const kScanAfter = "To scan a folder after finish (if even one file was copied)";

} // namespace

TForm15::TForm15(AppShell &shell)
    : QWidget(shell.mainWindow(),
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      m_shell(shell)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QString::fromUtf8(kCaption));

    m_radioButton1 = new QRadioButton(QString::fromUtf8(kPatternMode), this);
    m_radioButton1->setObjectName(QStringLiteral("RadioButton1"));
    m_radioButton1->setChecked(true);
    m_radioButton2 = new QRadioButton(QString::fromUtf8(kCheckedMode), this);
    m_radioButton2->setObjectName(QStringLiteral("RadioButton2"));

    m_explanation = new QLabel(QString::fromUtf8(kExplanation), this);
    m_explanation->setObjectName(QStringLiteral("Label1"));
    m_explanation->setWordWrap(true);
    m_patternGroup = new QGroupBox(QString::fromUtf8(kWordGroup), this);
    m_patternGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_edit1 = new QLineEdit(m_patternGroup);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setAccessibleName(QString::fromUtf8(kWordGroup));
    m_checkBox1 = new QCheckBox(QStringLiteral("Case sensitive"), m_patternGroup);
    m_checkBox1->setObjectName(QStringLiteral("CheckBox1"));
    m_checkBox2 = new QCheckBox(QStringLiteral("To repeat in a name of folder"), m_patternGroup);
    m_checkBox2->setObjectName(QStringLiteral("CheckBox2"));
    m_checkBox2->setChecked(true);
    auto *patternLayout = new QVBoxLayout(m_patternGroup);
    patternLayout->addWidget(m_edit1);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_checkBox1);
    checks->addWidget(m_checkBox2);
    checks->addStretch();
    patternLayout->addLayout(checks);

    auto *folderGroup = new QGroupBox(QString::fromUtf8(kFolderGroup), this);
    folderGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_edit2 = new QLineEdit(defaultTargetRoot(), folderGroup);
    m_edit2->setObjectName(QStringLiteral("Edit2"));
    m_edit2->setAccessibleName(QString::fromUtf8(kFolderGroup));
    auto *browse = new QPushButton(QStringLiteral("Browse..."), folderGroup);
    browse->setObjectName(QStringLiteral("Button1"));
    auto *folderLayout = new QHBoxLayout(folderGroup);
    folderLayout->addWidget(m_edit2, 1);
    folderLayout->addWidget(browse);

    m_checkBox3 = new QCheckBox(QString::fromUtf8(kScanAfter), this);
    m_checkBox3->setObjectName(QStringLiteral("CheckBox3"));
    m_checkBox3->setChecked(true);

    auto *start = new QPushButton(QStringLiteral("Start"), this);
    start->setObjectName(QStringLiteral("Button2"));
    start->setDefault(true);
    start->setAutoDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button3"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_radioButton1);
    layout->addWidget(m_radioButton2);
    layout->addWidget(m_explanation);
    layout->addWidget(m_patternGroup);
    layout->addWidget(folderGroup);
    layout->addWidget(m_checkBox3);
    layout->addLayout(buttons);
    setFixedWidth(500);
    setFixedHeight(layout->totalHeightForWidth(500));

    connect(m_radioButton1, &QRadioButton::toggled, this, &TForm15::applyMode);
    connect(m_edit1, &QLineEdit::textEdited, this, &TForm15::wordEdited);
    connect(m_edit1, &QLineEdit::textChanged, this, [this](const QString &t) { m_word = t; });
    connect(browse, &QPushButton::clicked, this, &TForm15::Button1Click);
    connect(start, &QPushButton::clicked, this, &TForm15::Button2Click);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    shell.bindSettings([this](const Settings &s) { setOptions(s.copyFiles); },
                       [this](Settings &s) { s.copyFiles = options(); });
}

CopyFilesOptions TForm15::options() const
{
    CopyFilesOptions o;
    o.caseSensitive = m_checkBox1->isChecked();
    o.repeatInFolderName = m_checkBox2->isChecked();
    o.scanAfterFinish = m_checkBox3->isChecked();
    o.targetFolder = m_edit2->text();
    return o;
}

void TForm15::setOptions(const CopyFilesOptions &options)
{
    m_checkBox1->setChecked(options.caseSensitive);
    m_checkBox2->setChecked(options.repeatInFolderName);
    m_checkBox3->setChecked(options.scanAfterFinish);
    m_edit2->setText(options.targetFolder);
}

fileops::CopyFilesRequest TForm15::request() const
{
    fileops::CopyFilesRequest r;
    r.choice = m_radioButton2->isChecked() ? fileops::CopyChoice::Checked
                                           : fileops::CopyChoice::Pattern;
    r.word = m_edit1->text();
    r.caseSensitive = m_checkBox1->isChecked();
    r.targetFolder = m_edit2->text();
    return r;
}

void TForm15::applyMode()
{
    const bool pattern = m_radioButton1->isChecked();
    m_explanation->setEnabled(pattern);
    m_patternGroup->setEnabled(pattern);
}

void TForm15::wordEdited(const QString &word)
{
    // m_word still holds the text before this keystroke (textChanged follows textEdited).
    if (m_checkBox2->isChecked())
        m_edit2->setText(fileops::folderForWord(m_edit2->text(), m_word, word));
}

void TForm15::showCentred()
{
    showCentredOnOwner(this);
    (m_edit1->isEnabled() ? m_edit1 : m_edit2)->setFocus();
}

void TForm15::Button1Click()
{
    m_checkBox2->setChecked(false);
    const QString folder = m_shell.dialogs().existingDirectory(
        this, QString::fromUtf8(kFolderGroup), m_shell.settings().lastScanFolder);
    if (!folder.isEmpty())
        m_edit2->setText(folder);
}

void TForm15::Button2Click()
{
    m_shell.settings().copyFiles = options();
    const fileops::CopyFilesResult result = fileops::copyFiles(m_shell.catalogue(), request());
    if (result.status != fileops::CopyFilesResult::Status::Done) {
        // No word, or a folder that cannot be made: the dialog stays open.
        m_shell.dialogs().message(this, result.message, windowTitle(), QMessageBox::Ok,
                                  result.status == fileops::CopyFilesResult::Status::NoWord
                                      ? MessageIcon::Information
                                      : MessageIcon::Critical);
        return;
    }
    const bool scan = m_checkBox3->isChecked() && result.copiedCount > 0;
    hide();
    if (scan) {
        if (TForm4 *main = m_shell.mainWindow()) {
            main->setLastScanFolder(fileops::trimmedFolder(m_edit2->text()));
            main->NewScan();
        }
    }
}

} // namespace songrove
