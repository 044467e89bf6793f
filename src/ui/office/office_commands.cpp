/*
 * Carries out the export, import and print commands behind the menu items. An export has the
 * application object write a file, then either opens it on the desktop or reports the outcome for
 * the path the user chose. The main window's Word commands get their text by showing the text
 * window for a moment, while the text window's own commands take what it holds at that time.
 * Several waits live in inner blocks that close before the result is shown.
 */
#include "ui/office/office_commands.h"

#include "core/app/songrove_app.h"
#include "core/office/document_page.h"
#include "core/office/excel_import.h"
#include "core/office/handed_on.h"
#include "core/office/import_messages.h"
#include "core/office/office_commands.h"
#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/long_work.h"
#include "ui/app/main_actions.h"
#include "ui/app/main_window.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/desktop_opener.h"
#include "ui/common/dialogs.h"
#include "ui/textout/text_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPageLayout>
#include <QTextDocument>
#include <QTextEdit>

namespace songrove {

namespace {

// A function-local static, made on first use, which setDocumentPrinter writes and printPlainText
// reads. While it is empty, printPlainText uses the default printer.
textout::PrinterSource &documentPrinter()
{
    static textout::PrinterSource source;
    return source;
}

void showError(AppShell &shell, QWidget *parent, const QString &text)
{
    shell.dialogs().message(parent, text, QString(), QMessageBox::Ok, MessageIcon::Critical);
}

// The import's wait: the long work's hourglass and progress bar, the hourglass over the
// table too, and the wait text under the table, while the workbook is read.
class ImportWait final : public app::Progress
{
public:
    explicit ImportWait(TForm4 &main) : m_main(main), m_work(main) {}
    void begin(qint64 total) override
    {
        // The table gets a cursor of its own, which end() has to unset, or the hourglass would
        // stay over it.
        m_main.table()->setCursor(Qt::WaitCursor);
        m_main.showWaitText(importmsg::waiting());
        m_work.begin(total);
    }
    bool step(const app::ProgressStep &step) override { return m_work.step(step); }
    void end() override
    {
        m_work.end();
        m_main.table()->unsetCursor();
        m_main.showWaitText(QString());
    }

private:
    TForm4 &m_main;
    LongWork m_work;
};

// Hands a new file to the desktop's application for it; when none takes it, says where
// the file is, so that the work is not lost.
void openNewFile(AppShell &shell, QWidget *parent, const office::Written &written)
{
    if (written.status == office::Written::Status::Nothing)
        return;
    if (written.status == office::Written::Status::Failed) {
        showError(shell, parent, written.error.message);
        return;
    }
    if (!desktopOpener().open(written.path))
        shell.dialogs().message(parent,
                                officemsg::notOpened(QDir::toNativeSeparators(written.path)),
                                QString(), QMessageBox::Ok, MessageIcon::Warning);
}

// The text window renders the catalogue (mode 1) and is hidden again: its text is what
// the main window's Word commands hand on.
QString renderedCatalogueText(AppShell &shell)
{
    TForm8 *text = shell.textWindow();
    // No text window gives an empty text; wireOfficeCommands wires the commands that come here
    // only when there is one.
    if (!text)
        return {};
    LongWork wait(*shell.mainWindow());
    const app::ProgressScope busy(wait, 0);
    text->showInMode(textout::TextMode::ExportView);
    // Called directly because the text is read straight after, before the event loop could deliver
    // an activation.
    text->FormActivate();
    const QString plain = text->textArea()->toPlainText();
    text->hide();
    return plain;
}

// Prints a text as plain paragraphs on the default printer, without a dialog, within the
// margins a word processor gives a new document.
void printPlainText(AppShell &shell, QWidget *parent, const QString &text)
{
    QTextDocument document;
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPointSize(12);
    document.setDefaultFont(font);
    const textout::PrinterSource source = documentPrinter() ? documentPrinter()
                                                            : textout::defaultPrinter();
    auto printer = source();
    // The source gives either a printer or a Failure. Past this check the variant holds the
    // printer, and the local keeps it alive while page refers to it.
    if (const auto *failure = std::get_if<textout::Failure>(&printer)) {
        showError(shell, parent, failure->message);
        return;
    }
    QPrinter &page = *std::get<std::unique_ptr<QPrinter>>(printer);
    QPageLayout layout = page.pageLayout();
    // The layout is a copy: only its units change, so that minimumMargins comes in millimetres,
    // the unit given to setPageMargins.
    layout.setUnits(QPageLayout::Millimeter);
    page.setPageMargins(office::documentMargins(layout.minimumMargins()), QPageLayout::Millimeter);
    // Declared outside the block so that wait and busy are gone before an error message is shown.
    std::optional<textout::Failure> failed;
    {
        LongWork wait(*shell.mainWindow());
        const app::ProgressScope busy(wait, 0);
        document.setPlainText(text);
        failed = textout::printDocument(document, page, 96);
    }
    if (failed)
        showError(shell, parent, failed->message);
}

// The save dialog of the Word commands; empty when cancelled.
QString documentFileName(AppShell &shell, QWidget *parent)
{
    return shell.dialogs().saveFileName(parent, QString(), QString(), kDocumentFilter, nullptr,
                                        QStringLiteral("docx"));
}

// Writes the text to the chosen path during a wait, then shows the outcome with the window that
// gave the command as parent: the main window for saveAsWordDocument, the text window for
// saveTextInWord.
void saveDocument(AppShell &shell, QWidget *parent, const QString &text, const QString &path)
{
    app::WrittenOutcome written;
    {
        LongWork wait(*shell.mainWindow());
        written = shell.app().exportDocument(text, path, wait);
    }
    shell.mainWindow()->showOutcome(written, parent, QString());
}

} // namespace

void setDocumentPrinter(textout::PrinterSource source)
{
    documentPrinter() = std::move(source);
}

namespace officecmd {

void exportToExcel(AppShell &shell)
{
    TForm4 *main = shell.mainWindow();
    // An edit still open in a cell is committed first, so that the workbook is written with it.
    main->table()->commitPendingEdit();
    office::Written written;
    {
        LongWork wait(*main);
        written = shell.app().exportWorkbook({}, wait).written;
    }
    openNewFile(shell, main, written);
}

void importFromExcel(AppShell &shell)
{
    TForm4 *main = shell.mainWindow();
    const QString path = shell.dialogs().openFileName(
        main, QString(), shell.settings().lastScanFolder, kImportFilter);
    if (path.isEmpty())
        return;
    CatalogueView *table = main->table();
    table->commitPendingEdit();
    ImportWait wait(*main);
    // The view is passed in as a measuring function, so the import can ask for text widths without
    // holding the table itself.
    const app::ImportOutcome imported = shell.app().importWorkbook(
        path, [table](const QString &text) { return table->measuredWidth(text); }, wait);
    // The rows an error value stopped in stand in the table until its next activation.
    if (!imported.ok() && imported.import.error->kind == ImportErrorKind::ErrorValue)
        table->reloadKeepingCursor();
    main->showOutcome(imported, main, QString());
}

void showInWord(AppShell &shell)
{
    office::Written written;
    {
        // This wait surrounds the one that renderedCatalogueText opens, so two LongWork objects
        // are nested while the text is rendered; exportDocument then gets the outer one.
        LongWork wait(*shell.mainWindow());
        const app::ProgressScope busy(wait, 0); // from the rendering on
        const QString text = renderedCatalogueText(shell);
        // The path is empty here, where saveDocument passes the user's choice; the file to open is
        // the one named in the result.
        written = shell.app().exportDocument(text, {}, wait).written;
    }
    openNewFile(shell, shell.mainWindow(), written);
}

void saveAsWordDocument(AppShell &shell)
{
    TForm4 *main = shell.mainWindow();
    // Asked before the rendering, so a cancelled dialog leaves the text window untouched.
    const QString path = documentFileName(shell, main);
    if (path.isEmpty())
        return;
    saveDocument(shell, main, renderedCatalogueText(shell), path);
}

void printThroughWord(AppShell &shell)
{
    printPlainText(shell, shell.mainWindow(), renderedCatalogueText(shell));
}

void saveTextInWord(AppShell &shell, TForm8 &textWindow)
{
    const QString path = documentFileName(shell, &textWindow);
    if (path.isEmpty())
        return;
    saveDocument(shell, &textWindow, textWindow.textArea()->toPlainText(), path);
}

void printTextFromWord(AppShell &shell, TForm8 &textWindow)
{
    printPlainText(shell, &textWindow, textWindow.textArea()->toPlainText());
}

} // namespace officecmd

void wireOfficeCommands(AppShell &shell, MainActions &actions)
{
    // The workbooks and documents handed on in earlier runs go once they are old.
    office::removeOldHandedOnFiles(office::handedOnFolder(), shell.app().now());
    // The lambdas outlive this call and hold a plain pointer, so shell must live as long as the
    // actions can trigger.
    AppShell *s = &shell;
    actions.wire(cmd::kExportExcel, [s] { officecmd::exportToExcel(*s); });
    actions.wire(cmd::kImportExcel, [s] { officecmd::importFromExcel(*s); });
    if (TForm8 *text = shell.textWindow()) {
        actions.wire(cmd::kExportWord, [s] { officecmd::showInWord(*s); });
        actions.wire(cmd::kSaveAsWordDocument, [s] { officecmd::saveAsWordDocument(*s); });
        actions.wire(cmd::kPrintThroughWord, [s] { officecmd::printThroughWord(*s); });
        QAction *save = text->action(textcmd::kSaveInWord);
        QAction *print = text->action(textcmd::kPrintFromWord);
        // text is the context object, so the connection goes when the window does and the captured
        // pointer is not used after it.
        QObject::connect(save, &QAction::triggered, text,
                         [s, text] { officecmd::saveTextInWord(*s, *text); });
        QObject::connect(print, &QAction::triggered, text,
                         [s, text] { officecmd::printTextFromWord(*s, *text); });
        save->setEnabled(true);
        print->setEnabled(true);
    }
}

} // namespace songrove
