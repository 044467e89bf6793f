#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace songrove {

struct SaveFailure {
    enum class Stage {
        Create, // the target, or the temporary file beside it, could not be created or opened
        Write,  // writing, flushing or putting the file in place failed
    } stage;
    QString reason; // the system's words for the error that stopped the save
};

// The one routine through which the program saves a file (lists, settings, text, workbooks,
// documents): writes `bytes` to `path` and returns nothing on success.
//
// - A regular file, or a new one, is replaced atomically: the bytes go to an unnamed
//   temporary file in the same folder (O_TMPFILE; a named one where the file system lacks
//   it), flushed to the disc, given the old file's permissions (a new file those the umask
//   leaves) and only then put in place. A failure or a kill leaves the old file whole and
//   no temporary behind.
// - A symbolic link is followed: the file it names is replaced, the link stays.
// - A FIFO or a character device (/dev/stdout, /dev/null) is written straight into, as a
//   shell's redirection would.
// - A folder, or any other kind of file, is refused.
// - An existing file that the user may not write is refused.
// - A writable file in a folder that takes no new file (no write permission) is written
//   in place: its room is reserved first, so that a full disc refuses it before a byte of
//   it changes.
std::optional<SaveFailure> saveFileAtomically(const QString &path, QByteArrayView bytes);

// Takes a file's bytes piece by piece while saveFileAtomically writes it.
class SaveSink
{
public:
    virtual ~SaveSink() = default;
    // Appends the bytes. False once a write has failed: the save fails, and the content
    // should stop.
    virtual bool put(QByteArrayView bytes) = 0;
    // Drops every byte put so far, so that the file starts again (a writer that finds
    // halfway that its encoding cannot hold the rest). False when that failed.
    virtual bool restart() = 0;
};

// A sink that holds the content in memory.
class BytesSink final : public SaveSink
{
public:
    bool put(QByteArrayView bytes) override
    {
        m_bytes.append(bytes);
        return true;
    }
    bool restart() override
    {
        m_bytes.resize(0);
        return true;
    }
    const QByteArray &bytes() const & { return m_bytes; }
    QByteArray bytes() && { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Puts the whole content into the sink; false when the sink refused a piece.
using SaveContent = std::function<bool(SaveSink &sink)>;

// The same save with the content handed over in pieces, so that a large file need not be
// held in memory whole: to a temporary file the pieces go straight in (and are sent on to
// the disc while the next ones are made). A FIFO, a device or an in-place write takes the
// content only once it is complete, so that a restart never shows there.
std::optional<SaveFailure> saveFileAtomically(const QString &path, const SaveContent &content);

} // namespace songrove
