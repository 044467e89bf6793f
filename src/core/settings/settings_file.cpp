#include "core/settings/settings_file.h"

#include "core/text/cp1251.h"
#include "core/text/read_file.h"
#include "core/text/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace songrove::settingsfile {

namespace {

constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr qsizetype kUtf8BomSize = 3;
constexpr qint64 kMsecsPerDay = 86400000;

// The epoch of the stored date-time.
QDate epoch() { return QDate(1899, 12, 30); }

enum class Outcome { Read, Short, Damaged };

// Reads little-endian values from the bytes of a file, never past their end.
class FieldReader
{
public:
    explicit FieldReader(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype position() const { return m_pos; }

    bool u8(unsigned char &value)
    {
        if (left() < 1)
            return false;
        value = static_cast<unsigned char>(m_bytes[m_pos]);
        ++m_pos;
        return true;
    }
    bool boolean(bool &value)
    {
        unsigned char b = 0;
        if (!u8(b))
            return false;
        value = b != 0;
        return true;
    }
    bool i32(qint32 &value) { return fixed(value); }
    bool i64(qint64 &value) { return fixed(value); }
    bool f64(double &value)
    {
        quint64 bits = 0;
        if (!fixed(bits))
            return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    Outcome text(QString &value)
    {
        qint32 length = 0;
        if (!i32(length))
            return Outcome::Short;
        if (length < 0 || length > left())
            return Outcome::Damaged;
        const char *data = m_bytes.constData() + m_pos;
        m_pos += length;
        if (length >= kUtf8BomSize && std::memcmp(data, kUtf8Bom, kUtf8BomSize) == 0)
            value = QString::fromUtf8(data + kUtf8BomSize, length - kUtf8BomSize);
        else
            value = cp1251::decode(data, length);
        return Outcome::Read;
    }

private:
    qsizetype left() const { return m_bytes.size() - m_pos; }

    template <typename T>
    bool fixed(T &value)
    {
        if (left() < static_cast<qsizetype>(sizeof(T)))
            return false;
        value = qFromLittleEndian<T>(m_bytes.constData() + m_pos);
        m_pos += static_cast<qsizetype>(sizeof(T));
        return true;
    }

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

class FieldWriter
{
public:
    void u8(unsigned char value) { m_bytes.append(static_cast<char>(value)); }
    void boolean(bool value) { u8(value ? 1 : 0); }
    void i32(qint32 value) { fixed(value); }
    void i64(qint64 value) { fixed(value); }
    void f64(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        fixed(bits);
    }
    void text(const QString &value)
    {
        QByteArray bytes = cp1251::encode(value);
        // Windows-1251 when it holds the text and cannot be taken for the UTF-8 form.
        if (!cp1251::canEncode(value) || bytes.startsWith(kUtf8Bom))
            bytes = QByteArray(kUtf8Bom) + value.toUtf8();
        i32(static_cast<qint32>(std::min<qsizetype>(bytes.size(), std::numeric_limits<qint32>::max())));
        m_bytes.append(bytes);
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    template <typename T>
    void fixed(T value)
    {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        m_bytes.append(raw, static_cast<qsizetype>(sizeof(T)));
    }

    QByteArray m_bytes;
};

// A radio group takes the nearest of its items.
template <typename Enum>
Enum nearestItem(qint64 index, int count)
{
    return static_cast<Enum>(std::clamp<qint64>(index, 0, count - 1));
}

// A list takes the item, or no item (-1) when the index is not one of its items.
int listItem(qint32 index, int count)
{
    return index >= 0 && index < count ? index : -1;
}

// An editable list shows the text of the item, or an empty text for no item.
QString listText(qint32 index, const QStringList &items)
{
    const int item = listItem(index, static_cast<int>(items.size()));
    return item < 0 ? QString() : items[item];
}

// The index an editable list keeps for its text: the first item equal to it.
qint32 indexOfText(const QString &text, const QStringList &items)
{
    return static_cast<qint32>(items.indexOf(text));
}

using Field = std::function<Outcome(FieldReader &, Settings &)>;

template <typename Get>
Field boolOf(Get get)
{
    return [get](FieldReader &in, Settings &s) {
        bool v = false;
        if (!in.boolean(v))
            return Outcome::Short;
        get(s) = v;
        return Outcome::Read;
    };
}

template <typename Apply>
Field byteIndex(Apply apply)
{
    return [apply](FieldReader &in, Settings &s) {
        unsigned char v = 0;
        if (!in.u8(v))
            return Outcome::Short;
        apply(s, v);
        return Outcome::Read;
    };
}

template <typename Apply>
Field int32Field(Apply apply)
{
    return [apply](FieldReader &in, Settings &s) {
        qint32 v = 0;
        if (!in.i32(v))
            return Outcome::Short;
        apply(s, v);
        return Outcome::Read;
    };
}

template <typename Get>
Field textOf(Get get)
{
    return [get](FieldReader &in, Settings &s) {
        QString v;
        const Outcome outcome = in.text(v);
        if (outcome == Outcome::Read)
            get(s) = std::move(v);
        return outcome;
    };
}

// A radio button of the date and time choice: checking it selects its choice.
Field dateTimeButton(RenameDateTime choice)
{
    return byteIndex([choice](Settings &s, unsigned char v) {
        if (v != 0)
            s.complexRename.dateTime = choice;
    });
}

// Fields 2 to 65 in file order (field 1, the marker, is read first on its own).
const std::vector<Field> &fields()
{
    static const std::vector<Field> list = [] {
        std::vector<Field> f;
        // 2: the hint counter.
        f.push_back([](FieldReader &in, Settings &s) {
            qint64 v = 0;
            if (!in.i64(v))
                return Outcome::Short;
            s.hintCounter = v;
            return Outcome::Read;
        });
        f.push_back(boolOf([](Settings &s) -> bool & { return s.scan.plentyOfFiles; }));      // 3
        f.push_back(boolOf([](Settings &s) -> bool & { return s.textFormat.addDateTime; }));  // 4
        f.push_back(boolOf([](Settings &s) -> bool & { return s.textFormat.addNext; }));      // 5
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.numberOfRow; }));       // 6
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.colourHeadingsText; })); // 7
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.widestColumns; }));     // 8
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.columnNames; }));       // 9
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.italic; }));            // 10
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.colourAllText; }));     // 11
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.colourHeadingsBorders; })); // 12
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.colourAllBorders; }));  // 13
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.addDateTime; }));       // 14
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.useList1; }));          // 15
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.useList2; }));          // 16
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.addString; }));         // 17
        f.push_back(boolOf([](Settings &s) -> bool & { return s.general.errorMessages; }));   // 18
        for (int i = 0; i < kRenamePartCount; ++i) // 19 to 26
            f.push_back(boolOf([i](Settings &s) -> bool & { return s.complexRename.parts[static_cast<size_t>(i)]; }));
        f.push_back(dateTimeButton(RenameDateTime::Date));        // 27
        f.push_back(dateTimeButton(RenameDateTime::Time));        // 28
        f.push_back(dateTimeButton(RenameDateTime::DateAndTime)); // 29
        f.push_back(boolOf([](Settings &s) -> bool & { return s.general.hints; }));           // 30
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.colourHeadingsFill; })); // 31
        f.push_back(boolOf([](Settings &s) -> bool & { return s.excel.colourAllFill; }));     // 32
        f.push_back(byteIndex([](Settings &, unsigned char) {}));                            // 33
        // 34: the group of the three date and time buttons; an index that is none of them
        // leaves the buttons as they are.
        f.push_back(byteIndex([](Settings &s, unsigned char v) {
            if (v < 3)
                s.complexRename.dateTime = static_cast<RenameDateTime>(v);
        }));
        f.push_back(byteIndex([](Settings &s, unsigned char v) { // 35
            s.complexRename.whatFiles = nearestItem<RenameFiles>(v, 2);
        }));
        f.push_back(int32Field([](Settings &s, qint32 v) { // 36
            s.complexRename.phraseItem = listItem(v, kRenamePhraseCount);
        }));
        f.push_back(int32Field([](Settings &s, qint32 v) { // 37
            s.complexRename.separatorItem = listItem(v, kRenameSeparatorCount);
        }));
        f.push_back(byteIndex([](Settings &s, unsigned char v) { s.reserved = v; })); // 38
        f.push_back(int32Field([](Settings &s, qint32 v) { // 39
            s.textFormat.chosenText = listText(v, textFormatPhrases());
        }));
        f.push_back(int32Field([](Settings &s, qint32 v) { s.excel.list1Text = listText(v, exportList1()); })); // 40
        f.push_back(int32Field([](Settings &s, qint32 v) { s.excel.list2Text = listText(v, exportList2()); })); // 41
        f.push_back(byteIndex([](Settings &s, unsigned char v) { s.general.widthMode = nearestItem<WidthMode>(v, 3); })); // 42
        f.push_back(byteIndex([](Settings &s, unsigned char v) { s.excel.borders = nearestItem<ExportBorders>(v, 3); })); // 43
        f.push_back(byteIndex([](Settings &s, unsigned char v) { s.excel.addition = nearestItem<ExportAddition>(v, 3); })); // 44
        for (int c = 0; c < kColumnCount; ++c) // 45 to 54
            f.push_back(int32Field([c](Settings &s, qint32 v) { s.userWidths[static_cast<size_t>(c)] = v; }));
        f.push_back(textOf([](Settings &s) -> QString & { return s.complexRename.userString; })); // 55
        f.push_back(textOf([](Settings &s) -> QString & { return s.excel.addStringText; }));      // 56
        f.push_back(textOf([](Settings &s) -> QString & { return s.lastScanFolder; }));           // 57
        f.push_back([](FieldReader &in, Settings &s) { // 58
            double v = 0;
            if (!in.f64(v))
                return Outcome::Short;
            s.lastClose = v;
            return Outcome::Read;
        });
        f.push_back(int32Field([](Settings &s, qint32 v) { // 59
            s.cleverRename.condition = nearestItem<CleverCondition>(v, 3);
        }));
        f.push_back(boolOf([](Settings &s) -> bool & { return s.cleverRename.caseSensitive; }));   // 60
        f.push_back(boolOf([](Settings &s) -> bool & { return s.copyFiles.caseSensitive; }));      // 61
        f.push_back(boolOf([](Settings &s) -> bool & { return s.copyFiles.repeatInFolderName; })); // 62
        f.push_back(boolOf([](Settings &s) -> bool & { return s.copyFiles.scanAfterFinish; }));    // 63
        f.push_back(textOf([](Settings &s) -> QString & { return s.copyFiles.targetFolder; }));    // 64
        f.push_back(textOf([](Settings &s) -> QString & { return s.differentFiles.targetFolder; })); // 65
        return f;
    }();
    return list;
}

settingsmsg::Message error(QString text)
{
    return settingsmsg::Message{settingsmsg::Kind::Error, std::move(text)};
}

} // namespace

ReadResult readSettings(const QByteArray &bytes, const QString &path, const Settings &defaults)
{
    ReadResult result;
    result.settings = defaults;
    FieldReader in(bytes);

    unsigned char marker = 0;
    if (!in.u8(marker)) {
        result.status = ReadStatus::EndsEarly;
        result.message = error(settingsmsg::endsEarly(path));
        return result;
    }
    if (marker != kMarker) {
        result.status = ReadStatus::WrongMarker;
        result.message = error(settingsmsg::damaged(path));
        return result;
    }
    result.fieldsRead = 1;
    result.bytesUsed = in.position();

    Q_ASSERT(fields().size() == static_cast<size_t>(kFieldCount - 1));
    for (const Field &field : fields()) {
        const Outcome outcome = field(in, result.settings);
        if (outcome == Outcome::Short) {
            result.status = ReadStatus::EndsEarly;
            result.message = error(settingsmsg::endsEarly(path));
            return result;
        }
        if (outcome == Outcome::Damaged) {
            result.status = ReadStatus::Damaged;
            result.message = error(settingsmsg::damagedField(path));
            return result;
        }
        ++result.fieldsRead;
        result.bytesUsed = in.position();
    }
    return result;
}

ReadResult loadSettings(const QString &path, const Settings &defaults)
{
    QFile file(path);
    if (!file.exists()) {
        ReadResult result;
        result.settings = defaults;
        result.status = ReadStatus::Missing;
        return result;
    }
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(path, &reason, kMaxFileBytes);
    if (!bytes) {
        ReadResult result;
        result.settings = defaults;
        result.status = ReadStatus::Unreadable;
        result.message = error(settingsmsg::cannotRead(path, reason));
        return result;
    }
    return readSettings(*bytes, path, defaults);
}

QByteArray writeSettings(const Settings &s, const QDateTime &now)
{
    FieldWriter out;
    out.u8(kMarker);                                  // 1
    out.i64(s.hintCounter);                           // 2
    out.boolean(s.scan.plentyOfFiles);                // 3
    out.boolean(s.textFormat.addDateTime);            // 4
    out.boolean(s.textFormat.addNext);                // 5
    out.boolean(s.excel.numberOfRow);                 // 6
    out.boolean(s.excel.colourHeadingsText);          // 7
    out.boolean(s.excel.widestColumns);               // 8
    out.boolean(s.excel.columnNames);                 // 9
    out.boolean(s.excel.italic);                      // 10
    out.boolean(s.excel.colourAllText);               // 11
    out.boolean(s.excel.colourHeadingsBorders);       // 12
    out.boolean(s.excel.colourAllBorders);            // 13
    out.boolean(s.excel.addDateTime);                 // 14
    out.boolean(s.excel.useList1);                    // 15
    out.boolean(s.excel.useList2);                    // 16
    out.boolean(s.excel.addString);                   // 17
    out.boolean(s.general.errorMessages);             // 18
    for (bool part : s.complexRename.parts)           // 19 to 26
        out.boolean(part);
    out.boolean(s.complexRename.dateTime == RenameDateTime::Date);        // 27
    out.boolean(s.complexRename.dateTime == RenameDateTime::Time);        // 28
    out.boolean(s.complexRename.dateTime == RenameDateTime::DateAndTime); // 29
    out.boolean(s.general.hints);                     // 30
    out.boolean(s.excel.colourHeadingsFill);          // 31
    out.boolean(s.excel.colourAllFill);               // 32
    out.u8(1);                                        // 33
    out.u8(static_cast<unsigned char>(s.complexRename.dateTime)); // 34
    out.u8(static_cast<unsigned char>(s.complexRename.whatFiles)); // 35
    out.i32(s.complexRename.phraseItem);              // 36
    out.i32(s.complexRename.separatorItem);           // 37
    out.u8(s.reserved);                               // 38
    out.i32(indexOfText(s.textFormat.chosenText, textFormatPhrases())); // 39
    out.i32(indexOfText(s.excel.list1Text, exportList1()));            // 40
    out.i32(indexOfText(s.excel.list2Text, exportList2()));            // 41
    out.u8(static_cast<unsigned char>(s.general.widthMode)); // 42
    out.u8(static_cast<unsigned char>(s.excel.borders));     // 43
    out.u8(static_cast<unsigned char>(s.excel.addition));    // 44
    for (int width : s.userWidths)                    // 45 to 54
        out.i32(width);
    out.text(s.complexRename.userString);             // 55
    out.text(s.excel.addStringText);                  // 56
    out.text(s.lastScanFolder);                       // 57
    QDateTime closed = now.toLocalTime();
    closed.setTime(QTime(closed.time().hour(), closed.time().minute(), closed.time().second()));
    out.f64(toDays(closed));                          // 58
    out.i32(static_cast<qint32>(s.cleverRename.condition)); // 59
    out.boolean(s.cleverRename.caseSensitive);        // 60
    out.boolean(s.copyFiles.caseSensitive);           // 61
    out.boolean(s.copyFiles.repeatInFolderName);      // 62
    out.boolean(s.copyFiles.scanAfterFinish);         // 63
    out.text(s.copyFiles.targetFolder);               // 64
    out.text(s.differentFiles.targetFolder);          // 65
    return out.bytes();
}

std::optional<settingsmsg::Message> saveSettings(const QString &path, const Settings &settings,
                                                 const QDateTime &now)
{
    const QByteArray bytes = writeSettings(settings, now);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return error(settingsmsg::writeFailed());
    if (saveFileAtomically(path, bytes))
        return error(settingsmsg::writeFailed());
    return std::nullopt;
}

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/songrove/prop.dat");
}

double toDays(const QDateTime &localTime)
{
    const QDateTime t = localTime.toLocalTime();
    const double days = static_cast<double>(epoch().daysTo(t.date()));
    const double fraction = t.time().msecsSinceStartOfDay() / static_cast<double>(kMsecsPerDay);
    // Before the epoch the whole days count down while the fraction still counts the time
    // of day forward: -1.25 is 29 December 1899, 6:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDays(double days)
{
    // 1 January 1 and 31 December 9999, counted from the epoch.
    constexpr double kFirst = -693593.0;
    constexpr double kLast = 2958466.0;
    if (!std::isfinite(days) || days < kFirst - 1 || days >= kLast)
        return {};
    const double whole = std::trunc(days);
    qint64 msecs = std::llround(std::fabs(days - whole) * kMsecsPerDay);
    msecs = std::min(msecs, kMsecsPerDay - 1);
    const QDate date = epoch().addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

} // namespace songrove::settingsfile
