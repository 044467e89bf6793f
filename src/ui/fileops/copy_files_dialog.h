#pragma once

#include "core/fileops/copy_files.h"
#include "core/settings/settings.h"
#include "ui/common/settings_binding.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace songrove {

class AppShell;

// TForm15: "Copying of the files in a separate folder", copies the song files that hold a
// word, or the checked ones, into a folder and can scan it afterwards. Opened by "Copy
// files to &another folder..." (N47, F5) and its toolbar button.
class TForm15 final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm15(AppShell &shell);

    // Shows the dialog centred on the main window, without blocking it.
    void showCentred();
    // "Browse...": a folder chooser that can also make a new folder.
    void browseClicked();
    // "Start": the copy run; then, with "To scan a folder after finish", the scan.
    void startClicked();

    CopyFilesOptions options() const;
    void setOptions(const CopyFilesOptions &options);
    fileops::CopyFilesRequest request() const;

    QRadioButton *patternMode() const { return m_patternMode; }            // RadioButton1
    QRadioButton *checkedMode() const { return m_checkedMode; }            // RadioButton2
    QLineEdit *wordEdit() const { return m_wordEdit; }                     // Edit1
    QLineEdit *folderEdit() const { return m_folderEdit; }                 // Edit2
    QCheckBox *caseSensitive() const { return m_caseSensitive; }           // CheckBox1
    QCheckBox *repeatInFolderName() const { return m_repeatInFolderName; } // CheckBox2
    QCheckBox *scanAfterFinish() const { return m_scanAfterFinish; }       // CheckBox3
    QGroupBox *patternGroup() const { return m_patternGroup; }

private:
    void applyMode();
    void wordEdited(const QString &word);

    AppShell &m_shell;
    QRadioButton *m_patternMode = nullptr;
    QRadioButton *m_checkedMode = nullptr;
    QGroupBox *m_patternGroup = nullptr;
    QLabel *m_explanation = nullptr;
    QLineEdit *m_wordEdit = nullptr;
    QCheckBox *m_caseSensitive = nullptr;
    QCheckBox *m_repeatInFolderName = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QCheckBox *m_scanAfterFinish = nullptr;
    QString m_wordBefore; // the word before the latest keystroke
    SettingsBinding m_binding;
};

} // namespace songrove
