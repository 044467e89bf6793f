#pragma once

#include "core/fileops/clever_rename.h"
#include "core/settings/settings.h"
#include "ui/common/settings_binding.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace songrove {

class AppShell;

// TForm14: "Clever renaming", puts a word in front of the names of the songs whose row
// mentions it and renames their files. Opened by "&Clever renaming..." (N46) and by the
// renaming chooser, both through showCentred().
class TForm14 final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm14(AppShell &shell);

    // Shows the dialog centred on the main window, without blocking it.
    void showCentred();
    // "Rename": both phases, the count in the result label and the status bar, then hides.
    void renameClicked();

    CleverRenameOptions options() const;
    void setOptions(const CleverRenameOptions &options);

    QLineEdit *wordEdit() const { return m_wordEdit; }           // Edit1
    QCheckBox *caseSensitive() const { return m_caseSensitive; } // CheckBox1
    QButtonGroup *condition() const { return m_condition; }      // RadioGroup1
    QPushButton *renameButton() const { return m_renameButton; } // Button1

signals:
    // After a run that started: the journal may hold a renaming to undo now.
    void renamed();

private:
    AppShell &m_shell;
    QLineEdit *m_wordEdit = nullptr;
    QCheckBox *m_caseSensitive = nullptr;
    QButtonGroup *m_condition = nullptr;
    QPushButton *m_renameButton = nullptr;
    SettingsBinding m_binding;
};

} // namespace songrove
