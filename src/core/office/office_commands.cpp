#include "core/office/office_commands.h"

#include "core/office/docx_writer.h"
#include "core/office/xlsx_writer.h"
#include "core/text/file_names.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
    const ExcelExportResult built = buildExportSheet(catalogue, input,
                                                     partOf(progress, 0, 30, kExportScale));
    if (auto instead = withoutSheet(built))
        return *instead;
    return writeSheet(*built.sheet, path, partOf(progress, 30, kExportScale, kExportScale));
}

Written newFolder(const QString &root)
{
    const QString base = root.isEmpty() ? QDir::tempPath() : root;
    QByteArray pattern = filenames::toBytes(base) + "/songrove-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return failedWith(
            OfficeResult::failure(OfficeErrorKind::CannotWrite,
                                  officemsg::cannotWrite(QDir::toNativeSeparators(base), reason)));
    }
    return writtenAt(filenames::fromBytes(pattern));
}

Written exportToNewWorkbook(const Catalogue &catalogue, const ExcelExportInput &input,
                            const QString &root, const WorkProgress &progress)
{
    const Written folder = newFolder(root);
    if (folder.status != Written::Status::Written)
        return folder;
    const NewWorkbook workbook = songrove::exportToNewWorkbook(catalogue, input, folder.path,
                                                               progress);
    if (workbook.path.isEmpty()) {
        QDir().rmdir(folder.path); // nothing was written there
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

Written writeNewDocument(const QString &text, const QString &root, const WorkProgress &progress)
{
    const Written folder = newFolder(root);
    if (folder.status != Written::Status::Written)
        return folder;
    return writeDocument(text, folder.path + u'/' + kDocumentName + QStringLiteral(".docx"),
                         progress);
}

} // namespace songrove::office
