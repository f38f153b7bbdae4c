#pragma once

#include "tests/support/ShownText.h"

#include <functional>

// Runs the event loop until `done` holds; false if it never did within a minute.
bool pumpUntil(const std::function<bool()>& done);
