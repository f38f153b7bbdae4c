#pragma once

#include <QColor>

// The colour `shareOfTo` of the way from `from` to `to` (0: from, 1: to), channel by channel.
QColor blend(const QColor& from, const QColor& to, double shareOfTo);
