/*
 * Shows the catalogue as editable text and opens, saves and prints text. A command stores a
 * TextMode and shows the window; the activation step FormActivate then decides, from that mode and
 * from whether the table is shown, what to clear, render, load or save. m_activeEpisode marks an
 * activation whose step has run or is due, so that it does not run twice. Size conversions use
 * m_dpi, measured once in the constructor. Printing renders the catalogue anew into a separate
 * document instead of taking the visible text.
 */
#include "ui/textout/text_window.h"

#include "core/textout/messages.h"
#include "core/textout/rtf.h"
#include "ui/common/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace songrove {

using namespace textout;

namespace {

// The style hint steers the choice of a substitute where the named family is not installed.
QFont sansSerif(int pixels)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TForm8::TForm8(TextWindowHost host, QWidget *parent)
    : QMainWindow(parent, Qt::Window),
      m_host(std::move(host)),
      m_areaFont(sansSerif(kAreaPixels)),
      m_measureFont(sansSerif(kMeasurePixels))
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(kWindowCaption);
    resize(640, 440);

    m_textArea = new QTextEdit(this);
    m_textArea->setObjectName(QStringLiteral("RichEdit1"));
    m_textArea->setAccessibleName(kWindowCaption);
    m_textArea->setFont(m_areaFont);
    m_textArea->document()->setDefaultFont(m_areaFont);
    m_textArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textArea->setLineWrapMode(QTextEdit::WidgetWidth);
    setCentralWidget(m_textArea);
    // A resolution of 0 or less falls back to 96, because m_dpi goes into the conversions between
    // pixels and points.
    m_dpi = m_textArea->logicalDpiY() > 0 ? m_textArea->logicalDpiY() : 96;

    // Holds the document of a printout and stays hidden, so that the print layout does not replace
    // the visible text.
    m_printArea = new QTextEdit(this);
    m_printArea->setObjectName(QStringLiteral("RichEdit2"));
    m_printArea->setFont(m_areaFont);
    m_printArea->document()->setDefaultFont(m_areaFont);
    m_printArea->hide();

    m_autoHide = new QTimer(this);
    m_autoHide->setSingleShot(true);
    m_autoHide->setInterval(kAutoHideMs);
    // The test is made when the time is up, not when the timer starts: text that has arrived in
    // the meantime keeps the window open.
    connect(m_autoHide, &QTimer::timeout, this, [this] {
        if (m_textArea->document()->isEmpty())
            hide();
    });

    buildMenus();
}

QAction *TForm8::add(QMenu *menu, QLatin1String id, const QString &caption, const QKeySequence &key)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(id);
    if (!key.isEmpty())
        action->setShortcut(key);
    menu->addAction(action);
    m_actions.insert(QString(id), action);
    return action;
}

void TForm8::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(add(file, textcmd::kOpen, QStringLiteral("&Open")), &QAction::triggered, this,
            &TForm8::openTextFile);
    connect(add(file, textcmd::kSave, QStringLiteral("&Save")), &QAction::triggered, this,
            &TForm8::saveTextFile);
    // The Word commands are attached by the office commands (ui/office), which enable them.
    add(file, textcmd::kSaveInWord, QStringLiteral("Sa&ve in Word"))->setEnabled(false);
    connect(add(file, textcmd::kPrint, QStringLiteral("&Print")), &QAction::triggered, this,
            &TForm8::printText);
    add(file, textcmd::kPrintFromWord, QStringLiteral("Print &from Word"))->setEnabled(false);
    file->addSeparator();
    connect(add(file, textcmd::kReturnToTable, QStringLiteral("&Return to table")),
            &QAction::triggered, this, &TForm8::returnToTable);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    connect(add(edit, textcmd::kUndo, QStringLiteral("&Undo")), &QAction::triggered, m_textArea,
            &QTextEdit::undo);
    edit->addSeparator();
    connect(add(edit, textcmd::kCopy, QStringLiteral("&Copy")), &QAction::triggered, m_textArea,
            &QTextEdit::copy);
    connect(add(edit, textcmd::kPaste, QStringLiteral("&Paste")), &QAction::triggered, m_textArea,
            &QTextEdit::paste);
    connect(add(edit, textcmd::kCut, QStringLiteral("C&ut")), &QAction::triggered, m_textArea,
            &QTextEdit::cut);
    edit->addSeparator();
    connect(add(edit, textcmd::kSelectAll, QStringLiteral("Select &all")), &QAction::triggered,
            m_textArea, &QTextEdit::selectAll);

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    connect(add(options, textcmd::kTextFormat, QStringLiteral("&Text format")), &QAction::triggered,
            this, &TForm8::showTextFormat);
}

QDateTime TForm8::now() const
{
    return m_host.now ? m_host.now() : QDateTime::currentDateTime();
}

// Gathers what a rendering depends on at this moment. Widths are measured in the measuring font,
// while basePixels is the size of the area font. The function captures the metrics by copy because
// it outlives this method.
RenderContext TForm8::renderContext() const
{
    const QFontMetrics metrics(m_measureFont);
    RenderContext context = renderContextFor(
        m_host.formatOptions ? m_host.formatOptions() : TextFormatOptions{},
        [metrics](const QString &text) { return metrics.horizontalAdvance(text); }, now(),
        m_host.locale);
    context.dpi = static_cast<int>(m_dpi);
    context.basePixels = kAreaPixels;
    return context;
}

RichText TForm8::content() const
{
    return fromDocument(*m_textArea->document(), m_dpi, pixelsToPoints(kAreaPixels, int(m_dpi)));
}

void TForm8::showContent(const RichText &text)
{
    auto *document = new QTextDocument(m_textArea);
    document->setDefaultFont(m_areaFont);
    fillDocument(*document, text, m_dpi);
    // setDocument may delete the previous document itself, and the QPointer is then null. The
    // parent test limits the delete to documents created with the area as their parent, as above.
    const QPointer<QTextDocument> old = m_textArea->document();
    m_textArea->setDocument(document);
    if (old && old->parent() == m_textArea)
        delete old;
}

void TForm8::clearVisible()
{
    m_textArea->document()->clear();
}

void TForm8::appendLines(const QStringList &lines)
{
    const CharFormat plain{double(pixelsToPoints(kAreaPixels, int(m_dpi))), false, false};
    RichText text;
    for (const QString &line : lines)
        text.add(line, plain);
    appendToDocument(*m_textArea->document(), text, m_dpi);
}

void TForm8::showFailure(const Failure &failure)
{
    m_host.dialogs->message(this, failure.message, windowTitle(), QMessageBox::Ok,
                            MessageIcon::Critical);
}

void TForm8::showInMode(TextMode mode)
{
    m_mode = mode;
    if (isVisible()) {
        // Already shown: the command brings it to the front and it becomes active again.
        raise();
        activateWindow();
        // Set before the step runs, so that a WindowActivate event arriving later for the same
        // activation does not repeat it.
        m_activeEpisode = true;
        FormActivate();
        return;
    }
    if (!m_placed) {
        // First shown: over the middle of the main window.
        m_placed = true;
        // An owner frame of 800 by 600 at (100, 100) has its centre at (499, 399); less (319,
        // 219), the centre of this window at 640 by 440, that puts its corner at (180, 180). Later
        // showings keep the position the window has by then.
        if (QWidget *owner = parentWidget())
            move(owner->frameGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void TForm8::showAndPrint()
{
    // Set first, because showInMode runs the step at once when the window is visible and would
    // otherwise miss the request.
    m_printAfterActivation = true;
    showInMode(TextMode::ExportView);
}

void TForm8::FormActivate()
{
    // The request is taken and cleared before a dialog can open, so a step entered again meanwhile
    // does not print a second time.
    const bool print = std::exchange(m_printAfterActivation, false);
    const Activation step = activate(m_mode, m_host.tableShown && m_host.tableShown());
    if (step.appendNoData) {
        appendLines({kNoData});
        emit activated();
        if (print)
            printText();
        return;
    }
    if (step.clear)
        clearVisible();
    switch (step.action) {
    case TextMode::ExportView:
        showContent(renderExportView(*m_host.catalogue, renderContext()));
        break;
    case TextMode::OpenFile:
        openTextFile();
        break;
    case TextMode::SaveLayout:
        // The layout has to be in the area first, because saveTextFile writes what the area holds.
        showContent(renderSaveLayout(*m_host.catalogue, renderContext()));
        saveTextFile();
        break;
    case TextMode::Keep:
        break;
    }
    emit activated();
    if (print)
        printText();
}

void TForm8::activatedAgain()
{
    if (!isVisible())
        return;
    // Keeps the WindowActivate event that may follow the closing dialog from running the step
    // again.
    m_activeEpisode = true;
    FormActivate();
}

void TForm8::startAutoHide()
{
    m_autoHide->start();
}

void TForm8::openTextFile()
{
    const QString file = m_host.dialogs->openFileName(this, QString(), QString(), kOpenFilter);
    if (!file.isEmpty()) {
        clearVisible();
        const auto loaded = loadTextFile(
            file, CharFormat{double(pixelsToPoints(kAreaPixels, int(m_dpi))), false, false});
        if (const auto *failure = std::get_if<Failure>(&loaded)) {
            showFailure(*failure);
            return; // the window stays open, empty
        }
        showContent(std::get<RichText>(loaded));
    }
    // Reached after a cancelled dialog too: an empty area then hides the window after kAutoHideMs,
    // while existing text keeps it open. A failed load has returned before this and starts no
    // timer.
    startAutoHide();
}

void TForm8::saveTextFile()
{
    QString file = m_host.dialogs->saveFileName(this, QString(), QString(), kSaveFilter, nullptr,
                                                QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    // Typing "songs" gives an empty suffix, so the name becomes "songs.txt" and is checked again;
    // "songs.v2" has the suffix "v2" and is used as it is.
    if (QFileInfo(file).suffix().isEmpty()) {
        // A dialog that gave the name as typed asked about that name; the name with the
        // default extension may be another file that is there already.
        file += QStringLiteral(".txt");
        if (QFileInfo::exists(file)
            && m_host.dialogs->message(this, kReplaceFile.arg(QFileInfo(file).fileName()),
                                       windowTitle(), QMessageBox::Yes | QMessageBox::No,
                                       MessageIcon::Question)
                != QMessageBox::Yes)
            return;
    }
    if (const auto failure = saveRtfFile(file, content(), m_areaFont.family()))
        showFailure(*failure);
}

void TForm8::printText()
{
    if (showsNoData(m_host.tableShown && m_host.tableShown())) {
        appendLines({kNoData});
        return;
    }
    auto *document = new QTextDocument(m_printArea);
    document->setDefaultFont(m_areaFont);
    fillDocument(*document, renderPrintLayout(*m_host.catalogue, renderContext()), m_dpi);
    const QPointer<QTextDocument> old = m_printArea->document();
    m_printArea->setDocument(document);
    if (old && old->parent() == m_printArea)
        delete old;

    // The source yields either a printer or the failure to show, so both cases are told apart
    // before printing. printed() is emitted only when neither step has failed.
    const PrinterSource source = m_host.printer ? m_host.printer : defaultPrinter();
    auto printer = source();
    if (const auto *failure = std::get_if<Failure>(&printer)) {
        showFailure(*failure);
        return;
    }
    if (const auto failure = printDocument(*document, *std::get<std::unique_ptr<QPrinter>>(printer),
                                           m_dpi)) {
        showFailure(*failure);
        return;
    }
    emit printed();
}

void TForm8::returnToTable()
{
    hide();
}

void TForm8::showTextFormat()
{
    // Closing the dialog runs the activation step again. With OpenFile or SaveLayout still set,
    // that step could bring up the file dialog once more, so those modes become Keep; ExportView
    // stays, which is also what the dialog's "OK" tests before it appends lines.
    if (m_mode != TextMode::ExportView)
        m_mode = TextMode::Keep;
    if (m_host.showFormatDialog)
        m_host.showFormatDialog();
}

bool TForm8::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (isVisible() && !m_activeEpisode) {
            // Only a hand-over from another window of the program is an activation; coming
            // back from a file or message dialog, or from another program, is not.
            if (m_focusHistory->handedOverTo(this, m_host.isProgramWindow)) {
                m_activeEpisode = true;
                FormActivate();
            }
        }
        break;
    case QEvent::WindowDeactivate:
        // The window's own file and message dialogs end the episode as well, which is why the next
        // activation has to pass the hand-over test above.
        m_activeEpisode = false;
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TForm8::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Showing usually activates the window too; with the flag set, that event leaves the step to
    // the queued call below.
    m_activeEpisode = true;
    // The step runs once the window is up, so that the dialogs of the open and save modes
    // open over a shown window.
    QTimer::singleShot(0, this, [this] {
        // The window may have been hidden again before the queued call comes.
        if (isVisible())
            FormActivate();
    });
}

void TForm8::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    m_activeEpisode = false;
    // Drops a print request whose step has not run yet, so that a later showing does not print
    // unasked.
    m_printAfterActivation = false;
}

} // namespace songrove
