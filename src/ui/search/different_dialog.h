#pragma once

#include "core/app/songrove_app.h"
#include "core/search/working_texts.h"
#include "ui/common/settings_binding.h"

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

    void browseClicked();       // Browse
    void startClicked();        // Start
    void moreInDetailClicked(); // More in detail...

    QCheckBox *columnBox(Column column) const;
    QCheckBox *ignoreQuotes() const { return m_ignoreQuotes; }
    QCheckBox *caseSensitive() const { return m_caseSensitive; }
    QCheckBox *scanTarget() const { return m_scanTarget; }
    QSlider *significance() const { return m_significance; }
    QLineEdit *folderEdit() const { return m_folderEdit; }
    QLabel *moreInDetail() const { return m_moreInDetail; }
    QProgressBar *progress() const { return m_progress; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppShell &m_shell;
    TForm17 *m_popup = nullptr;
    std::array<QCheckBox *, 6> m_columns{}; // CheckBox3 to CheckBox8, in kComparedColumns order
    QCheckBox *m_ignoreQuotes;
    QCheckBox *m_caseSensitive;
    QCheckBox *m_scanTarget;
    QSlider *m_significance;
    QLineEdit *m_folderEdit;
    QLabel *m_moreInDetail;
    QProgressBar *m_progress;
    QPushButton *m_browse;
    QPushButton *m_start;
    QPushButton *m_cancel;
    SettingsBinding m_binding;
};

} // namespace songrove
