#pragma once

#include "core/settings/general_settings.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWindow;

namespace songrove {

class AppShell;

// TForm10: "General settings", the options several commands read (the table's width mode,
// the program's hints, the Excel export, the rename commands' error messages) and the way
// to the text format and scan options dialogs. Its controls show the settings model and
// write every change into it at once; each activation takes a snapshot that "Cancel" and
// the close box put back.
class TForm10 final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 566;
    static constexpr int kClientHeight = 403;

    explicit TForm10(AppShell &shell);

    // Shows the window centred over the main window, without blocking.
    void showCentred();
    // The activation step: snapshot, closed-without-OK flag, credit counter, enabling.
    void FormActivate();
    bool closedWithoutOk() const { return m_closedWithoutOk; }
    const generalsettings::Snapshot &snapshot() const { return m_snapshot; }

    void Button2Click(); // "OK"
    void Button1Click(); // "Cancel"
    void Button4Click(); // "&Default settings"
    void StaticText1Click();

    QTabWidget *pages() const { return m_pages; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QWidget *generalPage();
    QWidget *textFormatPage();
    QWidget *exportPage();
    QWidget *messagesPage();
    QWidget *scanningPage();
    QCheckBox *checkBox(const char *name, const QString &caption);
    QGroupBox *radioGroup(const char *name, const QString &caption, const QStringList &items,
                          QButtonGroup **group);

    // The model's values into the controls (signals held back), then the enabling rules.
    void showSettings();
    // The controls into the model, with what follows at once: hints, width mode, enabling.
    void takeControls();
    void applyEnabling();
    // The options the text format and scan options dialogs hold in their own controls.
    void readOtherDialogs();
    void showOtherDialogs();
    void putBack();

    AppShell &m_shell;
    QTabWidget *m_pages = nullptr;
    QButtonGroup *m_radioGroup1 = nullptr;
    QButtonGroup *m_radioGroup2 = nullptr;
    QButtonGroup *m_radioGroup3 = nullptr;
    QGroupBox *m_radioGroup2Box = nullptr;
    QGroupBox *m_radioGroup3Box = nullptr;
    QCheckBox *m_checkBox1 = nullptr;  // "&Number of row"
    QCheckBox *m_checkBox2 = nullptr;  // "Colour headings (text)"
    QCheckBox *m_checkBox3 = nullptr;  // "&Wide of columns on the widest line in a column"
    QCheckBox *m_checkBox4 = nullptr;  // "Названия колонок", never visible
    QCheckBox *m_checkBox5 = nullptr;  // "Italic"
    QCheckBox *m_checkBox6 = nullptr;  // "Colour all table (text)"
    QCheckBox *m_checkBox7 = nullptr;  // "Colour headings (borders)"
    QCheckBox *m_checkBox8 = nullptr;  // "Colour all table (borders)"
    QCheckBox *m_checkBox9 = nullptr;  // "Add date and/or time"
    QCheckBox *m_checkBox10 = nullptr; // "Choose from list #1"
    QCheckBox *m_checkBox11 = nullptr; // "Choose from list #2"
    QCheckBox *m_checkBox12 = nullptr; // "Add this string"
    QCheckBox *m_checkBox13 = nullptr; // "Messages about errors"
    QCheckBox *m_checkBox14 = nullptr; // "Hints"
    QCheckBox *m_checkBox15 = nullptr; // "Colour headings (fill)"
    QCheckBox *m_checkBox17 = nullptr; // "&Colour all table (fill)"
    QComboBox *m_comboBox1 = nullptr;
    QComboBox *m_comboBox2 = nullptr;
    QLineEdit *m_edit1 = nullptr;

    generalsettings::Snapshot m_snapshot;
    generalsettings::CreditCounter m_credits;
    bool m_closedWithoutOk = true;
    bool m_showing = false; // controls being filled from the model
    QPointer<QWindow> m_focusBefore;
    QPointer<QWindow> m_focusNow;
};

} // namespace songrove
