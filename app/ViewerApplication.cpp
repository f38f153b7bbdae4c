/*
 * Decides at start-up whether this process becomes the viewer or passes its paths to one already
 * running, then owns the main window until the end. The constructor takes the lock, so
 * initInstance can ask it before a window or socket exists. A process that gets past that check
 * listens on the socket for paths from later starts. exitInstance and the destructor both tear
 * down, the server before the window.
 */
#include "app/ViewerApplication.h"

#include "app/AppIcons.h"
#include "app/InstanceHandOver.h"
#include "app/InstanceServer.h"
#include "app/MainWindow.h"
#include "app/SingleInstanceLock.h"
#include "base/PeerUser.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ProductInfo.h"

#include <QApplication>
#include <QStyleFactory>

ViewerApplication::ViewerApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_instanceLock = std::make_unique<SingleInstanceLock>(QLatin1String(InstanceName));
}

ViewerApplication::~ViewerApplication()
{
    // The server's callback reaches into the window, so it goes first. After exitInstance both
    // pointers are already null and this does nothing more.
    m_pathServer.reset();
    delete m_mainFrame;
}

namespace {

QString pathSocketName()
{
    return SingleInstanceLock::lockFolder() + QLatin1Char('/') + QLatin1String(ViewerApplication::InstanceName) +
           QLatin1String(".socket");
}

}  // namespace

bool ViewerApplication::initInstance(const std::vector<std::u16string>& paths, bool* handedOver)
{
    QCoreApplication::setApplicationName(getProductTitle());
    QApplication::setWindowIcon(shellIcon(ShellImage::Application));
    if (m_instanceLock->anotherInstanceRunning()) {
        // Without paths nothing is sent, so a bare second start shows the notice.
        const bool taken = !paths.empty() && InstanceHandOver::send(pathSocketName(), currentUserId(), paths);
        if (handedOver)
            *handedOver = taken;
        if (!taken)
            messageBoxes().showNotice(nullptr, QStringLiteral("Another instance running."), getProductTitle(), false);
        return false;
    }
    m_mainFrame = new MainWindow;
    m_mainFrame->setStartupPaths(paths);
    listenForPaths();
    m_mainFrame->show();
    m_mainFrame->repaint();
    // Queued, so onStartup waits for the event loop, after the window is shown and painted.
    QMetaObject::invokeMethod(m_mainFrame, "onStartup", Qt::QueuedConnection);
    return true;
}

MainWindow* ViewerApplication::mainFrame() const
{
    return m_mainFrame;
}

// Paths from a later start open in the main window, which comes to the front.
void ViewerApplication::listenForPaths()
{
    m_pathServer = std::make_unique<InstanceServer>(
        pathSocketName(), currentUserId(), [this](std::vector<std::u16string> paths, std::size_t leftOut) {
            if (!m_mainFrame)
                return;
            m_mainFrame->bringToFront();
            m_mainFrame->openPaths(paths, leftOut);
        });
    m_pathServer->listen();
}

int ViewerApplication::exitInstance(int exitCode)
{
    m_pathServer.reset();
    delete m_mainFrame;
    return exitCode;
}
