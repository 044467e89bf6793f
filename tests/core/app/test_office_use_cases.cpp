// The exports and the import through the use-case layer: nothing to export, a workbook
// written and read back into the table with its count, a workbook that cannot be read, and
// the text window's export view as a text file.
#include "core/app/songrove_app.h"

#include "core/office/import_messages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::app;

namespace {

// Counts one unit for each character, so column widths in these tests depend on no font or screen.
int characters(const QString &text)
{
    return int(text.size());
}

// The rows go into the stored rows first. activate() then builds the table from them, and only
// after that is there something for measureColumns to measure, so the three steps must keep this
// order.
void fill(SongroveApp &app, int rows)
{
    for (int r = 1; r <= rows; ++r) {
        StoredRow row;
        row[0] = QStringLiteral("song%1.kar").arg(r);
        row[1] = QStringLiteral("/songs/");
        row[2] = QStringLiteral("Title %1").arg(r);
        app.catalogue().appendStoredRow(row);
    }
    app.activate();
    app.measureColumns(characters);
}

class OfficeUseCases : public ::testing::Test
{
protected:
    // Each test gets its own fixture and so its own folder, which QTemporaryDir removes
    // afterwards; equal file names in two tests can't meet.
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(OfficeUseCases, AnEmptyTableExportsNothing)
{
    SongroveApp app;
    app.activate();
    // An export without rows ends as cancelled, not failed, so there is neither an error to show
    // nor a file left behind.
    const WrittenOutcome nothing = app.exportWorkbook(path("empty.xlsx"));
    EXPECT_EQ(nothing.status, Status::Cancelled);
    EXPECT_TRUE(nothing.messages.empty());
    EXPECT_FALSE(QFile::exists(path("empty.xlsx")));
}

TEST_F(OfficeUseCases, AnExportedWorkbookImportsBack)
{
    SongroveApp out;
    fill(out, 3);
    const WrittenOutcome written = out.exportWorkbook(path("list.xlsx"));
    // Stops the test here on failure, since the import below needs the written file.
    ASSERT_TRUE(written.ok()) << written.text(MessageKind::Error).toStdString();
    EXPECT_EQ(written.written.path, path("list.xlsx"));

    SongroveApp in;
    int activations = 0;
    // This step does the rebuilding itself and counts its runs, so the test can tell that one
    // import activates exactly once.
    in.setActivationStep([&] {
        ++activations;
        in.rebuildTable();
    });
    const ImportOutcome imported = in.importWorkbook(path("list.xlsx"), characters);
    ASSERT_TRUE(imported.ok()) << imported.text(MessageKind::Error).toStdString();
    EXPECT_EQ(imported.messages,
              (std::vector<Message>{{MessageKind::Result, importmsg::imported(3)}}));
    EXPECT_EQ(activations, 1);
    ASSERT_EQ(in.catalogue().rowCount(), 3);
    // fill puts the title in row[2], and it is read back here through its table column. Stored
    // rows have no number column, so their index is one less than the column.
    EXPECT_EQ(in.catalogue().cell(Column::SongName, 3), QStringLiteral("Title 3"));
    EXPECT_TRUE(in.tableShown());
}

TEST_F(OfficeUseCases, AWorkbookThatCannotBeReadChangesNothing)
{
    QFile junk(path("junk.xlsx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    // Closed before the import, so that the bytes are in the file when it is read.
    junk.close();
    SongroveApp app;
    fill(app, 2);
    const ImportOutcome failed = app.importWorkbook(path("junk.xlsx"), characters);
    EXPECT_EQ(failed.status, Status::Failed);
    ASSERT_EQ(failed.messages.size(), 1u);
    EXPECT_EQ(failed.messages[0].kind, MessageKind::Error);
    // Still the two rows from fill: the failed import has neither cleared the table nor added to
    // it.
    EXPECT_EQ(app.catalogue().rowCount(), 2);
    EXPECT_EQ(app.catalogue().cell(Column::Name, 2), QStringLiteral("song2.kar"));
}

TEST_F(OfficeUseCases, TheExportViewAsTextAndAsADocument)
{
    SongroveApp app;
    fill(app, 2);
    const QString text = app.exportViewText(characters);
    EXPECT_TRUE(text.contains(QStringLiteral("song2.kar")));
    ASSERT_TRUE(app.exportText(path("list.txt"), characters).ok());
    QFile file(path("list.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is the view's text in UTF-8 with one newline at its end. It is opened without text
    // translation, so a different line ending would show up here.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), text + QLatin1Char('\n'));
    EXPECT_TRUE(app.exportDocument(text, path("list.docx")).ok());
    EXPECT_TRUE(QFile::exists(path("list.docx")));

    // Nothing has made the folder "no/folder", so the file can't be created, and the error has to
    // start with the path that failed.
    const WrittenOutcome failed = app.exportText(path("no/folder/list.txt"), characters);
    EXPECT_EQ(failed.status, Status::Failed);
    EXPECT_TRUE(failed.text(MessageKind::Error).startsWith(path("no/folder/list.txt")));
}
