/*
 * Works out what the help window shows and where its hints and pop-up go, from plain values and
 * without touching a widget. chooseTopic() and chooseQuestion() build a complete HelpView for each
 * click from the captions and answers of the help content, keeping no state between clicks. The
 * question line and answer of such a view are the kind of text helpPrintPage() lays out.
 */
#include "core/help/help_rules.h"

#include "core/help/messages.h"
#include "core/settings/settings_file.h"
#include "core/text/date_texts.h"

namespace songrove::help {

namespace {

QString topicCaption(Topic topic)
{
    // The enumerator's number is the position in the caption list. value() returns an empty string
    // for a number outside the list.
    return topicCaptions().value(int(topic));
}

} // namespace

HelpView chooseTopic(Topic topic, const HelpAddresses &addresses)
{
    HelpView view;
    view.questions = questions(topic);
    // An empty list means the topic answers at once; questionsShown then keeps its default, false.
    if (view.questions.isEmpty()) {
        view.answerLabel = helpmsg::kAnswerLabel;
        view.questionLine = helpmsg::kQuestionPrefix + topicCaption(topic);
        view.answer = topicAnswer(topic, addresses);
        return view;
    }
    view.questionsShown = true;
    view.answerLabel = helpmsg::kSpecifyQuestionWaiting;
    const QString &prefix = topic == Topic::Advises ? helpmsg::kAdvisesPrefix
                                                    : helpmsg::kQuestionPrefix;
    view.questionLine = prefix + topicCaption(topic) + helpmsg::kTopicPending;
    view.answer = helpmsg::kSpecifyQuestionArea;
    return view;
}

HelpView chooseQuestion(Topic topic, int question, const HelpAddresses &addresses)
{
    HelpView view;
    view.questionsShown = true;
    view.questions = questions(topic);
    view.answerLabel = helpmsg::kAnswerLabel;
    // For an index outside the list both the caption and the answer come back empty, so -1 gives a
    // line that ends after the separator.
    const QString caption = view.questions.value(question);
    const bool fromAuthor = topic == Topic::Advises && caption == QStringLiteral("From author");
    view.questionLine = (fromAuthor ? helpmsg::kFromAuthorPrefix : helpmsg::kQuestionPrefix)
        + topicCaption(topic) + helpmsg::kQuestionSeparator + caption;
    view.answer = questionAnswer(topic, question, addresses);
    return view;
}

textout::RichText helpPrintPage(const QString &questionLine, const QString &answer, int basePixels,
                                int dpi)
{
    using namespace textout;
    // s is the area's size in points; s + k is read as a height in pixels.
    const int s = pixelsToPoints(basePixels, dpi);
    // k is added before the conversion, so the title's 4 and the question line's 2 are steps in
    // pixels, not in points.
    const auto height = [&](int k) { return double(pixelsToPoints(s + k, dpi)); };
    const auto heading = [](Paragraph &paragraph) {
        paragraph.alignment = Alignment::Center;
        paragraph.firstIndent = 20;
        paragraph.hangingIndent = -4;
        paragraph.rightIndent = 20;
    };

    RichText page;
    heading(page.add(QString(), CharFormat{height(1), false, true}));
    heading(page.add(helpmsg::kPrintTitle, CharFormat{height(4), true, true}));
    heading(page.add(questionLine, CharFormat{height(2), false, true}));
    // The indents stay for the answer; only the alignment changes.
    for (const QString &line : answer.split(QLatin1Char('\n'))) {
        Paragraph &paragraph = page.add(line, CharFormat{height(0), false, false});
        heading(paragraph);
        // Must follow heading(), which centres the paragraph.
        paragraph.alignment = Alignment::Left;
    }
    return page;
}

std::optional<QPoint> listHintPosition(int textWidth, const QRect &itemRect, QPoint itemTopLeft)
{
    // In an item 100 pixels wide, a text of 98 gets no hint and one of 99 does.
    if (textWidth <= itemRect.width() - 2)
        return std::nullopt;
    return itemTopLeft + QPoint(1, -1);
}

QString lastWorkLine(double lastClose, const QLocale &locale)
{
    if (lastClose == 0.0)
        return helpmsg::kLastWork;
    const QDateTime closed = settingsfile::fromDays(lastClose);
    if (!closed.isValid())
        return helpmsg::kLastWork;
    return helpmsg::kLastWork + locale.toString(closed.date(), QLocale::ShortFormat)
        + QLatin1Char(' ') + locale.toString(closed.time(), datetexts::longTimeFormat(locale));
}

QPoint popupPosition(QPoint assistant, QPoint label, QSize popup, QSize screen)
{
    int top = assistant.y() + label.y();
    int left = assistant.x() + label.x();
    // With a screen height of 600 and a pop-up 200 high, a top of 400 gives 608 and is moved to
    // 386.
    if (top + popup.height() + 8 >= screen.height())
        top = screen.height() - popup.height() - 14;
    if (left + popup.width() >= screen.width())
        left = screen.width() - popup.width() - 3;
    // These tests come last, so a pop-up larger than the screen starts at 5 and keeps its top left
    // corner visible.
    if (top <= 1)
        top = 5;
    if (left <= 1)
        left = 5;
    return {left, top};
}

QSize popupScreenExtent(const QRect &screen, QSize popup)
{
    const int left = screen.x() + (screen.width() - popup.width()) / 2;
    const int top = screen.y() + (screen.height() - popup.height()) / 2;
    // Both halves are rounded down before doubling, so the extent is even: a screen at x 0, 1025
    // wide, and a pop-up of 300 give left 362, centre 512, extent 1024.
    return {2 * (left + popup.width() / 2), 2 * (top + popup.height() / 2)};
}

} // namespace songrove::help
