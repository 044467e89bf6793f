/*
 * Pins down how a new file name is composed from the cells of a table row and other parts, cleaned
 * of forbidden characters and cut to a length. The Compose cases turn an order of checked parts
 * into a ComplexChoice and compare what composeName makes of it, at one fixed moment. The tests
 * after it take the helpers singly: date texts, cutting, replacing. The last one starts from
 * ComplexRenameOptions and ends in complexBaseName, where composing, cleaning and cutting meet.
 */
#include "core/fileops/complex_name.h"
#include "core/text/file_names.h"

#include <gtest/gtest.h>

using namespace songrove;
using namespace songrove::fileops;

namespace {

// Hour 2 and second 7 have one digit, so a missing leading zero would show in the texts, and day
// 23 cannot be mistaken for a month.
const QDateTime kNow(QDate(2024, 12, 23), QTime(2, 58, 7));

TableRow rowWith(const QString &song, const QString &singer)
{
    TableRow row;
    row[col(Column::SongName)] = song;
    row[col(Column::Singer)] = singer;
    // No expected name holds "Maker", so a cell taken from the wrong column gives itself away.
    row[col(Column::MadeBy)] = QStringLiteral("Maker");
    return row;
}

struct ComposeCase {
    const char *what;
    std::vector<ComplexPart> checkedInOrder; // placed at the top of the list, checked
    QString separator;
    QString userString;
    QString song;
    QString expected;
};

class Compose : public ::testing::TestWithParam<ComposeCase>
{
};

TEST_P(Compose, JoinsTheCheckedPartsInListOrder)
{
    const ComposeCase &c = GetParam();
    ComplexChoice choice;
    // The checked parts first, in the case's order, then the rest unchecked.
    std::vector<ComplexPart> order = c.checkedInOrder;
    // The choice lists every part once, checked or not. For {Column4, Column3} those two take
    // places 0 and 1 and the other parts follow. A case must not name a part twice, or order would
    // grow longer than kDefaultPartOrder.
    for (ComplexPart p : kDefaultPartOrder) {
        if (std::find(order.begin(), order.end(), p) == order.end())
            order.push_back(p);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        choice.order[i] = order[i];
        choice.checked[i] = i < c.checkedInOrder.size();
    }
    choice.separator = c.separator;
    choice.userString = c.userString;
    // Phrase and date are set in every case though only the last one checks them; their absence
    // from the other expected names shows that unchecked parts add nothing.
    choice.phrase = QStringLiteral("Gift");
    choice.dateTime = RenameDateTime::Date;
    EXPECT_EQ(composeName(choice, QStringLiteral("track01.kar"),
                          rowWith(c.song, QStringLiteral("Beatles")), kNow),
              c.expected);
}

using P = ComplexPart;
// An empty cell and an empty user string differ: the cell keeps its place, giving "-Beatles",
// while the string goes together with its separator, giving "Yesterday; Beatles" and not two
// separators in a row.
INSTANTIATE_TEST_SUITE_P(
    ComplexName, Compose,
    ::testing::Values(
        ComposeCase{"worked example",
                    {P::Column3, P::Column4},
                    " -- ",
                    "",
                    "Yesterday",
                    "Yesterday -- Beatles"},
        ComposeCase{
            "order as moved", {P::Column4, P::Column3}, "_", "", "Yesterday", "Beatles_Yesterday"},
        ComposeCase{
            "empty cell keeps its separator", {P::Column3, P::Column4}, "-", "", "", "-Beatles"},
        ComposeCase{"old name with its extension",
                    {P::InitialName, P::Column3},
                    " -- ",
                    "",
                    "Yesterday",
                    "track01.kar -- Yesterday"},
        ComposeCase{"empty string adds nothing",
                    {P::Column3, P::UserString, P::Column4},
                    "; ",
                    "",
                    "Yesterday",
                    "Yesterday; Beatles"},
        ComposeCase{"only an empty string", {P::UserString}, "-", "", "Yesterday", ""},
        ComposeCase{"phrase, string, date",
                    {P::Phrase, P::UserString, P::DateTime},
                    " ",
                    "mine",
                    "x",
                    "Gift mine 23.12.2024"}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so "order as moved" becomes
        // order_as_moved. Labels must still differ after that, since two equal names in one suite
        // are refused.
        std::string name = info.param.what;
        std::replace_if(
            name.begin(), name.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST(ComplexName, DateAndTimeTexts)
{
    EXPECT_EQ(dateTimeText(RenameDateTime::Date, kNow), QStringLiteral("23.12.2024"));
    // Dots stand between the time's parts because a colon is one of the characters
    // replaceForbidden removes.
    EXPECT_EQ(dateTimeText(RenameDateTime::Time, kNow), QStringLiteral("02.58.07"));
    EXPECT_EQ(dateTimeText(RenameDateTime::DateAndTime, kNow),
              QStringLiteral("23.12.2024  02.58.07"));
}

TEST(ComplexName, CutsWithinCharactersAndBytesNeverSplittingOne)
{
    const qsizetype room = 255 - 4; // one name of 255 bytes, ".kar" included
    // Two limits apply, 255 characters and the room in bytes, and the smaller wins: 251 bytes
    // here, 255 characters in the next line.
    EXPECT_EQ(cutName(QString(300, QLatin1Char('a')), 255, room).size(), 251);
    EXPECT_EQ(cutName(QString(300, QLatin1Char('a')), 255, 1000).size(), 255);

    // Cyrillic letters take two bytes each: 125 of them fit, never a half.
    const QString cyrillic = QString(200, QChar(0x0416)); // Ж
    // 251 bytes hold 125 letters of two bytes with one byte left over; 250 plus the 4 of ".kar"
    // makes 254.
    const QString cut = cutName(cyrillic, 255, room);
    EXPECT_EQ(cut, QString(125, QChar(0x0416)));
    EXPECT_LE(filenames::toBytes(cut + kKarExtension).size(), 255);

    // A letter with a combining accent, and a character outside the basic plane, stay whole.
    const QString accented = QString(124, QChar(0x0416)) + QStringLiteral("и\u0306ж");
    // The 124 letters take 248 bytes and leave 3. The next letter alone would fit in 2, but with
    // its accent it needs 4, so both go.
    EXPECT_EQ(cutName(accented, 255, room), QString(124, QChar(0x0416)));
    const QString emoji = QString(249, QLatin1Char('a')) + QStringLiteral("\U0001F3A4b");
    // 2 bytes are left and the emoji needs 4 in UTF-8. The "b" behind it would fit, yet the cut
    // ends the name there and skips nothing.
    EXPECT_EQ(cutName(emoji, 255, room), QString(249, QLatin1Char('a')));

    // An escaped byte of a name that is not UTF-8 counts one byte.
    const QString escaped = filenames::fromBytes(QByteArray(300, '\xff'));
    EXPECT_EQ(filenames::toBytes(cutName(escaped, 255, room)), QByteArray(251, '\xff'));
}

TEST(ComplexName, ForbiddenCharactersBecomeSpaces)
{
    const QString in = QStringLiteral("a\"b*c/d:e<f>g?h\\i|j") + QChar(1);
    // The flag decides only about the control character at the end: false makes it a space, true
    // keeps it. The nine printable ones are replaced either way.
    EXPECT_EQ(replaceForbidden(in, false), QStringLiteral("a b c d e f g h i j "));
    EXPECT_EQ(replaceForbidden(in, true), QStringLiteral("a b c d e f g h i j") + QChar(1));
}

TEST(ComplexName, ChoiceFromTheSettingsReset)
{
    ComplexRenameOptions options;
    options.parts[1] = true;
    options.phraseItem = 16;
    options.separatorItem = 5;
    const ComplexChoice choice = complexChoiceFrom(options);
    EXPECT_EQ(choice.phrase, QStringLiteral("Gift"));
    EXPECT_EQ(choice.separator, QStringLiteral(" -- "));
    EXPECT_TRUE(choice.anyChecked());
    EXPECT_FALSE(complexChoiceFrom(ComplexRenameOptions{}).anyChecked());
    // The settings hold item numbers, so each list must have as many entries as its constant says.
    EXPECT_EQ(complexPhrases().size(), kRenamePhraseCount);
    EXPECT_EQ(separatorLabels().size(), kRenameSeparatorCount);

    // A composed name with a colon and an overlong tail: cleaned and cut to fit.
    TableRow row = rowWith(QStringLiteral("A: B?") + QString(300, QLatin1Char('x')), QString());
    // "A: B?" becomes five characters with both signs turned into spaces; 246 of the 300 x's
    // follow, and 251 plus ".kar" is 255.
    EXPECT_EQ(complexBaseName(choice, QStringLiteral("t.kar"), row, kNow, false, 255),
              QStringLiteral("A  B ") + QString(246, QLatin1Char('x')));
}

} // namespace
