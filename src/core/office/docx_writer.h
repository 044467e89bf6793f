#pragma once

#include "core/office/office_messages.h"
#include "core/text/work_progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes a text as a Word document (.docx) of plain paragraphs, one per line. The file
// appears whole or not at all.
namespace songrove {

// The lines of a text, split at CR LF, LF or CR; each becomes a paragraph, so a text that
// ends with a line end ends with an empty paragraph, as in a word processor.
QStringList documentLines(const QString &text);
// word/document.xml for those lines; the progress counts the characters of the text.
QByteArray documentXml(const QString &text, const WorkProgress &progress = {});

// The progress counts the paragraphs written, then the packing.
OfficeResult writeDocx(const QString &text, const QString &path, const WorkProgress &progress = {});

} // namespace songrove
