#pragma once

// The program with a catalogue of a given size shown in the main window, and the text
// window and format dialog at hand.

#include "core/textout/messages.h"
#include "ui/app/command_table.h"
#include "ui/app/main_actions.h"
#include "ui/app/start_assistant.h"
#include "ui/app/ui_test_support.h"
#include "ui/textout/text_format_dialog.h"
#include "ui/textout/text_window.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextEdit>

#include <optional>

namespace songrove::testing {

inline QString freshSettingsIn(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("prop.dat"));
}

struct TextApp : TestApp {
    TForm8 *text = nullptr;
    TForm9 *format = nullptr;

    explicit TextApp(const QString &settingsFile, int rows) : TestApp(settingsFile)
    {
        start();
        shell->startAssistant()->CancelClick();
        text = shell->textWindow();
        format = shell->textFormatDialog();
        text->setClock([] { return QDateTime(QDate(2004, 12, 23), QTime(14, 5, 9)); });
        format->setClock([] { return QDateTime(QDate(2004, 12, 23), QTime(14, 5, 9)); });
        text->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
        fill(rows);
    }

    // Rows "r" with the file r.kar in /songs/, song "Song r" and singer "Singer r".
    void fill(int rows)
    {
        Catalogue &c = catalogue();
        c.setRowCount(rows);
        for (int r = 1; r <= rows; ++r) {
            c.setCell(Column::Name, r, QStringLiteral("%1.kar").arg(r));
            c.setCell(Column::Location, r, QStringLiteral("/songs/"));
            c.setCell(Column::SongName, r, QStringLiteral(" Song %1 ").arg(r));
            c.setCell(Column::Singer, r, QStringLiteral("Singer %1").arg(r));
            c.setCell(Column::Size, r, QStringLiteral("100"));
        }
        c.StoreTable();
        main->FormActivate();
    }

    // Triggers a main-window command and waits for the text window's activation.
    void command(QLatin1String id)
    {
        QSignalSpy spy(text, &TForm8::activated);
        main->action(id)->trigger();
        QTRY_VERIFY(spy.count() > 0);
    }

    QStringList lines() const { return text->textArea()->toPlainText().split(QLatin1Char('\n')); }
};

// A printer that writes a PDF file, on A4 or on the given page layout.
inline textout::PrinterSource pdfPrinter(const QString &path,
                                         std::optional<QPageLayout> layout = std::nullopt)
{
    return [path, layout]() -> std::variant<std::unique_ptr<QPrinter>, textout::Failure> {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        if (layout)
            printer->setPageLayout(*layout);
        else
            printer->setPageSize(QPageSize(QPageSize::A4));
        return printer;
    };
}

// Output of a command line tool, or an empty text when it is missing.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// In CI the printer and the PDF tools are installed and started by the test script, so a
// missing one is a failure there rather than a skip.
inline bool mustRun()
{
    return qEnvironmentVariableIsSet("CI");
}

#define SKIP_OR_FAIL(why)                                                                          \
    do {                                                                                           \
        if (songrove::testing::mustRun())                                                          \
            QFAIL(why);                                                                            \
        QSKIP(why);                                                                                \
    } while (false)

// True when pdfinfo and pdftotext (poppler-utils) are at hand.
inline bool havePdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline int pdfPages(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

} // namespace songrove::testing
