#pragma once

#include <QChar>
#include <QString>

// Access keys in button texts, Qt's way: "&" before the letter that Alt presses with.

// The plain `text` with its first `key` (any letter case) marked; a text without that letter
// gets " (&K)". An "&" of the text itself stays a plain "&".
QString withAccessKey(const QString& text, QChar key);
// The text as shown, without its mark.
QString withoutAccessKey(const QString& text);
