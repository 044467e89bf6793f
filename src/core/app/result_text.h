#pragma once

#include <QString>

#include <optional>

// The two reports at the main window's bottom edge that must agree: the renamed count the
// status bar tells after a complex or clever renaming, and the result text beside it
// (Label3).
namespace songrove::app {

// The renamed count, with the number of times it was set or dropped.
class RenamedCount
{
public:
    RenamedCount &operator=(int count)
    {
        m_value = count;
        ++m_changes;
        return *this;
    }
    void reset()
    {
        m_value.reset();
        ++m_changes;
    }
    explicit operator bool() const { return m_value.has_value(); }
    const std::optional<int> &value() const { return m_value; }
    unsigned long long changes() const { return m_changes; }

private:
    std::optional<int> m_value;
    unsigned long long m_changes = 0;
};

// A result text, told beside the renamed count as it stood then. Once the count changed
// (another renaming, an undo, a New scan) the text told of an earlier state of the files
// and is no longer shown.
class ResultText
{
public:
    void set(const QString &text, const RenamedCount &beside)
    {
        m_text = text;
        m_changes = beside.changes();
    }
    void clear() { m_text.clear(); }
    QString shownBeside(const RenamedCount &count) const
    {
        return count.changes() == m_changes ? m_text : QString();
    }

private:
    QString m_text;
    unsigned long long m_changes = 0;
};

} // namespace songrove::app
