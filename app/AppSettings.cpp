#include "app/AppSettings.h"

#include "app/VisualStyles.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

const char kOrganisation[] = "Talvex ZOZ Adizuv 19.12";
const char kApplication[] = "Talvex ZOZ Adizuv";
const char kRecentVisualTheme[] = "RecentVisualTheme";

QString settingsFilePath()
{
    // Built from the environment at each call (QSettings caches its default folders for the process).
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return configFolder + QLatin1Char('/') + QLatin1String(kOrganisation) + QLatin1Char('/') +
           QLatin1String(kApplication) + QLatin1String(".conf");
}

}  // namespace

int readRecentVisualTheme(int fallback)
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    bool isNumber = false;
    const int value = settings.value(QLatin1String(kRecentVisualTheme)).toInt(&isNumber);
    return isNumber && VisualStyles::findByStoredValue(value) ? value : fallback;
}

void writeRecentVisualTheme(int storedValue)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kRecentVisualTheme), storedValue);
}
