/*
 * Reads and writes the viewer's per-user settings in one INI file. Each call works on a
 * short-lived QSettings object for that file, so no state is kept here between calls, and a
 * writer's changes are saved at the latest when its object is destroyed. Several readers check
 * what they find and fall back when it is missing or out of range. Folder lists share one array
 * format, and the on/off settings share one pair of helpers.
 */
#include "app/AppSettings.h"

#include "app/CharsetChoices.h"
#include "app/RecentFolders.h"
#include "base/NativePath.h"
#include "app/VisualStyles.h"
#include "app/WindowLayout.h"
#include "mailread/AnsiCodePage.h"
#include "preview/web/PreviewZoom.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

// Both names are part of the settings file's path, so changing either one leaves the settings
// saved so far behind.
const char kOrganisation[] = "Talvex ZOZ Adizuv 19.12";
const char kApplication[] = "Talvex ZOZ Adizuv";
// The keys from here on are names inside users' files: a renamed key no longer finds the value
// saved under the old name.
const char kRecentVisualTheme[] = "RecentVisualTheme";
const char kTextWithoutCharset[] = "TextWithoutCharset";
// A stored value, not a key: it takes the place of a code page number under "TextWithoutCharset".
const char kAutomatic[] = "auto";
const char kLastSaveFolder[] = "LastSaveFolder";
const char kRecentFolders[] = "RecentFolders";
const char kPreviewZoom[] = "PreviewZoom";
const char kOpenFolders[] = "OpenFolders";
const char kSelectedFolder[] = "SelectedFolder";
const char kReopenFolders[] = "ReopenFolders";
const char kOpenHomePageOnClose[] = "OpenHomePageOnClose";
const char kPath[] = "Path";
const char kHierarchy[] = "Hierarchy";
const char kWindowGeometry[] = "WindowGeometry";
const char kWindowState[] = "WindowState";
const char kItemListHeader[] = "ItemListHeader";
const char kItemListColumns[] = "ItemListColumns";
const char kPreviewShare[] = "PreviewShare";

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
    // A missing key or a text leaves isNumber false, and a number must still be in the style
    // table, so a value the table does not know cannot reach the caller.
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
    // Read as text because the key holds either a word or a number.
    const QString value = settings.value(QLatin1String(kTextWithoutCharset)).toString();
    if (value == QLatin1String(kAutomatic))
        return AnsiCodePage::kAutomatic;
    bool isNumber = false;
    const unsigned codePage = value.toUInt(&isNumber);
    // Automatic is itself one of the choices, so isCharsetChoice alone would accept its number;
    // here only the word "auto" selects it. A stored 1252 is returned, while 65001 is not among
    // the choices and gives the fallback.
    return isNumber && codePage != AnsiCodePage::kAutomatic && isCharsetChoice(codePage) ? codePage : fallback;
}

void writeTextWithoutCharset(unsigned codePage)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // Writing the word keeps the file independent of the number behind the constant.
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

namespace {

// The QByteArray constructor copies the bytes, so the result outlives the local string.
QByteArray storedBytes(const std::u16string& text)
{
    const std::string bytes = pathToNative(text);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::u16string fromStoredBytes(const QByteArray& bytes)
{
    // The length is passed along, so the bytes need no terminating zero.
    return pathFromNative(std::string_view(bytes.constData(), bytes.size()));
}

// Keeps the stored order. The array calls change the current group of `settings`, which is why it
// is not const, and endArray has to run before the caller reads another key from the same object.
std::vector<RecentFolder> readFolderArray(QSettings& settings, const char* key)
{
    std::vector<RecentFolder> folders;
    const int count = settings.beginReadArray(QLatin1String(key));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QByteArray path = settings.value(QLatin1String(kPath)).toByteArray();
        const QByteArray hierarchy = settings.value(QLatin1String(kHierarchy)).toByteArray();
        // An entry without a path names no folder, so the result can be shorter than the stored
        // count.
        if (!path.isEmpty())
            folders.push_back({fromStoredBytes(path), fromStoredBytes(hierarchy)});
    }
    settings.endArray();
    return folders;
}

// Stored as bytes (the lossless form of NativePath), so names that are not UTF-8 come back unchanged.
void writeFolderArray(QSettings& settings, const char* key, const std::vector<RecentFolder>& folders)
{
    // Writing an array replaces only the entries it reaches: when five folders shrink to two, the
    // old entries three to five would stay in the file without this.
    settings.remove(QLatin1String(key));
    settings.beginWriteArray(QLatin1String(key), static_cast<int>(folders.size()));
    for (int i = 0; i < static_cast<int>(folders.size()); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QLatin1String(kPath), storedBytes(folders[i].path));
        settings.setValue(QLatin1String(kHierarchy), storedBytes(folders[i].hierarchy));
    }
    settings.endArray();
}

// A switch that is on unless "false" is stored.
bool readSwitch(const char* key)
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // The default covers a missing key. A QVariant holding text also converts "0" and an empty
    // text to false.
    return settings.value(QLatin1String(key), true).toBool();
}

void writeSwitch(const char* key, bool on)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(key), on);
}

}  // namespace

std::vector<RecentFolder> readRecentFolders()
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    return readFolderArray(settings, kRecentFolders);
}

void writeRecentFolders(const std::vector<RecentFolder>& folders)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    writeFolderArray(settings, kRecentFolders, folders);
}

OpenFolders readOpenFolders()
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // A braced list is evaluated from left to right, so the array has been closed again before the
    // selected folder is read from the top level.
    return {readFolderArray(settings, kOpenFolders), fromStoredBytes(settings.value(QLatin1String(kSelectedFolder)).toByteArray())};
}

void writeOpenFolders(const OpenFolders& open)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    writeFolderArray(settings, kOpenFolders, open.folders);
    // The array is closed by now, so this key lands beside it and not inside it.
    settings.setValue(QLatin1String(kSelectedFolder), storedBytes(open.selected));
}

bool readReopenFolders()
{
    return readSwitch(kReopenFolders);
}

void writeReopenFolders(bool on)
{
    writeSwitch(kReopenFolders, on);
}

bool readOpenHomePageOnClose()
{
    return readSwitch(kOpenHomePageOnClose);
}

void writeOpenHomePageOnClose(bool on)
{
    writeSwitch(kOpenHomePageOnClose, on);
}

WindowLayout readWindowLayout()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    WindowLayout layout;
    // Missing keys give empty byte arrays and a column count of 0, so a first run yields an empty
    // layout without special handling.
    layout.geometry = settings.value(QLatin1String(kWindowGeometry)).toByteArray();
    layout.dockState = settings.value(QLatin1String(kWindowState)).toByteArray();
    layout.listHeader = settings.value(QLatin1String(kItemListHeader)).toByteArray();
    layout.listColumns = settings.value(QLatin1String(kItemListColumns)).toInt();
    bool isNumber = false;
    // A missing key or a text leaves isNumber false, and NaN fails both comparisons, so they end
    // as 0.0 too.
    const double share = settings.value(QLatin1String(kPreviewShare)).toDouble(&isNumber);
    // A share outside (0, 1) would hide the list or the pane: such a value is not used.
    layout.previewShare = isNumber && share > 0.0 && share < 1.0 ? share : 0.0;
    return layout;
}

void writeWindowLayout(const WindowLayout& layout)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(kWindowGeometry), layout.geometry);
    settings.setValue(QLatin1String(kWindowState), layout.dockState);
    settings.setValue(QLatin1String(kItemListHeader), layout.listHeader);
    settings.setValue(QLatin1String(kItemListColumns), layout.listColumns);
    // Written unchecked; the range is tested when the share is read back.
    settings.setValue(QLatin1String(kPreviewShare), layout.previewShare);
}

double readPreviewZoom()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    bool isNumber = false;
    const int percent = settings.value(QLatin1String(kPreviewZoom)).toInt(&isNumber);
    // The file holds whole percents: 125 becomes 1.25, which validZoom then holds within the
    // allowed levels.
    return isNumber ? validZoom(percent / 100.0) : 1.0;
}

void writePreviewZoom(double factor)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // Rounded because a product can fall just short: 1.15 * 100 is slightly below 115 in binary
    // and would be cut to 114.
    settings.setValue(QLatin1String(kPreviewZoom), qRound(factor * 100));
}
