/*
 * Checks the text file that holds the format options, first as bytes in memory through
 * writeFormats and readFormats, then on disc through loadFormats and saveFormats. Lines that can't
 * be used leave the caller's defaults in place, and the file stays separate from prop.dat. The
 * disc test runs in order: no file, a saved file, then a folder at the same path.
 */
#include "core/settings/formats_file.h"
#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::formatsfile;
using formats::SongFormat;

namespace {

TEST(FormatsFileTest, WrittenAndReadBack)
{
    formats::FormatOptions options;
    options.set(SongFormat::Mp3g, true);
    options.set(SongFormat::Video, true);
    options.namePattern = "%id% - %singer% - %song% (Ёлка)";
    const QByteArray bytes = writeFormats(options);
    // The line breaks on both sides make this match a whole line. Formats that are off are written
    // as well, as zip=0 shows.
    EXPECT_TRUE(bytes.contains("\nmp3g=1\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\nzip=0\n"));
    EXPECT_FALSE(bytes.contains("kar="));
    EXPECT_EQ(readFormats(bytes), options);
    // A line break in the pattern cannot cut the file.
    options.namePattern = "a\nmp3g=0";
    EXPECT_EQ(readFormats(writeFormats(options)).has(SongFormat::Mp3g), true);
}

TEST(FormatsFileTest, WhatIsNotRightLeavesTheDefaults)
{
    formats::FormatOptions defaults;
    // Switched on beforehand, so that a rejected line which reset it to off would show. Of all the
    // lines below, only "video = 1" takes effect, despite the byte-order mark, the spaces and the
    // CRLF ending.
    defaults.set(SongFormat::ZippedMp3g, true);
    const formats::FormatOptions read = readFormats(
        "\xEF\xBB\xBFvideo = 1\r\nzip=yes\nkar=0\nbogus=1\nultrastar\n# mid=1\npattern=  \n",
        defaults);
    formats::FormatOptions expected = defaults;
    expected.set(SongFormat::Video, true);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(readFormats(QByteArray(5000, '\xff'), defaults), defaults);
}

TEST(FormatsFileTest, LivesBesidePropDatWhichStaysAsItIs)
{
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath("songrove/prop.dat");
    const QString path = formatsFilePath(settingsPath);
    EXPECT_EQ(path, dir.filePath("songrove/formats.conf"));

    // No file: the defaults, without a word.
    const LoadResult missing = loadFormats(path);
    EXPECT_EQ(missing.options, formats::FormatOptions());
    EXPECT_FALSE(missing.message);

    Settings settings;
    settings.formats.set(SongFormat::UltraStar, true);
    settings.formats.namePattern = "%song% - %singer%";
    // The songrove folder doesn't exist yet, so saving has to create it. An empty result means
    // success.
    ASSERT_FALSE(saveFormats(path, settings.formats));
    EXPECT_EQ(loadFormats(path).options, settings.formats);

    // prop.dat holds exactly its fields, whatever the formats are.
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    // Both calls get the same time, since the close time is written into prop.dat and would differ
    // otherwise.
    EXPECT_EQ(settingsfile::writeSettings(settings, now),
              settingsfile::writeSettings(Settings{}, now));

    // A folder in its place is reported, and the defaults are used.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    const LoadResult folder = loadFormats(path);
    EXPECT_TRUE(folder.message);
    EXPECT_EQ(folder.options, formats::FormatOptions());
    EXPECT_TRUE(saveFormats(path, settings.formats));
}

} // namespace
