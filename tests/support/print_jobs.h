#pragma once

// The print jobs that arrive from the system's default printer in the tests: CUPS with the
// cups-pdf printer, which writes every job as a PDF file into the printing user's folder.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace songrove::testing {

// The folders cups-pdf writes the jobs of this user into.
inline QStringList pdfFolders()
{
    QStringList folders = {QDir::homePath() + QStringLiteral("/PDF")};
    if (geteuid() == 0)
        folders << QStringLiteral("/root/PDF");
    folders << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    if (const QString user = qEnvironmentVariable("USER"); !user.isEmpty())
        folders << QStringLiteral("/var/spool/cups-pdf/") + user;
    folders.removeDuplicates();
    return folders;
}

inline QSet<QString> pdfsNow()
{
    QSet<QString> files;
    for (const QString &folder : pdfFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

inline QStringList nonEmptyLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\\n\\f]")))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

inline QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Ghostscript re-embeds the fonts of a job without their character maps, so the text
// read from the PDF is the printed text with every character replaced by a code of its
// glyph. Checks that one such code book maps the printed lines onto the expected ones,
// line for line; a line missing, doubled or out of order breaks it. Empty when it holds.
inline QString mismatch(const QStringList &printed, const QStringList &expected)
{
    if (printed.size() != expected.size())
        return QStringLiteral("%1 lines printed, %2 expected")
            .arg(printed.size())
            .arg(expected.size());
    QHash<QChar, QChar> code;
    for (qsizetype i = 0; i < printed.size(); ++i) {
        const QString got = withoutBlanks(printed[i]);
        const QString want = withoutBlanks(expected[i]);
        if (got.size() != want.size())
            return QStringLiteral("line %1: %2 characters, expected \"%3\"")
                .arg(i + 1)
                .arg(got.size())
                .arg(want);
        for (qsizetype k = 0; k < got.size(); ++k) {
            const auto known = code.constFind(got[k]);
            if (known == code.constEnd())
                code.insert(got[k], want[k]);
            else if (*known != want[k])
                return QStringLiteral("line %1 is not \"%2\"").arg(i + 1).arg(want);
        }
    }
    return QString();
}

// Waits up to 90 seconds for a new job (a PDF not in `before`) that `check` accepts (an
// empty reason); other jobs may arrive meanwhile. `pages` gives a file's page count, or
// 0 or less while cups-pdf is still writing it. Returns the job, or an empty text with
// the reasons against the others in `others`.
inline QString waitForJob(const QSet<QString> &before,
                          const std::function<QString(const QString &)> &check,
                          const std::function<int(const QString &)> &pages, QStringList &others)
{
    QSet<QString> seen;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 90000) {
        QTest::qWait(250);
        for (const QString &file : pdfsNow() - before - seen) {
            if (pages(file) <= 0)
                continue;
            seen << file;
            const QString why = check(file);
            if (why.isEmpty())
                return file;
            others << file + QStringLiteral(": ") + why;
        }
    }
    return QString();
}

} // namespace songrove::testing
