#pragma once

#include "core/app/songrove_app.h"
#include "core/search/working_texts.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace songrove {

class AppShell;
class TForm17;
class TForm4;

// TForm16: "Search only different songs", the different-files filter. Its controls give the
// filter's options and target folder; "&Start" scores the table, copies the files that pass
// into the target folder and scans that folder.
class TForm16 final : public QDialog
{
    Q_OBJECT
public:
    // The progress bar's length; the scoring walks about six sevenths of it.
    static constexpr int kProgressMaximum = app::kDifferentProgressMaximum;

    explicit TForm16(AppShell &shell);

    void setInfoPopup(TForm17 *popup) { m_popup = popup; }
    // N49: shown centred on the main window.
    void showCentred();

    // The options the controls give.
    DifferentOptions options() const;
    QString targetFolder() const;
    void setTargetFolder(const QString &folder);

    void Button1Click(); // Browse
    void Button2Click(); // Start
    void Label1Click();  // More in detail...

    QCheckBox *columnBox(Column column) const;
    QCheckBox *checkBox1() const { return m_checkBox1; }
    QCheckBox *checkBox2() const { return m_checkBox2; }
    QCheckBox *checkBox9() const { return m_checkBox9; }
    QSlider *trackBar1() const { return m_trackBar1; }
    QLineEdit *edit2() const { return m_edit2; }
    QLabel *label1() const { return m_label1; }
    QProgressBar *progressBar1() const { return m_progressBar1; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppShell &m_shell;
    TForm17 *m_popup = nullptr;
    std::array<QCheckBox *, 6> m_columns{}; // CheckBox3 to CheckBox8, in kComparedColumns order
    QCheckBox *m_checkBox1;
    QCheckBox *m_checkBox2;
    QCheckBox *m_checkBox9;
    QSlider *m_trackBar1;
    QLineEdit *m_edit2;
    QLabel *m_label1;
    QProgressBar *m_progressBar1;
    QPushButton *m_browse;
    QPushButton *m_start;
    QPushButton *m_cancel;
};

} // namespace songrove
