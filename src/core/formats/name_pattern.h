#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace songrove::formats {

// The parts of a file name that a pattern takes apart.
struct NameParts {
    QString song;
    QString singer;
    QString id; // a disc and track id such as "SF101-05"

    bool operator==(const NameParts &) const = default;
};

// A file-name pattern such as "%id% - %singer% - %song%": the fields %song%, %singer% and
// %id%, everything else literal text. A name fits the pattern when its literal texts are
// found in order and every field takes at least one character; each field takes as little
// as it can, the last one the rest. The field texts lose their leading and trailing blanks.
// A "%" that begins no field is literal text; a field named twice takes its first text.
class NamePattern
{
public:
    explicit NamePattern(QStringView pattern);

    // The parts of a base name (without its extension), or nullopt when it does not fit.
    std::optional<NameParts> match(QStringView base) const;

    // What a scan makes of a name: the parts where it fits, else the whole base name
    // (trimmed) as the song.
    NameParts partsOf(QStringView base) const;

    bool hasFields() const;

private:
    enum class Field { None, Song, Singer, Id };
    struct Token {
        Field field = Field::None;
        QString literal; // for Field::None
    };
    bool matchFrom(size_t token, qsizetype at, QStringView base, std::vector<char> &failed,
                   std::vector<QStringView> &taken) const;

    std::vector<Token> m_tokens;
};

} // namespace songrove::formats
