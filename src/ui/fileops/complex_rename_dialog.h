#pragma once

#include "core/fileops/complex_name.h"
#include "core/settings/settings.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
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

    QListWidget *partList() const { return m_viberi; }
    QLineEdit *edit1() const { return m_edit1; }
    QLabel *warning() const { return m_label1; }
    QLabel *explanation() const { return m_staticText1; }
    QTimer *timer1() const { return m_timer1; }

signals:
    void startRenaming(); // Button3
    // A persisted value changed by the user (a check mark, a choice, Edit1, the order).
    void optionsChanged();
    void cancelled(); // Button4

protected:
    void showEvent(QShowEvent *event) override;

private:
    void viberiClick();
    void moveSelected(int step); // Up (-1) and Down (+1)
    void Edit1Change(const QString &text);
    void Timer1Timer();
    fileops::ComplexPart partAt(int row) const;
    QListWidgetItem *addPart(fileops::ComplexPart part);

    QListWidget *m_viberi;
    QLabel *m_staticText1;
    QLineEdit *m_edit1;
    QComboBox *m_comboBox1;
    QGroupBox *m_rg1;
    QRadioButton *m_r1;
    QRadioButton *m_r2;
    QRadioButton *m_r3;
    QComboBox *m_comboBox2;
    QGroupBox *m_radioGroup1;
    QRadioButton *m_all;
    QRadioButton *m_onlyChecked;
    QLabel *m_label1;
    QTimer *m_timer1;
    QPushButton *m_button1;
    QPushButton *m_button2;
    QPushButton *m_button3;
    QPushButton *m_button4;
    bool m_applying = false; // setOptions() at work: no optionsChanged()
};

} // namespace songrove
