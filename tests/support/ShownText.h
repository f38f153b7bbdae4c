#pragma once

// For the Qt test programs: what a user reads where a widget shows a text.

#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <ostream>

// Readable QString values in assertion messages (GoogleTest finds PrintTo by its name).
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Qt renders a text as rich text when its format says so, or when the format
// is automatic (tooltips always are) and the text looks like markup.
inline QString textAsShown(const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Texts as messages, file and folder names may carry them: tags that would turn
// bold or load a local image, entities, a document type, runs of spaces and a
// line break.
inline const QStringList kMarkupTexts = {
    QStringLiteral("<b>x</b><img src=/etc/passwd>"),
    QStringLiteral("a &lt; b &amp;amp; c"),
    QStringLiteral("<!DOCTYPE html><p>x</p>"),
    QStringLiteral("  two  spaces\nand <i>a line</i>"),
};
