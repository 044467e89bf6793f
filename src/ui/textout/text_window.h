#pragma once

#include "core/catalogue/catalogue.h"
#include "core/textout/render.h"
#include "ui/common/focus_history.h"
#include "ui/textout/text_printing.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QLatin1String>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QTextEdit;
class QTimer;
class QWindow;

// The items of the text window's own menu by their ids (the actions' object names). They
// are the window's own: "N1", "N2", "N13" and others name other commands in the main
// window's menu (cmd::).
namespace songrove::textcmd {

// "&File"
inline constexpr QLatin1String kOpen{"N1"};
inline constexpr QLatin1String kSave{"N2"};
inline constexpr QLatin1String kSaveInWord{"Word1"};
inline constexpr QLatin1String kPrint{"Gtxfnm1"};
inline constexpr QLatin1String kPrintFromWord{"Word2"};
inline constexpr QLatin1String kReturnToTable{"N13"};
// "&Edit"
inline constexpr QLatin1String kUndo{"N16"};
inline constexpr QLatin1String kCopy{"N18"};
inline constexpr QLatin1String kPaste{"N19"};
inline constexpr QLatin1String kCut{"N20"};
inline constexpr QLatin1String kSelectAll{"N22"};
// "&Options"
inline constexpr QLatin1String kTextFormat{"N11"};

} // namespace songrove::textcmd

namespace songrove {

class Dialogs;

// What the text window reads from the rest of the program.
struct TextWindowHost {
    Catalogue *catalogue = nullptr;                   // required
    Dialogs *dialogs = nullptr;                       // required
    std::function<bool()> tableShown;                 // the main window's table is shown
    std::function<TextFormatOptions()> formatOptions; // the format dialog's controls
    std::function<void()> showFormatDialog;           // "&Text format" shows TForm9
    std::function<QDateTime()> now;                   // empty: the current local time
    textout::PrinterSource printer;                   // empty: the default printer
    QLocale locale = QLocale::system();
    // True for a window whose activation hands over to this one (the main window, the other
    // windows of the program); activations coming back from file and message dialogs are
    // not activations of the text window.
    std::function<bool(QWidget *)> isProgramWindow;
};

// TForm8: "Information as text", the text window. A visible rich-text area (RichEdit1)
// shows the catalogue as text, an opened text file or what the user typed; a hidden one
// (RichEdit2) composes the printout. Each activation follows the text window mode.
class TForm8 final : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kAreaPixels = 13;    // the areas' font height
    static constexpr int kMeasurePixels = 11; // the row numbers' font for hanging indents
    static constexpr int kAutoHideMs = 200;

    explicit TForm8(TextWindowHost host, QWidget *parent = nullptr);

    textout::TextMode textMode() const { return m_mode; }
    void setTextMode(textout::TextMode mode) { m_mode = mode; }

    QTextEdit *textArea() const { return m_textArea; }   // RichEdit1
    QTextEdit *printArea() const { return m_printArea; } // RichEdit2
    // An item of the window's menu by its id (textcmd::).
    QAction *action(QLatin1String id) const { return m_actions.value(QString(id)); }
    // Where prints go, the clock and the month names (tests set their own).
    void setPrinterSource(textout::PrinterSource source) { m_host.printer = std::move(source); }
    void setClock(std::function<QDateTime()> now) { m_host.now = std::move(now); }
    void setLocale(const QLocale &locale) { m_host.locale = locale; }

    // The visible area's content in the paragraph model.
    textout::RichText content() const;
    // Resolution of the areas' pixels (indents are converted at it).
    double dpi() const { return m_dpi; }

    // Sets the mode and shows the window (the main window's text commands).
    void showInMode(textout::TextMode mode);
    // "&Print (text)": shows the export view, then prints once it is there.
    void showAndPrint();
    // The activation step: what the window does each time it becomes the active window.
    void FormActivate();
    // Another window of the program handed activation back (the format dialog hid).
    void activatedAgain();
    // Appends lines at the end of the visible area.
    void appendLines(const QStringList &lines);

    void openTextFile();   // "&Open"
    void saveTextFile();   // "&Save"
    void printText();      // "&Print"
    void returnToTable();  // "&Return to table"
    void showTextFormat(); // "&Text format"

signals:
    // After every activation step.
    void activated();
    // After a print job was handed to the printer.
    void printed();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildMenus();
    QAction *add(QMenu *menu, QLatin1String id, const QString &caption,
                 const QKeySequence &key = {});
    textout::RenderContext renderContext() const;
    // Replaces the visible area's content at once (a new document, laid out once).
    void showContent(const textout::RichText &text);
    void clearVisible();
    void startAutoHide();
    void showFailure(const textout::Failure &failure);
    QDateTime now() const;

    TextWindowHost m_host;
    textout::TextMode m_mode = textout::TextMode::ExportView;
    QTextEdit *m_textArea = nullptr;
    QTextEdit *m_printArea = nullptr;
    QHash<QString, QAction *> m_actions;
    QFont m_areaFont;
    QFont m_measureFont;
    double m_dpi = 96;
    QTimer *m_autoHide = nullptr;
    // "&Print" runs after the next activation step.
    bool m_printAfterActivation = false;
    bool m_placed = false;
    // An activation step has run since the window last lost activation or was hidden.
    bool m_activeEpisode = false;
    FocusHistory *m_focusHistory = new FocusHistory(this);
};

} // namespace songrove
