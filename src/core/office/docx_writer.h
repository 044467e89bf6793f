#pragma once

#include "core/office/office_messages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes a text as a Word document (.docx) of plain paragraphs, one per line. The file
// appears whole or not at all.
namespace songrove {

// The lines of a text, split at CR LF, LF or CR; each becomes a paragraph, so a text that
// ends with a line end ends with an empty paragraph, as in a word processor.
QStringList documentLines(const QString &text);
// word/document.xml for those lines.
QByteArray documentXml(const QString &text);

OfficeResult writeDocx(const QString &text, const QString &path);

} // namespace songrove
