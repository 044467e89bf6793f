#include "core/formats/tag_reader.h"

#include "core/formats/id3v2_texts.h"
#include "core/formats/text_decoding.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tiostream.h>

#include <QByteArray>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

namespace songrove::formats {

namespace {

QString toQString(const TagLib::String &text)
{
    // TagLib keeps a text as wide characters: taken as they are, without a copy in between.
    return QString::fromWCharArray(text.toCWString(), qsizetype(text.size())).trimmed();
}

TagLib::String fromQString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return TagLib::String(utf8.constData(), TagLib::String::UTF8);
}

// A text field stored without an encoding, up to its first zero byte.
TagLib::String decodeField(const TagLib::ByteVector &data)
{
    QByteArrayView bytes(data.data(), qsizetype(data.size()));
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) // the same in every encoding
        return TagLib::String(data.mid(0, static_cast<unsigned int>(bytes.size())),
                              TagLib::String::Latin1);
    return fromQString(decodeUndeclared(bytes));
}

class Id3v1Texts : public TagLib::ID3v1::StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        return decodeField(data);
    }
};

class Id3v2Latin1Texts : public TagLib::ID3v2::Latin1StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        return decodeField(data);
    }
};

// What TagLib says of a damaged file is of no use to the user: the row shows what was read.
class Silence : public TagLib::DebugListener
{
public:
    void printMessage(const TagLib::String &) override {}
};

// TagLib keeps one handler of each kind for the whole process.
void installTextHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static const Id3v1Texts id3v1;
        static const Id3v2Latin1Texts id3v2;
        static Silence silence;
        TagLib::setDebugListener(&silence);
        TagLib::ID3v1::Tag::setStringHandler(&id3v1);
        TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
    });
}

// A read-only TagLib stream over a byte source that stops giving bytes once its budget is
// spent, so that no damaged length makes TagLib read a whole large file.
class SourceStream : public TagLib::IOStream
{
public:
    SourceStream(ByteSource &source, qint64 budget) : m_source(source), m_budget(budget) {}

    TagLib::FileName name() const override { return ""; }

    TagLib::ByteVector readBlock(unsigned long length) override
    {
        const qint64 size = m_source.size();
        qint64 wanted = std::min<qint64>(qint64(length), std::max<qint64>(size - m_position, 0));
        wanted = std::min(wanted, m_budget);
        if (wanted <= 0)
            return TagLib::ByteVector();
        TagLib::ByteVector block(static_cast<unsigned int>(wanted), '\0');
        const qint64 got = m_source.readAt(m_position, block.data(), wanted);
        if (got <= 0)
            return TagLib::ByteVector();
        block.resize(static_cast<unsigned int>(got));
        m_position += got;
        m_budget -= got;
        return block;
    }

    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }

    void seek(long offset, Position from) override
    {
        qint64 base = 0;
        if (from == Current)
            base = m_position;
        else if (from == End)
            base = m_source.size();
        m_position = std::max<qint64>(0, base + offset);
    }
    long tell() const override { return long(m_position); }
    long length() override { return long(m_source.size()); }
    void truncate(long) override {}

private:
    ByteSource &m_source;
    qint64 m_budget;
    qint64 m_position = 0;
};

// A file that is only the stream TagLib reads its tags from; the tags are read by their own
// classes at the places where an MPEG file keeps them.
class TagsOnly : public TagLib::File
{
public:
    explicit TagsOnly(TagLib::IOStream *stream) : TagLib::File(stream) {}
    TagLib::Tag *tag() const override { return nullptr; }
    TagLib::AudioProperties *audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// Each text from the first tag that has it.
TagTexts merged(const TagTexts &first, const TagTexts &second)
{
    auto pick = [](const QString &a, const QString &b) { return a.isEmpty() ? b : a; };
    return {pick(first.title, second.title), pick(first.artist, second.artist),
            pick(first.album, second.album), pick(first.comment, second.comment)};
}

TagTexts textsOf(const TagLib::Tag *tag);

// An MPEG audio frame's header at the very start: its sync bits, a layer and a bit rate
// that are not reserved.
bool startsWithFrame(ByteSource &source)
{
    unsigned char header[3] = {};
    if (source.readAt(0, reinterpret_cast<char *>(header), 3) != 3)
        return false;
    return header[0] == 0xFF && (header[1] & 0xE0) == 0xE0 && (header[1] & 0x06) != 0
        && (header[2] & 0xF0) != 0xF0;
}

// True when the bytes at size - back begin with text.
bool endsWith(ByteSource &source, qint64 back, QByteArrayView text)
{
    char bytes[16] = {};
    const qint64 size = source.size();
    return size >= back && source.readAt(size - back, bytes, text.size()) == text.size()
        && QByteArrayView(bytes, text.size()) == text;
}

// The ID3v2 tag at the start of the source when it is plainly stored (readPlainId3v2).
std::optional<TagTexts> plainId3v2Of(ByteSource &source)
{
    char header[10];
    if (source.readAt(0, header, sizeof header) != qint64(sizeof header))
        return std::nullopt;
    const qint64 size = id3v2TagSize(QByteArrayView(header, sizeof header));
    if (size <= 0 || size > std::min(source.size(), kTagReadBudget))
        return std::nullopt;
    QVarLengthArray<char, 4096> tag(size);
    if (source.readAt(0, tag.data(), size) != size)
        return std::nullopt;
    return readPlainId3v2(QByteArrayView(tag.data(), size));
}

// The ID3v2 tag at the start of MPEG audio and the ID3v1 tag in its last 128 bytes: where
// nearly every file keeps them, read without looking for them elsewhere; no tags at all
// where neither is there and the audio begins at once. nullopt: TagLib is to look.
std::optional<TagTexts> readMpegTagsQuickly(SourceStream &stream, ByteSource &source)
{
    char start[3] = {};
    char end[3] = {};
    const qint64 size = source.size();
    const bool v2 = source.readAt(0, start, 3) == 3 && std::memcmp(start, "ID3", 3) == 0;
    const bool v1 = size >= 128 + 3 && source.readAt(size - 128, end, 3) == 3
        && std::memcmp(end, "TAG", 3) == 0;
    if (!v2 && !v1) {
        // Audio from the first byte and nothing at the end (an APE tag, an ID3v2 tag placed
        // last): no tag anywhere. Otherwise TagLib looks for them.
        if (startsWithFrame(source) && !endsWith(source, 32, "APETAGEX")
            && !endsWith(source, 10, "3DI"))
            return TagTexts{};
        return std::nullopt;
    }
    TagsOnly file(&stream);
    TagTexts texts;
    if (v2) {
        std::optional<TagTexts> plain = plainId3v2Of(source);
        if (!plain) {
            const TagLib::ID3v2::Tag tag(&file, 0, TagLib::ID3v2::FrameFactory::instance());
            plain = textsOf(&tag);
        }
        texts = *plain;
    }
    if (v1
        && (texts.title.isEmpty() || texts.artist.isEmpty() || texts.album.isEmpty()
            || texts.comment.isEmpty())) {
        const TagLib::ID3v1::Tag tag(&file, long(size - 128));
        texts = merged(texts, textsOf(&tag));
    }
    return texts;
}

TagTexts textsOf(const TagLib::Tag *tag)
{
    TagTexts texts;
    if (!tag)
        return texts;
    texts.title = toQString(tag->title());
    texts.artist = toQString(tag->artist());
    texts.album = toQString(tag->album());
    texts.comment = toQString(tag->comment());
    return texts;
}

// Every tag of the file, wherever it may stand, by TagLib's own classes.
TagTexts readWithTagLib(SourceStream &stream, TaggedKind kind)
{
    if (kind == TaggedKind::Mpeg) {
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        return file.isValid() ? textsOf(file.tag()) : TagTexts{};
    }
    TagLib::MP4::File file(&stream, false);
    return file.isValid() ? textsOf(file.tag()) : TagTexts{};
}

} // namespace

TagTexts readTagsByTagLib(ByteSource &source, TaggedKind kind)
{
    installTextHandlers();
    SourceStream stream(source, kTagReadBudget);
    return readWithTagLib(stream, kind);
}

TagTexts readTags(ByteSource &source, TaggedKind kind)
{
    installTextHandlers();
    SourceStream stream(source, kTagReadBudget);
    if (kind == TaggedKind::Mpeg) {
        if (const std::optional<TagTexts> quick = readMpegTagsQuickly(stream, source))
            return *quick;
    }
    return readWithTagLib(stream, kind);
}

} // namespace songrove::formats
