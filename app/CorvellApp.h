#pragma once

#include <QPointer>

#include <memory>

class CMainFrame;
class CSingleInstanceLock;

// The application: the single-instance marker, the start-up order, the main
// window and the end of a run. Made once, after the QApplication.
class CCorvellApp {
public:
    static constexpr const char* InstanceName = "TALVEX_EML_VIEWER-82CA-4f81-97C5-006FF4A4E302";

    // Selects the looks' base style and takes the single-instance marker.
    CCorvellApp();
    ~CCorvellApp();
    CCorvellApp(const CCorvellApp&) = delete;
    CCorvellApp& operator=(const CCorvellApp&) = delete;

    // True keeps the program running (the main window is shown and the start-up step queued).
    bool InitInstance();
    // The exit code; the main window, if still there, goes first.
    int ExitInstance(int exitCode);

    CMainFrame* MainFrame() const;

private:
    std::unique_ptr<CSingleInstanceLock> m_instanceLock;
    QPointer<CMainFrame> m_pMainFrame;
};
