#pragma once

#include "core/lyrics/lyrics_file.h"

#include <QDockWidget>
#include <QString>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace songrove {

// The lyrics pane: a dock beside the table that shows the lyrics of one song file, the text
// selectable and copyable, with a note above it when the file has none, cannot be read or
// is damaged.
class LyricsPane final : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 280;

    explicit LyricsPane(QWidget *parent = nullptr);

    // Shows the lyrics of the file at path, read now; the same file unchanged since it was
    // shown is not read again. An empty path shows nothing.
    void showFile(const QString &path);
    QString shownPath() const { return m_path; }
    QString text() const;
    QString note() const;
    QPlainTextEdit *textView() const { return m_text; }
    // How many files were read for the pane so far.
    int filesRead() const { return m_filesRead; }

signals:
    // The user closed the pane with its title bar's button.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showNote(const QString &note);

    QLabel *m_note;
    QPlainTextEdit *m_text;
    QString m_path;
    std::optional<lyrics::FileStamp> m_stamp;
    int m_filesRead = 0;
};

} // namespace songrove
