/*
 * Checks copying of catalogue rows into a folder, from the typed word to the files on disk. The
 * first two tests need no files: they follow the target folder as the word changes and see which
 * rows a request chooses. The CopyRun tests then call copyFiles on a small real tree and compare
 * its status, its per-row results and the folder's contents. Each of them builds its own tree in
 * SetUp, so what one copies is not there for the next.
 */
#include "core/fileops/copy_files.h"

#include "core/fileops/fileops_fixtures.h"
#include "fixtures/fixture_tree.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace songrove;
using namespace songrove::fileopsfixtures;
using fileops::CopyChoice;
using fileops::CopyFilesRequest;
using fileops::CopyFilesResult;
using fileops::CopyStatus;
using songrove::testing::readBytes;

namespace {

TEST(CopyFiles, FolderFollowsTheTypedWord)
{
    struct Case {
        QString target, previous, word, expected;
    };
    // The last folder is replaced only if it equals the previous word: with "B" before and "Be"
    // now, /home/u/B becomes /home/u/Be. Otherwise the word is appended, as with Songs, which is
    // not "Beatles". An emptied word leaves the slash, so the next letter typed starts from
    // /home/u/ again.
    const Case cases[] = {
        {"/home/u", "", "B", "/home/u/B"},
        {"/home/u/B", "B", "Be", "/home/u/Be"},
        {"/home/u/Beatles", "Beatles", "Beatle", "/home/u/Beatle"},
        {"/home/u/B", "B", "", "/home/u/"},
        {"/home/u/", "", "Q", "/home/u/Q"},
        // A target the user chose is the folder the word goes into.
        {"/media/stick/Songs", "Beatles", "Queen", "/media/stick/Songs/Queen"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileops::folderForWord(c.target, c.previous, c.word), c.expected)
            << c.target.toStdString() << " + " << c.word.toStdString();
    EXPECT_EQ(fileops::trimmedFolder(" \t/home/u/x \r\n"), "/home/u/x");
}

TEST(CopyFiles, ChoosesRowsByWordOrMark)
{
    // The word stands in a different field in rows 1 and 2, and in another case in row 1. The
    // trailing true marks rows 2 and 4.
    const Catalogue cat = catalogueOf({
        {"a.kar", "/music/", "", "BEATLES"},
        {"b.kar", "/music/Beatles/", "", "", "", true},
        {"c.kar", "/music/", "Help", "Queen"},
        {"d.kar", "/music/", "", "Beatles", "", true},
    });
    const auto rows = [&](CopyFilesRequest r) { return fileops::rowsToCopy(cat, r); };
    // Row numbers start at 1. Row 2 is found by its folder alone, rows 1 and 4 by the name in
    // their last text.
    EXPECT_EQ(rows({CopyChoice::Pattern, "beatles", false, ""}), (std::vector<int>{1, 2, 4}));
    // The third value asks for matching case: "beatles" then finds nothing, and "Beatles" loses
    // row 1, which is in capitals.
    EXPECT_EQ(rows({CopyChoice::Pattern, "beatles", true, ""}), std::vector<int>{});
    EXPECT_EQ(rows({CopyChoice::Pattern, "Beatles", true, ""}), (std::vector<int>{2, 4}));
    // None of the texts holds a 2, so the number of a row does not count as a match.
    EXPECT_EQ(rows({CopyChoice::Pattern, "2", false, ""}), std::vector<int>{});
    // The checked mode ignores the word.
    EXPECT_EQ(rows({CopyChoice::Checked, "Queen", false, ""}), (std::vector<int>{2, 4}));
}

class CopyRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.addFile("music/a.kar", "A"));
        ASSERT_TRUE(tree.addFile("music/b.kar", "B"));
        ASSERT_TRUE(tree.addFolder("out"));
        // The folder x has to exist, or the system could not resolve the path music/x/../b.kar.
        ASSERT_TRUE(tree.addFolder("music/x"));
    }
    Catalogue catalogue()
    {
        // Rows 1, 2 and 4 answer to Beatles; row 2 has no file behind it, and row 3 is there to be
        // left out.
        const QString loc = tree.filePath("music/");
        return catalogueOf({{"a.kar", loc, "", "Beatles"},
                            {"missing.kar", loc, "", "Beatles"},
                            {"b.kar", loc, "", "Queen"},
                            {"../b.kar", loc + "x/", "", "Beatles"}});
    }
    fixtures::FixtureTree tree;
};

TEST_F(CopyRun, CreatesTheLastLevelAndNeverOverwrites)
{
    const Catalogue cat = catalogue();
    const QString target = tree.filePath("out/Beatles");
    // The blanks around the target are trimmed before use; the folder out exists, Beatles in it
    // does not yet.
    CopyFilesResult result = fileops::copyFiles(
        cat, {CopyChoice::Pattern, "beatles", false, " " + target + " "});
    ASSERT_EQ(result.status, CopyFilesResult::Status::Done);
    EXPECT_EQ(result.copiedCount, 3); // the missing file counts too
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[0].result.status, CopyStatus::Copied);
    EXPECT_EQ(result.rows[1].result.status, CopyStatus::SourceMissing);
    // The name cell's path parts go: "x/../b.kar" is copied from its full path as "b.kar".
    EXPECT_EQ(result.rows[2].result.status, CopyStatus::Copied);
    // Two files for three counted rows: copiedCount tells how many rows were gone through, and the
    // status of each row tells what became of it.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList({"a.kar", "b.kar"}));
    EXPECT_EQ(readBytes(target + "/b.kar"), "B");

    // Again into the same folder: nothing new, nothing replaced, yet every row counts.
    songrove::testing::writeBytes(target + "/a.kar", "kept");
    // a.kar now reads "kept" where its source reads "A", so an overwrite would be seen in the
    // bytes.
    result = fileops::copyFiles(cat, {CopyChoice::Pattern, "beatles", false, target});
    EXPECT_EQ(result.copiedCount, 3);
    EXPECT_EQ(result.rows[0].result.status, CopyStatus::TargetExists);
    EXPECT_EQ(readBytes(target + "/a.kar"), "kept");
}

TEST_F(CopyRun, StopsWhenTheFolderCannotBeMade)
{
    const Catalogue cat = catalogue();
    // Two levels are absent, no and such. Only the last one may be created, so the copying stops
    // before the first file and out/no is not left behind.
    const QString target = tree.filePath("out/no/such");
    const CopyFilesResult result = fileops::copyFiles(
        cat, {CopyChoice::Pattern, "Beatles", true, target});
    EXPECT_EQ(result.status, CopyFilesResult::Status::FolderFailed);
    EXPECT_TRUE(result.message.startsWith("Can't create folder " + target + ": "));
    EXPECT_EQ(result.copiedCount, 0);
    EXPECT_FALSE(QFileInfo::exists(tree.filePath("out/no")));

    // The same impossible target gives NoWord this time, so the word is tested before any folder
    // is tried.
    const CopyFilesResult noWord = fileops::copyFiles(cat,
                                                      {CopyChoice::Pattern, "", false, target});
    EXPECT_EQ(noWord.status, CopyFilesResult::Status::NoWord);
    EXPECT_EQ(noWord.message, "Please, Enter a required word!");

    // No row chosen: no folder is made.
    const QString unused = tree.filePath("out/unused");
    // No row of this catalogue is marked. An empty word is no error in the checked mode, which
    // ends with a count of 0.
    EXPECT_EQ(fileops::copyFiles(cat, {CopyChoice::Checked, "", false, unused}).copiedCount, 0);
    EXPECT_FALSE(QFileInfo::exists(unused));
}

} // namespace
