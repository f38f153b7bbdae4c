#pragma once

#include "preview/mailcomponent/TnefReader.h"

#include <string>
#include <vector>

// Lets the readers of one preview share what a TNEF part holds. A preview reads the same
// winmail.dat for the body (when the message has none of its own) and for the files inside;
// while an object of this class lives on a thread, TnefReader::read there parses each distinct
// part once and hands out copies of that result. What it kept goes with the object.
class TnefReadCache {
public:
    TnefReadCache();
    ~TnefReadCache();
    TnefReadCache(const TnefReadCache&) = delete;
    TnefReadCache& operator=(const TnefReadCache&) = delete;

    // What was read of exactly these bytes on this thread, or null (also without a live cache).
    static const TnefReader::Content* find(const std::string& tnefBytes);
    // Keeps `content` for these bytes when a cache lives on this thread.
    static void keep(const std::string& tnefBytes, const TnefReader::Content& content);

private:
    struct Entry {
        std::string tnefBytes;
        TnefReader::Content content;
    };

    std::vector<Entry> m_entries;  // a message rarely has more than one TNEF part
    TnefReadCache* m_previous;
};
