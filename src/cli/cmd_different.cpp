// songrove-cli different: scores every row of a list file for the different-files filter
// and says which rows the filter copies; with --copy-to it copies their files there.
#include "cli/command.h"
#include "cli/terminal_progress.h"

#include "core/app/songrove_app.h"

#include <QRandomGenerator>

#include <algorithm>
#include <optional>

namespace songrove::cli {

namespace {

// Has to stay above the registered constant at the end: objects in one file are initialised from
// top to bottom, and the registration uses this string.
const QString kCommand = QStringLiteral("different");

// The optional members keep "not given" apart from real values: 0 is a valid significance and a
// valid seed.
struct DifferentArgs {
    QString listFile;
    std::optional<int> significance;
    DifferentOptions options;
    std::optional<quint32> seed;
    std::optional<QString> copyTo;
};

// "--columns 1,3,7": the compared columns; every other one is left out. An empty list
// leaves out all of them.
QString parseColumns(const QString &value, DifferentOptions &options)
{
    // Cleared first so that the list replaces the preset columns instead of adding to them: "1,3"
    // leaves just those two set.
    options.compared.fill(false);
    // Splitting an empty string gives one empty item, which would be refused below as not a
    // number.
    if (value.isEmpty())
        return {};
    for (const QString &item : value.split(QLatin1Char(','))) {
        bool ok = false;
        const int column = item.trimmed().toInt(&ok);
        const auto it = std::find_if(kComparedColumns.begin(), kComparedColumns.end(),
                                     [&](Column c) { return col(c) == column; });
        // Blanks around a number are fine, but the empty item in "1,,3" fails to convert, and "2"
        // converts without being a compared column. A repeated column just sets its flag again.
        if (!ok || it == kComparedColumns.end())
            return QStringLiteral("'%1' is not one of the columns 1, 3, 4, 5, 6, 7").arg(item);
        options.setCompared(*it, true);
    }
    return {};
}

// Parses the arguments; returns an error text on bad usage.
QString parseArgs(const QStringList &args, DifferentArgs &parsed)
{
    Arguments a;
    const QStringList valueOptions = {QStringLiteral("--significance"), QStringLiteral("--columns"),
                                      QStringLiteral("--seed"), QStringLiteral("--copy-to")};
    const QStringList switches = {QStringLiteral("--case-sensitive"),
                                  QStringLiteral("--keep-quotes")};
    if (QString error = sortOutArguments(args, valueOptions, switches, a); !error.isEmpty())
        return error;
    if (const auto v = a.value(QStringLiteral("--significance"))) {
        bool ok = false;
        const int s = v->toInt(&ok);
        if (!ok || s < 0 || s > 100)
            return QStringLiteral("the significance must be a whole number from 0 to 100, not '%1'")
                .arg(*v);
        parsed.significance = s;
    }
    if (const auto v = a.value(QStringLiteral("--columns"))) {
        if (const QString error = parseColumns(*v, parsed.options); !error.isEmpty())
            return error;
    }
    if (const auto v = a.value(QStringLiteral("--seed"))) {
        bool ok = false;
        // The conversion itself keeps the range: "-1" and "4294967296" both leave ok false.
        const quint32 seed = v->toUInt(&ok);
        if (!ok)
            return QStringLiteral("the seed must be a whole number from 0 to 4294967295, not '%1'")
                .arg(*v);
        parsed.seed = seed;
    }
    parsed.copyTo = a.value(QStringLiteral("--copy-to"));
    if (parsed.copyTo && parsed.copyTo->isEmpty())
        return QStringLiteral("--copy-to needs a folder");
    parsed.options.caseSensitive = a.has(QStringLiteral("--case-sensitive"));
    if (a.has(QStringLiteral("--keep-quotes")))
        parsed.options.ignoreQuotes = false;
    if (a.positional.isEmpty())
        return QStringLiteral("no list file given");
    if (a.positional.size() > 1)
        return QStringLiteral("more than one list file given");
    parsed.listFile = a.positional[0];
    // Once this passes, runDifferent can read the significance without testing it.
    if (!parsed.significance)
        return QStringLiteral("--significance is required");
    return {};
}

int runDifferent(const QStringList &args, Io &io)
{
    DifferentArgs parsed;
    if (const QString error = parseArgs(args, parsed); !error.isEmpty())
        return usageError(kCommand, error, io);
    parsed.options.significance = *parsed.significance;

    // The same --seed repeats the same sequence of draws; without one, each run gets a fresh seed
    // from the system generator. The options' callback holds this object by reference, so it has
    // to be declared before the app and outlive it.
    QRandomGenerator random(parsed.seed ? *parsed.seed : QRandomGenerator::system()->generate());
    app::SongroveApp::Options options;
    // Draws from 0 up to, but not including, the bound.
    options.random = [&random](int bound) { return int(random.bounded(bound)); };
    app::SongroveApp app(options);
    if (!openList(app, parsed.listFile, io, kCommand))
        return kExitFailure;

    app::DifferentRequest request;
    request.options = parsed.options;
    // Stays unset without --copy-to.
    request.targetFolder = parsed.copyTo;
    app::DifferentOutcome outcome;
    {
        // The inner block ends the progress display before the rows are printed.
        TerminalProgress terminal(io);
        outcome = app.differentFiles(request, {}, terminal);
    }
    const DifferentResult &result = outcome.result;
    // Rows are numbered from 1, so index 0 prints as row 1. The scores and the copied flags are
    // read side by side and need the same length.
    for (size_t i = 0; i < result.scores.size(); ++i)
        io.out << i + 1 << '\t' << result.scores[i] << '\t' << (result.copied[i] ? 1 : 0) << '\n';
    // Tested after the printing, so scores that were worked out still appear when the outcome is
    // an error.
    if (!outcome.ok()) {
        print(outcome, io, kCommand);
        return kExitFailure;
    }
    return 0;
}

const bool registered = registerCommand(
    kCommand,
    {QStringLiteral(
         "different LIST.sgl --significance S [--columns 1,3,4,5,7] [--case-sensitive] "
         "[--keep-quotes] [--seed N] [--copy-to DIR]   per row: number, score, 1 when the "
         "different-files filter copies it; --copy-to copies those files into DIR, never "
         "over an existing file"),
     runDifferent});

} // namespace

} // namespace songrove::cli
