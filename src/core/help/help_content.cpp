/*
 * Holds the wording of the built-in help and looks up the caption or answer that a topic or
 * question index selects. A topic has either an answer of its own or a table of questions:
 * questions() returns an empty list for the first kind and topicAnswer() an empty string for the
 * second, so the list tells a caller which kind it has. Captions and answers come from the same
 * table rows, so a position in the list from questions() is the index questionAnswer() expects.
 * The addresses are not part of the texts; they stand there as %1 and are filled in at each call
 * from a HelpAddresses.
 */
#include "core/help/help_content.h"

#include "core/settings/settings.h"

#include <array>

namespace songrove::help {

namespace {

// The texts that name an address take it as their %1.
QString withAddress(const char *text, const QString &address)
{
    // arg() replaces the lowest-numbered place marker, so a text passed here must contain %1.
    // Without one Qt prints a warning and returns the text unchanged, and the address is missing.
    // fromUtf8() decodes the literal as UTF-8 whatever the locale of the desktop.
    return QString::fromUtf8(text).arg(address);
}

// A \n ends a paragraph: helpPrintPage() splits an answer at that character. Adjacent literals are
// joined with nothing between them, so a piece that runs on to the next line has to end with its
// own space.
const char kAboutProgram[] =
    "Songrove is a cataloguer of karaoke files (*.kar). It opens every karaoke file of a "
    "folder and of all its sub-folders and takes out of it what the file tells about itself: "
    "the name of the song, the singer or group, the author of the words, the composer, who "
    "made the file and the comments. The size of the file, its date and its time are added, "
    "and everything is gathered in one table, the catalogue, which you can edit, sort, "
    "search, print and keep as a list file.\n"
    "What is the catalogue good for? Print a list of your songs for your guests, so that "
    "everybody finds what he wants to sing. Rename your song files from the texts inside "
    "them, so that every name tells the song and the singer. Find only the different files "
    "of your collection through Search > Find different files, and copy them into one "
    "folder without the songs that repeat. Export the list to a spreadsheet or a text "
    "document and share it.\n"
    "Good luck! :-)";

// topicAnswer() returns this text without any substitution, so a %1 written here would reach the
// reader as it stands. An address can only be added together with a call of withAddress().
const char kHowItWorks[] =
    "You choose a folder with File > New scan... Songrove walks through that folder and all "
    "its sub-folders and opens every kar-file it finds. From the first bytes of each file it "
    "takes the descriptive texts (the name of the song, the singer or group, the authors, "
    "who made the file, the comments) and puts them into the table, one row for each file, "
    "together with the name of the file, its folder, size, date and time.\n"
    "With the table you can then: export it to a spreadsheet (it opens in LibreOffice Calc "
    "or whichever spreadsheet application your desktop uses) or to a text document; rename "
    "the files from the table; find all songs of a group with Search > Find...; exclude "
    "equal songs with Search > Find different files; play a song with the player your "
    "desktop has for it.\n"
    "This version also has:\n"
    "- a command line, songrove-cli, which scans, sorts, exports, imports, renames and finds "
    "different files without a window (run it without arguments to see how);\n"
    "- File > Rename files > Undo last renaming, which gives the files of the last renaming "
    "their previous names back;\n"
    "- File > Import from MS Excel file reads workbooks in the .xlsx, .xls and .ods formats;\n"
    "- a list file given as the argument of the program (songrove LIST.sgl), or opened from "
    "the file manager, goes straight into the table.";

// Menu paths and page names in these answers are plain literal text. Renaming a menu item or a
// settings page elsewhere does not change them, so the wording has to be followed up by hand.
const char kExportExcel[] =
    "The table exports to a new workbook, which opens in your desktop's spreadsheet "
    "application (LibreOffice Calc, for example); save it there under the name you want. "
    "Here can be a pause of a few seconds, during which the spreadsheet application is "
    "loading. The colours take the most time: to make the export faster, switch colouring "
    "off in Options > General options, page \"Export to Excel\".";

const char kRenameFromName[] =
    "Change the names of the files you want in the column of the names of the files "
    "(\"Name\", or \"Name of file\" in a table opened from a list file), then choose this "
    "item: every file whose name was changed is renamed on disc, checked or "
    "not. A name that is not valid (empty, with a \"/\" in it, or the name of a file that "
    "is there already) is not renamed, and an error message tells which file it was (when "
    "\"Messages about errors\" is on in the general settings). File > Rename files > Undo "
    "last renaming gives the files their previous names back.";

const char kComplexRename[] =
    "The new name of every file (or of every checked file) is composed of the parts you "
    "check in the list: the initial name of the file, the 3rd to 6th columns of your table, "
    "your own string, a phrase from the list, and the date and/or time. Put the parts in "
    "the order you want with the buttons Up and Down, and choose the separator that stands "
    "between them. The new names must not be empty and must not repeat each other; a name "
    "longer than 255 characters is cut.";

// The percent signs are harmless to arg(), which takes only a % followed by a digit (or by L and a
// digit) as a marker. This text does not pass through it anyway, because its row in kMainMenu
// carries no address.
const char kFindDifferent[] =
    "This function looks for the songs of your table that are not like any other song and "
    "copies only them into one folder. Check the columns of the table that are compared. "
    "The track bar sets the significance: at 0 % every file is copied, at 100 % only the "
    "files that differ from all others in every chosen column; about 50 % is recommended. "
    "You can also choose whether the case of letters counts and whether inverted commas "
    "(\") are ignored. All copies land in one folder, without the hierarchy of folders of "
    "your collection; the folder can be scanned at once afterwards.";

const char kScanOptions[] =
    "The option \"Processing of a plenty of files\" is for large collections only (more "
    "than 8000 files). With it the scan goes on through many more files before it gives up "
    "on a folder tree, so it can take a much longer time, and a collection that large may "
    "make the program slow. It is better to scan your collection in smaller groups of "
    "folders. Remember that a new scan closes the table that is open.";

const char kGeneralWithoutExcel[] =
    "Width of columns of the table: \"Fixed width (default)\" gives every column its own "
    "fixed width, \"User settings\" keeps the widths you set by dragging the header and "
    "restores them at the next start, \"On the widest line in a column\" makes every column "
    "as wide as its widest text. \"Hints\" switches the hints of the whole program on or "
    "off. On the page \"Text format\", Settings... chooses what is added to the text of "
    "the table: the date and time, and a line of your choice. \"Messages about errors\" "
    "shows or hides the messages about files that could not be renamed. The settings are "
    "kept in the file prop.dat in your configuration folder (~/.config/songrove/), written "
    "when the program closes.";

const char kGeneralExcel[] =
    "On the page \"Export to Excel\" you choose how the exported workbook looks: the "
    "numbers of the rows, italics, the colours of the headings and of the whole table "
    "(text, borders and fill), which borders are drawn (vertical, horizontal or all), the "
    "width of the columns on their widest line, and the additional information above the "
    "table: the date and/or time, a phrase from list #1 or #2, and a string of your own.";

const char kPlayFile[] =
    "You can use the program as a play-list: Table > Play file, or the toolbar button "
    "\"Play select file\", plays the file of the selected cell with the player your desktop "
    "has for it. The menu of the right mouse button on the table plays one file or all "
    "files.";

const char kScanningAdvises[] =
    "Scan a few files and a few nested folders at a time. It is best to keep your karaoke "
    "files in one folder of their own and to scan that folder.";

const char kGeneral[] =
    "Don't drop, don't shake, don't overcool this program! And keep to the recommendations "
    "above.";

const char kIfErrors[] =
    "Keep the cells of the table that are used for renaming non-empty, avoid equal names "
    "of files, and do not scan too many files or nested folders at once.";

// The sentence and the kind of address are paired in the rows of kQuestions, not here: this text
// and the next are filled with the site, the two after them with the mail address. A wrong flag
// there still compiles and would put a mail address into a sentence about a site.
const char kSite[] = "The site of Songrove is %1. New versions of the program are published there.";
const char kNewVersions[] = "New versions of Songrove are downloaded from its site: %1";
const char kQuestionOrProblem[] =
    "Do you have a question or a problem? Write to %1, we will answer.";
const char kKaraokeFiles[] =
    "Karaoke files are found on any music site: search for \"karaoke\" or \"kar files\". If "
    "you cannot find a song or a player, write to %1.";

// Read by aboutText() directly and not through a question table, so no Address flag goes with it;
// that function decides that %1 is the site.
const char kAbout[] =
    "Songrove takes the information out of your karaoke files and lets you work with it: "
    "rename the files from it, search for the songs of a group, keep and print a list of "
    "your collection. The information can hold the name of the song, the singer, the "
    "authors of the words and of the music, the size and the date of the file.\n"
    "The program is delivered as is, and you use it at your own risk. Names of other "
    "software are trade marks of their owners.\n"
    "Site: %1\n"
    "I hope the program makes your life easier!";

// The %1 is the mail address here, because the sentence around it asks the reader to write.
// whereToFindText() supplies it.
const char kWhereToFind[] =
    "Karaoke on your computer: karaoke songs (kar-files) and karaoke players are found on "
    "the internet. Search for \"karaoke\" or \"karaoke songs\" with any search engine. We "
    "give no links here, because they change too often. Songrove helps you to build your "
    "own collection from the songs you find: scan the folder where you keep them.\n"
    "Any player of MIDI files that shows the lyrics plays them; your desktop opens them "
    "with its player for MIDI files.\n"
    "If you have a question, write to %1.\n"
    "Good luck to you. :)";

// One row of a question table. It holds pointers to string literals and to the constant arrays
// above, all of which live as long as the program, so nothing is owned or freed. The conversion to
// QString happens only when a caption list or an answer is asked for.
struct Question {
    const char *caption;
    const char *answer; // with %1 for the address `address` names
    // A row written with two values gets None. The flag has to agree with the answer: under None a
    // %1 would be shown raw, and Site or Mail on a text without %1 loses the address.
    enum class Address { None, Site, Mail } address = Address::None;
};

using A = Question::Address;

// The array's size is deduced from the rows, so a row can be added or removed without keeping a
// count. The order of the rows is the order of the list on screen and also the index of the
// answer: row 0 is "About this help", row 9 is "File > Export > MS Excel". Moving a row moves
// caption and answer together.
const std::array kMainMenu = {
    Question{"About this help", "Names of items of the main menu, then a submenu etc. "},
    Question{"File > New scanning...",
             "The new scanning of kar-files begins.You should specify the folder in which "
             "necessary files are situated"},
    Question{"File > Open list file...", "Open list file (*.sgl)"},
    Question{"File > Open as text...", "Open text file"},
    Question{"File > Save list", "The table saves (*.sgl)"},
    Question{"File > Save list as...", "No comments :)"},
    Question{"File > Save as text...", "Save as text (*.txt)"},
    Question{"File > Save as Ms Word document...",
             "The list will be saved as Ms Word document  (here can be a pause on 10-15 of "
             "seconds, during which Word is loading)"},
    Question{"File > Print from Ms Word...",
             "The table exports to Ms Word and print (here can be a pause on 10-15 of seconds, "
             "during which Word is loading)"},
    Question{"File > Export > MS Excel", kExportExcel},
    Question{"File > Export > Text", "The table exports to text"},
    Question{"File > Export > Ms Word", "The table exports to Ms Word"},
    Question{"File > Rename files > From column of name (file)", kRenameFromName},
    Question{"File > Rename files > Complex renaming...", kComplexRename},
    Question{"File > Search > Find different files", kFindDifferent},
    Question{"Settings > Parameters of scanning", kScanOptions},
    Question{"Settings > General settings (without Excel)", kGeneralWithoutExcel},
    Question{"Settings > General settings (Excel)", kGeneralExcel},
    Question{"Table > Add row",
             "On a place of the cursor will be added one more row.\n"
             "Will be attentive at renaming files with empty row or separate cells!!! "},
    Question{"Table > Export to text", "Your list Export to text "},
    Question{"Table > Play file", kPlayFile},
    Question{"Help > About", "Information about program (Description, its version etc)."},
    Question{"Help > Songrove Help", "You look it now!! :-)"},
};

// The caption "From author" is more than a label: chooseQuestion() compares the chosen caption
// with that exact text to pick another prefix for the question line. Change it here alone and the
// row falls back to the ordinary prefix.
const std::array kAdvises = {
    Question{"Scanning advises...", kScanningAdvises},
    Question{"General", kGeneral},
    Question{"If you had any errors", kIfErrors},
    Question{"From author", "I hope, this program will help you!!!! "},
};

// The rows that need an address. Indexes 0 and 1 are filled with the site, 2 and 3 with the mail
// address, so each answer here goes through withAddress().
const std::array kQuestions = {
    Question{"Site of Songrove", kSite, A::Site},
    Question{"New versions", kNewVersions, A::Site},
    Question{"Question or problem?", kQuestionOrProblem, A::Mail},
    Question{"Karaoke files", kKaraokeFiles, A::Mail},
};

// A template because the length is part of the type of a std::array, and the main menu's table is
// longer than the other two. The captions keep the order of the rows: item i of the result belongs
// to row i, which answerIn() relies on.
template <size_t N>
QStringList captions(const std::array<Question, N> &list)
{
    QStringList out;
    for (const Question &q : list)
        out << QString::fromUtf8(q.caption);
    return out;
}

// The bounds are checked here, so callers can pass an index as they got it. In the four rows of
// kAdvises, 3 gives the last answer, while 4 and -1 (Qt's usual value for "no row selected") give
// an empty string.
template <size_t N>
QString answerIn(const std::array<Question, N> &list, int index, const HelpAddresses &addresses)
{
    // The first test has already caught the negative values when the cast is reached, so the
    // comparison with the unsigned N is between two non-negative numbers.
    if (index < 0 || size_t(index) >= N)
        return QString();
    const Question &q = list[size_t(index)];
    // None leaves the switch for the plain return below. There is no default label, so a compiler
    // that warns about unhandled enumerators points here when Address gets a new value.
    switch (q.address) {
    case A::Site:
        return withAddress(q.answer, addresses.site);
    case A::Mail:
        return withAddress(q.answer, addresses.mail);
    case A::None:
        break;
    }
    return QString::fromUtf8(q.answer);
}

} // namespace

const QStringList &topicCaptions()
{
    // The order has to match enum Topic, since topicCaption() uses int(topic) as the index:
    // MainMenu is 2 and picks the third string. A topic inserted in one place only would shift the
    // captions after it.
    static const QStringList topics = {
        QStringLiteral("About program?"),
        QStringLiteral("How it works?"),
        QStringLiteral("Main menu (general functions of the program)"),
        QStringLiteral("Advises"),
        QStringLiteral("Questions. Problems."),
    };
    return topics;
}

const QStringList &questions(Topic topic)
{
    // The function returns a reference, so the empty case needs an object that outlives the call
    // too; a temporary list would leave the caller with a dangling reference.
    static const QStringList none;
    // Whichever topic comes first, that call builds all three lists; later calls only pick one.
    // The language makes the initialisation of local statics thread-safe.
    static const QStringList mainMenu = captions(kMainMenu);
    static const QStringList advises = captions(kAdvises);
    static const QStringList problems = captions(kQuestions);
    switch (topic) {
    case Topic::MainMenu:
        return mainMenu;
    case Topic::Advises:
        return advises;
    case Topic::Questions:
        return problems;
    // These two have no table. chooseTopic() takes the empty list as the sign to show the topic's
    // own answer instead of a question list.
    case Topic::AboutProgram:
    case Topic::HowItWorks:
        break;
    }
    return none;
}

// Neither text returned here contains a %1, so the addresses are accepted but left unnamed.
QString topicAnswer(Topic topic, const HelpAddresses &)
{
    switch (topic) {
    case Topic::AboutProgram:
        return QString::fromUtf8(kAboutProgram);
    case Topic::HowItWorks:
        return QString::fromUtf8(kHowItWorks);
    // chooseTopic() does not come here for these topics, because their question lists are not
    // empty; another caller gets an empty string.
    case Topic::MainMenu:
    case Topic::Advises:
    case Topic::Questions:
        break;
    }
    return QString();
}

// Has to pick the same table from which questions() made the captions of the topic. If the two
// switches disagreed, a click on one caption would show the answer of another row, or none.
QString questionAnswer(Topic topic, int question, const HelpAddresses &addresses)
{
    switch (topic) {
    case Topic::MainMenu:
        return answerIn(kMainMenu, question, addresses);
    case Topic::Advises:
        return answerIn(kAdvises, question, addresses);
    case Topic::Questions:
        return answerIn(kQuestions, question, addresses);
    // Without a table there is nothing to index, so every question number gives an empty string
    // for these topics.
    case Topic::AboutProgram:
    case Topic::HowItWorks:
        break;
    }
    return QString();
}

HelpAddresses helpAddresses(const Settings &settings)
{
    // The values are set by position, site first and then mail. Both members are QString, so
    // exchanging them would compile without a word. The result is a copy: a later change of the
    // settings is seen only after another call.
    return {settings.siteAddress, settings.supportAddress};
}

QString aboutText(const HelpAddresses &addresses)
{
    // The text asks for a site, so the site is passed; the mail address has the same type and
    // would be accepted just as silently.
    return withAddress(kAbout, addresses.site);
}

QString whereToFindText(const HelpAddresses &addresses)
{
    return withAddress(kWhereToFind, addresses.mail);
}

} // namespace songrove::help
