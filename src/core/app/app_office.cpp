// The office and text use cases: the Excel export and import, documents for the word
// processor, and the text window's export view as a text file.
#include "core/app/songrove_app.h"

#include "core/office/import_messages.h"
#include "core/text/save_file.h"

#include <QLocale>

namespace songrove::app {

namespace {

// Having nothing to write ends as Cancelled without a message; only a failure carries a text.
WrittenOutcome outcomeOf(const office::Written &written)
{
    WrittenOutcome outcome;
    outcome.written = written;
    switch (written.status) {
    case office::Written::Status::Written:
        break;
    case office::Written::Status::Nothing:
        outcome.status = Status::Cancelled;
        break;
    case office::Written::Status::Failed:
        outcome.fail(MessageKind::Error, written.error.message);
        break;
    }
    return outcome;
}

} // namespace

WrittenOutcome SongroveApp::exportWorkbook(const QString &path, Progress &progress)
{
    const ExcelExportInput input = office::exportInputFor(m_settings, m_catalogue, now(),
                                                          QLocale::system());
    WorkBar bar(progress);
    // An empty path picks the call that makes a new workbook. The outcome is built while the bar
    // still lives, so the callback from whole() stays valid through the export.
    return outcomeOf(path.isEmpty()
                         ? office::exportToNewWorkbook(m_catalogue, input, {}, bar.whole())
                         : office::exportWorkbook(m_catalogue, input, path, bar.whole()));
}

WrittenOutcome SongroveApp::exportDocument(const QString &text, const QString &path,
                                           Progress &progress)
{
    WorkBar bar(progress);
    return outcomeOf(path.isEmpty() ? office::writeNewDocument(text, {}, bar.whole())
                                    : office::writeDocument(text, path, bar.whole()));
}

namespace {

// Both exportViewText() and exportText() render here, so for the same table, settings, measure and
// time their texts differ only in the line end that exportText() adds.
QString renderExportView(const Catalogue &catalogue, const Settings &settings,
                         const textout::MeasureWidth &measure, const QDateTime &now,
                         WorkProgress progress)
{
    textout::RenderContext context = textout::renderContextFor(settings.textFormat, measure, now);
    context.progress = std::move(progress);
    return textout::exportViewText(catalogue, context);
}

} // namespace

QString SongroveApp::exportViewText(const textout::MeasureWidth &measure, Progress &progress) const
{
    WorkBar bar(progress);
    return renderExportView(m_catalogue, m_settings, measure, now(), bar.whole());
}

WrittenOutcome SongroveApp::exportText(const QString &path, const textout::MeasureWidth &measure,
                                       Progress &progress) const
{
    WrittenOutcome outcome;
    WorkBar bar(progress);
    // Rendering takes the most of the work, writing the text the rest.
    const QString text = renderExportView(m_catalogue, m_settings, measure, now(),
                                          bar.piece(0, 0.8));
    // Calls the second piece once with 0 of 1, which asks for position 8000 of 10000 before the
    // writing starts; half of the rendering stood at 4000. The last fifth is filled when the bar
    // goes, also after a failed save.
    bar.piece(0.8, 1)(0, 1);
    // A value comes back only on failure, and its reason is told after the path.
    if (const auto failure = saveFileAtomically(path, (text + QLatin1Char('\n')).toUtf8())) {
        outcome.fail(MessageKind::Error, path + QStringLiteral(": ") + failure->reason);
        return outcome;
    }
    // Filled in here because this export has no office::Written to pass through outcomeOf().
    outcome.written.status = office::Written::Status::Written;
    outcome.written.path = path;
    return outcome;
}

ImportOutcome SongroveApp::importWorkbook(const QString &path, const MeasureText &measure,
                                          Progress &progress)
{
    ImportOutcome outcome;
    // What was typed into the table goes to the stores first, since activate() below rebuilds the
    // table from them.
    m_catalogue.StoreTable();
    {
        WorkBar bar(progress);
        // The songrove:: prefix is needed: inside this method the bare name would find the member
        // itself.
        outcome.import = songrove::importWorkbook(path, m_catalogue, QLocale::system(), measure, {},
                                                  bar.whole());
    }
    if (!outcome.import.ok()) {
        outcome.fail(MessageKind::Error, outcome.import.error->message);
        return outcome;
    }
    // The main window becomes active again after the workbook was read: the table shows
    // what was imported.
    activate();
    outcome.say(MessageKind::Result, importmsg::imported(outcome.import.records));
    return outcome;
}

} // namespace songrove::app
