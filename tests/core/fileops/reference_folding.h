#pragma once

// UpCaseRus by its plain definition: the tables as given, one character at a time, a linear
// search of each table for every character. The reference the program's folding is checked
// against.

#include "core/fileops/case_folding.h"

#include <QString>

namespace songrove::reference {

inline QString upCaseRus(QStringView text, FoldVariant variant)
{
    const std::u32string latin = U"qwertyuioplkjhgfdsazxcvbnmQWERTYUIOPLKJHGFDSAZXCVBNM";
    const std::u32string source =
        U"айцукенгшщзхъэждлорпвыфячсмитьбюЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ"
        U" `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}1234567890";
    const std::u32string target =
        U"АЙЦУКЕНГШЩЗХЪЭЖДЛОРПВЫФЯЧСМИТЬБЮЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ"
        U" `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}1234567890";
    const std::u32string classB =
        U"ячсмитьбюэждлорпавыфйцукенгшщзхъёЯЧСМИТЬБЮЭЖДЛОРПАВЫФЙЦУКЕНГШЩЗХЪ"
        U" `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}";
    const std::u32string &classing = variant == FoldVariant::A ? source : classB;
    enum { None, Latin, Cyrillic } cls = None;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character, a lone surrogate one of its own.
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (latin.find(c) != std::u32string::npos)
            cls = Latin;
        if (classing.find(c) != std::u32string::npos)
            cls = Cyrillic;
        if (cls == Latin) {
            if (c >= U'a' && c <= U'z')
                out += QChar(char16_t(c - U'a' + U'A'));
            else if (QChar::requiresSurrogates(c))
                out += QString::fromUcs4(&c, 1);
            else
                out += QChar(char16_t(c));
        } else if (cls == Cyrillic) {
            const size_t at = source.rfind(c);
            out += at == std::u32string::npos ? QChar(0) : QChar(char16_t(target[at]));
        }
    }
    return out;
}

} // namespace songrove::reference
