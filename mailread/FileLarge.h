#pragma once

#include <cstdint>
#include <string>

// Thin wrapper over a file descriptor for exclusive reading of files of any size.
class CFileLarge {
public:
    CFileLarge() = default;
    CFileLarge(const CFileLarge&) = delete;
    CFileLarge& operator=(const CFileLarge&) = delete;
    virtual ~CFileLarge();

    // Opens an existing file for reading, refusing a file another process holds locked.
    bool Open(const std::u16string& path);
    int64_t GetLength();  // -1 when unknown
    int64_t RecordedLength() const { return m_length; }  // the size taken at Open
    // Reads up to `count` bytes (low 32 bits); a short read is not reported.
    bool Read(void* buffer, int64_t count);
    void Close();
    std::u16string GetErrorText() const { return m_errorText; }
    int SetErrorFromSystem();  // stores the text of errno and returns it

private:
    int m_handle = -1;
    std::u16string m_errorText;
    int64_t m_length = 0;
};

// strerror_r's text; "Unknown Error" for a code glibc has no text for.
std::u16string FormatSystemError(int code);
