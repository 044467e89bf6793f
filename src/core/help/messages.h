/*
 * Supplies the fixed wording that the help rules join with captions, answers and dates, and the
 * version texts, which all go through versionNumber(). The constants are inline variables, so the
 * source files that include the header share one object of each.
 */
#pragma once

#include <QString>

// The texts of the help window, the About box and the "where to find" pop-up.
namespace songrove::helpmsg {

// The program's version, as both programs print it with --version.
inline QString versionNumber()
{
    // The macro has to expand to a string literal wherever this header is included; otherwise that
    // source does not compile.
    return QStringLiteral(SONGROVE_VERSION);
}
inline QString versionLine(const QString &program)
{
    return program + QLatin1Char(' ') + versionNumber();
}

// Help window (THelp).
inline const QString kHelpCaption = QStringLiteral("Help");
inline const QString kChooseSubject = QStringLiteral(
    "Choose a subject on which you would like to have the help:");
inline const QString kSpecifyQuestionLabel = QStringLiteral("Specify a question:");
inline const QString kAnswerLabel = QStringLiteral("Answer:");
inline const QString kSpecifyQuestionWaiting = QStringLiteral("Specify a question...");
inline const QString kSpecifyQuestionArea = QStringLiteral(
    "Specify the question in the list on the right");
inline const QString kQuestionPrefix = QStringLiteral("Question: ");
inline const QString kAdvisesPrefix = QStringLiteral("Qestion: ");
// The topic caption follows directly, which gives "Question: :-)Advises > From author".
inline const QString kFromAuthorPrefix = QStringLiteral("Question: :-)");
inline const QString kTopicPending = QStringLiteral("....");
inline const QString kQuestionSeparator = QStringLiteral(" > ");
inline const QString kOk = QStringLiteral("OK");
inline const QString kPrint = QStringLiteral("Print");
// The Cyrillic letters require this header to stay encoded as UTF-8.
inline const QString kPrintTitle = QStringLiteral("Songrove -- Помощь");
inline const QString kPrintFailed = QStringLiteral("The printer could not print the help page.");

// About box (TForm5).
inline const QString kAboutCaption = QStringLiteral("About");
inline const QString kProductName = QStringLiteral("Songrove");
inline QString aboutVersion()
{
    return QStringLiteral("Version ") + versionNumber();
}
// Ends with a space because lastWorkLine() appends the date directly.
inline const QString kLastWork = QStringLiteral("Time of last work of the program: ");
inline const QString kShowPrompt = QStringLiteral("Show prompt");

} // namespace songrove::helpmsg
