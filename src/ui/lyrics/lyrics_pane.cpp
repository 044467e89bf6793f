/*
 * Shows one file's lyrics in a dock, with a note line over the read-only text when something needs
 * saying. showFile compares path and stamp with those of the last read, reads the file unless both
 * match, and then sets text and note together, so that the two describe the same file. An accepted
 * close of the dock is passed on as closedByUser.
 */
#include "ui/lyrics/lyrics_pane.h"

#include "core/lyrics/messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace songrove {

LyricsPane::LyricsPane(QWidget *parent)
    : QDockWidget(lyricsmsg::kPaneTitle, parent), m_note(new QLabel), m_text(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("LyricsPane"));
    setAccessibleName(lyricsmsg::kPaneTitle);
    // Docked or closed, never a window of its own.
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 2, 4, 4);
    m_note->setObjectName(QStringLiteral("LyricsNote"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: navy;"));
    m_note->hide();
    m_text->setObjectName(QStringLiteral("LyricsText"));
    m_text->setAccessibleName(lyricsmsg::kPaneTitle);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(m_note);
    layout->addWidget(m_text, 1);
    setWidget(body);
}

QString LyricsPane::text() const
{
    return m_text->toPlainText();
}

QString LyricsPane::note() const
{
    // isHidden is the note's own state, so this also works while the pane is closed, when
    // isVisible would be false.
    return m_note->isHidden() ? QString() : m_note->text();
}

void LyricsPane::showNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void LyricsPane::showFile(const QString &path)
{
    if (path.isEmpty()) {
        m_path.clear();
        m_stamp.reset();
        m_text->clear();
        showNote(QString());
        return;
    }
    const std::optional<lyrics::FileStamp> stamp = lyrics::statFile(path);
    // A file that gives no stamp is read again, and so is one whose last read failed, since
    // m_stamp is then empty.
    if (path == m_path && stamp && stamp == m_stamp)
        return;
    ++m_filesRead;
    const lyrics::LyricsFile file = lyrics::readLyricsFile(path);
    m_path = path;
    m_stamp = file.lyrics ? std::optional<lyrics::FileStamp>(file.stamp) : std::nullopt;
    if (!file.lyrics) {
        m_text->clear();
        showNote(lyricsmsg::cannotRead(file.reason));
        return;
    }
    m_text->setPlainText(file.lyrics->text);
    // The order decides the note: a damaged file without text gets kNoLyrics, and kDamagedNote is
    // left for damaged files that still gave some text.
    if (file.lyrics->status == lyrics::ReadStatus::NotMidi)
        showNote(lyricsmsg::kNotMidi);
    else if (file.lyrics->text.isEmpty())
        showNote(lyricsmsg::kNoLyrics);
    else if (file.lyrics->status == lyrics::ReadStatus::Damaged)
        showNote(lyricsmsg::kDamagedNote);
    else
        showNote(QString());
}

void LyricsPane::closeEvent(QCloseEvent *event)
{
    QDockWidget::closeEvent(event);
    if (event->isAccepted())
        emit closedByUser();
}

} // namespace songrove
