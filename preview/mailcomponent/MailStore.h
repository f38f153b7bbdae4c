#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <cstdint>
#include <string>

// The store file the session logs on to. It holds the run's messages in
// memory; the file on disk only marks the store. Answers folder 6 (105).
class MailStore : public DispatchObject, public std::enable_shared_from_this<MailStore> {
public:
    // Uses the file at `path` (UTF-8) or, when there is none, creates it.
    bool open(const std::string& path);

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

    void countNewMessage() { ++m_messageCount; }
    std::int64_t messageCount() const { return m_messageCount; }

private:
    std::int64_t m_messageCount = 0;
};
