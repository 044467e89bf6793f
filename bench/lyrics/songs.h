#pragma once

#include <QString>
#include <QStringList>

// The songs the lyrics benchmarks share: 20,000 made-up karaoke files of a real song's size
// and shape (verses and a chorus of words drawn by Zipf's law from 4,000, over eight
// instruments of 1,000 notes) in a folder of this run (or of SONGROVE_BENCH_LYRICS, kept), a list file of them, and a cache folder of this run
// for the index (XDG_CACHE_HOME points there).
namespace songrove::bench {

inline constexpr int kSongs = 20000;

struct Songs {
    QString folder;
    QStringList files;
    QString list;      // a list file of every song, in file order
    QString indexPath; // the index in this run's cache folder
    qint64 bytes = 0;  // of all files together
};

const Songs &songs();

// A phrase that about one song in a hundred holds, and one that none holds.
QString sometimesText();
QString nowhereText();

} // namespace songrove::bench
