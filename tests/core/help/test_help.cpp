/*
 * Checks the help texts, the print page, the places of the hint and the popup, the version lines
 * and the parsing of program arguments by calling functions and comparing the values they return.
 * Some topics are answered by chooseTopic at once; the others first show a list of questions, and
 * chooseQuestion or questionAnswer then takes an index into that list. The tests mostly find this
 * index by the question's text, so they seldom depend on the order of the list. The addresses are
 * handed to the functions that write them into a text, so a test can swap them.
 */
#include "core/help/help_rules.h"
#include "core/help/messages.h"
#include "core/help/program_arguments.h"
#include "core/settings/settings.h"

#include <gtest/gtest.h>

using namespace songrove;
using namespace songrove::help;

namespace {

// The site comes first and the mail address second. Both are plain strings, so exchanging them
// would still compile.
const HelpAddresses kAddresses{QStringLiteral("https://site.test/"),
                               QStringLiteral("maker@mail.test")};

// Looks a question up by its exact text and gives -1 when the topic has no such question. For -1
// questionAnswer returns an empty text, so a misspelt question makes the later checks fail.
int indexOf(Topic topic, const char *question)
{
    return int(questions(topic).indexOf(QString::fromUtf8(question)));
}

} // namespace

TEST(HelpTopics, TopicsWithoutQuestionsAnswerAtOnce)
{
    for (Topic topic : {Topic::AboutProgram, Topic::HowItWorks}) {
        const HelpView view = chooseTopic(topic, kAddresses);
        EXPECT_FALSE(view.questionsShown);
        EXPECT_TRUE(view.questions.isEmpty());
        EXPECT_EQ(view.answerLabel, "Answer:");
        // The captions are indexed with the enum's value, so their order has to follow the order
        // of Topic.
        EXPECT_EQ(view.questionLine, "Question: " + topicCaptions()[int(topic)]);
        EXPECT_EQ(view.answer, topicAnswer(topic, kAddresses));
    }
    const QString about = chooseTopic(Topic::AboutProgram, kAddresses).answer;
    EXPECT_TRUE(about.endsWith("Good luck! :-)"));
    // Any length from 700 to 1200 characters passes: the wording may be edited, but a text cut
    // short or joined in twice is noticed.
    EXPECT_NEAR(about.size(), 950, 250);
}

TEST(HelpTopics, TopicsWithQuestionsWaitForOne)
{
    struct Case {
        Topic topic;
        int count;
        const char *line;
    };
    // The lines are compared letter for letter, because they follow no common pattern: even the
    // number of dots at the end differs between topics.
    const Case cases[] = {
        {Topic::MainMenu, 23, "Question: Main menu (general functions of the program)...."},
        {Topic::Advises, 4, "Qestion: Advises...."},
        {Topic::Questions, 4, "Question: Questions. Problems....."},
    };
    for (const Case &c : cases) {
        const HelpView view = chooseTopic(c.topic, kAddresses);
        EXPECT_TRUE(view.questionsShown);
        EXPECT_EQ(view.questions.size(), c.count);
        EXPECT_EQ(view.answerLabel, "Specify a question...");
        EXPECT_EQ(view.questionLine, c.line);
        // Until a question is chosen, the answer field holds this hint and the label asks for a
        // question; chooseQuestion replaces both.
        EXPECT_EQ(view.answer, "Specify the question in the list on the right");
    }
    // With the count of 23 above, the two ends show that nothing was added before the first or
    // after the last entry.
    EXPECT_EQ(questions(Topic::MainMenu).first(), "About this help");
    EXPECT_EQ(questions(Topic::MainMenu).last(), "Help > Songrove Help");
}

// The answers that are quoted word for word, and the question lines around them.
TEST(HelpQuestions, QuotedAnswersAndQuestionLines)
{
    // A null line or answer means that this part is not compared. The answers left out here are
    // tested by their beginning or by the words they contain.
    struct Case {
        Topic topic;
        const char *question;
        const char *line;
        const char *answer;
    };
    // Trailing blanks, double blanks and line breaks belong to the expected texts. The two Advises
    // rows show why question lines are spelled out: one has a smiley before the topic's name, the
    // other has none.
    const Case cases[] = {
        {Topic::MainMenu, "About this help",
         "Question: Main menu (general functions of the program) > About this help",
         "Names of items of the main menu, then a submenu etc. "},
        {Topic::MainMenu, "File > New scanning...", nullptr,
         "The new scanning of kar-files begins.You should specify the folder in which necessary "
         "files are situated"},
        {Topic::MainMenu, "File > Open list file...", nullptr, "Open list file (*.sgl)"},
        {Topic::MainMenu, "File > Open as text...", nullptr, "Open text file"},
        {Topic::MainMenu, "File > Save list", nullptr, "The table saves (*.sgl)"},
        {Topic::MainMenu, "File > Save list as...", nullptr, "No comments :)"},
        {Topic::MainMenu, "File > Save as text...", nullptr, "Save as text (*.txt)"},
        {Topic::MainMenu, "File > Save as Ms Word document...", nullptr,
         "The list will be saved as Ms Word document  (here can be a pause on 10-15 of seconds, "
         "during which Word is loading)"},
        {Topic::MainMenu, "File > Print from Ms Word...", nullptr,
         "The table exports to Ms Word and print (here can be a pause on 10-15 of seconds, "
         "during which Word is loading)"},
        {Topic::MainMenu, "File > Export > Text", nullptr, "The table exports to text"},
        {Topic::MainMenu, "File > Export > Ms Word", nullptr, "The table exports to Ms Word"},
        {Topic::MainMenu, "Table > Add row", nullptr,
         "On a place of the cursor will be added one more row.\nWill be attentive at renaming "
         "files with empty row or separate cells!!! "},
        {Topic::MainMenu, "Table > Export to text", nullptr, "Your list Export to text "},
        {Topic::MainMenu, "Help > About", nullptr,
         "Information about program (Description, its version etc)."},
        {Topic::MainMenu, "Help > Songrove Help",
         "Question: Main menu (general functions of the program) > Help > Songrove Help",
         "You look it now!! :-)"},
        {Topic::Advises, "From author", "Question: :-)Advises > From author",
         "I hope, this program will help you!!!! "},
        {Topic::Advises, "General", "Question: Advises > General", nullptr},
        {Topic::Questions, "Karaoke files", "Question: Questions. Problems. > Karaoke files",
         nullptr},
    };
    for (const Case &c : cases) {
        const int index = indexOf(c.topic, c.question);
        // An unknown question gives -1, and every later check of the row would then fail for the
        // wrong reason, so the test stops here and names the question.
        ASSERT_GE(index, 0) << c.question;
        const HelpView view = chooseQuestion(c.topic, index, kAddresses);
        EXPECT_TRUE(view.questionsShown);
        // The list stays complete after a choice, so another question can be chosen from it.
        EXPECT_EQ(view.questions, questions(c.topic));
        EXPECT_EQ(view.answerLabel, "Answer:");
        if (c.line) {
            EXPECT_EQ(view.questionLine, c.line);
        }
        if (c.answer) {
            EXPECT_EQ(view.answer, c.answer) << c.question;
        }
    }
    EXPECT_TRUE(chooseQuestion(Topic::Advises, indexOf(Topic::Advises, "General"), kAddresses)
                    .answer.startsWith("Don't drop, don't shake, don't overcool this program!"));
}

TEST(HelpQuestions, EveryQuestionHasItsOwnAnswer)
{
    // Collects the answers of all three topics, so that an answer used twice is found even when
    // the two questions belong to different topics.
    QStringList seen;
    for (Topic topic : {Topic::MainMenu, Topic::Advises, Topic::Questions}) {
        for (int q = 0; q < questions(topic).size(); ++q) {
            const QString answer = questionAnswer(topic, q, kAddresses);
            EXPECT_FALSE(answer.trimmed().isEmpty()) << questions(topic)[q].toStdString();
            EXPECT_FALSE(seen.contains(answer)) << questions(topic)[q].toStdString();
            // A "%1" left in the text is a place marker that was never filled in, for example with
            // an address.
            EXPECT_FALSE(answer.contains("%1")) << questions(topic)[q].toStdString();
            seen << answer;
        }
        // The index just before the list and the one just past it give an empty text. The first is
        // also what a failed search by text passes on.
        EXPECT_EQ(questionAnswer(topic, -1, kAddresses), QString());
        EXPECT_EQ(questionAnswer(topic, int(questions(topic).size()), kAddresses), QString());
    }
}

// The additions of this program are named where a user looks for them.
TEST(HelpQuestions, NamesTheAdditions)
{
    // Only the names of the additions are looked for, so the sentences around them can be
    // rewritten freely.
    const QString how = topicAnswer(Topic::HowItWorks, kAddresses);
    for (const char *addition :
         {"songrove-cli", "Undo last renaming", ".xlsx", ".xls", ".ods", "songrove LIST.sgl"})
        EXPECT_TRUE(how.contains(QString::fromUtf8(addition))) << addition;
    const QString excel = questionAnswer(
        Topic::MainMenu, indexOf(Topic::MainMenu, "File > Export > MS Excel"), kAddresses);
    EXPECT_TRUE(excel.contains("LibreOffice"));
    EXPECT_TRUE(excel.contains("\"Export to Excel\""));
}

// Every address comes from the settings: with other addresses no default one is left.
TEST(HelpAddresses, AnswersNameTheAddressesOfTheSettings)
{
    // Both addresses differ from those used in the other tests, and they pass through
    // helpAddresses, so the step from the settings to the help is tested as well.
    Settings settings;
    settings.siteAddress = QStringLiteral("https://other.test/");
    settings.supportAddress = QStringLiteral("other@mail.test");
    const HelpAddresses addresses = helpAddresses(settings);
    // Fetches an answer by its question, always with the changed addresses.
    const auto answer = [&](const char *question) {
        return questionAnswer(Topic::Questions, indexOf(Topic::Questions, question), addresses);
    };
    EXPECT_TRUE(answer("Site of Songrove").contains("https://other.test/"));
    EXPECT_TRUE(answer("New versions").contains("https://other.test/"));
    EXPECT_TRUE(answer("Question or problem?").contains("other@mail.test"));
    EXPECT_TRUE(answer("Karaoke files").contains("other@mail.test"));
    EXPECT_TRUE(answer("Karaoke files").contains("\"kar files\""));
    EXPECT_TRUE(aboutText(addresses).contains("https://other.test/"));
    const QString popup = whereToFindText(addresses);
    EXPECT_TRUE(popup.contains("other@mail.test"));
    EXPECT_TRUE(popup.endsWith("Good luck to you. :)"));

    // Joins the answers of all topics and questions with the about and popup texts, so that one
    // search covers them. The question titles are not part of it.
    QString everything = aboutText(addresses) + popup + topicAnswer(Topic::AboutProgram, addresses)
        + topicAnswer(Topic::HowItWorks, addresses);
    for (Topic topic : {Topic::MainMenu, Topic::Advises, Topic::Questions})
        for (int q = 0; q < questions(topic).size(); ++q)
            everything += questionAnswer(topic, q, addresses);
    // Finds a default address written straight into a text instead of being taken from the
    // addresses passed in.
    EXPECT_FALSE(everything.contains("example.org"));
    EXPECT_FALSE(everything.contains("Ms Excel (") || everything.contains("Windows"));
}

TEST(HelpPrint, PageHoldsTitleQuestionLineAndAnswer)
{
    // 13 pixels at 96 dpi: s = 10 pt; s + 1, s + 4, s + 2, s pixels are 8, 11, 9, 8 points.
    const textout::RichText page = helpPrintPage("Question: How it works?", "one\ntwo", 13, 96);
    // Three paragraphs come before the answer, and each line of the answer has its own: 3 + 2 = 5.
    // The size is asserted because the checks below index up to 4.
    ASSERT_EQ(page.paragraphs.size(), 5u);
    const auto &p = page.paragraphs;
    EXPECT_EQ(p[0].text(), QString());
    // The first number is the size in points, pixels * 72 / 96 rounded. 13 pixels give 9.75, so s
    // is 10; then 11 pixels give 8.25 and become 8, 14 give 10.5 and become 11, 12 give 9, and 10
    // give 7.5 and become 8.
    EXPECT_EQ(p[0].format(), (textout::CharFormat{8, false, true}));
    EXPECT_EQ(p[1].text(), "Songrove -- Помощь");
    EXPECT_EQ(p[1].format(), (textout::CharFormat{11, true, true}));
    EXPECT_EQ(p[2].text(), "Question: How it works?");
    EXPECT_EQ(p[2].format(), (textout::CharFormat{9, false, true}));
    EXPECT_EQ(p[3].text(), "one");
    EXPECT_EQ(p[4].text(), "two");
    for (int i = 0; i < 5; ++i) {
        // The blank line, the title and the question line are centred; the answer starts at the
        // left. The indents are the same for all five.
        EXPECT_EQ(p[i].alignment, i < 3 ? textout::Alignment::Center : textout::Alignment::Left);
        EXPECT_EQ(p[i].firstIndent, 20);
        EXPECT_EQ(p[i].hangingIndent, -4);
        EXPECT_EQ(p[i].rightIndent, 20);
    }
    EXPECT_EQ(p[3].format(), (textout::CharFormat{8, false, false}));
}

TEST(HelpListHint, OnlyForTextWiderThanTheItem)
{
    const QRect item(0, 0, 100, 16);
    // In an item 100 pixels wide a text of 98 needs no hint and one of 99 does, so two pixels of
    // the width are not available to the text. The hint is placed one pixel right of and one above
    // the given point.
    EXPECT_EQ(listHintPosition(98, item, {300, 200}), std::nullopt);
    EXPECT_EQ(listHintPosition(99, item, {300, 200}), QPoint(301, 199));
}

TEST(WhereToFindPopup, StaysInsideTheScreen)
{
    // The wanted place is the sum of the two points, as in the first case: 400 + 20 and 300 + 250
    // give (420, 550).
    struct Case {
        QPoint assistant, label;
        QPoint expected;
    };
    const QSize popup(300, 200);
    const QSize screen(1280, 1024);
    // The limits are met exactly: 815 + 200 + 8 = 1023 stays, while 816 + 200 + 8 = 1024 moves the
    // popup up to 810. On the right, 1020 + 300 is past 1280, which gives 977. At the corner the
    // sums (-10, -50) and (1, 1) become (5, 5), but (2, 2) is kept.
    const Case cases[] = {
        {{400, 300}, {20, 250}, {420, 550}},
        // bottom edge: 14 pixels above the screen height
        {{400, 700}, {20, 250}, {420, 1024 - 200 - 14}},
        {{400, 566}, {20, 250}, {420, 1024 - 200 - 14}}, // 816 + 200 + 8 reaches it
        {{400, 565}, {20, 250}, {420, 815}},
        // right edge: 3 pixels left of the screen width
        {{1000, 300}, {20, 250}, {1280 - 300 - 3, 550}},
        // the top-left corner
        {{-30, -300}, {20, 250}, {5, 5}},
        {{-19, -249}, {20, 250}, {5, 5}},
        {{-18, -248}, {20, 250}, {2, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(popupPosition(c.assistant, c.label, popup, screen), c.expected)
            << c.assistant.x() << "," << c.assistant.y();
}

TEST(WhereToFindPopup, ScreenExtentIsTwiceTheCentreOfTheCentredPosition)
{
    struct Case {
        QRect screen;
        QSize popup;
        QSize expected;
    };
    // The second case by steps: the margin (1280 - 381) / 2 is 449, half the popup 381 / 2 is 190,
    // and 2 * (449 + 190) = 1278. The height gives 2 * (406 + 105) = 1022. Each halving rounds
    // down by itself, so the result can be smaller than the screen. In the last case the top edge
    // counts too: 2 * (30 + 392 + 105) = 1054.
    const Case cases[] = {
        // an even margin on both sides: the whole screen
        {{0, 0, 1280, 1024}, {380, 210}, {1280, 1024}},
        // odd margins and odd sizes round down, as the centred position does
        {{0, 0, 1280, 1024}, {381, 211}, {1278, 1022}},
        {{0, 0, 1279, 1023}, {380, 210}, {1278, 1022}},
        // a work area below a panel: twice its centre
        {{0, 30, 1280, 994}, {380, 210}, {1280, 1054}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(popupScreenExtent(c.screen, c.popup), c.expected)
            << c.popup.width() << "x" << c.popup.height();
}

TEST(HelpVersion, BothProgramsAndTheAboutBoxShowTheProjectVersion)
{
    // The number is written out here, so both lines have to be changed together with the version
    // of the project.
    EXPECT_EQ(helpmsg::versionLine("songrove-cli"), "songrove-cli 2.1");
    EXPECT_EQ(helpmsg::aboutVersion(), "Version 2.1");
}

TEST(ProgramArgumentsTest, OneListFileTheVersionOrTheUsage)
{
    using Action = ProgramArguments::Action;
    // The file name is empty for every action except OpenList.
    struct Case {
        QStringList arguments;
        Action action;
        const char *listFile;
    };
    // "--" ends the options and is not counted itself: what follows is a file name even if it
    // looks like an option, and with nothing after it the program just starts. A lone "-" is a
    // file name too. A second argument, an unknown option or an empty argument leads to the usage.
    const Case cases[] = {
        {{}, Action::Start, ""},
        {{"songs.sgl"}, Action::OpenList, "songs.sgl"},
        {{"/home/me/My songs.sgl"}, Action::OpenList, "/home/me/My songs.sgl"},
        {{"-"}, Action::OpenList, "-"},
        {{"--", "--version"}, Action::OpenList, "--version"},
        {{"--"}, Action::Start, ""},
        {{"--version"}, Action::Version, ""},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"a.sgl", "b.sgl"}, Action::Usage, ""},
        {{"--version", "a.sgl"}, Action::Usage, ""},
        {{"--", "a.sgl", "b.sgl"}, Action::Usage, ""},
        {{"--open"}, Action::Usage, ""},
        {{"-x"}, Action::Usage, ""},
        {{""}, Action::Usage, ""},
    };
    for (const Case &c : cases) {
        const ProgramArguments parsed = parseProgramArguments(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.listFile, QString::fromUtf8(c.listFile));
        // The problem text is filled for Usage and for no other action, so a caller can rely on
        // having something to show.
        EXPECT_EQ(parsed.problem.isEmpty(), c.action != Action::Usage);
    }
    // Only the first line is fixed; the lines after it may change.
    EXPECT_TRUE(programUsage("songrove").startsWith("usage: songrove [LIST.sgl]\n"));
}
