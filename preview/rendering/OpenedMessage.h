#pragma once

#include "base/PartialMessageFiles.h"
#include "preview/rendering/AttachmentCopies.h"
#include "preview/rendering/AttachmentEntry.h"
#include "preview/rendering/AttachmentFiles.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MessageContent;
struct MessageAttachment;

// The attachments of the message the preview shows, to list, save and open. Loaded on the
// preview thread; afterwards any thread may call it (one at a time reads the message file).
// The private copies it wrote go with it.
class OpenedMessage {
public:
    // Loads `messagePath` and measures its attachments. The files inside a TNEF part (winmail.dat)
    // are listed in its place, followed by the part itself. False (nothing listed) when the file
    // cannot be read as a message or the load was abandoned.
    // `originalPath`, when given, is where the message file lies (messagePath may be a copy): an
    // Apple Mail "N.partial.emlx" there keeps its large attachments in the mailbox's
    // "Attachments/N/<part>/<file name>" beside "Messages/" (base/PartialMessageFiles.h); each
    // such file is listed in place of the empty part it stands in for.
    // `reason`, when given, says why a file could not be opened (missing, or not a regular file).
    bool load(const std::string& messagePath, const std::string& tempFolder, const std::string& originalPath = {},
              std::u16string* reason = nullptr);

    OpenedMessage();
    ~OpenedMessage();

    const std::vector<AttachmentEntry>& attachments() const { return m_attachments; }
    // The message has more parts than are read (MessageContent::kMaxParts): only those are listed.
    bool isPartsCut() const;
    // Whether attachment `index` is a message of its own (message/rfc822, or a name ending in .eml),
    // which the preview shows as a message rather than handing it to another program.
    bool isEnclosedMessage(std::size_t index) const;

    // Saves attachment `index` as `folder`/`name` (a clean name; "" for its listed name).
    SavedFile save(std::size_t index, const std::string& folder, const std::string& name, ExistingFile existing);
    // The private copy of attachment `index`, written on the first call.
    bool privateCopy(std::size_t index, std::string& path, std::string& reason);
    void removePrivateCopies();

private:
    // Where an attachment's bytes come from: a part of the message, or bytes read out of one.
    struct Source {
        std::size_t part = 0;
        bool inMemory = false;
        std::string bytes;
        std::string message;  // when not "": the message a file of `partial` stands beside
        PartialMessageFile partial;
    };

    void addPart(const MessageAttachment& part);
    void addTnefFiles(const MessageAttachment& part);
    void addPartialFile(const std::string& originalPath, const PartialMessageFile& file);
    NewFileWriter writerFor(std::size_t index) const;

    std::mutex m_mutex;
    std::unique_ptr<MessageContent> m_content;
    std::unique_ptr<AttachmentCopies> m_copies;
    std::vector<AttachmentEntry> m_attachments;
    std::vector<Source> m_sources;  // one per attachment
    std::map<std::string, unsigned> m_nextNumbers;  // folder/name saved to -> the next " (n)" to try
};
