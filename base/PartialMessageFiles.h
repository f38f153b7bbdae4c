#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Apple Mail keeps the large attachments of a message it has not stored whole, "N.partial.emlx"
// in a mailbox's "Messages" folder, as files of their own in the mailbox's
// "Attachments/N/<part>/<file name>", where <part> is the MIME part the file stands in for
// (IMAP numbering: "2", "1.2"). The message keeps an empty part in that place.
// Nothing is followed through a link: the folders are opened one below the other relative to
// the mailbox folder without following links, and only regular files count.
struct PartialMessageFile {
    std::string part;  // the part folder's name
    std::string name;  // the file's name
    std::uint64_t size = 0;
};

// The files of the message at `messagePath`, sorted by part, then name; none when its name is
// not digits followed by ".partial.emlx" or when it has no such folder.
std::vector<PartialMessageFile> partialMessageFiles(const std::string& messagePath);

// Opens `file` of that message for reading, as it was listed; -1 with errno set when it is no
// longer a regular file there.
int openPartialMessageFile(const std::string& messagePath, const PartialMessageFile& file);

// Takes the files that stand in for part `partNumber` out of `files`, in their order.
std::vector<PartialMessageFile> takePartFiles(std::vector<PartialMessageFile>& files, std::string_view partNumber);
