#include "core/office/xlsx_writer.h"

#include "core/text/file_names.h"

#include <xlsxwriter.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace songrove {

namespace {

constexpr int kMaxCellText = 32767;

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
    case BorderWeight::Hairline: return LXW_BORDER_HAIR;
    case BorderWeight::Thin: return LXW_BORDER_THIN;
    case BorderWeight::Medium: return LXW_BORDER_MEDIUM;
    case BorderWeight::Thick: return LXW_BORDER_THICK;
    }
    return LXW_BORDER_THIN;
}

uint8_t lxwAlignment(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::General: return LXW_ALIGN_NONE;
    case HorizontalAlignment::Left: return LXW_ALIGN_LEFT;
    case HorizontalAlignment::Center: return LXW_ALIGN_CENTER;
    case HorizontalAlignment::Right: return LXW_ALIGN_RIGHT;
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

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A temporary file next to the target, to be renamed into place when complete.
struct TempFile {
    QByteArray path;
    bool keep = false;
    ~TempFile()
    {
        if (!path.isEmpty() && !keep)
            ::unlink(path.constData());
    }
};

void columnLayout(lxw_worksheet *worksheet, const Sheet &sheet, lxw_format *columnFormat)
{
    const bool plainDefault = sheet.defaultColumnWidth() == kStandardColumnWidth && !columnFormat;
    int next = 1; // first column not yet laid out
    const auto gap = [&](int upTo) {
        if (next <= upTo && !plainDefault) {
            worksheet_set_column(worksheet, static_cast<lxw_col_t>(next - 1), static_cast<lxw_col_t>(upTo - 1),
                                 sheet.defaultColumnWidth(), columnFormat);
        }
    };
    for (const auto &[column, width] : sheet.columnWidths()) {
        if (column < 1 || column > kSheetMaxColumns)
            continue;
        gap(column - 1);
        worksheet_set_column(worksheet, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                             width, columnFormat);
        next = column + 1;
    }
    gap(kSheetMaxColumns);
}

} // namespace

OfficeResult writeXlsx(const Sheet &sheet, const QString &path)
{
    const auto fail = [&](OfficeErrorKind kind, const QString &reason) {
        return OfficeResult::failure(kind, officemsg::cannotWrite(path, reason));
    };
    if (sheet.lastRow() > kSheetMaxRows)
        return OfficeResult::failure(OfficeErrorKind::TooLarge, officemsg::tooManyRows(sheet.lastRow()));

    const QFileInfo target(path);
    TempFile temp;
    temp.path = filenames::toBytes(target.absolutePath()) + "/." + filenames::toBytes(target.fileName())
        + ".XXXXXX";
    const int fd = ::mkstemp(temp.path.data());
    if (fd < 0) {
        const int error = errno;
        temp.path.clear();
        return fail(OfficeErrorKind::CannotWrite, errnoText(error));
    }
    // The finished file keeps the permissions of the file it replaces, or gets those a
    // newly created file would have.
    struct stat existing;
    if (::stat(filenames::toBytes(target.absoluteFilePath()).constData(), &existing) == 0
        && S_ISREG(existing.st_mode)) {
        ::fchmod(fd, existing.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ::close(fd);

    // Rows go out one after another as they are written (the sheet model holds them all
    // already), with their texts inline: much faster for large sheets than a table of
    // shared texts, and read alike by every spreadsheet.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(temp.path.constData(), &options);
    if (!workbook)
        return fail(OfficeErrorKind::CannotWrite, QStringLiteral("the workbook could not be created"));

    const QByteArray name = sheet.name().toUtf8();
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());
    if (!worksheet) {
        workbook_close(workbook);
        return fail(OfficeErrorKind::CannotWrite, QStringLiteral("\"%1\" is not a valid sheet name").arg(sheet.name()));
    }

    FormatCache formats(workbook);
    const CellFormat &columnFormat = sheet.columnFormat();
    lxw_format *columnLxw = columnFormat == CellFormat{} ? nullptr : formats.get(columnFormat);

    OfficeResult result;
    QByteArray utf8;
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
                utf8 = protectEscapes(value).toUtf8();
                if (value.size() > kMaxCellText) {
                    result = OfficeResult::failure(OfficeErrorKind::TooLarge,
                                                   officemsg::cellTooLong(columnName(c) + QString::number(r)));
                    break;
                }
                error = worksheet_write_string(worksheet, row, col, utf8.constData(), lxw);
            }
            if (error != LXW_NO_ERROR) {
                result = fail(OfficeErrorKind::CannotWrite, QString::fromUtf8(lxw_strerror(error)));
                break;
            }
        }
    }

    // The columns go last: laid out over the whole sheet before the rows, they would make
    // the library walk every column of the sheet for every row it writes.
    if (result.ok())
        columnLayout(worksheet, sheet, columnLxw);

    const lxw_error closed = workbook_close(workbook);
    if (!result.ok())
        return result;
    if (closed != LXW_NO_ERROR)
        return fail(OfficeErrorKind::CannotWrite, QString::fromUtf8(lxw_strerror(closed)));
    // On the disk before it takes the old file's place.
    const int written = ::open(temp.path.constData(), O_RDONLY | O_CLOEXEC);
    if (written < 0 || ::fsync(written) != 0) {
        const int error = errno;
        if (written >= 0)
            ::close(written);
        return fail(OfficeErrorKind::CannotWrite, errnoText(error));
    }
    ::close(written);
    if (::rename(temp.path.constData(), filenames::toBytes(target.absoluteFilePath()).constData()) != 0)
        return fail(OfficeErrorKind::CannotWrite, errnoText(errno));
    temp.keep = true;
    return OfficeResult::success();
}

QString unusedFileName(const QString &folder, const QString &baseName, const QString &suffix)
{
    const auto taken = [](const QString &path) {
        struct stat info;
        return ::lstat(filenames::toBytes(path).constData(), &info) == 0;
    };
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QString name = prefix + baseName + QLatin1Char('.') + suffix;
    for (int i = 2; taken(name); ++i)
        name = prefix + QStringLiteral("%1 (%2).%3").arg(baseName).arg(i).arg(suffix);
    return name;
}

} // namespace songrove
