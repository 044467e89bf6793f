#pragma once

// The song files the renaming benchmarks rename: empty files in a temporary folder, the
// catalogue of them, and the journal the renamings write.

#include "core/catalogue/catalogue.h"
#include "core/fileops/renaming.h"
#include "core/text/file_names.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace songrove::bench {

// Song i (from 0): "track<i>.kar" on the disc, "Song <i>" as its song name, the number
// padded to `digits`.
struct SongNames {
    int digits;

    QString oldName(int i) const
    {
        return QStringLiteral("track%1.kar").arg(i, digits, 10, QLatin1Char('0'));
    }
    QString songName(int i) const
    {
        return QStringLiteral("Song %1").arg(i, digits, 10, QLatin1Char('0'));
    }
};

// `count` empty songs under their old names in a folder of their own.
struct SongFolder {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/songs/");
    QString journal = dir.path() + QStringLiteral("/data/last-renaming.journal");
    int count;
    SongNames names;

    SongFolder(int files, SongNames songNames) : count(files), names(songNames)
    {
        QDir().mkpath(folder);
        QDir().mkpath(dir.path() + QStringLiteral("/data"));
        for (int i = 0; i < count; ++i) {
            const int fd = ::open(filenames::toBytes(folder + names.oldName(i)).constData(),
                                  O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ::close(fd);
        }
    }

    // A stored catalogue of the songs under their old names, all sung by "Beatles".
    Catalogue storedCatalogue() const
    {
        Catalogue c;
        c.setRowCount(count);
        for (int i = 0; i < count; ++i) {
            c.setCell(Column::Name, i + 1, names.oldName(i));
            c.setCell(Column::Location, i + 1, folder);
            c.setCell(Column::SongName, i + 1, names.songName(i));
            c.setCell(Column::Singer, i + 1, QStringLiteral("Beatles"));
        }
        c.StoreTable();
        return c;
    }

    fileops::RenameRunSetup setup() const
    {
        fileops::RenameRunSetup s;
        s.journal = journal;
        return s;
    }
};

} // namespace songrove::bench
