// The window and songrove-cli run the same use cases: the same scan gives the same rows,
// the same text export the same text.
#include "ui_test_support.h"

#include "core/listfile/list_commands.h"
#include "core/settings/settings_file.h"
#include "support/cli_run.h"
#include "support/file_bytes.h"
#include "ui/app/command_table.h"
#include "ui/app/start_assistant.h"
#include "ui/textout/text_window.h"

#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace songrove;
using namespace songrove::testing;

class TestFrontEnds : public QObject
{
    Q_OBJECT

private slots:
    void scanAndTextExportAgree()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Settings that are not the defaults, read by both.
        const QString settingsPath = dir.filePath(QStringLiteral("window/prop.dat"));
        Settings settings;
        settings.textFormat.addNext = true;
        settings.textFormat.chosenText = textFormatPhrases().at(2);
        QVERIFY(!settingsfile::saveSettings(settingsPath, settings, QDateTime::currentDateTime()));
        TestApp app(settingsPath);
        app.start();
        app.shell->startAssistant()->CancelClick();
        app.dialogs.queueFile(samplesFolder());
        app.main->action(cmd::kNewScan)->trigger();
        const Catalogue &shown = app.catalogue();
        QVERIFY(shown.rowCount() > 3);

        const QString list = dir.filePath(QStringLiteral("cli.sgl"));
        const QString config = dir.filePath(QStringLiteral("config"));
        const CliRun scanned = runCli(
            {QStringLiteral("scan"), samplesFolder(), QStringLiteral("--out"), list}, config);
        QCOMPARE(scanned.exitCode, 0);
        Catalogue fromCli;
        QVERIFY(listfile::openListFile(fromCli, list).ok());
        fromCli.RefreshTable();
        QCOMPARE(fromCli.rowCount(), shown.rowCount());
        for (int r = 0; r <= shown.rowCount(); ++r) {
            for (int c = 1; c < kColumnCount; ++c)
                QCOMPARE(fromCli.row(r)[size_t(c)], shown.row(r)[size_t(c)]);
        }

        auto *text = app.shell->textWindow();
        QSignalSpy activated(text, &TForm8::activated);
        app.main->action(cmd::kExportTextFile)->trigger();
        QTRY_VERIFY(activated.count() > 0);
        const QString windowText = text->textArea()->toPlainText();

        const QString out = dir.filePath(QStringLiteral("cli.txt"));
        const CliRun exported = runCli(
            {QStringLiteral("export-text"), list, out, QStringLiteral("--settings"), settingsPath},
            config);
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.err, QString());
        QString cliText = QString::fromUtf8(readBytes(out));
        QVERIFY(cliText.endsWith(QLatin1Char('\n')));
        cliText.chop(1);
        QCOMPARE(cliText, windowText);
        QVERIFY(windowText.endsWith(QLatin1Char(' ') + settings.textFormat.chosenText));
    }
};

QTEST_MAIN(TestFrontEnds)
#include "test_front_ends.moc"
