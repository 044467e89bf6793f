// songrove-cli copy: Copy files to another folder on a list file's songs, by a word or by
// the check mark, never overwriting. Exit status 0 when every chosen file was copied, 1
// when one was not (already there, missing, refused), 2 for bad usage or an unreadable list.
#include "cli/command.h"

#include "core/app/songrove_app.h"
#include "core/fileops/messages.h"

namespace songrove::cli {

namespace {

using namespace songrove::fileops;

// The reason printed after a row's path. A copied file gives an empty string, which runCopy never
// asks for because it skips those rows. With no default case, a compiler that warns about switches
// can point out a status added later.
QString whyNotCopied(const CopyResult &result)
{
    switch (result.status) {
    case CopyStatus::Copied:
        break;
    case CopyStatus::TargetExists:
        return QStringLiteral("a file of that name is there already");
    case CopyStatus::SourceMissing:
        return QStringLiteral("no such file");
    case CopyStatus::NotAFile:
        return QStringLiteral("not a file");
    case CopyStatus::BadName:
        return QStringLiteral("no file name");
    case CopyStatus::Failed:
        return result.reason;
    }
    return {};
}

// Checks the whole command line before the list is opened, so bad usage costs no reading and
// copies nothing.
int runCopy(const QStringList &args, Io &io)
{
    const QString command = QStringLiteral("copy");
    Arguments a;
    if (QString error = sortOutArguments(
            args, {QStringLiteral("--to"), QStringLiteral("--pattern")},
            {QStringLiteral("--checked"), QStringLiteral("--case-sensitive")}, a);
        !error.isEmpty())
        return usageError(command, error, io);
    if (a.positional.size() != 1)
        return usageError(command, QStringLiteral("one list file is needed"), io);
    const std::optional<QString> to = a.value(QStringLiteral("--to"));
    if (!to)
        return usageError(command, QStringLiteral("no --to folder given"), io);
    const std::optional<QString> pattern = a.value(QStringLiteral("--pattern"));
    // True when both are given or neither is: "--pattern abc --checked" compares true with true,
    // and a bare command false with false. Past this line, a missing pattern means --checked was
    // given.
    if (pattern.has_value() == a.has(QStringLiteral("--checked")))
        return usageError(command, QStringLiteral("either --pattern TEXT or --checked is needed"),
                          io);

    CopyFilesRequest request;
    request.choice = pattern ? CopyChoice::Pattern : CopyChoice::Checked;
    request.word = pattern.value_or(QString());
    request.caseSensitive = a.has(QStringLiteral("--case-sensitive"));
    request.targetFolder = *to;
    // An empty --pattern still counts as given, so it passes the either-or test above and has to
    // be stopped here.
    if (request.choice == CopyChoice::Pattern && request.word.isEmpty())
        return usageError(command, fileopsmsg::enterRequiredWord(), io);

    app::SongroveApp app;
    if (!openList(app, a.positional[0], io))
        return kExitFailure;

    const app::CopyOutcome outcome = app.copyFiles(request);
    // The rows are reported before the outcome as a whole is tested, so refusals of single files
    // are shown even when the command then ends with an error.
    for (const CopiedRow &row : outcome.result.rows) {
        if (!row.result.copied())
            io.err << fileopsmsg::notCopied(app.catalogue().fullPath(row.row),
                                            whyNotCopied(row.result))
                   << "\n";
    }
    if (!outcome.ok()) {
        print(outcome, io);
        return kExitNotAllDone;
    }
    io.out << fileopsmsg::copiedCount(outcome.copied, outcome.result.copiedCount) << "\n";
    // Equal counts give 0, two zeros included; any difference gives kExitNotAllDone.
    return outcome.copied == outcome.result.copiedCount ? 0 : kExitNotAllDone;
}

// Initialising this constant is what registers the command; its value is not read in this file.
const bool registered = registerCommand(
    QStringLiteral("copy"),
    {QStringLiteral("copy LIST.sgl --to DIR (--pattern TEXT | --checked) [--case-sensitive]   "
                    "copy the songs whose row holds the word, or the checked ones, into DIR"),
     runCopy});

} // namespace

} // namespace songrove::cli
