#pragma once

#include "core/fileops/clever_rename.h"
#include "core/settings/settings.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace songrove {

class AppShell;

// TForm14: "Clever renaming", puts a word in front of the names of the songs whose row
// mentions it and renames their files. Opened by "&Clever renaming..." (N46) and by the
// renaming chooser, both through showCentred().
class TForm14 final : public QWidget
{
    Q_OBJECT
public:
    // journal: the renaming journal the run writes (fileops::journalPath()).
    TForm14(AppShell &shell, QString journal);

    // Shows the dialog centred on the main window, without blocking it.
    void showCentred();
    // "Rename": both phases, the count in Label3 and the status bar, then hides.
    void Button1Click();

    CleverRenameOptions options() const;
    void setOptions(const CleverRenameOptions &options);

    QLineEdit *edit1() const { return m_edit1; }
    QCheckBox *checkBox1() const { return m_checkBox1; }
    QButtonGroup *radioGroup1() const { return m_radioGroup1; }
    QPushButton *button1() const { return m_button1; }

signals:
    // After a run that started: the journal may hold a renaming to undo now.
    void renamed();

private:
    AppShell &m_shell;
    QString m_journal;
    QLineEdit *m_edit1 = nullptr;
    QCheckBox *m_checkBox1 = nullptr;
    QButtonGroup *m_radioGroup1 = nullptr;
    QPushButton *m_button1 = nullptr;
};

} // namespace songrove
