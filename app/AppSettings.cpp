#include "AppSettings.h"

#include "VisualStyles.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

const char kOrganisation[] = "Talvex ZOZ Adizuv 19.12";
const char kApplication[] = "Talvex ZOZ Adizuv";
const char kRecentVisualTheme[] = "RecentVisualTheme";

QString SettingsFilePath()
{
    // Built from the environment at each call (QSettings caches its default folders for the process).
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return configFolder + QLatin1Char('/') + QLatin1String(kOrganisation) + QLatin1Char('/') +
           QLatin1String(kApplication) + QLatin1String(".conf");
}

}  // namespace

int ReadRecentVisualTheme(int fallback)
{
    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    bool isNumber = false;
    const int value = settings.value(QLatin1String(kRecentVisualTheme)).toInt(&isNumber);
    return isNumber && CVisualStyles::FindByStoredValue(value) ? value : fallback;
}

void WriteRecentVisualTheme(int storedValue)
{
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kRecentVisualTheme), storedValue);
}
