#pragma once

#include "core/fileops/copy_files.h"
#include "core/settings/settings.h"

#include <QWidget>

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
class TForm15 final : public QWidget
{
    Q_OBJECT
public:
    explicit TForm15(AppShell &shell);

    // Shows the dialog centred on the main window, without blocking it.
    void showCentred();
    // "Browse...": a folder chooser that can also make a new folder.
    void Button1Click();
    // "Start": the copy run; then, with "To scan a folder after finish", the scan.
    void Button2Click();

    CopyFilesOptions options() const;
    void setOptions(const CopyFilesOptions &options);
    fileops::CopyFilesRequest request() const;

    QRadioButton *radioButton1() const { return m_radioButton1; }
    QRadioButton *radioButton2() const { return m_radioButton2; }
    QLineEdit *edit1() const { return m_edit1; }
    QLineEdit *edit2() const { return m_edit2; }
    QCheckBox *checkBox1() const { return m_checkBox1; }
    QCheckBox *checkBox2() const { return m_checkBox2; }
    QCheckBox *checkBox3() const { return m_checkBox3; }
    QGroupBox *patternGroup() const { return m_patternGroup; }

private:
    void applyMode();
    void wordEdited(const QString &word);

    AppShell &m_shell;
    QRadioButton *m_radioButton1 = nullptr;
    QRadioButton *m_radioButton2 = nullptr;
    QGroupBox *m_patternGroup = nullptr;
    QLabel *m_explanation = nullptr;
    QLineEdit *m_edit1 = nullptr;
    QCheckBox *m_checkBox1 = nullptr;
    QCheckBox *m_checkBox2 = nullptr;
    QLineEdit *m_edit2 = nullptr;
    QCheckBox *m_checkBox3 = nullptr;
    QString m_word; // Edit1 before the latest keystroke
};

} // namespace songrove
