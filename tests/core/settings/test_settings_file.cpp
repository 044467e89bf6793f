/*
 * Checks the binary settings file prop.dat, field by field, against a layout spelled out here by
 * hand. The helpers build a file as a vector of 65 byte strings, and changedValues pairs a field's
 * new bytes with the change they make in Settings, so one table yields both the input and the
 * expected result. Most tests pass joined bytes to readSettings or compare them with the output of
 * writeSettings. The last ones go through loadSettings and saveSettings on temporary folders,
 * including writes that must fail.
 */
#include "core/settings/settings_file.h"

#include "core/text/cp1251.h"

#include "support/file_bytes.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <vector>

using namespace songrove;
using namespace songrove::settingsfile;

namespace {

// The file is written here field by field, straight from its layout, so that the tests
// catch a reader and a writer that agree with each other but not with the layout.
QByteArray u8(int v)
{
    // The cast keeps the low eight bits, so values from 128 to 255 work although char may be
    // signed: 250 becomes the byte FA.
    return QByteArray(1, static_cast<char>(v));
}
QByteArray i32(qint32 v)
{
    char raw[4];
    // Numbers are stored with the lowest byte first on every machine, so 16 is written as 10 00 00
    // 00 and -1 as four FF bytes.
    qToLittleEndian(v, raw);
    return QByteArray(raw, 4);
}
QByteArray i64(qint64 v)
{
    char raw[8];
    qToLittleEndian(v, raw);
    return QByteArray(raw, 8);
}
QByteArray f64(double v)
{
    quint64 bits;
    // Copying the bits is the defined way to see a double as an integer; a pointer cast would
    // break the aliasing rules. The integer can then be put into little-endian order like the
    // others.
    std::memcpy(&bits, &v, 8);
    char raw[8];
    qToLittleEndian(bits, raw);
    return QByteArray(raw, 8);
}
// A text is its length in bytes as a 32-bit number, then the bytes, with no terminator. "Karaoke"
// takes 4 + 7 = 11 bytes and an empty text takes four zero bytes.
QByteArray text(const QByteArray &bytes)
{
    return i32(static_cast<qint32>(bytes.size())) + bytes;
}
QByteArray text1251(const QString &s)
{
    return text(cp1251::encode(s));
}

// Fields 1 to 65; index 0 holds field 1.
using Fields = std::vector<QByteArray>;

// The start is an index, not a field number: from = 55 begins with field 56.
QByteArray join(const Fields &fields, size_t from = 0)
{
    QByteArray out;
    for (size_t i = from; i < fields.size(); ++i)
        out += fields[i];
    return out;
}

// Gives a reference, so tests can assign to it and replace a field in place. The number must lie
// between 1 and the count of fields, as nothing checks it.
QByteArray &field(Fields &fields, int number)
{
    return fields[static_cast<size_t>(number - 1)];
}

// The file of a first run (the start values of every control).
Fields defaultFields()
{
    // The order of the calls is the layout itself. One push too many or too few would move every
    // later field away from its number, so the ranges in the comments have to match the loop
    // counts.
    Fields f;
    f.push_back(u8(250));   // 1 marker
    f.push_back(i64(0));    // 2 hint counter
    for (int v : {0, 0, 0}) // 3 to 5
        f.push_back(u8(v));
    for (int i = 6; i <= 14; ++i) // 6 to 14: export options on
        f.push_back(u8(1));
    for (int v : {0, 1, 0, 1}) // 15 to 18
        f.push_back(u8(v));
    for (int i = 19; i <= 26; ++i) // 19 to 26: rename parts
        f.push_back(u8(0));
    for (int v : {0, 0, 1}) // 27 to 29: "Date and time"
        f.push_back(u8(v));
    for (int v : {1, 1, 1, 1, 2, 0}) // 30 to 35
        f.push_back(u8(v));
    f.push_back(i32(-1));   // 36
    f.push_back(i32(-1));   // 37
    f.push_back(u8(0));     // 38
    for (int v : {3, 3, 3}) // 39 to 41
        f.push_back(i32(v));
    for (int v : {2, 2, 0}) // 42 to 44
        f.push_back(u8(v));
    for (int c = 0; c < 10; ++c) // 45 to 54
        f.push_back(i32(0));
    f.push_back(text1251(QStringLiteral("Write what you want!!!!"))); // 55
    f.push_back(text1251(QStringLiteral("Karaoke")));                 // 56
    f.push_back(text(QByteArray()));                                  // 57
    f.push_back(f64(0));                                              // 58
    f.push_back(i32(0));                                              // 59
    for (int v : {0, 0, 1, 1})                                        // 60 to 63
        f.push_back(u8(v));
    // The home folder differs between machines, so these two fields are worked out when the test
    // runs and not kept as fixed bytes.
    f.push_back(text1251(QDir::homePath()));                          // 64
    f.push_back(text1251(QDir::homePath() + QStringLiteral("/New"))); // 65
    return f;
}

// Defaults that apply nothing to the date and time buttons: fills the rest of a cut file.
Fields neutralFields()
{
    Fields f = defaultFields();
    // A first-run file has button 29 on and group 34 at 2. Used as filler after a cut behind field
    // 28, those values would replace the choice "Time" already read. Three buttons off and a group
    // of 255, which is no item, leave the choice alone.
    field(f, 27) = field(f, 28) = field(f, 29) = u8(0);
    field(f, 34) = u8(255);
    return f;
}

// One field of the fixture: its bytes and what they change in the model.
struct FieldValue {
    // Both halves have to describe the same change. The tests read the bytes and expect what apply
    // does, and also write the applied settings and expect the bytes.
    QByteArray bytes;
    std::function<void(Settings &)> apply;
};

// A value different from the start value for every field.
std::map<int, FieldValue> changedValues()
{
    // Fields 1, 27 to 29 and 34 have no entry. The first is the fixed marker, and the others
    // together give one date and time choice, which can't be changed one field at a time.
    std::map<int, FieldValue> m;
    // The number doesn't fit into 32 bits, so a reader or writer that handled only half of the
    // field would be noticed.
    m[2] = {i64(0x123456789AB), [](Settings &s) { s.hintCounter = 0x123456789AB; }};
    m[3] = {u8(1), [](Settings &s) { s.scan.plentyOfFiles = true; }};
    m[4] = {u8(1), [](Settings &s) { s.textFormat.addDateTime = true; }};
    m[5] = {u8(1), [](Settings &s) { s.textFormat.addNext = true; }};
    m[6] = {u8(0), [](Settings &s) { s.excel.numberOfRow = false; }};
    m[7] = {u8(0), [](Settings &s) { s.excel.colourHeadingsText = false; }};
    m[8] = {u8(0), [](Settings &s) { s.excel.widestColumns = false; }};
    m[9] = {u8(0), [](Settings &s) { s.excel.columnNames = false; }};
    m[10] = {u8(0), [](Settings &s) { s.excel.italic = false; }};
    m[11] = {u8(0), [](Settings &s) { s.excel.colourAllText = false; }};
    m[12] = {u8(0), [](Settings &s) { s.excel.colourHeadingsBorders = false; }};
    m[13] = {u8(0), [](Settings &s) { s.excel.colourAllBorders = false; }};
    m[14] = {u8(0), [](Settings &s) { s.excel.addDateTime = false; }};
    m[15] = {u8(1), [](Settings &s) { s.excel.useList1 = true; }};
    m[16] = {u8(0), [](Settings &s) { s.excel.useList2 = false; }};
    m[17] = {u8(1), [](Settings &s) { s.excel.addString = true; }};
    m[18] = {u8(0), [](Settings &s) { s.general.errorMessages = false; }};
    // Fields 19 to 26 map to parts 0 to 7 in order. The index is captured by value because the
    // function runs after the loop has ended.
    for (int i = 0; i < 8; ++i)
        m[19 + i] = {u8(1),
                     [i](Settings &s) { s.complexRename.parts[static_cast<size_t>(i)] = true; }};
    m[30] = {u8(0), [](Settings &s) { s.general.hints = false; }};
    m[31] = {u8(0), [](Settings &s) { s.excel.colourHeadingsFill = false; }};
    m[32] = {u8(0), [](Settings &s) { s.excel.colourAllFill = false; }};
    m[33] = {u8(7), [](Settings &) {}}; // ignored when read
    m[35] = {u8(1), [](Settings &s) { s.complexRename.whatFiles = RenameFiles::OnlyChecked; }};
    m[36] = {i32(16), [](Settings &s) { s.complexRename.phraseItem = 16; }};
    m[37] = {i32(5), [](Settings &s) { s.complexRename.separatorItem = 5; }};
    m[38] = {u8(0x5A), [](Settings &s) { s.reserved = 0x5A; }};
    // The file stores the index of a list item while the model keeps its text. Reading turns 8
    // into this text, and writing has to find 8 again from it.
    m[39] = {i32(8), [](Settings &s) {
                 s.textFormat.chosenText = QStringLiteral("The list of karaoke files");
             }};
    m[40] = {i32(18), [](Settings &s) { s.excel.list1Text = QStringLiteral("Gift"); }};
    m[41] = {i32(0), [](Settings &s) { s.excel.list2Text = QStringLiteral("Best songs"); }};
    m[42] = {u8(1), [](Settings &s) { s.general.widthMode = WidthMode::User; }};
    m[43] = {u8(0), [](Settings &s) { s.excel.borders = ExportBorders::Vertical; }};
    m[44] = {u8(1), [](Settings &s) { s.excel.addition = ExportAddition::Time; }};
    for (int c = 0; c < 10; ++c) {
        // The widths run from 30 to 129 in steps of 11. As no two are equal, columns that changed
        // places would show.
        const int w = 30 + 11 * c;
        m[45 + c] = {i32(w), [c, w](Settings &s) { s.userWidths[static_cast<size_t>(c)] = w; }};
    }
    m[55] = {text1251(QStringLiteral("Мой текст")),
             [](Settings &s) { s.complexRename.userString = QStringLiteral("Мой текст"); }};
    // An empty text must replace the start value "Karaoke" and not count as a missing value.
    m[56] = {text(QByteArray()), [](Settings &s) { s.excel.addStringText.clear(); }};
    m[57] = {text1251(QStringLiteral("/music/Песни")),
             [](Settings &s) { s.lastScanFolder = QStringLiteral("/music/Песни"); }};
    // Half a day past day 45000, so the fraction is tested too. It matters for reading only,
    // because the writer stores the close time it is given.
    m[58] = {f64(45000.5), [](Settings &s) { s.lastClose = 45000.5; }};
    m[59] = {i32(2), [](Settings &s) { s.cleverRename.condition = CleverCondition::Always; }};
    m[60] = {u8(1), [](Settings &s) { s.cleverRename.caseSensitive = true; }};
    m[61] = {u8(1), [](Settings &s) { s.copyFiles.caseSensitive = true; }};
    m[62] = {u8(0), [](Settings &s) { s.copyFiles.repeatInFolderName = false; }};
    m[63] = {u8(0), [](Settings &s) { s.copyFiles.scanAfterFinish = false; }};
    m[64] = {text1251(QStringLiteral("/mnt/копия")),
             [](Settings &s) { s.copyFiles.targetFolder = QStringLiteral("/mnt/копия"); }};
    // Not a Windows-1251 text: the byte-order mark and UTF-8.
    m[65] = {text(QByteArray("\xEF\xBB\xBF/home/\xE6\xAD\x8C")),
             [](Settings &s) { s.differentFiles.targetFolder = QStringLiteral("/home/歌"); }};
    return m;
}

// The fixture: every field changed, the date and time choice on "Time".
Fields changedFields()
{
    Fields f = defaultFields();
    for (const auto &[number, value] : changedValues())
        field(f, number) = value.bytes;
    // Button 28 and group item 1 both mean "Time", so the fixture agrees with itself and the
    // writer can reproduce it.
    field(f, 27) = u8(0);
    field(f, 28) = u8(1);
    field(f, 29) = u8(0);
    field(f, 34) = u8(1);
    return f;
}

Settings changedSettings()
{
    Settings s;
    for (const auto &[number, value] : changedValues())
        value.apply(s);
    // Set by hand to match the four date and time fields that changedFields sets outside the
    // table.
    s.complexRename.dateTime = RenameDateTime::Time;
    return s;
}

// Most tests hand the bytes over directly, so nothing is opened here. The path only has to turn up
// in the messages.
const QString kPath = QStringLiteral("/cfg/prop.dat");

QDateTime closeTime()
{
    // The 999 milliseconds separate cutting from rounding: cut, the time is 7:30:15; rounded, it
    // would be 7:30:16.
    return QDateTime(QDate(2026, 12, 31), QTime(7, 30, 15, 999));
}

// What the writer puts into field 58 for closeTime(): cut to the whole second.
double closeDays()
{
    return toDays(QDateTime(QDate(2026, 12, 31), QTime(7, 30, 15)));
}

// Turns a file as it was read into the file the writer makes from it. Field 33 is ignored on
// reading and written as 1, and field 58 takes the close time in place of the old value. The
// fields are passed by value, so the caller's copy stays unchanged.
Fields written(Fields f)
{
    field(f, 33) = u8(1);
    field(f, 58) = f64(closeDays());
    return f;
}

} // namespace

TEST(SettingsFile, LayoutOfTheFirstRunFile)
{
    // Settings that nobody changed have to give exactly the first-run file, which ties the model's
    // start values to those listed in defaultFields.
    EXPECT_EQ(writeSettings(Settings{}, closeTime()), join(written(defaultFields())));
    const ReadResult r = readSettings(join(defaultFields()), kPath);
    EXPECT_EQ(r.status, ReadStatus::Complete);
    EXPECT_EQ(r.fieldsRead, kFieldCount);
    EXPECT_FALSE(r.message.has_value());
    EXPECT_EQ(r.settings, Settings{});
}

TEST(SettingsFile, EveryFieldAtItsPlace)
{
    const QByteArray bytes = join(changedFields());
    const ReadResult r = readSettings(bytes, kPath);
    EXPECT_EQ(r.status, ReadStatus::Complete);
    // The whole file has to be used up. A reader that skipped or repeated bytes could still give
    // plausible values but would miss this count.
    EXPECT_EQ(r.bytesUsed, bytes.size());
    EXPECT_EQ(r.settings, changedSettings());
    EXPECT_EQ(writeSettings(changedSettings(), closeTime()), join(written(changedFields())));
}

// Each field alone, over a first-run file: exactly its own value changes when read, and
// the writer puts exactly its bytes at its place (a reader and a writer that took two
// fields in different orders fail here).
TEST(SettingsFile, EachFieldChangesOnlyItsValue)
{
    for (const auto &[number, value] : changedValues()) {
        SCOPED_TRACE(number);
        Fields f = defaultFields();
        field(f, number) = value.bytes;
        Settings expected;
        value.apply(expected);
        EXPECT_EQ(readSettings(join(f), kPath).settings, expected);
        // Hexadecimal text with spaces makes a failure show which byte is wrong.
        EXPECT_EQ(writeSettings(expected, closeTime()).toHex(' '), join(written(f)).toHex(' '));
    }
}

TEST(SettingsFile, RoundTripThroughWriteAndRead)
{
    Settings s = changedSettings();
    const ReadResult r = readSettings(writeSettings(s, closeTime()), kPath);
    ASSERT_TRUE(r.complete());
    // The old value 45000.5 isn't written back, since saving puts in the time of closing.
    s.lastClose = closeDays();
    EXPECT_EQ(r.settings, s);
    // A time of day is seldom an exact binary fraction, so the way back from days has to return to
    // the same whole second.
    EXPECT_EQ(fromDays(r.settings.lastClose), QDateTime(QDate(2026, 12, 31), QTime(7, 30, 15)));
}

TEST(SettingsFile, TextsKeepEveryCharacter)
{
    // The harder texts begin like a mark. In Windows-1251 "п»ї" is EF BB BF, the same bytes as the
    // UTF-8 byte-order mark, so stored plainly it would be taken for one. A text that itself
    // begins with U+FEFF must keep that character in addition to the mark, even when there are two
    // of them.
    const QString texts[] = {
        QString(),
        QStringLiteral("Karaoke"),
        QStringLiteral("Песни ёЁ №"),
        QStringLiteral("/home/歌/Lieder ü"),
        QStringLiteral("п»ї starts like a byte-order mark"),
        QString(QChar(0xF7FF)) + QStringLiteral("escaped byte of a file name"),
        QString(QChar(0xFEFF)) + QStringLiteral("begins with U+FEFF"),
        QString(2, QChar(0xFEFF)) + QStringLiteral("/home/x"),
    };
    for (const QString &t : texts) {
        Settings s;
        s.lastScanFolder = t;
        EXPECT_EQ(readSettings(writeSettings(s, closeTime()), kPath).settings.lastScanFolder, t);
    }
}

TEST(SettingsFile, WrongMarkerKeepsTheDefaults)
{
    Settings defaults;
    defaults.hintCounter = 3; // the caller's defaults come back untouched
    // 249 and 251 are the neighbours of the right value 250. The other fields all hold changed
    // values, so anything taken from the file in spite of the marker would differ from the
    // defaults.
    for (int marker : {0, 1, 249, 251, 255}) {
        Fields f = changedFields();
        field(f, 1) = u8(marker);
        const ReadResult r = readSettings(join(f), kPath, defaults);
        EXPECT_EQ(r.status, ReadStatus::WrongMarker);
        EXPECT_EQ(r.settings, defaults);
        ASSERT_TRUE(r.message.has_value());
        EXPECT_EQ(r.message->text, settingsmsg::damaged(kPath));
    }
}

// A file cut at any offset keeps exactly the fields that lie wholly before the cut.
TEST(SettingsFile, CutAtEveryOffset)
{
    const Fields full = written(changedFields());
    const Fields rest = neutralFields();
    const QByteArray bytes = join(full);
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        // After the loop, whole counts the fields that fit before the cut and end is the offset
        // where they stop. For a cut at 5 only the marker fits, because field 2 needs bytes 1 to
        // 8: whole is 1 and end is 1.
        size_t whole = 0;
        qsizetype end = 0;
        while (whole < full.size() && end + full[whole].size() <= cut)
            end += full[whole++].size();

        // Inside the bytes of a text, the cut looks like a length beyond the end: damage.
        const int cutField = static_cast<int>(whole) + 1;
        // With fewer than four bytes left the length itself is cut off, and the file merely ends
        // early. From four on, the length can be read but promises more than there is. The empty
        // field 56 never gets that far, since with four bytes it is already whole.
        const bool inText = (cutField == 55 || cutField == 56 || cutField == 57 || cutField == 64
                             || cutField == 65)
            && cut - end >= 4;
        const ReadResult r = readSettings(bytes.left(cut), kPath);
        EXPECT_EQ(r.status, inText ? ReadStatus::Damaged : ReadStatus::EndsEarly);
        ASSERT_TRUE(r.message.has_value());
        EXPECT_EQ(r.message->text,
                  inText ? settingsmsg::damagedField(kPath) : settingsmsg::endsEarly(kPath));
        EXPECT_EQ(r.fieldsRead, static_cast<int>(whole));
        EXPECT_EQ(r.bytesUsed, end);

        // The expected settings come from reading a complete file: the whole fields before the
        // cut, then neutral filler. A field that was cut in two takes its filler value and keeps
        // no part of its own bytes.
        Fields expectedFile(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(whole));
        expectedFile.insert(expectedFile.end(), rest.begin() + static_cast<std::ptrdiff_t>(whole),
                            rest.end());
        if (whole == 0)
            expectedFile[0] = u8(250);
        EXPECT_EQ(r.settings, readSettings(join(expectedFile), kPath).settings);
    }
}

TEST(SettingsFile, TextLongerThanTheRestIsDamage)
{
    // The largest length would overflow a 32-bit sum with the current offset, and the negative
    // ones must not pass a plain "not too long" test. The 0 is only a placeholder, replaced below
    // by the smallest length that is too long.
    for (qint32 length :
         {std::numeric_limits<qint32>::max(), -1, std::numeric_limits<qint32>::min(), 0}) {
        SCOPED_TRACE(length);
        Fields f = changedFields();
        const QByteArray tail = join(f, 55); // fields 56 to 65 follow the text
        if (length == 0)
            length = static_cast<qint32>(tail.size() + 1); // one byte more than is left
        // Only the length is stored, with no text after it, so the later fields follow at once and
        // would be taken as its bytes. Their size plus one is just beyond the end.
        field(f, 55) = i32(length);
        const ReadResult r = readSettings(join(f), kPath);
        EXPECT_EQ(r.status, ReadStatus::Damaged);
        EXPECT_EQ(r.fieldsRead, 54);
        ASSERT_TRUE(r.message.has_value());
        EXPECT_EQ(r.message->text, settingsmsg::damagedField(kPath));
        // Fields before the damaged one keep what was read. From field 55 on everything stays at
        // its default, because without a valid length nobody can tell where the next field begins.
        Settings expected = changedSettings();
        const Settings defaults;
        expected.complexRename.userString = defaults.complexRename.userString;
        expected.excel.addStringText = defaults.excel.addStringText;
        expected.lastScanFolder = defaults.lastScanFolder;
        expected.lastClose = defaults.lastClose;
        expected.cleverRename = defaults.cleverRename;
        expected.copyFiles = defaults.copyFiles;
        expected.differentFiles = defaults.differentFiles;
        EXPECT_EQ(r.settings, expected);
    }
}

// Indexes outside their control's range: a radio group takes its nearest item, a list
// takes no item, an editable list then shows an empty text.
TEST(SettingsFile, IndexesOutsideTheirRange)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, QByteArray>> fields;
        std::function<void(Settings &)> expect;
        // Defaults given to the reader, so that "no item" differs from "kept".
        std::function<void(Settings &)> start = [](Settings &) {};
    };
    // Each limit is tried on both sides where it matters: phrase 28 is the last item and 29 is
    // none, list 1 ends at 33. The "no item" cases start from item 4, as a reader that just
    // skipped the field would otherwise pass. In "two buttons" the group value 3 is out of range
    // and changes nothing, so the later button decides. In "the group alone" button 29 is still on
    // from the first run, yet group item 1 gives "Time".
    const Case cases[] = {
        {"width mode 3",
         {{42, u8(3)}},
         [](Settings &s) { s.general.widthMode = WidthMode::Widest; }},
        {"width mode 255",
         {{42, u8(255)}},
         [](Settings &s) { s.general.widthMode = WidthMode::Widest; }},
        {"borders 200", {{43, u8(200)}}, [](Settings &s) { s.excel.borders = ExportBorders::All; }},
        {"addition 3",
         {{44, u8(3)}},
         [](Settings &s) { s.excel.addition = ExportAddition::DateAndTime; }},
        {"what files 9",
         {{35, u8(9)}},
         [](Settings &s) { s.complexRename.whatFiles = RenameFiles::OnlyChecked; }},
        {"condition 3",
         {{59, i32(3)}},
         [](Settings &s) { s.cleverRename.condition = CleverCondition::Always; }},
        {"condition -1",
         {{59, i32(-1)}},
         [](Settings &s) { s.cleverRename.condition = CleverCondition::NotInName; },
         [](Settings &s) { s.cleverRename.condition = CleverCondition::Always; }},
        {"phrase 28", {{36, i32(28)}}, [](Settings &s) { s.complexRename.phraseItem = 28; }},
        {"phrase 29",
         {{36, i32(29)}},
         [](Settings &s) { s.complexRename.phraseItem = -1; },
         [](Settings &s) { s.complexRename.phraseItem = 4; }},
        {"separator 8",
         {{37, i32(8)}},
         [](Settings &s) { s.complexRename.separatorItem = -1; },
         [](Settings &s) { s.complexRename.separatorItem = 4; }},
        {"separator -2",
         {{37, i32(-2)}},
         [](Settings &s) { s.complexRename.separatorItem = -1; },
         [](Settings &s) { s.complexRename.separatorItem = 4; }},
        {"text format 9", {{39, i32(9)}}, [](Settings &s) { s.textFormat.chosenText.clear(); }},
        {"text format -1", {{39, i32(-1)}}, [](Settings &s) { s.textFormat.chosenText.clear(); }},
        {"text format 2",
         {{39, i32(2)}},
         [](Settings &s) { s.textFormat.chosenText = QStringLiteral("Songrove"); }},
        {"list 1 last",
         {{40, i32(33)}},
         [](Settings &s) { s.excel.list1Text = QStringLiteral("UnReal music"); }},
        {"list 1 34", {{40, i32(34)}}, [](Settings &s) { s.excel.list1Text.clear(); }},
        {"list 2 min",
         {{41, i32(std::numeric_limits<qint32>::min())}},
         [](Settings &s) { s.excel.list2Text.clear(); }},
        {"bool 0x80 is on", {{3, u8(0x80)}}, [](Settings &s) { s.scan.plentyOfFiles = true; }},
        // The date and time buttons (27 to 29), then their group (34).
        {"Date button",
         {{27, u8(1)}, {29, u8(0)}, {34, u8(255)}},
         [](Settings &s) { s.complexRename.dateTime = RenameDateTime::Date; }},
        {"Time button",
         {{28, u8(1)}, {29, u8(0)}, {34, u8(255)}},
         [](Settings &s) { s.complexRename.dateTime = RenameDateTime::Time; }},
        {"no button", {{29, u8(0)}, {34, u8(255)}}, [](Settings &) {}},
        {"two buttons: the last wins",
         {{27, u8(1)}, {28, u8(1)}, {29, u8(0)}, {34, u8(3)}},
         [](Settings &s) { s.complexRename.dateTime = RenameDateTime::Time; }},
        {"the group wins",
         {{27, u8(1)}, {29, u8(0)}, {34, u8(0)}},
         [](Settings &s) { s.complexRename.dateTime = RenameDateTime::Date; }},
        {"the group alone",
         {{34, u8(1)}},
         [](Settings &s) { s.complexRename.dateTime = RenameDateTime::Time; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields f = defaultFields();
        for (const auto &[number, bytes] : c.fields)
            field(f, number) = bytes;
        Settings start;
        c.start(start);
        // Copied from the start values, so the case's function states only what the reader should
        // change.
        Settings expected = start;
        c.expect(expected);
        const ReadResult r = readSettings(join(f), kPath, start);
        EXPECT_EQ(r.status, ReadStatus::Complete);
        EXPECT_EQ(r.settings, expected);
    }
}

TEST(SettingsFile, BytesAfterTheLastFieldAreIgnored)
{
    // Even with extra bytes the status has to be complete, not damaged.
    const ReadResult r = readSettings(join(changedFields()) + QByteArray("tail"), kPath);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.settings, changedSettings());
}

TEST(SettingsFile, DaysSince1899)
{
    struct Case {
        double days;
        QDateTime time;
    };
    // Day 0 is 30 December 1899. For negative numbers the fraction still runs forward within the
    // day: -1.25 is day -1, 29 December, plus a quarter of a day, so 6:00. Plain subtraction would
    // give 18:00 on the 28th.
    const Case cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {45000.5, QDateTime(QDate(2023, 3, 15), QTime(12, 0))},
        {1.75, QDateTime(QDate(1899, 12, 31), QTime(18, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fromDays(c.days), c.time) << c.days;
        EXPECT_DOUBLE_EQ(toDays(c.time), c.days);
    }
    // Converting NaN, infinity or 1e300 to an integer is undefined in C++, so the range has to be
    // checked first. 2958466 would be the first day of the year 10000.
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2958466.0, -693595.0})
        EXPECT_FALSE(fromDays(bad).isValid()) << bad;
}

TEST(SettingsFile, LoadMissingAndUnreadable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // A missing file is normal on a first run, so it has its own status and brings no message. A
    // file that is there but can't be read does bring one.
    const ReadResult missing = loadSettings(dir.filePath(QStringLiteral("prop.dat")));
    EXPECT_EQ(missing.status, ReadStatus::Missing);
    EXPECT_FALSE(missing.message.has_value());
    EXPECT_EQ(missing.settings, Settings{});

    // A folder where the file should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
    const ReadResult unreadable = loadSettings(dir.filePath(QStringLiteral("folder.dat")));
    EXPECT_EQ(unreadable.status, ReadStatus::Unreadable);
    ASSERT_TRUE(unreadable.message.has_value());
    EXPECT_TRUE(
        unreadable.message->text.startsWith(QStringLiteral("Can't read the settings file ")));
    EXPECT_EQ(unreadable.settings, Settings{});
}

// The first run finds no file, and its close writes one that the next run reads back.
TEST(SettingsFile, FirstRunThenRestartInTheConfigurationFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Kept so that later tests in the same process see the old environment. The checks up to the
    // restoring lines are EXPECT, which carry on after a failure, so those lines are reached.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    const QString path = settingsFilePath();
    EXPECT_EQ(path, home.path() + QStringLiteral("/songrove/prop.dat"));

    ReadResult first = loadSettings(path);
    EXPECT_EQ(first.status, ReadStatus::Missing);
    first.settings.hintCounter = 6;
    first.settings.general.widthMode = WidthMode::User;
    // The temporary folder is still empty, so saving also has to create the songrove folder.
    EXPECT_EQ(saveSettings(path, first.settings, closeTime()), std::nullopt);

    const ReadResult next = loadSettings(path);
    EXPECT_TRUE(next.complete());
    Settings expected = first.settings;
    expected.lastClose = closeDays();
    EXPECT_EQ(next.settings, expected);

    // A null array means that the variable wasn't set, which is different from an empty value, so
    // it is removed and not set to nothing.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

namespace {

} // namespace

TEST(SettingsFile, FailedWriteKeepsTheOldFile)
{
    struct Case {
        const char *name;
        // Prepares the folder and gives the path to write to.
        std::function<QString(const QTemporaryDir &)> prepare;
        bool limitSize;
    };
    // Differs from the Settings{} saved below, so an old file that was even partly overwritten
    // would be noticed.
    const QByteArray old = join(written(changedFields()));
    const Case cases[] = {
        {"disc full",
         [&](const QTemporaryDir &dir) {
             const QString path = dir.filePath(QStringLiteral("prop.dat"));
             songrove::testing::writeBytes(path, old);
             return path;
         },
         true},
        {"folder is a file",
         [&](const QTemporaryDir &dir) {
             // A plain file takes the name of the folder, so the folder can neither be created nor
             // entered.
             const QString blocker = dir.filePath(QStringLiteral("songrove"));
             songrove::testing::writeBytes(blocker, old);
             return blocker + QStringLiteral("/prop.dat");
         },
         false},
        {"file is a folder",
         [&](const QTemporaryDir &dir) {
             const QString path = dir.filePath(QStringLiteral("prop.dat"));
             // The inner folder keeps prop.dat from being empty, so it can't simply be removed to
             // make room for the new file.
             QDir(dir.path()).mkpath(QStringLiteral("prop.dat/inside"));
             return path;
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = c.prepare(dir);
        // Hidden entries are listed as well, so that a temporary file left behind by the failed
        // write would show up in the comparison.
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        std::optional<settingsmsg::Message> result;
        {
            // The limit exists only for the case that asks for it, and its object is destroyed at
            // the end of this block, before the folder is listed and the old file read.
            std::optional<songrove::testing::FileSizeLimit> limit;
            if (c.limitSize)
                limit.emplace(16);
            result = saveSettings(path, Settings{}, closeTime());
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->text,
                  QStringLiteral("Can't write files on disc. It is full or protect of record."));
        EXPECT_EQ(result->kind, settingsmsg::Kind::Error);
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            before);
        // Only in this case is there an ordinary file at the path whose contents could have been
        // lost.
        if (c.limitSize) {
            EXPECT_EQ(songrove::testing::readBytes(path), old);
        }
    }
}
