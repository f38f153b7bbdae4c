#pragma once

#include "preview/dispatch/DispatchError.h"
#include "preview/dispatch/DispatchObject.h"
#include "preview/dispatch/ProgIdRegistry.h"
#include "preview/rendering/MessageRenderer.h"

#include <memory>
#include <string>
#include <vector>

// The session of the mail component that turns message files into HTML pages:
// created once at start-up, logged on to a temporary store, closed with the frame.
// Every late-bound call is made singly; a failing call leaves its target empty.
class PreviewSession : public MessageRenderer {
public:
    explicit PreviewSession(ProgIdRegistry& registry = ProgIdRegistry::global());

    bool open(const std::u16string& pstPath, std::u16string& errorText);
    // Adds a message to the store, imports the file into it and writes its HTML body as the page
    // (and as the look's page, when asked for one and the look changes how the body shows).
    bool render(const std::u16string& messagePath, const std::u16string& pagePath,
                std::vector<std::u16string>& attachmentNames, LookPage* lookPage = nullptr) override;
    void close();

    // Named in the text of a failed creation; the product settings provide it.
    void setSupportAddress(std::u16string address) { m_supportAddress = std::move(address); }
    std::u16string describeCreateFailure(const DispatchError& error) const;
    int componentMajorVersion() const;
    static std::u16string getAttachmentDisplayName(DispatchObject& attachment);

    const std::u16string& componentVersion() const { return m_componentVersion; }
    bool hasSession() const { return m_session != nullptr; }
    bool hasStore() const { return m_store != nullptr; }
    bool hasItems() const { return m_items != nullptr; }

private:
    bool ensureItemCollection();
    bool logOn(const std::u16string& pstPath, std::u16string& errorText);
    void applySessionOptions();
    void collectAttachmentNames(DispatchObject& message, std::vector<std::u16string>& attachmentNames);
    static std::shared_ptr<DispatchObject> getObject(DispatchObject* owner, DispId id,
                                                     const std::vector<Variant>& args = {});
    static bool writePage(const std::u16string& pagePath, const std::u16string& html);
    static void writeLookPage(LookPage& lookPage, const std::u16string& html);

    ProgIdRegistry& m_registry;
    std::u16string m_supportAddress;
    std::u16string m_componentVersion;
    std::shared_ptr<DispatchObject> m_session;
    std::shared_ptr<DispatchObject> m_store;
    std::shared_ptr<DispatchObject> m_items;
};
