#pragma once

#include "folders/MessageSearchTarget.h"

#include <string>

// The message text a search looks in, read by the preview's GMime parse.
class MessageTextReader : public MessageTextSource {
public:
    bool readMessageText(const std::u16string& path, std::string& text, std::u16string& reason) override;
};
