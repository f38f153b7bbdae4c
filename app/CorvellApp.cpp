/*
 * Runs the application's start and end. The constructor sets the style and creates the instance
 * lock, InitInstance either turns a second run away or shows the main window, and ExitInstance
 * deletes that window.
 */
#include "CorvellApp.h"

#include "AppIcons.h"
#include "MainFrame.h"
#include "MessageBoxes.h"
#include "ProductInfo.h"
#include "SingleInstanceLock.h"

#include <QApplication>
#include <QStyleFactory>

CCorvellApp::CCorvellApp()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_instanceLock = std::make_unique<CSingleInstanceLock>(QLatin1String(InstanceName));
}

CCorvellApp::~CCorvellApp()
{
    // A QPointer turns null when its object is destroyed, so this does nothing after ExitInstance.
    delete m_pMainFrame;
}

bool CCorvellApp::InitInstance()
{
    QCoreApplication::setApplicationName(GetProductTitle());
    QApplication::setWindowIcon(ShellIcon(ShellImage::Application));
    if (m_instanceLock->AnotherInstanceRunning()) {
        MessageBoxes().ShowNotice(nullptr, QStringLiteral("Another instance running."), GetProductTitle(), false);
        return false;
    }
    m_pMainFrame = new CMainFrame;
    m_pMainFrame->show();
    m_pMainFrame->repaint();
    // Queued, so the start-up step waits for the event loop and the window is painted before it
    // begins.
    QMetaObject::invokeMethod(m_pMainFrame, "OnStartup", Qt::QueuedConnection);
    return true;
}

CMainFrame* CCorvellApp::MainFrame() const
{
    return m_pMainFrame;
}

int CCorvellApp::ExitInstance(int exitCode)
{
    delete m_pMainFrame;
    return exitCode;
}
