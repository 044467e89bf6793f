#include "core/settings/settings.h"

#include <QDir>

namespace songrove {

QString defaultTargetRoot()
{
    return QDir::homePath();
}

const QStringList &textFormatPhrases()
{
    static const QStringList items = {
        QStringLiteral("Hello!"),
        QStringLiteral("Songrove"),
        QStringLiteral("Songrove"),
        QStringLiteral("Made in Earth"),
        QStringLiteral("Made in Russia"),
        QStringLiteral("Made in USSR"),
        QStringLiteral("My karaokes"),
        QStringLiteral("That's all!!!"),
        QStringLiteral("The list of karaoke files"),
    };
    return items;
}

const QStringList &exportList1()
{
    static const QStringList items = {
        QStringLiteral(";-)"),
        QStringLiteral("Advanced music"),
        QStringLiteral("Advanced music"),
        QStringLiteral("Collection"),
        QStringLiteral("Dance"),
        QStringLiteral("Elected"),
        QStringLiteral("Family"),
        QStringLiteral("For body"),
        QStringLiteral("For boyfriend"),
        QStringLiteral("For friends"),
        QStringLiteral("For girlfriend"),
        QStringLiteral("For heart"),
        QStringLiteral("For me!"),
        QStringLiteral("For men"),
        QStringLiteral("For soul"),
        QStringLiteral("For women"),
        QStringLiteral("For You!"),
        QStringLiteral("Foreign songs"),
        QStringLiteral("Gift"),
        QStringLiteral("Love"),
        QStringLiteral("Our songs"),
        QStringLiteral("Pop"),
        QStringLiteral("Real music"),
        QStringLiteral("Rock"),
        QStringLiteral("Rock'n'roll"),
        QStringLiteral("Rules"),
        QStringLiteral("Russia"),
        QStringLiteral("Sentimental music"),
        QStringLiteral("Super"),
        QStringLiteral("Super songs"),
        QStringLiteral("Tehno"),
        QStringLiteral("That's all..."),
        QStringLiteral("The Best of The Best"),
        QStringLiteral("UnReal music"),
    };
    return items;
}

const QStringList &exportList2()
{
    static const QStringList items = {
        QStringLiteral("Best songs"),     QStringLiteral("Cool!!!"),
        QStringLiteral("Hello!"),         QStringLiteral("Made in Earth"),
        QStringLiteral("Made in Russia"), QStringLiteral("Made in USSR"),
        QStringLiteral("My karaoke"),     QStringLiteral("New karaoke"),
        QStringLiteral("That's all!!!"),  QStringLiteral("The list of karaoke files"),
    };
    return items;
}

void applySettingsToCatalogue(const Settings &settings, Catalogue &catalogue)
{
    catalogue.widthMode = settings.general.widthMode;
    catalogue.userWidths = settings.userWidths;
}

void takeCloseWidths(Settings &settings, const Catalogue &catalogue, bool mainWindowVisible)
{
    if (settings.general.widthMode == WidthMode::User && mainWindowVisible)
        settings.userWidths = catalogue.widths;
}

ScanOptions scanOptionsFrom(const Settings &settings)
{
    ScanOptions options;
    options.plentyOfFiles = settings.scan.plentyOfFiles;
    options.formats = settings.formats;
    options.supportAddress = settings.supportAddress;
    options.extraction.karMakerSignature = settings.karMakerSignature;
    options.extraction.makedBySignature = settings.makedBySignature;
    return options;
}

} // namespace songrove
