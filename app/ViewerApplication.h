#pragma once

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class InstanceServer;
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

    // True keeps the program running (the main window is shown and the start-up step queued,
    // which opens `paths`, or the Add dialog without any). With another viewer running, the
    // paths are handed to it; false then, and `handedOver` tells whether it took them.
    bool initInstance(const std::vector<std::u16string>& paths = {}, bool* handedOver = nullptr);
    // The exit code; the main window, if still there, goes first.
    int exitInstance(int exitCode);

    MainWindow* mainFrame() const;

private:
    void listenForPaths();

    std::unique_ptr<SingleInstanceLock> m_instanceLock;
    std::unique_ptr<InstanceServer> m_pathServer;
    QPointer<MainWindow> m_mainFrame;
};
