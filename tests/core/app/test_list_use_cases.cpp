// Open list file, Save list and Save list as through the use-case layer: what was typed is
// stored first, a file that cannot be loaded brings the catalogue back through the
// activation step with the reason, and a save writes, asks or stays cancelled.
#include "core/app/songrove_app.h"

#include "core/listfile/list_commands.h"
#include "core/listfile/list_fixtures.h"
#include "core/listfile/messages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::app;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ListUseCases : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ListUseCases, OpenShowsTheListAsLoaded)
{
    writeBytes(path("list.sgl"), listfixtures::workedExampleBytes());
    SongroveApp app;
    int activations = 0;
    app.setActivationStep([&] { ++activations; });
    const ListOutcome opened = app.openList(path("list.sgl"));
    ASSERT_TRUE(opened.ok());
    EXPECT_TRUE(opened.messages.empty());
    EXPECT_EQ(opened.fileName, path("list.sgl"));
    EXPECT_TRUE(app.tableShown());
    // The list's own headers until the next activation step, which the open leaves to come.
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(app.catalogue().cell(Column::Name, 0), listFileHeaders()[1]);
    EXPECT_EQ(listfixtures::cellsOf(app.catalogue(), 2),
              listfixtures::cellsOf(listfixtures::workedExample(), 2));
}

TEST_F(ListUseCases, AFileThatCannotBeLoadedBringsTheCatalogueBack)
{
    writeBytes(path("list.sgl"), listfixtures::workedExampleBytes());
    writeBytes(path("foreign.sgl"), "not a list\r\n");
    SongroveApp app;
    ASSERT_TRUE(app.openList(path("list.sgl")).ok());
    app.activate();
    // Typed, not yet stored: the open stores it first.
    app.catalogue().setCell(Column::SongName, 2, QStringLiteral("typed"));

    for (const auto &[file, text] : {std::pair{path("foreign.sgl"), listfile::kNotListFile},
                                     std::pair{path("missing.sgl"), QString()}}) {
        const ListOutcome failed = app.openList(file);
        EXPECT_EQ(failed.status, Status::Failed);
        ASSERT_EQ(failed.messages.size(), 1u);
        EXPECT_EQ(failed.messages[0].kind, MessageKind::Error);
        if (!text.isEmpty())
            EXPECT_EQ(failed.messages[0].text, text);
        else
            EXPECT_TRUE(failed.messages[0].text.contains(file));
        EXPECT_EQ(app.catalogue().rowCount(), 2);
        EXPECT_EQ(app.catalogue().cell(Column::SongName, 2), QStringLiteral("typed"));
        EXPECT_TRUE(app.tableShown());
    }
}

TEST_F(ListUseCases, SaveAsksForANameOnlyWhenNoneIsKnown)
{
    writeBytes(path("list.sgl"), listfixtures::workedExampleBytes());
    SongroveApp app;
    ASSERT_TRUE(app.openList(path("list.sgl")).ok());
    app.activate();
    QStringList asked;
    QString answer;
    const AskListName ask = [&](const QString &proposed) {
        asked << proposed;
        return answer;
    };

    // An opened list has no name to save to: cancelled, nothing is written.
    EXPECT_EQ(app.saveList(ask).status, Status::Cancelled);
    EXPECT_EQ(asked, QStringList{QString()});
    EXPECT_TRUE(app.catalogue().modified);

    answer = path("saved");
    const ListOutcome saved = app.saveList(ask);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.fileName, path("saved.sgl"));
    EXPECT_FALSE(app.catalogue().modified);
    Catalogue reread;
    ASSERT_TRUE(listfile::openListFile(reread, path("saved.sgl")).ok());
    EXPECT_EQ(reread.rowCount(), 2);

    // Now the name is known: Save list asks no more, Save list as proposes it.
    asked.clear();
    EXPECT_TRUE(app.saveList(ask).ok());
    EXPECT_TRUE(asked.isEmpty());
    answer.clear();
    EXPECT_EQ(app.saveListAs(ask).status, Status::Cancelled);
    EXPECT_EQ(asked, QStringList{path("saved.sgl")});
}

TEST_F(ListUseCases, AFailedWriteSaysWhy)
{
    SongroveApp app;
    const ListOutcome failed = app.writeList(path("no/such/folder/list.sgl"));
    EXPECT_EQ(failed.status, Status::Failed);
    ASSERT_EQ(failed.messages.size(), 1u);
    EXPECT_TRUE(failed.messages[0].text.contains(path("no/such/folder/list.sgl")));
}
