// The filter's copy pass: the rows that pass, into a folder made on the way, never over an
// existing file; a folder that cannot be made stops the pass.
#include "core/search/different_copy.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace songrove;

namespace {

class DifferentCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("songs"));
        m_table.setRowCount(4);
        const char *names[] = {"a.kar", "b.kar", "missing.kar", "d.kar"};
        for (int r = 1; r <= 4; ++r) {
            m_table.setCell(Column::Name, r, names[r - 1]);
            m_table.setCell(Column::Location, r, songs() + '/');
            if (r != 3)
                songrove::testing::writeBytes(songs() + '/' + names[r - 1],
                                              QByteArray("song ") + names[r - 1]);
        }
    }

    QString songs() const { return m_dir.filePath("songs"); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    Catalogue m_table;
};

} // namespace

TEST_F(DifferentCopy, CopiesThePassingRowsIntoAFolderMadeOnTheWay)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("target"));
    songrove::testing::writeBytes(path("target/d.kar"), "older d");
    // Blanks and control characters around the folder text are no part of the folder.
    const DifferentCopyResult result = copyDifferentFiles(m_table, {true, false, true, true},
                                                          "  " + path("target") + "\t ");
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.tried, 3);
    EXPECT_EQ(result.copied, 1);
    EXPECT_EQ(songrove::testing::readBytes(path("target/a.kar")), "song a.kar");
    EXPECT_FALSE(QFile::exists(path("target/b.kar")));
    EXPECT_EQ(songrove::testing::readBytes(path("target/d.kar")), "older d");

    // The last level of the folder is made when it is missing.
    EXPECT_EQ(copyDifferentFiles(m_table, {false, true, false, false}, path("new")).copied, 1);
    EXPECT_EQ(songrove::testing::readBytes(path("new/b.kar")), "song b.kar");
}

TEST_F(DifferentCopy, AFolderThatCannotBeMadeStopsThePass)
{
    const DifferentCopyResult result = copyDifferentFiles(m_table, {true, true, true, true},
                                                          path("no/such"));
    ASSERT_TRUE(result.failure);
    EXPECT_TRUE(result.failure->contains(path("no/such"))) << result.failure->toStdString();
    EXPECT_EQ(result.tried, 0);
    EXPECT_FALSE(QFileInfo::exists(path("no")));
    // A file in the folder's place is no folder either; no row passing, nothing is made.
    songrove::testing::writeBytes(path("plain"), "x");
    EXPECT_TRUE(copyDifferentFiles(m_table, {true, false, false, false}, path("plain")).failure);
    EXPECT_FALSE(copyDifferentFiles(m_table, {false, false, false, false}, path("none")).failure);
    EXPECT_FALSE(QFileInfo::exists(path("none")));
}
