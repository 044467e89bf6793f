#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace songrove {

// Texts that a worksheet cell holds but the workbook library refuses: it measures a text
// as written, with every "_xHHHH_" of the text itself protected as "_x005F_xHHHH_", so a
// cell of up to 32767 characters can be longer than its limit there. Such a cell is
// written with a placeholder, which the finished workbook then gets replaced by the text.
class XlsxLongTexts
{
public:
    // The placeholder to write for a text already protected for the sheet (its "_x"
    // sequences escaped), unique to this workbook.
    QByteArray placeholder(const QString &protectedText);
    bool empty() const { return m_texts.empty(); }

    // The workbook with every placeholder's cell text put in; none with the reason when
    // the archive cannot be rewritten.
    std::optional<QByteArray> applyTo(const QByteArray &workbook, QString *reason) const;

private:
    QByteArray m_nonce;
    std::vector<std::pair<QByteArray, QString>> m_texts;
};

} // namespace songrove
