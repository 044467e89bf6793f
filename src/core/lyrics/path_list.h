#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Many file paths in one buffer of UTF-16 with the end of each, instead of one string each:
// what a sync of a large table hands its threads. A path is made as a string only when it
// is looked at.
namespace songrove::lyrics {

class PathList
{
public:
    PathList() = default;
    explicit PathList(const QStringList &paths);

    // Room for `paths` paths of `units` UTF-16 units in all.
    void reserve(qsizetype paths, qsizetype units);
    void append(QStringView path);
    // Appends a path of `units` units, to be written at the address given back.
    char16_t *appendUnits(qsizetype units);
    // Gives back the room reserved and not used.
    void squeeze();

    qsizetype size() const { return qsizetype(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    QStringView view(qsizetype i) const
    {
        const qsizetype start = i == 0 ? 0 : m_ends[size_t(i - 1)];
        return QStringView(m_units).sliced(start, m_ends[size_t(i)] - start);
    }
    QString at(qsizetype i) const { return view(i).toString(); }

private:
    QString m_units;
    std::vector<qsizetype> m_ends;
};

// Which paths of a list are there more than once, and whether a path is in it, without a set
// of strings: a table of the paths' indices by hash (open addressing, at most half full).
class PathLookup
{
public:
    explicit PathLookup(const PathList &paths);

    bool contains(QStringView path) const;
    // A path that an earlier index of the list holds too.
    bool isRepeat(qsizetype i) const { return m_repeat[size_t(i)]; }
    qsizetype distinctCount() const { return m_distinct; }

private:
    // The slot of a path: where it is in the table, or the empty slot where it would go.
    size_t slotOf(QStringView path) const;

    const PathList &m_paths;
    std::vector<qint32> m_slots; // an index of the list, or -1
    std::vector<bool> m_repeat;
    qsizetype m_distinct = 0;
};

} // namespace songrove::lyrics
