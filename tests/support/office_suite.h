#pragma once

// Conversions with the real office suite (LibreOffice headless), shared by every test that
// checks our files against it.
//
// Each conversion runs with a private profile. CTest runs the tests that call this one at a
// time (GoogleTest cases whose names hold "OfficeSuite" or "LibreOffice" get the resource
// lock "office_suite", see songrove_gtest; QtTest executables set it themselves), and a conversion is tried a second time only when
// soffice itself died (a crash or a failing exit status). A file soffice refuses gives exit
// status 0 and no output, and is never retried: that is our file's fault.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#ifdef SONGROVE_GTEST
#include <gtest/gtest.h>
#endif

namespace songrove::testing {

inline QString officeSuiteProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Converts `file` with the export filter `filter` ("csv:Text - txt - csv (StarCalc):...",
// "xls:MS Excel 97") into `outDir`; `extension` is that of the file soffice writes. Extra
// arguments (an import filter) go before the conversion. Returns the output's path, or an
// empty text with the reason in `error`.
inline QString convertWithOfficeSuite(const QString &file, const QString &filter,
                                      const QString &extension, const QString &outDir,
                                      QString *error, const QStringList &extraArguments = {})
{
#ifdef SONGROVE_GTEST
    if (const auto *info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        const QString name = QString::fromLatin1(info->test_suite_name()) + u'.'
            + QString::fromLatin1(info->name());
        if (!name.contains(QLatin1String("OfficeSuite"))
            && !name.contains(QLatin1String("LibreOffice"))) {
            *error = QStringLiteral(
                         "a test that runs soffice needs \"OfficeSuite\" or \"LibreOffice\" in its "
                         "name, so that CTest runs it alone: ")
                + name;
            return {};
        }
    }
#endif
    const QString soffice = officeSuiteProgram();
    if (soffice.isEmpty()) {
        *error = QStringLiteral("LibreOffice (soffice) is not installed");
        return {};
    }
    const QString output = QDir(outDir).filePath(QFileInfo(file).completeBaseName()
                                                 + QLatin1Char('.') + extension);
    QString log;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTemporaryDir profile;
        QProcess office;
        office.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{QStringLiteral("--headless"),
                              QStringLiteral("-env:UserInstallation=file://") + profile.path()};
        arguments << extraArguments
                  << QStringList{QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                                 outDir, file};
        office.start(soffice, arguments);
        if (!office.waitForFinished(180000)) {
            office.kill();
            office.waitForFinished();
            *error = QStringLiteral("soffice did not finish: ") + office.errorString();
            return {};
        }
        log += QString::fromLocal8Bit(office.readAll());
        const bool died = office.exitStatus() == QProcess::CrashExit || office.exitCode() != 0;
        if (!died)
            break;
        QFile::remove(output);
        if (attempt == 1) {
            *error = QStringLiteral("soffice died twice: ") + log;
            return {};
        }
    }
    if (!QFileInfo::exists(output)) {
        *error = QStringLiteral("soffice wrote nothing: ") + log;
        return {};
    }
    return output;
}

} // namespace songrove::testing
