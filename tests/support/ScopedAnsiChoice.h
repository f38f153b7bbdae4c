#pragma once

#include "mailread/AnsiCodePage.h"

// The setting "Text without a character set" for one test; Western again afterwards.
class ScopedAnsiChoice {
public:
    explicit ScopedAnsiChoice(unsigned codePage) { AnsiCodePage::setChoice(codePage); }
    ~ScopedAnsiChoice() { AnsiCodePage::setChoice(AnsiCodePage::kWestern); }
    ScopedAnsiChoice(const ScopedAnsiChoice&) = delete;
    ScopedAnsiChoice& operator=(const ScopedAnsiChoice&) = delete;
};
