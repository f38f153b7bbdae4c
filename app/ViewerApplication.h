#pragma once

#include <QPointer>

#include <memory>

class MainWindow;
class SingleInstanceLock;

// The application: the single-instance marker, the start-up order, the main
// window and the end of a run. Made once, after the QApplication.
class ViewerApplication {
public:
    static constexpr const char* InstanceName = "TALVEX_EML_VIEWER-82CA-4f81-97C5-006FF4A4E302";

    // Selects the looks' base style and takes the single-instance marker.
    ViewerApplication();
    ~ViewerApplication();
    ViewerApplication(const ViewerApplication&) = delete;
    ViewerApplication& operator=(const ViewerApplication&) = delete;

    // True keeps the program running (the main window is shown and the start-up step queued).
    bool initInstance();
    // The exit code; the main window, if still there, goes first.
    int exitInstance(int exitCode);

    MainWindow* mainFrame() const;

private:
    std::unique_ptr<SingleInstanceLock> m_instanceLock;
    QPointer<MainWindow> m_mainFrame;
};
