#pragma once

#include "core/app/outcome.h"
#include "core/catalogue/catalogue.h"
#include "ui/app/pending_action.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QHelpEvent;

namespace songrove {

class AppShell;
class CatalogueModel;
class CatalogueView;
class Dialogs;
class HintWindow;
class MainActions;
class TableHintRule;
class TConfirmForm;

// TForm4: the main window. Holds the catalogue table, every command of the program, the
// status bar, the labels of the scan and the import, the progress bar of a scan, and runs
// the activation step that rebuilds the table from the catalogue's stores.
class TForm4 final : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 261;
    static constexpr int kMinimumHeight = 300;
    // Between the end of the result text and the window's right edge.
    static constexpr int kResultRightGap = 10;

    explicit TForm4(AppShell &shell, QWidget *parent = nullptr);
    ~TForm4() override;

    AppShell &shell() { return m_shell; }
    Catalogue &catalogue();
    Dialogs &dialogs();
    CatalogueModel *model() const { return m_model; }
    CatalogueView *table() const { return m_table; }
    MainActions *actions() const { return m_actions; }
    QAction *action(const QString &name) const;
    QLabel *errorLabel() const { return m_errorLabel; }   // Label1
    QLabel *waitLabel() const { return m_waitLabel; }     // Label2
    QLabel *resultLabel() const { return m_resultLabel; } // Label3
    QProgressBar *progressBar() const { return m_progress; }
    // Label2, the wait text (hidden while empty), and Label3, the result text at the right
    // of the status bar (the use cases' result text, hidden while empty).
    void showWaitText(const QString &text);
    void showResultText(const QString &text);
    QString statusText() const;
    // The status bar's text, until the next activation step sets its own.
    void showStatus(const QString &text);
    bool tableShown() const;
    // Shows what a use case reports: message boxes over the main window (or over `parent`,
    // with `caption`), the labels and the status bar of this window.
    void showOutcome(const app::Outcome &outcome);
    void showOutcome(const app::Outcome &outcome, QWidget *parent, const QString &caption);

    // --- the activation step and the stores ---
    // Runs the activation step now (what the window does whenever it becomes active).
    void FormActivate();
    // Writes the table (an open cell editor included) into the stores.
    void StoreTable();
    // After a complex or clever renaming: the activation steps report this count until the
    // next New scan.
    void setRenamedCount(int count);
    int activationCount() const { return m_activations; }

    // --- frame state ---
    int scanCounter() const;
    ConfirmMode confirmMode() const { return m_pending.mode(); }
    // Takes the Confirm dialog's answers (once all windows exist).
    void attachConfirm(TConfirmForm &confirm);
    qint64 hintCounter() const { return m_hintCounter; }
    void setHintCounter(qint64 value) { m_hintCounter = value; }
    bool tableHintOn() const { return m_tableHintOn; }
    HintWindow *tableHint() const { return m_tableHint; }
    bool firstActivationDone() const { return m_firstActivationDone; }

    // --- commands ---
    void NewScan();      // N4
    void OpenListFile(); // N8
    // Opens a list file as "Open list file" does once the file is chosen.
    void openList(const QString &fileName);
    // A list file given to the program: its first activation opens it instead of showing
    // the start assistant.
    void setStartListFile(const QString &fileName) { m_startListFile = fileName; }
    void SaveList();                          // N29
    void SaveListAs();                        // N9
    void runSort(const QString &commandName); // N38 ... N44
    void OfScan();                            // N15
    void CheckAllClick();                     // ToolButton25 and N25
    void InvertSelection();                   // N56
    void AddRow();                            // N19
    // The close question; true when the window may close now.
    bool closeQuestion();
    void Exit(); // N10
    // Closes for good: writes the settings and ends the program.
    void closeForGood();

    // A last folder for the scan's folder dialog and the scan option, kept by the settings.
    QString lastScanFolder() const;
    void setLastScanFolder(const QString &folder);
    bool plentyOfFiles() const;

    // The table's pop-up menu prepared for a right click on a table cell (column, row;
    // -1 outside the cells), as it would open.
    void prepareTablePopup(int tableColumn, int tableRow);

signals:
    // After every activation step.
    void activated();
    // The window is closing for good (the settings were written).
    void closingForGood();
    // A New scan or Open list file put another set of files into the table.
    void catalogueReplaced();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class ScanBar;
    void askConfirm(ConfirmMode mode);
    void confirmAnswered(ConfirmAnswer answer);
    void carryOn(PendingAction::Next next);
    void buildFrame();
    void wireTable();
    void placeLabels();
    void applyStatusAndVisibility();
    // The status bar's text for the table shown or hidden and the renamed count.
    void showStatusOfTable();
    // Label3 from the use cases' result text, and the status bar with it when its renamed
    // count changed since it was set.
    void showResultOfApp();
    void keepResultOffTheEdge();
    bool tableHintEvent(QHelpEvent *event);
    void applySettings();
    void collectSettings();

    AppShell &m_shell;
    CatalogueModel *m_model = nullptr;
    CatalogueView *m_table = nullptr;
    MainActions *m_actions = nullptr;
    QLabel *m_errorLabel = nullptr;
    QLabel *m_waitLabel = nullptr;
    QLabel *m_resultLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    std::optional<int> m_statusRenamed; // the renamed count the status bar tells
    QProgressBar *m_progress = nullptr;
    HintWindow *m_tableHint = nullptr;
    QWidget *m_client = nullptr;

    bool m_firstActivationDone = false;
    bool m_inActivation = false;
    bool m_needsActivation = false;
    bool m_closingForGood = false;
    bool m_closeAllowed = false;
    int m_activations = 0;
    PendingAction m_pending;
    TConfirmForm *m_confirm = nullptr;
    qint64 m_hintCounter = 0;
    std::uint8_t m_runHintCount = 0;
    bool m_tableHintOn = true;
    QString m_tableHintText;
    QString m_startListFile;
};

} // namespace songrove
