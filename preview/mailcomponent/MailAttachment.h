#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <string>

// One attachment: its file name (103) and a second name (104), which this component leaves empty.
class MailAttachment : public DispatchObject {
public:
    explicit MailAttachment(std::u16string fileName) : m_fileName(std::move(fileName)) {}

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    std::u16string m_fileName;
};
