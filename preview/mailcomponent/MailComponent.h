#pragma once

#include <string>

class ProgIdRegistry;

// Our mail component: registration of its session object under the ProgID the preview creates
// (mailsession::kProgId).

inline constexpr char kMailComponentVersion[] = "19.12.0";

void registerMailComponent(ProgIdRegistry& registry);
