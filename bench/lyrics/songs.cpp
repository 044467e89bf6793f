#include "songs.h"

#include "core/catalogue/catalogue.h"
#include "core/listfile/list_file.h"
#include "core/lyrics/lyrics_index.h"
#include "fixtures/kar_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace songrove::bench {

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Made-up words of one to three syllables, Latin and Cyrillic, the common ones first.
QStringList vocabulary()
{
    static const QStringList words = [] {
        const QStringList latin = {"ba", "lo", "ve", "ni", "ght", "ra", "in", "so", "me",
                                   "da", "ry", "ko", "tu", "sha", "le", "mo", "ar", "ey"};
        const QStringList cyrillic = {"ра", "но", "ве", "ли", "ёж", "ка", "ту", "мо", "сё",
                                      "да", "ры", "ко", "жу", "ша", "ле", "ми", "ар", "ей"};
        QStringList out;
        QRandomGenerator random(5);
        while (out.size() < 4000) {
            const QStringList &syllables = out.size() % 3 == 2 ? cyrillic : latin;
            QString word;
            const int count = 1 + int(random.bounded(3));
            for (int i = 0; i < count; ++i)
                word += syllables[random.bounded(int(syllables.size()))];
            if (!out.contains(word))
                out << word;
        }
        return out;
    }();
    return words;
}

// A word by Zipf's law: the word of rank r comes about 1/r as often as the commonest.
QString zipfWord(QRandomGenerator &random)
{
    static const std::vector<double> cumulative = [] {
        std::vector<double> out;
        double sum = 0;
        for (int r = 1; r <= 4000; ++r)
            out.push_back(sum += 1.0 / r);
        return out;
    }();
    const double at = random.generateDouble() * cumulative.back();
    const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), at);
    return vocabulary()[int(it - cumulative.begin())];
}

QStringList line(QRandomGenerator &random)
{
    QStringList words;
    const int count = 5 + int(random.bounded(4));
    for (int i = 0; i < count; ++i)
        words << zipfWord(random);
    return words;
}

// A song as real ones go: three verses of four lines, each followed by the same chorus of
// four lines, one lyric event a word (Windows-1251 or UTF-8 by the song), over eight
// instruments of 1,000 notes each in running status (some 30 KB, as karaoke files are);
// `sung` is the second line of the first verse.
constexpr int kInstruments = 8;
constexpr int kNotesPerInstrument = 1000;
QByteArray song(std::uint32_t seed, const QString &sung)
{
    QRandomGenerator random(seed);
    const bool utf8 = random.bounded(2) == 0;
    QList<QStringList> chorus;
    for (int l = 0; l < 4; ++l)
        chorus << line(random);
    QList<QStringList> lines;
    for (int verse = 0; verse < 3; ++verse) {
        for (int l = 0; l < 4; ++l)
            lines << (verse == 0 && l == 1 && !sung.isEmpty() ? sung.split(u' ') : line(random));
        lines += chorus;
    }
    fixtures::TrackBuilder first;
    first.trackName("Song " + QByteArray::number(seed)).tempo(500000);
    fixtures::TrackBuilder words;
    words.trackName("Words");
    for (qsizetype l = 0; l < lines.size(); ++l) {
        for (qsizetype w = 0; w < lines[l].size(); ++w) {
            const QString mark = w > 0 ? QStringLiteral(" ")
                : l % 4 == 0           ? QStringLiteral("\\")
                                       : QStringLiteral("/");
            const QString text = mark + lines[l][w];
            words.meta(fixtures::Meta::Lyric, utf8 ? text.toUtf8() : fixtures::win1251(text),
                       QByteArray(1, char(24)));
        }
    }
    fixtures::KarBuilder file;
    file.track(first).track(words);
    for (int channel = 0; channel < kInstruments; ++channel) {
        fixtures::TrackBuilder instrument;
        instrument.trackName("Instrument " + QByteArray::number(channel));
        const char noteOn = char(0x90 | channel);
        for (int i = 0; i < kNotesPerInstrument; ++i) {
            const char key = char(36 + (i * 7 + channel * 5) % 48);
            instrument.raw(i == 0 ? QByteArray(1, '\0') + noteOn : QByteArray(1, '\0'));
            instrument.raw(QByteArray(1, key) + char(90) + char(24) + key + char(0));
        }
        file.track(instrument);
    }
    return file.bytes();
}

Songs makeSongs()
{
    static QTemporaryDir temporary;
    // SONGROVE_BENCH_LYRICS names a folder that keeps the songs from one run to the next.
    const QString kept = qEnvironmentVariable("SONGROVE_BENCH_LYRICS");
    const QDir dir(kept.isEmpty() ? temporary.path() : kept);
    const bool made = !kept.isEmpty() && QFile::exists(dir.filePath(QStringLiteral("songs.sgl")));
    Songs out;
    out.folder = dir.filePath(QStringLiteral("songs"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    out.indexPath = lyrics::defaultIndexPath();
    Catalogue list;
    list.setRowCount(kSongs);
    for (int i = 0; i < kSongs; ++i) {
        const QString sub = QStringLiteral("%1/folder %2").arg(out.folder).arg(i % 50);
        if (i < 50)
            QDir().mkpath(sub);
        // One song in a hundred sings the line the finds look for.
        const QByteArray bytes = made
            ? QByteArray()
            : song(std::uint32_t(i + 1), i % 100 == 7 ? sometimesText() : QString());
        const QString name = QStringLiteral("song %1.kar").arg(i + 1);
        if (!made)
            writeFile(sub + u'/' + name, bytes);
        out.files << sub + u'/' + name;
        out.bytes += made ? QFileInfo(out.files.last()).size() : bytes.size();
        list.setCell(Column::Name, i + 1, name);
        list.setCell(Column::Location, i + 1, sub + u'/');
    }
    out.list = dir.filePath(QStringLiteral("songs.sgl"));
    if (!made)
        writeFile(out.list, listfile::serialize(list));
    return out;
}

} // namespace

const Songs &songs()
{
    static const Songs made = makeSongs();
    return made;
}

QString sometimesText()
{
    return QStringLiteral("only fools rush in");
}

QString nowhereText()
{
    return QStringLiteral("nowhere to be found");
}

} // namespace songrove::bench
