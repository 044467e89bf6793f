/*
 * Runs the office exports and folds the outcomes of their builders and writers into one Written:
 * the path on success, Nothing when there is no row to export, or the error. Both the workbook and
 * the document can go to a given path or to a new file in a folder. For a given path the sheet is
 * built first and written only when the build gave one. The new-file forms use handedOnFolder()
 * when the folder is empty.
 */
#include "core/office/office_commands.h"

#include "core/office/docx_writer.h"
#include "core/office/handed_on.h"
#include "core/office/xlsx_writer.h"

namespace songrove::office {

namespace {

// The export's scale: building the sheet takes some three tenths of the work.
constexpr qint64 kExportScale = 100;

Written failedWith(const OfficeResult &error)
{
    Written w;
    w.status = Written::Status::Failed;
    w.error = error;
    return w;
}

Written writtenAt(const QString &path)
{
    Written w;
    w.status = Written::Status::Written;
    w.path = path;
    return w;
}

} // namespace

ExcelExportInput exportInputFor(const Settings &settings, const Catalogue &catalogue,
                                const QDateTime &now, const QLocale &locale)
{
    ExcelExportInput input;
    input.options = settings.excel;
    input.widestLengths = catalogue.widestLengths;
    input.now = now;
    input.locale = locale;
    return input;
}

namespace {

// The sheet, or what is returned instead of a file: nothing to export, or the failure.
std::optional<Written> withoutSheet(const ExcelExportResult &built)
{
    if (!built.error.ok())
        return failedWith(built.error);
    // Reached only without an error, so a missing sheet here means an empty export and not a
    // failure.
    if (!built.sheet) {
        Written nothing;
        nothing.status = Written::Status::Nothing;
        return nothing;
    }
    return std::nullopt;
}

Written writeSheet(const Sheet &sheet, const QString &path, const WorkProgress &progress)
{
    const OfficeResult written = writeXlsx(sheet, path, progress);
    return written.ok() ? writtenAt(path) : failedWith(written);
}

} // namespace

Written exportWorkbook(const Catalogue &catalogue, const ExcelExportInput &input,
                       const QString &path, const WorkProgress &progress)
{
    // The build reports into 0 to 30 of the 100 parts and the writing below into 30 to 100, so the
    // progress runs on.
    const ExcelExportResult built = buildExportSheet(catalogue, input,
                                                     partOf(progress, 0, 30, kExportScale));
    if (auto instead = withoutSheet(built))
        return *instead;
    return writeSheet(*built.sheet, path, partOf(progress, 30, kExportScale, kExportScale));
}

Written exportToNewWorkbook(const Catalogue &catalogue, const ExcelExportInput &input,
                            const QString &folder, const WorkProgress &progress)
{
    const NewWorkbook workbook = songrove::exportToNewWorkbook(
        catalogue, input, folder.isEmpty() ? handedOnFolder() : folder, progress);
    // An empty path does not tell why there is no file: an ok result means nothing to export, any
    // other holds the failure.
    if (workbook.path.isEmpty()) {
        if (workbook.result.ok()) {
            Written nothing;
            nothing.status = Written::Status::Nothing;
            return nothing;
        }
        return failedWith(workbook.result);
    }
    return writtenAt(workbook.path);
}

Written writeDocument(const QString &text, const QString &path, const WorkProgress &progress)
{
    const OfficeResult written = writeDocx(text, path, progress);
    return written.ok() ? writtenAt(path) : failedWith(written);
}

Written writeNewDocument(const QString &text, const QString &folder, const WorkProgress &progress)
{
    const NewFile file = writeNewFile(
        folder.isEmpty() ? handedOnFolder() : folder, kDocumentName, QStringLiteral("docx"),
        [&text, &progress](const QString &path) { return writeDocx(text, path, progress); });
    // An empty path is the sign of failure; there is no Nothing case, since even an empty text
    // goes to the writer.
    return file.path.isEmpty() ? failedWith(file.error) : writtenAt(file.path);
}

} // namespace songrove::office
