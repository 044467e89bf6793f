#include "core/office/xlsx_writer.h"

#include "core/office/xlsx_long_texts.h"
#include "core/office/zip_archive.h"
#include "core/text/file_names.h"
#include "core/text/read_file.h"
#include "core/text/save_file.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace songrove {

namespace {

constexpr int kMaxCellText = 32767;

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

lxw_color_t lxwColor(Rgb rgb)
{
    // The library reads 0 as "no colour"; black has a value of its own.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

uint8_t lxwBorder(const BorderLine &line)
{
    if (!line.isSet())
        return LXW_BORDER_NONE;
    switch (line.weight) {
    case BorderWeight::Hairline:
        return LXW_BORDER_HAIR;
    case BorderWeight::Thin:
        return LXW_BORDER_THIN;
    case BorderWeight::Medium:
        return LXW_BORDER_MEDIUM;
    case BorderWeight::Thick:
        return LXW_BORDER_THICK;
    }
    return LXW_BORDER_THIN;
}

uint8_t lxwAlignment(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::General:
        return LXW_ALIGN_NONE;
    case HorizontalAlignment::Left:
        return LXW_ALIGN_LEFT;
    case HorizontalAlignment::Center:
        return LXW_ALIGN_CENTER;
    case HorizontalAlignment::Right:
        return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}

// One workbook format per distinct cell format.
class FormatCache
{
public:
    explicit FormatCache(lxw_workbook *workbook) : m_workbook(workbook) {}

    lxw_format *get(const CellFormat &format)
    {
        const auto it = m_formats.find(format);
        if (it != m_formats.end())
            return it->second;
        lxw_format *made = make(format);
        m_formats.emplace(format, made);
        return made;
    }

private:
    struct Hash {
        std::size_t operator()(const CellFormat &format) const { return hashFormat(format); }
    };

    lxw_format *make(const CellFormat &f)
    {
        lxw_format *format = workbook_add_format(m_workbook);
        if (const auto color = f.fill.color()) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, lxwColor(*color));
        }
        if (f.fontColor)
            format_set_font_color(format, lxwColor(*f.fontColor));
        if (f.bold)
            format_set_bold(format);
        if (f.italic)
            format_set_italic(format);
        if (f.alignment != HorizontalAlignment::General)
            format_set_align(format, lxwAlignment(f.alignment));
        const BorderLine &left = f.edge(Edge::Left);
        const BorderLine &top = f.edge(Edge::Top);
        const BorderLine &right = f.edge(Edge::Right);
        const BorderLine &bottom = f.edge(Edge::Bottom);
        if (left.isSet()) {
            format_set_left(format, lxwBorder(left));
            format_set_left_color(format, lxwColor(left.color));
        }
        if (top.isSet()) {
            format_set_top(format, lxwBorder(top));
            format_set_top_color(format, lxwColor(top.color));
        }
        if (right.isSet()) {
            format_set_right(format, lxwBorder(right));
            format_set_right_color(format, lxwColor(right.color));
        }
        if (bottom.isSet()) {
            format_set_bottom(format, lxwBorder(bottom));
            format_set_bottom_color(format, lxwColor(bottom.color));
        }
        return format;
    }

    lxw_workbook *m_workbook;
    std::unordered_map<CellFormat, lxw_format *, Hash> m_formats;
};

// A spreadsheet reads "_xHHHH_" in a text as the character HHHH (the library writes
// control characters that way). Such a sequence that stands in the text itself keeps its
// meaning by having its underscore written as "_x005F_".
QString protectEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression kEscape(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    return QString(text).replace(kEscape, QStringLiteral("_x005F_"));
}

// The file the workbook library writes the workbook to: unnamed in the temporary folder,
// reached by the library through /proc (a named one, removed at once, where that fails).
class WorkbookScratch
{
public:
    WorkbookScratch()
    {
        const QByteArray folder = filenames::toBytes(QDir::tempPath());
        m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_path = "/proc/self/fd/" + QByteArray::number(m_fd);
            if (::access(m_path.constData(), W_OK) == 0)
                return;
            ::close(m_fd);
        }
        m_named = folder + "/.songrove-workbook-XXXXXX";
        m_fd = ::mkstemp(m_named.data());
        m_path = m_fd >= 0 ? m_named : QByteArray();
        if (m_fd < 0)
            m_error = errno;
    }
    ~WorkbookScratch()
    {
        dropName();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WorkbookScratch(const WorkbookScratch &) = delete;
    WorkbookScratch &operator=(const WorkbookScratch &) = delete;

    bool valid() const { return m_fd >= 0; }
    int error() const { return m_error; }
    const QByteArray &path() const { return m_path; }
    // Bytes the library has written so far.
    qint64 size() const
    {
        struct stat st;
        return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
    }

    // What the library wrote; the name, if any, goes.
    std::optional<QByteArray> take(QString *reason)
    {
        dropName();
        if (::lseek(m_fd, 0, SEEK_SET) != 0) {
            *reason = errnoText(errno);
            return std::nullopt;
        }
        const int fd = m_fd;
        m_fd = -1;
        return readAndClose(fd, reason);
    }

private:
    void dropName()
    {
        if (!m_named.isEmpty())
            ::unlink(m_named.constData());
        m_named.clear();
    }

    int m_fd = -1;
    int m_error = 0;
    QByteArray m_path;
    QByteArray m_named;
};

// The library writes each part of the workbook to a temporary file of its own and copies
// it into the archive without checking those writes: on a full temporary folder a part is
// cut short and the archive still closes well. Every part must end with the closing tag
// of its root element. Returns the first part that does not.
std::optional<QString> incompletePart(const QByteArray &workbook)
{
    static const QString kParts[] = {
        QStringLiteral("[Content_Types].xml"),
        QStringLiteral("_rels/.rels"),
        QStringLiteral("docProps/app.xml"),
        QStringLiteral("docProps/core.xml"),
        QStringLiteral("xl/workbook.xml"),
        QStringLiteral("xl/_rels/workbook.xml.rels"),
        QStringLiteral("xl/styles.xml"),
        QStringLiteral("xl/theme/theme1.xml"),
        QStringLiteral("xl/worksheets/sheet1.xml"),
    };
    ZipArchive archive;
    if (!archive.openBytes(workbook))
        return QStringLiteral("the archive");
    static const QRegularExpression kRoot(QStringLiteral("<([A-Za-z_][^\\s/>]*)"));
    for (const QString &part : kParts) {
        auto device = archive.openEntry(part, std::numeric_limits<qint64>::max() / 2);
        if (!device)
            return part;
        QByteArray head;
        QByteArray tail;
        char buffer[1 << 16];
        for (;;) {
            const qint64 got = device->read(buffer, sizeof buffer);
            if (got < 0)
                return part;
            if (got == 0)
                break;
            if (head.size() < 1024)
                head.append(buffer, std::min<qint64>(got, 1024));
            tail = (tail + QByteArray(buffer, got)).right(256);
        }
        const QString start = QString::fromUtf8(
            head.mid(head.startsWith("<?") ? head.indexOf("?>") + 2 : 0));
        const QRegularExpressionMatch root = kRoot.match(start);
        if (!root.hasMatch() || !tail.trimmed().endsWith("</" + root.captured(1).toUtf8() + ">"))
            return part;
    }
    return std::nullopt;
}

void columnLayout(lxw_worksheet *worksheet, const Sheet &sheet, lxw_format *columnFormat)
{
    const bool plainDefault = sheet.defaultColumnWidth() == kStandardColumnWidth && !columnFormat;
    int next = 1; // first column not yet laid out
    const auto gap = [&](int upTo) {
        if (next <= upTo && !plainDefault) {
            worksheet_set_column(worksheet, static_cast<lxw_col_t>(next - 1),
                                 static_cast<lxw_col_t>(upTo - 1), sheet.defaultColumnWidth(),
                                 columnFormat);
        }
    };
    for (const auto &[column, width] : sheet.columnWidths()) {
        if (column < 1 || column > kSheetMaxColumns)
            continue;
        gap(column - 1);
        worksheet_set_column(worksheet, static_cast<lxw_col_t>(column - 1),
                             static_cast<lxw_col_t>(column - 1), width, columnFormat);
        next = column + 1;
    }
    gap(kSheetMaxColumns);
}

// Closing the workbook packs it: the library deflates the sheet it wrote into the archive,
// the longest part of the work, in one call. With someone watching, it runs on a thread of
// its own meanwhile, and the archive's growth against the size a sheet packs to tells how
// far it has come.
lxw_error closeWorkbook(lxw_workbook *workbook, const WorkbookScratch &scratch, qint64 sheetBytes,
                        const WorkProgress &progress, int *closeErrno)
{
    if (!progress) {
        errno = 0;
        const lxw_error closed = workbook_close(workbook);
        *closeErrno = errno;
        return closed;
    }
    // Worksheets of the export pack to about a seventh of their size.
    const qint64 expected = std::max<qint64>(1, sheetBytes / 7);
    std::atomic<bool> done = false;
    lxw_error closed = LXW_NO_ERROR;
    std::thread packing([&] {
        errno = 0;
        closed = workbook_close(workbook);
        *closeErrno = errno;
        done = true;
    });
    while (!done) {
        progress(std::min(scratch.size(), expected * 99 / 100), expected);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    packing.join();
    progress(expected, expected);
    return closed;
}

} // namespace

OfficeResult writeXlsx(const Sheet &sheet, const QString &path, const WorkProgress &progress)
{
    // The rows take some two fifths of the work, packing them the most of the rest.
    constexpr qint64 kScale = 100;
    const WorkProgress rowProgress = partOf(progress, 0, 40, kScale);
    const WorkProgress packProgress = partOf(progress, 40, 88, kScale);
    const auto fail = [&](OfficeErrorKind kind, const QString &reason) {
        return OfficeResult::failure(kind, officemsg::cannotWrite(path, reason));
    };
    if (sheet.lastRow() > kSheetMaxRows)
        return OfficeResult::failure(OfficeErrorKind::TooLarge,
                                     officemsg::tooManyRows(sheet.lastRow()));

    WorkbookScratch scratch;
    if (!scratch.valid())
        return fail(OfficeErrorKind::CannotWrite, errnoText(scratch.error()));

    // Rows go out one after another as they are written (the sheet model holds them all
    // already), with their texts inline: much faster for large sheets than a table of
    // shared texts, and read alike by every spreadsheet.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(scratch.path().constData(), &options);
    if (!workbook)
        return fail(OfficeErrorKind::CannotWrite,
                    QStringLiteral("the workbook could not be created"));

    const QByteArray name = sheet.name().toUtf8();
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook,
                                                      name.isEmpty() ? nullptr : name.constData());
    if (!worksheet) {
        workbook_close(workbook);
        return fail(OfficeErrorKind::CannotWrite,
                    QStringLiteral("\"%1\" is not a valid sheet name").arg(sheet.name()));
    }

    FormatCache formats(workbook);
    const CellFormat &columnFormat = sheet.columnFormat();
    lxw_format *columnLxw = columnFormat == CellFormat{} ? nullptr : formats.get(columnFormat);

    OfficeResult result;
    QByteArray utf8;
    XlsxLongTexts longTexts;
    for (int r = 1; r <= sheet.lastRow() && result.ok(); ++r) {
        const int columns = sheet.lastColumn(r);
        for (int c = 1; c <= columns; ++c) {
            const QString value = sheet.value(r, c);
            const CellFormat format = sheet.format(r, c);
            if (value.isEmpty() && format == columnFormat)
                continue;
            lxw_format *lxw = formats.get(format);
            const auto row = static_cast<lxw_row_t>(r - 1);
            const auto col = static_cast<lxw_col_t>(c - 1);
            lxw_error error;
            if (value.isEmpty()) {
                error = worksheet_write_blank(worksheet, row, col, lxw);
            } else {
                // The limit holds for the text itself; its protected form may be longer.
                if (value.size() > kMaxCellText) {
                    result = OfficeResult::failure(
                        OfficeErrorKind::TooLarge,
                        officemsg::cellTooLong(columnName(c) + QString::number(r)));
                    break;
                }
                const QString written = protectEscapes(value);
                utf8 = written.size() > kMaxCellText ? longTexts.placeholder(written)
                                                     : written.toUtf8();
                error = worksheet_write_string(worksheet, row, col, utf8.constData(), lxw);
            }
            if (error != LXW_NO_ERROR) {
                result = fail(OfficeErrorKind::CannotWrite, QString::fromUtf8(lxw_strerror(error)));
                break;
            }
        }
        advance(rowProgress, r, sheet.lastRow());
    }

    // The columns go last: laid out over the whole sheet before the rows, they would make
    // the library walk every column of the sheet for every row it writes.
    if (result.ok())
        columnLayout(worksheet, sheet, columnLxw);

    // The rows written so far sit in the library's temporary file: a write that failed
    // there shows only in its error flag.
    if (result.ok() && worksheet->optimize_tmpfile
        && (std::fflush(worksheet->optimize_tmpfile) != 0
            || std::ferror(worksheet->optimize_tmpfile))) {
        result = fail(OfficeErrorKind::CannotWrite, errnoText(errno ? errno : EIO));
    }

    qint64 sheetBytes = 0;
    if (worksheet->optimize_tmpfile) {
        struct stat st;
        if (::fstat(::fileno(worksheet->optimize_tmpfile), &st) == 0)
            sheetBytes = st.st_size;
    }
    int closeErrno = 0;
    const lxw_error closed = closeWorkbook(workbook, scratch, sheetBytes, packProgress,
                                           &closeErrno);
    if (!result.ok())
        return result;
    if (closed != LXW_NO_ERROR) {
        return fail(OfficeErrorKind::CannotWrite,
                    closeErrno ? errnoText(closeErrno) : QString::fromUtf8(lxw_strerror(closed)));
    }
    QString reason;
    std::optional<QByteArray> bytes = scratch.take(&reason);
    if (bytes)
        bytes = longTexts.applyTo(*bytes, &reason);
    if (!bytes)
        return fail(OfficeErrorKind::CannotWrite, reason);
    advance(progress, 90, kScale);
    if (const auto part = incompletePart(*bytes)) {
        const QString why = closeErrno ? errnoText(closeErrno)
                                       : QStringLiteral("the workbook library's temporary files "
                                                        "could not be written");
        return fail(OfficeErrorKind::CannotWrite, QStringLiteral("%1 (%2)").arg(why, *part));
    }
    advance(progress, 97, kScale);
    if (const auto failure = saveFileAtomically(path, *bytes))
        return fail(OfficeErrorKind::CannotWrite, failure->reason);
    advance(progress, kScale, kScale);
    return OfficeResult::success();
}

} // namespace songrove
