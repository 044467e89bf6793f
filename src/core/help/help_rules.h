#pragma once

#include "core/help/help_content.h"
#include "core/textout/rich_text.h"

#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the help window and the "where to find" pop-up: what a click in a list
// shows, the printed page of an answer, the list hints and the pop-up's place.
namespace songrove::help {

// What the help window shows after a click in one of its lists.
struct HelpView {
    bool questionsShown = false; // the question list and its label
    QStringList questions;       // the question list's items (untouched by a question click)
    QString answerLabel;
    QString questionLine;
    QString answer; // the answer area's text
};

// A click on a topic of the first list.
HelpView chooseTopic(Topic topic, const HelpAddresses &addresses);
// A click on a question of the second list (the topic's questions stay as they are).
HelpView chooseQuestion(Topic topic, int question, const HelpAddresses &addresses);

// The page "Print" sends to the printer: a heading with the title and the question line,
// then the answer. `basePixels` is the answer area's character height in pixels at `dpi`.
textout::RichText helpPrintPage(const QString &questionLine, const QString &answer, int basePixels,
                                int dpi);

// Where the hint of a list item goes (global position), when its text is wider than the
// item's rectangle less 2 pixels; nothing when the text fits. `itemTopLeft` is global.
std::optional<QPoint> listHintPosition(int textWidth, const QRect &itemRect, QPoint itemTopLeft);
inline constexpr int kListHintDelayMs = 300;
inline constexpr int kListHintShowMs = 5000;

// The About box's line "Time of last work of the program: " with the time of the last
// close (days since 30 December 1899, local time) in the locale's short date and long time;
// only the prefix when the program was never closed (0).
QString lastWorkLine(double lastClose, const QLocale &locale);

// The place of the pop-up over the assistant's link label: at the assistant's position
// plus the label's, moved inside the screen extent `screen` (twice the centre of the
// pop-up's first, centred position).
QPoint popupPosition(QPoint assistant, QPoint label, QSize popup, QSize screen);

// The pop-up's screen extent: twice the centre of its first position, centred on `screen`
// as a dialog centred on the screen is placed (left = (screen width - width) / 2, rounded
// down, and the centre half the width, rounded down, to the right of it; so for the top).
QSize popupScreenExtent(const QRect &screen, QSize popup);

} // namespace songrove::help
