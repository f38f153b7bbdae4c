#include "app/AppSettings.h"

#include "app/CharsetChoices.h"
#include "app/VisualStyles.h"
#include "mailread/AnsiCodePage.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

const char kOrganisation[] = "Talvex ZOZ Adizuv 19.12";
const char kApplication[] = "Talvex ZOZ Adizuv";
const char kRecentVisualTheme[] = "RecentVisualTheme";
const char kTextWithoutCharset[] = "TextWithoutCharset";
const char kAutomatic[] = "auto";
const char kLastSaveFolder[] = "LastSaveFolder";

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

unsigned readTextWithoutCharset(unsigned fallback)
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    const QString value = settings.value(QLatin1String(kTextWithoutCharset)).toString();
    if (value == QLatin1String(kAutomatic))
        return AnsiCodePage::kAutomatic;
    bool isNumber = false;
    const unsigned codePage = value.toUInt(&isNumber);
    return isNumber && codePage != AnsiCodePage::kAutomatic && isCharsetChoice(codePage) ? codePage : fallback;
}

void writeTextWithoutCharset(unsigned codePage)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kTextWithoutCharset), codePage == AnsiCodePage::kAutomatic
                                                              ? QString::fromLatin1(kAutomatic)
                                                              : QString::number(codePage));
}

QString readLastSaveFolder()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    return settings.value(QLatin1String(kLastSaveFolder)).toString();
}

void writeLastSaveFolder(const QString& folder)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kLastSaveFolder), folder);
}
