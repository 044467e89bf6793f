#pragma once

#include "core/textout/messages.h"
#include "core/textout/rich_text.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

// Rich Text Format documents of the text window, and plain text files.
namespace songrove::textout {

// An RTF document of the model in one font: Windows-1251 code page, every character
// outside ASCII as \uN with its Windows-1251 byte (or '?') as the fallback.
QByteArray writeRtf(const RichText &text, const QString &fontFamily);

// True when the bytes start like an RTF document ("{\rtf", after blanks or a UTF-8 BOM).
bool looksLikeRtf(const QByteArray &bytes);

// Reads an RTF document: paragraphs with alignment, indents, sizes, bold and underline;
// font and colour tables, pictures and other destinations are skipped. Never fails: a
// damaged document gives what could be read. `defaultSize` is the size before any \fs.
RichText readRtf(const QByteArray &bytes, double defaultSize = 12);

// Plain text, one paragraph a line (CR LF, LF or CR). UTF-8 (with or without a BOM) when
// the bytes are valid UTF-8, UTF-16 with a BOM, Windows-1251 otherwise.
QString decodePlainText(const QByteArray &bytes);
RichText plainTextToRich(const QString &text, CharFormat format);

// "&Open": an RTF file with its formatting, any other file as plain text in `plain`.
std::variant<RichText, Failure> loadTextFile(const QString &path, CharFormat plain);
// "&Save": the model as RTF, written atomically. Nothing on success.
std::optional<Failure> saveRtfFile(const QString &path, const RichText &text,
                                   const QString &fontFamily);

} // namespace songrove::textout
