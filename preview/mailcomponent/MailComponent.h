#pragma once

#include <string>

class ProgIdRegistry;

// Our mail component: registration of its session object under the ProgID the preview creates.

inline constexpr char16_t kMailComponentProgId[] = u"Redemption.RDOSession";
inline constexpr char kMailComponentVersion[] = "19.12.0";

void RegisterMailComponent(ProgIdRegistry& registry);
