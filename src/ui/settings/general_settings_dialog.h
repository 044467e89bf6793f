#pragma once

#include "core/settings/general_settings.h"
#include "ui/common/focus_history.h"
#include "ui/common/settings_binding.h"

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

    void okClicked();
    void cancelClicked();
    void defaultSettingsClicked(); // "&Default settings"
    // A click on the blank area of the page "Text format" (StaticText1).
    void creditAreaClicked();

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
    QCheckBox *checkBox(const CheckControl &control);
    QButtonGroup *radioGroup(const ChoiceControl &control, QGroupBox **box);
    QComboBox *comboBox(const TextControl &control, const QStringList &items);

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
    SettingsBinding m_binding;
    QTabWidget *m_pages = nullptr;
    // Page "General"
    QButtonGroup *m_widthMode = nullptr;
    QCheckBox *m_hints = nullptr;
    // Page "Export to Excel"
    QCheckBox *m_numberOfRow = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_colourHeadingsText = nullptr;
    QCheckBox *m_colourHeadingsBorders = nullptr;
    QCheckBox *m_colourHeadingsFill = nullptr;
    QCheckBox *m_colourAllText = nullptr;
    QCheckBox *m_colourAllBorders = nullptr;
    QCheckBox *m_colourAllFill = nullptr;
    QGroupBox *m_bordersBox = nullptr;
    QCheckBox *m_widestColumns = nullptr;
    QCheckBox *m_columnNames = nullptr; // never visible
    QCheckBox *m_addDateTime = nullptr;
    QGroupBox *m_additionBox = nullptr;
    QCheckBox *m_useList1 = nullptr;
    QComboBox *m_list1Text = nullptr;
    QCheckBox *m_useList2 = nullptr;
    QComboBox *m_list2Text = nullptr;
    QCheckBox *m_addString = nullptr;
    QLineEdit *m_addStringText = nullptr;
    // Page "Messages about errors"
    QCheckBox *m_errorMessages = nullptr;
    // Page "Scanning", group "Other karaoke formats"
    QComboBox *m_namePattern = nullptr;

    generalsettings::Snapshot m_snapshot;
    generalsettings::CreditCounter m_credits;
    bool m_closedWithoutOk = true;
    bool m_showing = false; // controls being filled from the model
    FocusHistory *m_focusHistory = new FocusHistory(this);
};

} // namespace songrove
