/*
 * Gives the use cases their common base: random numbers, the clock, the settings files, the
 * activation step and the close question. A generator, clock or settings path in the options
 * replaces the system's. Activation goes from activate() to the front end's step or straight to
 * rebuildTable(), whose view of the catalogue's rows later decides the close question.
 */
#include "core/app/songrove_app.h"

#include "core/settings/formats_file.h"
#include "core/settings/settings_file.h"

#include <QRandomGenerator>

namespace songrove::app {

SongroveApp::SongroveApp() : SongroveApp(Options{}) {}

SongroveApp::SongroveApp(Options options) : m_options(std::move(options))
{
    // The parameter has been moved from by now, so the path is read from m_options.
    m_settingsPath = m_options.settingsPath.isEmpty() ? settingsfile::settingsFilePath()
                                                      : m_options.settingsPath;
}

int SongroveApp::random(int bound) const
{
    // This check comes first, so a supplied generator never sees a bound below 1.
    if (bound <= 0)
        return 0;
    if (m_options.random)
        return m_options.random(bound);
    return int(QRandomGenerator::global()->bounded(bound));
}

QDateTime SongroveApp::now() const
{
    return m_options.now ? m_options.now() : QDateTime::currentDateTime();
}

std::optional<Message> SongroveApp::loadSettingsOnce()
{
    if (m_settingsLoaded)
        return std::nullopt;
    // Set before reading, so a failed load is not tried again.
    m_settingsLoaded = true;
    const settingsfile::ReadResult read = settingsfile::loadSettings(m_settingsPath, m_settings);
    m_settings = read.settings;
    // Runs after m_settings is assigned, because the formats just read are its starting values. If
    // both files give a message, only the first is returned.
    const formatsfile::LoadResult formats = formatsfile::loadFormats(
        formatsfile::formatsFilePath(m_settingsPath), m_settings.formats);
    m_settings.formats = formats.options;
    if (read.message)
        return Message{MessageKind::Error, read.message->text};
    if (formats.message)
        return Message{MessageKind::Error, formats.message->text};
    return std::nullopt;
}

std::optional<Message> SongroveApp::saveSettings()
{
    auto failure = settingsfile::saveSettings(m_settingsPath, m_settings, now());
    // formats.conf is written only once prop.dat was saved.
    if (!failure)
        failure = formatsfile::saveFormats(formatsfile::formatsFilePath(m_settingsPath),
                                           m_settings.formats);
    if (failure)
        return Message{MessageKind::Error, failure->text};
    return std::nullopt;
}

void SongroveApp::activate()
{
    if (m_activationStep)
        m_activationStep();
    else
        rebuildTable();
}

void SongroveApp::rebuildTable()
{
    if (m_catalogue.skipReload)
        m_catalogue.skipReload = false;
    else
        m_catalogue.RefreshTable();
    m_tableShown = m_catalogue.rowCount() > 0;
}

void SongroveApp::measureColumns(TextMeasure &measure)
{
    m_catalogue.applyWidthsAndRecordWidest(measure);
}

void SongroveApp::measureColumns(const MeasureText &measure)
{
    m_catalogue.applyWidthsAndRecordWidest(measure);
}

bool SongroveApp::mayCloseWithoutAsking()
{
    if (!m_tableShown) {
        m_catalogue.modified = false;
        return true;
    }
    return !m_catalogue.modified;
}

} // namespace songrove::app
