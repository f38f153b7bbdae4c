#pragma once

// An open folder's descriptor, owned: closed when the handle goes. A search
// keeps one for a folder whose subfolders are opened relative to it because
// their full paths are too long to open.
class CFolderHandle {
public:
    CFolderHandle() = default;
    explicit CFolderHandle(int descriptor) : m_descriptor(descriptor) {}
    ~CFolderHandle();
    CFolderHandle(CFolderHandle&& other) noexcept;
    CFolderHandle& operator=(CFolderHandle&& other) noexcept;
    CFolderHandle(const CFolderHandle&) = delete;
    CFolderHandle& operator=(const CFolderHandle&) = delete;

    bool IsOpen() const { return m_descriptor >= 0; }
    int Descriptor() const { return m_descriptor; }

private:
    int m_descriptor = -1;
};
