#include "core/settings/settings_file.h"

#include "core/text/cp1251.h"

#include "core/text/read_file.h"
#include "core/text/save_file.h"
#include <QStringDecoder>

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
#include <type_traits>
#include <vector>

namespace songrove::settingsfile {

namespace {

constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr qsizetype kUtf8BomSize = 3;
constexpr qint64 kMsecsPerDay = 86400000;

// The epoch of the stored date-time.
QDate epoch()
{
    return QDate(1899, 12, 30);
}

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
        if (length >= kUtf8BomSize && std::memcmp(data, kUtf8Bom, kUtf8BomSize) == 0) {
            // Only the marker goes: a text may itself begin with U+FEFF, which
            // QString::fromUtf8 would drop as well.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            value = utf8.decode(QByteArrayView(data + kUtf8BomSize, length - kUtf8BomSize));
        } else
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
        i32(static_cast<qint32>(
            std::min<qsizetype>(bytes.size(), std::numeric_limits<qint32>::max())));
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

// The stored form of every field kind: what a field reads and writes.
enum class Kind { Byte, Int32, Int64, Double, Text };

struct Value {
    qint64 number = 0;
    double real = 0;
    QString text;
};

// What the writer needs besides the settings: the time of the last close is the time of
// writing.
struct WriteContext {
    QDateTime now;
};

// One field of the file: how it is stored, how a value read goes into the settings and
// how the settings give the value to write.
struct Field {
    Kind kind;
    std::function<void(Settings &, const Value &)> apply;
    std::function<Value(const Settings &, const WriteContext &)> take;
};

Value number(qint64 v)
{
    Value value;
    value.number = v;
    return value;
}

// A check box: one byte, any value but 0 reads as on. `member` is a generic lambda that
// gives the member of the settings (const or not).
template <typename Member>
Field boolOf(Member member)
{
    return {
        Kind::Byte, [member](Settings &s, const Value &v) { member(s) = v.number != 0; },
        [member](const Settings &s, const WriteContext &) { return number(member(s) ? 1 : 0); }};
}

// An integer setting stored as it is.
template <typename Member>
Field integerOf(Kind kind, Member member)
{
    return {kind,
            [member](Settings &s, const Value &v) {
                using Type = std::remove_reference_t<decltype(member(s))>;
                member(s) = static_cast<Type>(v.number);
            },
            [member](const Settings &s, const WriteContext &) { return number(member(s)); }};
}

// A radio group stored as its item index; an index outside it takes the nearest item.
template <typename Enum, typename Member>
Field radioOf(Kind kind, int count, Member member)
{
    return {kind,
            [member, count](Settings &s, const Value &v) {
                member(s) = nearestItem<Enum>(v.number, count);
            },
            [member](const Settings &s, const WriteContext &) {
                return number(static_cast<qint64>(member(s)));
            }};
}

// A list stored as its item index; an index that is not one of its items selects none.
template <typename Member>
Field listOf(int count, Member member)
{
    return {Kind::Int32,
            [member, count](Settings &s, const Value &v) {
                member(s) = listItem(static_cast<qint32>(v.number), count);
            },
            [member](const Settings &s, const WriteContext &) { return number(member(s)); }};
}

// An editable list: the settings keep its text, the file the index of the first equal item.
template <typename Member>
Field listTextOf(const QStringList &(*items)(), Member member)
{
    return {Kind::Int32,
            [member, items](Settings &s, const Value &v) {
                member(s) = listText(static_cast<qint32>(v.number), items());
            },
            [member, items](const Settings &s, const WriteContext &) {
                return number(indexOfText(member(s), items()));
            }};
}

template <typename Member>
Field textOf(Member member)
{
    return {Kind::Text, [member](Settings &s, const Value &v) { member(s) = v.text; },
            [member](const Settings &s, const WriteContext &) {
                Value value;
                value.text = member(s);
                return value;
            }};
}

// A reserved byte: written as `written`, ignored when read.
Field reservedByte(unsigned char written)
{
    return {Kind::Byte, [](Settings &, const Value &) {},
            [written](const Settings &, const WriteContext &) { return number(written); }};
}

// A radio button of the date and time choice: checking it selects its choice.
Field dateTimeButton(RenameDateTime choice)
{
    return {Kind::Byte,
            [choice](Settings &s, const Value &v) {
                if (v.number != 0)
                    s.complexRename.dateTime = choice;
            },
            [choice](const Settings &s, const WriteContext &) {
                return number(s.complexRename.dateTime == choice ? 1 : 0);
            }};
}

#define SONGROVE_MEMBER(path)                                                                      \
    [](auto &s) -> auto &                                                                          \
    {                                                                                              \
        return s.path;                                                                             \
    }

// Fields 2 to 65 in file order (field 1, the marker, comes first on its own). The reader
// and the writer both walk this table: a new field is one entry at its place.
const std::vector<Field> &fields()
{
    static const std::vector<Field> list = [] {
        std::vector<Field> f;
        f.push_back(integerOf(Kind::Int64, SONGROVE_MEMBER(hintCounter))); // 2
        f.push_back(boolOf(SONGROVE_MEMBER(scan.plentyOfFiles)));          // 3
        f.push_back(boolOf(SONGROVE_MEMBER(textFormat.addDateTime)));      // 4
        f.push_back(boolOf(SONGROVE_MEMBER(textFormat.addNext)));          // 5
        f.push_back(boolOf(SONGROVE_MEMBER(excel.numberOfRow)));           // 6
        f.push_back(boolOf(SONGROVE_MEMBER(excel.colourHeadingsText)));    // 7
        f.push_back(boolOf(SONGROVE_MEMBER(excel.widestColumns)));         // 8
        f.push_back(boolOf(SONGROVE_MEMBER(excel.columnNames)));           // 9
        f.push_back(boolOf(SONGROVE_MEMBER(excel.italic)));                // 10
        f.push_back(boolOf(SONGROVE_MEMBER(excel.colourAllText)));         // 11
        f.push_back(boolOf(SONGROVE_MEMBER(excel.colourHeadingsBorders))); // 12
        f.push_back(boolOf(SONGROVE_MEMBER(excel.colourAllBorders)));      // 13
        f.push_back(boolOf(SONGROVE_MEMBER(excel.addDateTime)));           // 14
        f.push_back(boolOf(SONGROVE_MEMBER(excel.useList1)));              // 15
        f.push_back(boolOf(SONGROVE_MEMBER(excel.useList2)));              // 16
        f.push_back(boolOf(SONGROVE_MEMBER(excel.addString)));             // 17
        f.push_back(boolOf(SONGROVE_MEMBER(general.errorMessages)));       // 18
        // 19 to 26
        for (size_t i = 0; i < size_t(kRenamePartCount); ++i)
            f.push_back(boolOf([i](auto &s) -> auto & { return s.complexRename.parts[i]; }));
        f.push_back(dateTimeButton(RenameDateTime::Date));              // 27
        f.push_back(dateTimeButton(RenameDateTime::Time));              // 28
        f.push_back(dateTimeButton(RenameDateTime::DateAndTime));       // 29
        f.push_back(boolOf(SONGROVE_MEMBER(general.hints)));            // 30
        f.push_back(boolOf(SONGROVE_MEMBER(excel.colourHeadingsFill))); // 31
        f.push_back(boolOf(SONGROVE_MEMBER(excel.colourAllFill)));      // 32
        f.push_back(reservedByte(1));                                   // 33
        // 34: the group of the three date and time buttons; an index that is none of them
        // leaves the buttons as they are.
        f.push_back({Kind::Byte,
                     [](Settings &s, const Value &v) {
                         if (v.number < 3)
                             s.complexRename.dateTime = static_cast<RenameDateTime>(v.number);
                     },
                     [](const Settings &s, const WriteContext &) {
                         return number(static_cast<qint64>(s.complexRename.dateTime));
                     }});
        // 35
        f.push_back(radioOf<RenameFiles>(Kind::Byte, 2, SONGROVE_MEMBER(complexRename.whatFiles)));
        f.push_back(listOf(kRenamePhraseCount, SONGROVE_MEMBER(complexRename.phraseItem))); // 36
        // 37
        f.push_back(listOf(kRenameSeparatorCount, SONGROVE_MEMBER(complexRename.separatorItem)));
        // 38: a reserved byte written back as it was read.
        f.push_back(integerOf(Kind::Byte, SONGROVE_MEMBER(reserved)));                        // 38
        f.push_back(listTextOf(&textFormatPhrases, SONGROVE_MEMBER(textFormat.chosenText)));  // 39
        f.push_back(listTextOf(&exportList1, SONGROVE_MEMBER(excel.list1Text)));              // 40
        f.push_back(listTextOf(&exportList2, SONGROVE_MEMBER(excel.list2Text)));              // 41
        f.push_back(radioOf<WidthMode>(Kind::Byte, 3, SONGROVE_MEMBER(general.widthMode)));   // 42
        f.push_back(radioOf<ExportBorders>(Kind::Byte, 3, SONGROVE_MEMBER(excel.borders)));   // 43
        f.push_back(radioOf<ExportAddition>(Kind::Byte, 3, SONGROVE_MEMBER(excel.addition))); // 44
        // 45 to 54
        for (size_t c = 0; c < size_t(kColumnCount); ++c)
            f.push_back(integerOf(
                Kind::Int32, [c](auto &s) -> auto & { return s.userWidths[c]; }));
        f.push_back(textOf(SONGROVE_MEMBER(complexRename.userString))); // 55
        f.push_back(textOf(SONGROVE_MEMBER(excel.addStringText)));      // 56
        f.push_back(textOf(SONGROVE_MEMBER(lastScanFolder)));           // 57
        // 58: the time of the last close; written as the time of writing, cut to the whole
        // second.
        f.push_back({Kind::Double, [](Settings &s, const Value &v) { s.lastClose = v.real; },
                     [](const Settings &, const WriteContext &context) {
                         QDateTime closed = context.now.toLocalTime();
                         const QTime t = closed.time();
                         closed.setTime(QTime(t.hour(), t.minute(), t.second()));
                         Value value;
                         value.real = toDays(closed);
                         return value;
                     }});
        // 59
        f.push_back(
            radioOf<CleverCondition>(Kind::Int32, 3, SONGROVE_MEMBER(cleverRename.condition)));
        f.push_back(boolOf(SONGROVE_MEMBER(cleverRename.caseSensitive)));   // 60
        f.push_back(boolOf(SONGROVE_MEMBER(copyFiles.caseSensitive)));      // 61
        f.push_back(boolOf(SONGROVE_MEMBER(copyFiles.repeatInFolderName))); // 62
        f.push_back(boolOf(SONGROVE_MEMBER(copyFiles.scanAfterFinish)));    // 63
        f.push_back(textOf(SONGROVE_MEMBER(copyFiles.targetFolder)));       // 64
        f.push_back(textOf(SONGROVE_MEMBER(differentFiles.targetFolder)));  // 65
        return f;
    }();
    return list;
}

#undef SONGROVE_MEMBER

// Reads one field's stored value.
Outcome readValue(FieldReader &in, Kind kind, Value &value)
{
    switch (kind) {
    case Kind::Byte: {
        unsigned char v = 0;
        if (!in.u8(v))
            return Outcome::Short;
        value.number = v;
        return Outcome::Read;
    }
    case Kind::Int32: {
        qint32 v = 0;
        if (!in.i32(v))
            return Outcome::Short;
        value.number = v;
        return Outcome::Read;
    }
    case Kind::Int64:
        return in.i64(value.number) ? Outcome::Read : Outcome::Short;
    case Kind::Double:
        return in.f64(value.real) ? Outcome::Read : Outcome::Short;
    case Kind::Text:
        return in.text(value.text);
    }
    return Outcome::Damaged;
}

void writeValue(FieldWriter &out, Kind kind, const Value &value)
{
    switch (kind) {
    case Kind::Byte:
        out.u8(static_cast<unsigned char>(value.number));
        break;
    case Kind::Int32:
        out.i32(static_cast<qint32>(value.number));
        break;
    case Kind::Int64:
        out.i64(value.number);
        break;
    case Kind::Double:
        out.f64(value.real);
        break;
    case Kind::Text:
        out.text(value.text);
        break;
    }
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
        Value value;
        const Outcome outcome = readValue(in, field.kind, value);
        if (outcome == Outcome::Read)
            field.apply(result.settings, value);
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
    out.u8(kMarker); // 1
    const WriteContext context{now};
    for (const Field &field : fields())
        writeValue(out, field.kind, field.take(s, context));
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
