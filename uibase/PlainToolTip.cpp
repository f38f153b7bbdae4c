/*
 * Turns text into escaped rich text, leaving Qt no markup to guess.
 */
#include "uibase/PlainToolTip.h"

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
