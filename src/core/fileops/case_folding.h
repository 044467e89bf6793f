#pragma once

#include <QString>
#include <QStringView>

namespace songrove {

// The two classing tables of the case folding.
enum class FoldVariant {
    A, // find, the different-files filter
    B, // clever renaming, copying by a word
};

// Upper-cases Latin and Cyrillic letters by the fixed tables, character by character,
// carrying the Latin/Cyrillic class from one character to the next.
QString UpCaseRus(QStringView text, FoldVariant variant);
// The same, appended to `out` (for folding many texts into one buffer).
void appendUpCaseRus(QStringView text, FoldVariant variant, QString &out);
// The same written at `to`, which has room for text.size() units; the end of what it wrote.
char16_t *upCaseRusInto(QStringView text, FoldVariant variant, char16_t *to);

} // namespace songrove
