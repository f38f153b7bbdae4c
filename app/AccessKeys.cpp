/*
 * Converts button texts to and from the form in which Qt reads "&" as an access key mark.
 */
#include "app/AccessKeys.h"

QString withAccessKey(const QString& text, QChar key)
{
    // Doubled before the search, which steps over each pair: "R&D" with key D becomes "R&&D" and
    // then "R&&&D".
    QString marked = QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == QLatin1Char('&'))
            ++i;  // the text's own "&", written "&&"
        else if (marked[i].toCaseFolded() == key.toCaseFolded())
            return marked.insert(i, QLatin1Char('&'));
    }
    return marked + QStringLiteral(" (&") + key.toUpper() + QLatin1Char(')');
}

QString withoutAccessKey(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A single "&" at the very end marks nothing and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;  // "&&" is one "&"; "&x" is "x"
        shown += text[i];
    }
    return shown;
}
