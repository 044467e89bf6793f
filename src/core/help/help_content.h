#pragma once

#include <QString>
#include <QStringList>

namespace songrove {
struct Settings;
}

// What the built-in help says: the topics, the questions of three of them, and every
// answer. The web and mail addresses come from the settings (HelpAddresses).
namespace songrove::help {

// The topics of the first list, in list order.
enum class Topic : int { AboutProgram = 0, HowItWorks, MainMenu, Advises, Questions };
inline constexpr int kTopicCount = 5;

// The addresses the answers, the About text and the pop-up name.
struct HelpAddresses {
    QString site; // the product's web site, where new versions are published
    QString mail; // the maker's mail address, for questions and problems
};
// The addresses the settings hold (the mail address is the one the scan names too).
HelpAddresses helpAddresses(const Settings &settings);

// The captions of the topic list.
const QStringList &topicCaptions();
// The questions of a topic, in list order; empty for a topic that answers at once.
const QStringList &questions(Topic topic);
// The answer of a topic without questions (empty for the others).
QString topicAnswer(Topic topic, const HelpAddresses &addresses);
// The answer of a topic's question; empty for an index outside the list.
QString questionAnswer(Topic topic, int question, const HelpAddresses &addresses);

// The text of the About box's yellow area.
QString aboutText(const HelpAddresses &addresses);
// The text of the pop-up that tells where karaoke songs and players are found.
QString whereToFindText(const HelpAddresses &addresses);

} // namespace songrove::help
