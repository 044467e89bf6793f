// songrove-cli different: scores every row of a list file for the different-files filter
// and says which rows the filter would copy. Nothing is copied.
#include "cli/command.h"

#include "core/catalogue/catalogue.h"
#include "core/listfile/list_commands.h"
#include "core/search/different_scores.h"

#include <QRandomGenerator>

#include <algorithm>
#include <optional>

namespace songrove::cli {

namespace {

const QString kCommand = QStringLiteral("different");

struct DifferentArgs {
    QString listFile;
    std::optional<int> significance;
    DifferentOptions options;
    std::optional<quint32> seed;
};

// "--columns 1,3,7": the compared columns; every other one is left out. An empty list
// leaves out all of them.
QString parseColumns(const QString &value, DifferentOptions &options)
{
    options.compared.fill(false);
    if (value.isEmpty())
        return {};
    for (const QString &item : value.split(QLatin1Char(','))) {
        bool ok = false;
        const int column = item.trimmed().toInt(&ok);
        const auto it = std::find_if(kComparedColumns.begin(), kComparedColumns.end(),
                                     [&](Column c) { return col(c) == column; });
        if (!ok || it == kComparedColumns.end())
            return QStringLiteral("'%1' is not one of the columns 1, 3, 4, 5, 6, 7").arg(item);
        options.setCompared(*it, true);
    }
    return {};
}

// Parses the arguments; returns an error text on bad usage.
QString parseArgs(const QStringList &args, DifferentArgs &parsed)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        std::optional<QString> inlineValue;
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); arg.startsWith(QLatin1String("--")) && eq > 0) {
            inlineValue = arg.mid(eq + 1);
            arg.truncate(eq);
        }
        auto value = [&](QString &out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        QString v;
        if (arg == QLatin1String("--significance")) {
            if (!value(v))
                return QStringLiteral("--significance needs a value");
            bool ok = false;
            const int s = v.toInt(&ok);
            if (!ok || s < 0 || s > 100)
                return QStringLiteral("the significance must be a whole number from 0 to 100, not '%1'").arg(v);
            parsed.significance = s;
        } else if (arg == QLatin1String("--columns")) {
            if (!value(v))
                return QStringLiteral("--columns needs a value");
            if (const QString error = parseColumns(v, parsed.options); !error.isEmpty())
                return error;
        } else if (arg == QLatin1String("--seed")) {
            if (!value(v))
                return QStringLiteral("--seed needs a value");
            bool ok = false;
            const quint32 seed = v.toUInt(&ok);
            if (!ok)
                return QStringLiteral("the seed must be a whole number from 0 to 4294967295, not '%1'").arg(v);
            parsed.seed = seed;
        } else if (arg == QLatin1String("--case-sensitive") && !inlineValue) {
            parsed.options.caseSensitive = true;
        } else if (arg == QLatin1String("--keep-quotes") && !inlineValue) {
            parsed.options.ignoreQuotes = false;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option '%1'").arg(args[i]);
        } else if (parsed.listFile.isEmpty()) {
            parsed.listFile = arg;
        } else {
            return QStringLiteral("more than one list file given");
        }
    }
    if (parsed.listFile.isEmpty())
        return QStringLiteral("no list file given");
    if (!parsed.significance)
        return QStringLiteral("--significance is required");
    return {};
}

int runDifferent(const QStringList &args, Io &io)
{
    DifferentArgs parsed;
    if (const QString error = parseArgs(args, parsed); !error.isEmpty()) {
        io.err << "songrove-cli " << kCommand << ": " << error << "\nusage: " << registry().at(kCommand).usage
               << "\n";
        return kExitFailure;
    }
    parsed.options.significance = *parsed.significance;

    Catalogue catalogue;
    const listfile::Outcome opened = listfile::openListFile(catalogue, parsed.listFile);
    if (!opened.ok()) {
        io.err << "songrove-cli " << kCommand << ": " << opened.failure.message << "\n";
        return kExitFailure;
    }

    QRandomGenerator random(parsed.seed ? *parsed.seed : QRandomGenerator::system()->generate());
    const DifferentResult result = songrove::runDifferent(catalogue, parsed.options, drawFrom(random));
    for (size_t i = 0; i < result.scores.size(); ++i)
        io.out << i + 1 << '\t' << result.scores[i] << '\t' << (result.copied[i] ? 1 : 0) << '\n';
    return 0;
}

const bool registered = registerCommand(
    kCommand, {QStringLiteral("different LIST.sgl --significance S [--columns 1,3,4,5,7] [--case-sensitive] "
                              "[--keep-quotes] [--seed N]   per row: number, score, 1 when the different-files "
                              "filter would copy it"),
               runDifferent});

} // namespace

} // namespace songrove::cli
