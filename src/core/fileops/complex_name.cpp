/*
 * Builds the base name of a renamed file from the parts of a row. The settings become a
 * ComplexChoice, composeName joins its checked parts, cutName shortens the result and
 * replaceForbidden blanks out what a file name must not hold; complexBaseName runs these in that
 * order. The caller adds the extension from composedNameExtension, whose bytes are set aside
 * before the cut. Nothing here touches the disk or the table, and the time is passed in, so rows
 * given the same time get the same text.
 */
#include "core/fileops/complex_name.h"

#include "core/text/file_names.h"

#include <QTextBoundaryFinder>

namespace songrove::fileops {

QString partText(ComplexPart part)
{
    switch (part) {
    case ComplexPart::InitialName:
        return QStringLiteral("Initial Name of file");
    case ComplexPart::Column3:
        return QStringLiteral("3 nd column of your table");
    case ComplexPart::Column4:
        return QStringLiteral("4 th column of your table");
    case ComplexPart::Column5:
        return QStringLiteral("5 th column of your table");
    case ComplexPart::Column6:
        return QStringLiteral("6 th column of your table");
    case ComplexPart::UserString:
        return QStringLiteral("Your string");
    case ComplexPart::Phrase:
        return QStringLiteral("Choose from list");
    case ComplexPart::DateTime:
        return QStringLiteral("Date and time");
    }
    return {};
}

QString partExplanation(ComplexPart part)
{
    switch (part) {
    case ComplexPart::InitialName:
        return QStringLiteral("To the new name of a file will be added it present name");
    case ComplexPart::Column3:
        return QStringLiteral(
            "Contents of the third column of your table will be added to the new "
            "name of a file  (for each file). Name of a composition and / or a name "
            "of the executor usually exist there");
    case ComplexPart::Column4:
        return QStringLiteral(
            "Contents of the third column of your table will be added to the new "
            "name of a file  (for each file). Usually, but not always, here there is "
            "a surname and name of the author of words songs.");
    case ComplexPart::Column5:
        return QStringLiteral(
            "Contents of the third column of your table will be added to the new "
            "name of a file  (for each file). Usually, but not always, here there is "
            "a surname and name of the author of music songs here.");
    case ComplexPart::Column6:
        return QStringLiteral(
                   "Contents of the third column of your table will be added to the new "
                   "name of a file  (for each file). Usually here there is a name of the "
                   "program, with which help the given file was created.")
            + QStringLiteral(
                   "  Also any advertising information (site, e-mail etc.) can exist here. ");
    case ComplexPart::UserString:
        return QStringLiteral(
            "The string  which you enter below will be added to names of all new files. ");
    case ComplexPart::Phrase:
        return QStringLiteral(
            "Item which you choose from the list will be added to names of all new files ");
    case ComplexPart::DateTime:
        return QStringLiteral("The date and / or time  will be added to names of all new files");
    }
    return {};
}

const QStringList &complexPhrases()
{
    // The settings keep a position in this list, so inserting, removing or sorting entries would
    // change what a saved choice means. The repeated entry takes up a position too.
    static const QStringList phrases = {
        QStringLiteral(";-)"),
        QStringLiteral("Advanced music"),
        QStringLiteral("Advanced music"),
        QStringLiteral("Collection"),
        QStringLiteral("Dance"),
        QStringLiteral("Elected"),
        QStringLiteral("For body"),
        QStringLiteral("For boyfriend"),
        QStringLiteral("For friends"),
        QStringLiteral("For girlfriend"),
        QStringLiteral("For me!"),
        QStringLiteral("For men"),
        QStringLiteral("For soul"),
        QStringLiteral("For women"),
        QStringLiteral("For You!"),
        QStringLiteral("Foreign songs"),
        QStringLiteral("Gift"),
        QStringLiteral("Our songs"),
        QStringLiteral("Pop"),
        QStringLiteral("Real music"),
        QStringLiteral("Rock"),
        QStringLiteral("Rock'n'roll"),
        QStringLiteral("Rules"),
        QStringLiteral("Russia"),
        QStringLiteral("Super"),
        QStringLiteral("Super songs"),
        QStringLiteral("Tehno"),
        QStringLiteral("That's all..."),
        QStringLiteral("The Best of The Best"),
    };
    return phrases;
}

namespace {
struct Separator {
    const char *label;
    const char *text;
};
// The position is what the settings store, and label and text stand side by side so that both
// lists count alike. An entry too many does not compile, but one too few would leave null pointers
// at the end.
constexpr std::array<Separator, kRenameSeparatorCount> kSeparators = {{
    {"Space \" \"", " "},
    {"2 spaces \"  \"", "  "},
    {"Point with comma + space  \"; \"", "; "},
    {"Dash (one) \"-\"", "-"},
    {"Dash (two) \"--\"", "--"},
    {"Dash with spaces \" -- \"", " -- "},
    {"\"_\"", "_"},
    {"2 points + space \".. \"", ".. "},
}};

constexpr char16_t kForbidden[] = u"\"*/:<>?\\|";
} // namespace

const QStringList &separatorLabels()
{
    static const QStringList labels = [] {
        QStringList out;
        for (const Separator &s : kSeparators)
            out << QString::fromLatin1(s.label);
        return out;
    }();
    return labels;
}

QString separatorOf(int item)
{
    // Also catches -1, no label chosen; the empty separator then sets the parts directly against
    // each other.
    if (item < 0 || item >= kRenameSeparatorCount)
        return {};
    return QString::fromLatin1(kSeparators[static_cast<size_t>(item)].text);
}

bool ComplexChoice::anyChecked() const
{
    for (bool c : checked) {
        if (c)
            return true;
    }
    return false;
}

ComplexChoice complexChoiceFrom(const ComplexRenameOptions &options)
{
    ComplexChoice choice;
    // The marks go by position and match the parts only because order keeps its default here. A
    // caller that reorders the parts must move their marks along with them.
    choice.checked = options.parts;
    choice.userString = options.userString;
    // An index outside the list leaves the phrase empty instead of reading past the end.
    if (options.phraseItem >= 0 && options.phraseItem < complexPhrases().size())
        choice.phrase = complexPhrases()[options.phraseItem];
    choice.separator = separatorOf(options.separatorItem);
    choice.dateTime = options.dateTime;
    choice.onlyChecked = options.whatFiles == RenameFiles::OnlyChecked;
    return choice;
}

QString dateTimeText(RenameDateTime choice, const QDateTime &now)
{
    const QString date = now.toString(QStringLiteral("dd.MM.yyyy"));
    // Dots stand between the figures because a colon is among the forbidden characters and would
    // become a space: seven minutes past nine gives "09.07.00".
    const QString time = now.toString(QStringLiteral("HH.mm.ss"));
    switch (choice) {
    case RenameDateTime::Date:
        return date;
    case RenameDateTime::Time:
        return time;
    case RenameDateTime::DateAndTime:
        break;
    }
    return date + QStringLiteral("  ") + time;
}

QString composeName(const ComplexChoice &choice, const QString &storedName, const TableRow &cells,
                    const QDateTime &now)
{
    QString name;
    bool any = false;
    // Position i picks both the part and its mark, so the list order is the order in the name.
    for (size_t i = 0; i < choice.order.size(); ++i) {
        if (!choice.checked[i])
            continue;
        QString part;
        switch (choice.order[i]) {
        case ComplexPart::InitialName:
            part = storedName;
            break;
        case ComplexPart::Column3:
            part = cells[col(Column::SongName)];
            break;
        case ComplexPart::Column4:
            part = cells[col(Column::Singer)];
            break;
        case ComplexPart::Column5:
            part = cells[col(Column::MadeBy)];
            break;
        case ComplexPart::Column6:
            part = cells[col(Column::Comments)];
            break;
        case ComplexPart::UserString:
            // This continue belongs to the for loop, not the switch, so the separator is skipped
            // along with the part. Other parts keep their separator even when empty: "A", an empty
            // cell and "B" joined by "-" give "A--B".
            if (choice.userString.isEmpty())
                continue;
            part = choice.userString;
            break;
        case ComplexPart::Phrase:
            part = choice.phrase;
            break;
        case ComplexPart::DateTime:
            part = dateTimeText(choice.dateTime, now);
            break;
        }
        name += part;
        name += choice.separator;
        any = true;
    }
    // Each part added was followed by a separator, so exactly one is left over at the end, and its
    // length in units is what has to go.
    if (any)
        name.chop(choice.separator.size());
    return name;
}

QString cutName(const QString &name, qsizetype maxCharacters, qsizetype maxBytes)
{
    // size() counts UTF-16 units, which are never fewer than the characters counted below, so a
    // name that passes here is within both limits. One that fails may still turn out to fit whole.
    if (name.size() <= maxCharacters && filenames::toBytes(name).size() <= maxBytes)
        return name;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    qsizetype characters = 0;
    qsizetype bytes = 0;
    // Goes cluster by cluster, adding up code points and bytes, and moves end only after a cluster
    // that fits both limits. With room for 3 characters, "ab" followed by "e" and a combining
    // accent reaches 4 at the third cluster, so "ab" is left. toNextBoundary gives -1 at the end
    // of the text, which stops the loop. A limit of zero or less yields an empty name.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        const QStringView piece = QStringView(name).sliced(end, next - end);
        characters += piece.toUcs4().size();
        bytes += filenames::toBytes(piece.toString()).size();
        if (characters > maxCharacters || bytes > maxBytes)
            break;
        end = next;
    }
    return name.left(end);
}

QString replaceForbidden(QString name, bool mainStore)
{
    for (QChar &c : name) {
        // One unit is swapped for one unit, so the length stays the same. With the slash gone,
        // text from a cell cannot name a folder.
        if (QStringView(kForbidden).contains(c) || (!mainStore && c.unicode() == 1))
            c = QLatin1Char(' ');
    }
    return name;
}

QString composedNameExtension(const QString &storedName)
{
    for (const char *ending : {".mp3", ".zip", ".txt", ".mp4", ".mkv", ".avi", ".webm"}) {
        const QLatin1String extension(ending);
        // The name must be longer than the ending, so a file called just ".mp3" gets ".kar". The
        // ending is returned as written in the stored name: "Song.MP3" gives ".MP3".
        if (storedName.size() > extension.size()
            && storedName.endsWith(extension, Qt::CaseInsensitive))
            return storedName.right(extension.size());
    }
    return kKarExtension;
}

QString complexBaseName(const ComplexChoice &choice, const QString &storedName,
                        const TableRow &cells, const QDateTime &now, bool mainStore,
                        qsizetype nameMaxBytes)
{
    // The extension is measured as it will be added: a limit of 255 bytes less 4 for ".kar" leaves
    // 251 for the base name. The room can fall below zero under a very small limit, and cutName
    // then returns an empty name.
    const qsizetype room = nameMaxBytes
        - filenames::toBytes(composedNameExtension(storedName)).size();
    // The 255 characters and the byte room are separate limits, and whichever is reached first
    // ends the name. Replacing after the cut cannot make it longer in characters.
    return replaceForbidden(
        cutName(composeName(choice, storedName, cells, now), kMaxComposedCharacters, room),
        mainStore);
}

} // namespace songrove::fileops
