#pragma once

#include <cstdint>
#include <string>

// Thin wrapper over a file descriptor for exclusive reading of files of any size.
class LargeFileReader {
public:
    LargeFileReader() = default;
    LargeFileReader(const LargeFileReader&) = delete;
    LargeFileReader& operator=(const LargeFileReader&) = delete;
    virtual ~LargeFileReader();

    // Opens an existing file for reading, refusing a file another process holds locked.
    bool open(const std::u16string& path);
    int64_t getLength();  // -1 when unknown
    int64_t recordedLength() const { return m_length; }  // the size taken at open
    // The size taken at open, or the file's length now when that was 0 (a file still being written).
    int64_t lengthToRead();
    // Reads up to `count` bytes (low 32 bits); a short read is not reported.
    bool read(void* buffer, int64_t count);
    void close();
    std::u16string getErrorText() const { return m_errorText; }
    int setErrorFromSystem();  // stores the text of errno and returns it

private:
    int m_handle = -1;
    std::u16string m_errorText;
    int64_t m_length = 0;
};

// strerror_r's text; "Unknown Error" for a code glibc has no text for.
std::u16string formatSystemError(int code);
