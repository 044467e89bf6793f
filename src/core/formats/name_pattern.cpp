/*
 * Takes file names apart by a pattern of fields and literal text. The constructor cuts the pattern
 * into tokens; match then fits them to a name by recursive backtracking, with a table of dead ends
 * so that no failed state is tried twice. The field texts are recorded as the recursion returns
 * from a full fit, and match copies them into the parts. partsOf adds the fallback for names that
 * do not fit.
 */
#include "core/formats/name_pattern.h"

#include <utility>

namespace songrove::formats {

namespace {

// Longer names are not taken apart (no file name is this long): the cost of a match grows
// with the square of the length.
constexpr qsizetype kLongestName = 512;

} // namespace

NamePattern::NamePattern(QStringView pattern)
{
    struct Named {
        QStringView text;
        Field field;
    };
    static constexpr char16_t kSong[] = u"%song%";
    static constexpr char16_t kSinger[] = u"%singer%";
    static constexpr char16_t kId[] = u"%id%";
    const Named fields[] = {{kSong, Field::Song}, {kSinger, Field::Singer}, {kId, Field::Id}};

    QString literal;
    // Called before each field and at the end of the pattern. Thus no literal token is empty and
    // no two stand side by side, and the exchange leaves literal empty for the next run.
    auto endLiteral = [&] {
        if (!literal.isEmpty())
            m_tokens.push_back({Field::None, std::exchange(literal, QString())});
    };
    for (qsizetype at = 0; at < pattern.size();) {
        bool isField = false;
        if (pattern[at] == u'%') {
            for (const Named &named : fields) {
                if (pattern.sliced(at).startsWith(named.text)) {
                    endLiteral();
                    m_tokens.push_back({named.field, {}});
                    at += named.text.size();
                    isField = true;
                    break;
                }
            }
        }
        // A "%" that starts no field advances by one character only, so "%x%song%" still gives the
        // literal "%x" and then the song field.
        if (!isField)
            literal += pattern[at++];
    }
    endLiteral();
}

bool NamePattern::hasFields() const
{
    for (const Token &token : m_tokens) {
        if (token.field != Field::None)
            return true;
    }
    return false;
}

bool NamePattern::matchFrom(size_t token, qsizetype at, QStringView base, std::vector<char> &failed,
                            std::vector<QStringView> &taken) const
{
    // A fit must use up the whole name, not just all the tokens.
    if (token == m_tokens.size())
        return at == base.size();
    // Each token has a row of base.size() + 1 places, since at may equal the size. For a name of
    // 10 characters, token 2 at position 3 is entry 2 * 11 + 3 = 25. The reference stays valid
    // through the recursion because the table is never resized.
    char &known = failed[token * size_t(base.size() + 1) + size_t(at)];
    if (known)
        return false;
    const Token &current = m_tokens[token];
    if (current.field == Field::None) {
        if (base.sliced(at).startsWith(current.literal)
            && matchFrom(token + 1, at + current.literal.size(), base, failed, taken))
            return true;
        known = 1;
        return false;
    }
    const bool last = token + 1 == m_tokens.size();
    const Token *next = last ? nullptr : &m_tokens[token + 1];
    // The shortest text first: each end where the literal text after the field begins.
    for (qsizetype end = at + 1; end <= base.size(); ++end) {
        // The last field can only end where the name does, so the loop body runs once.
        if (last) {
            end = base.size();
        } else if (next->field == Field::None) {
            // The search starts at at + 1, which leaves the field at least one character. With
            // "%singer% - %song%", the name "A - B - C" gives the singer "A" and the song "B - C".
            end = base.indexOf(next->literal, end);
            if (end < 0)
                break;
        }
        const QStringView text = base.sliced(at, end - at);
        // A field of blanks alone is refused, and the next possible end is tried.
        if (!text.trimmed().isEmpty() && matchFrom(token + 1, end, base, failed, taken)) {
            taken[token] = text.trimmed();
            return true;
        }
    }
    known = 1;
    return false;
}

std::optional<NameParts> NamePattern::match(QStringView base) const
{
    // A pattern without fields fits no name, so partsOf makes the whole name the song.
    if (!hasFields() || base.size() > kLongestName)
        return std::nullopt;
    std::vector<char> failed((m_tokens.size() + 1) * size_t(base.size() + 1), 0);
    std::vector<QStringView> taken(m_tokens.size());
    if (!matchFrom(0, 0, base, failed, taken))
        return std::nullopt;
    NameParts parts;
    bool song = false, singer = false, id = false;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        // A repeated field must still fit, but its later texts are dropped: "%id%-%id%" on "A-B"
        // gives the id "A".
        auto take = [&](bool &seen, QString &into) {
            if (!seen)
                into = taken[i].toString();
            seen = true;
        };
        switch (m_tokens[i].field) {
        case Field::Song:
            take(song, parts.song);
            break;
        case Field::Singer:
            take(singer, parts.singer);
            break;
        case Field::Id:
            take(id, parts.id);
            break;
        case Field::None:
            break;
        }
    }
    return parts;
}

NameParts NamePattern::partsOf(QStringView base) const
{
    if (std::optional<NameParts> parts = match(base))
        return *parts;
    NameParts whole;
    whole.song = base.trimmed().toString();
    return whole;
}

} // namespace songrove::formats
