#include "app/ViewerApplication.h"

#include "app/AppIcons.h"
#include "app/MainWindow.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ProductInfo.h"
#include "app/SingleInstanceLock.h"

#include <QApplication>
#include <QStyleFactory>

ViewerApplication::ViewerApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_instanceLock = std::make_unique<SingleInstanceLock>(QLatin1String(InstanceName));
}

ViewerApplication::~ViewerApplication()
{
    delete m_mainFrame;
}

bool ViewerApplication::initInstance()
{
    QCoreApplication::setApplicationName(getProductTitle());
    QApplication::setWindowIcon(shellIcon(ShellImage::Application));
    if (m_instanceLock->anotherInstanceRunning()) {
        messageBoxes().showNotice(nullptr, QStringLiteral("Another instance running."), getProductTitle(), false);
        return false;
    }
    m_mainFrame = new MainWindow;
    m_mainFrame->show();
    m_mainFrame->repaint();
    QMetaObject::invokeMethod(m_mainFrame, "onStartup", Qt::QueuedConnection);
    return true;
}

MainWindow* ViewerApplication::mainFrame() const
{
    return m_mainFrame;
}

int ViewerApplication::exitInstance(int exitCode)
{
    delete m_mainFrame;
    return exitCode;
}
