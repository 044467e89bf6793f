#pragma once

#include "core/catalogue/catalogue.h"
#include "core/settings/settings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

// The composition of a complex name (the complex-rename dialog TForm6): parts of a row in
// a chosen order, joined by a separator, cut to fit one file name, with the characters a
// file name must not hold replaced.
namespace songrove::fileops {

// The items of the part list viberi, by what they add.
enum class ComplexPart : int {
    InitialName = 0, // "Initial Name of file": the stored name, extension included
    Column3,         // "3 nd column of your table"
    Column4,         // "4 th column of your table"
    Column5,         // "5 th column of your table"
    Column6,         // "6 th column of your table"
    UserString,      // "Your string": Edit1, only when not empty
    Phrase,          // "Choose from list": ComboBox1
    DateTime,        // "Date and time"
};

inline constexpr std::array<ComplexPart, kRenamePartCount> kDefaultPartOrder = {
    ComplexPart::InitialName, ComplexPart::Column3,    ComplexPart::Column4, ComplexPart::Column5,
    ComplexPart::Column6,     ComplexPart::UserString, ComplexPart::Phrase,  ComplexPart::DateTime};

// Item text and explanation of a part.
QString partText(ComplexPart part);
QString partExplanation(ComplexPart part);

// The phrases of ComboBox1 (sorted, as the stored index counts them).
const QStringList &complexPhrases();
// The labels of ComboBox2 "Between components of name" and the separators they stand for.
const QStringList &separatorLabels();
QString separatorOf(int item); // empty for -1 (no label chosen)

// What a run composes from.
struct ComplexChoice {
    std::array<ComplexPart, kRenamePartCount> order = kDefaultPartOrder; // top to bottom
    std::array<bool, kRenamePartCount> checked{};                        // by list position
    QString userString;
    QString phrase;
    QString separator;
    RenameDateTime dateTime = RenameDateTime::DateAndTime;
    bool onlyChecked = false;

    bool anyChecked() const;
};

// The choice the settings hold: parts in the default order, their check marks by position.
ComplexChoice complexChoiceFrom(const ComplexRenameOptions &options);

// "dd.mm.yyyy", "hh.mm.ss" or both with two spaces between.
QString dateTimeText(RenameDateTime choice, const QDateTime &now);

// The name of one row before it is cut: every checked part in list order, each followed by
// the separator, less the last separator. "Your string" left empty adds nothing at all.
QString composeName(const ComplexChoice &choice, const QString &storedName, const TableRow &cells,
                    const QDateTime &now);

// The longest start of name, cut between characters (a letter with its accents stays
// whole), with at most maxCharacters characters and at most maxBytes bytes as a file name
// (filenames::toBytes).
QString cutName(const QString &name, qsizetype maxCharacters, qsizetype maxBytes);

// The nine characters " * / : < > ? \ | become spaces; while the main-store flag is clear,
// the character with code 1 as well.
QString replaceForbidden(QString name, bool mainStore);

inline constexpr qsizetype kMaxComposedCharacters = 255;
inline const QString kKarExtension = QStringLiteral(".kar");

// The extension a composed name gets: ".kar", but a song of an other format (an MP3+G
// .mp3, a .zip, an UltraStar .txt, a video) keeps its own, as it stands, which ".kar"
// would make unplayable. A MIDI file is a karaoke file by either name.
QString composedNameExtension(const QString &storedName);

// The new name without its extension (composedNameExtension()): composed, cut so that with
// the extension it fits nameMaxBytes (the file system's limit for one name, in bytes) and
// has at most 255 characters before the extension, and cleaned. Empty when nothing is left.
QString complexBaseName(const ComplexChoice &choice, const QString &storedName,
                        const TableRow &cells, const QDateTime &now, bool mainStore,
                        qsizetype nameMaxBytes);

} // namespace songrove::fileops
