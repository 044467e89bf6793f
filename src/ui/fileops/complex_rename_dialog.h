#pragma once

#include "core/fileops/complex_name.h"
#include "core/settings/settings.h"
#include "ui/common/focus_history.h"
#include "ui/common/settings_binding.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace songrove {

// TForm6: the complex rename dialog ("Complex rename of files from your table"): the part
// list with its order, the inputs of the parts, the separator and which files. The run is
// fileops::complexRename; "Start renaming" hands the choice to whoever listens.
class TForm6 final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *owner);

    // The persisted values: check marks by list position, the choices and Edit1.
    ComplexRenameOptions options() const;
    void setOptions(const ComplexRenameOptions &options);
    // What a run composes from: the parts in their present order.
    fileops::ComplexChoice choice() const;

    void showCentred();

    QListWidget *partList() const { return m_parts; }       // viberi
    QLineEdit *userString() const { return m_userString; }  // Edit1
    QLabel *warning() const { return m_warning; }           // Label1
    QLabel *explanation() const { return m_explanation; }   // StaticText1
    QTimer *warningTimer() const { return m_warningTimer; } // Timer1

signals:
    void startRenaming(); // "Start renaming"
    // A persisted value changed by the user (a check mark, a choice, Edit1, the order).
    void optionsChanged();
    void cancelled(); // "Cancel"

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // "Cancel", Escape and the close box: hidden, then cancelled().
    void reject() override;

private:
    // What every activation shows: the first position, its explanation, no input.
    void resetToFirstPart();
    // The chosen part's explanation and input, and which of Up and Down apply.
    void showChosenPart();
    void moveSelected(int step); // Up (-1) and Down (+1)
    void userStringEdited(const QString &text);
    void clearWarning();
    fileops::ComplexPart partAt(int row) const;
    QListWidgetItem *addPart(fileops::ComplexPart part);

    QListWidget *m_parts;
    QLabel *m_explanation;
    QLineEdit *m_userString;
    QComboBox *m_phrases;
    QGroupBox *m_dateTimeBox;
    QStackedWidget *m_input = nullptr; // the chosen part's input
    QButtonGroup *m_dateTime;
    QComboBox *m_separators;
    QButtonGroup *m_whatFiles;
    QLabel *m_warning;
    QTimer *m_warningTimer;
    QPushButton *m_up;
    QPushButton *m_down;
    QPushButton *m_start;
    QPushButton *m_cancel;
    SettingsBinding m_binding;
    FocusHistory *m_focusHistory = new FocusHistory(this);
    bool m_applying = false; // setOptions() at work: no optionsChanged()
};

} // namespace songrove
