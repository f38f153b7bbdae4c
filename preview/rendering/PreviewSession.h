#pragma once

#include "preview/mailcomponent/ImportedMessage.h"
#include "preview/rendering/MessageRenderer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The session of the mail component that turns message files into HTML pages: opened once at
// start-up on a new store file in the private temporary folder, closed with the frame.
// Without a component (an empty importer) it cannot be opened and renders nothing.
class PreviewSession : public MessageRenderer {
public:
    // Reads one message file (file-system bytes) for its page; false when it cannot be read as a
    // message. Tests put a scripted one in place of our mail component's.
    using Importer = std::function<bool(const std::string& messagePath, ImportedMessage& message)>;

    explicit PreviewSession(Importer importer = ImportedMessage::import);

    void setImporter(Importer importer);
    // Deletes a file at `storePath` and creates the store file anew. False when there is no
    // component (`errorText` from describeCreateFailure) or the store file cannot be created
    // (`errorText` says so; the session stays open and renders nothing); an empty path changes nothing.
    bool open(const std::u16string& storePath, std::u16string& errorText);
    // Imports the file and writes its HTML body as the page (and as the look's page, when asked
    // for one and the look changes how the body shows).
    bool render(const std::u16string& messagePath, const std::u16string& pagePath,
                std::vector<std::u16string>& attachmentNames, LookPage* lookPage = nullptr) override;
    void close();

    // Named in the text of a failed creation; the product settings provide it.
    void setSupportAddress(std::u16string address) { m_supportAddress = std::move(address); }
    // The text of a failed creation, after the system's text for its cause.
    std::u16string describeCreateFailure(std::u16string_view systemText) const;

    bool hasSession() const { return m_open; }
    bool hasStore() const { return m_loggedOn; }

private:
    static bool createStoreFile(const std::u16string& storePath);
    static bool writePage(const std::u16string& pagePath, const std::u16string& html);
    static void writeLookPage(LookPage& lookPage, const std::u16string& html);

    Importer m_importer;
    std::u16string m_supportAddress;
    bool m_open = false;      // the component is there and the session was opened
    bool m_loggedOn = false;  // the store file was created
};
