#pragma once

#include "DispatchError.h"
#include "DispatchObject.h"
#include "ProgIdRegistry.h"

#include <memory>
#include <string>
#include <vector>

// The session of the mail component that turns message files into HTML pages:
// created once at start-up, logged on to a temporary store, closed with the frame.
// Every late-bound call is made singly; a failing call leaves its target empty.
class COutlookSession {
public:
    explicit COutlookSession(ProgIdRegistry& registry = ProgIdRegistry::Global());

    bool Open(const std::u16string& pstPath, std::u16string& errorText);
    bool RenderToHtml(const std::u16string& messagePath, const std::u16string& pagePath,
                      std::vector<std::u16string>& attachmentNames);
    void Close();

    // Named in the text of a failed creation; the product settings provide it.
    void SetSupportAddress(std::u16string address) { m_supportAddress = std::move(address); }
    std::u16string DescribeCreateFailure(const DispatchError& error) const;
    int GetOutlookMajorVersion() const;
    static std::u16string GetAttachmentDisplayName(DispatchObject& attachment);

    const std::u16string& OutlookVersion() const { return m_outlookVersion; }
    bool HasSession() const { return m_session != nullptr; }
    bool HasStore() const { return m_store != nullptr; }
    bool HasItems() const { return m_items != nullptr; }

private:
    bool EnsureItemCollection();
    bool LogOn(const std::u16string& pstPath, std::u16string& errorText);
    void ApplySessionOptions();
    void CollectAttachmentNames(DispatchObject& message, std::vector<std::u16string>& attachmentNames);
    static std::shared_ptr<DispatchObject> GetObject(DispatchObject* owner, DispId id,
                                                     const std::vector<Variant>& args = {});
    static void WritePage(const std::u16string& pagePath, const std::u16string& html);

    ProgIdRegistry& m_registry;
    std::u16string m_supportAddress;
    std::u16string m_outlookVersion;
    std::shared_ptr<DispatchObject> m_session;
    std::shared_ptr<DispatchObject> m_store;
    std::shared_ptr<DispatchObject> m_items;
};
