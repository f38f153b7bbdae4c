/*
 * Shows a count of blocked items beside a button, and turns a click into loadRequested. The bar
 * loads nothing and doesn't change on a click: it stays as it is until setBlockedCount is called
 * again. That call sets both the wording and the visibility.
 */
#include "preview/RemoteContentBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RemoteContentBar::RemoteContentBar(QWidget* parent)
    : QFrame(parent)
    , m_text(new QLabel(this))
    , m_loadButton(new QPushButton(QStringLiteral("Load for this message"), this))
{
    setObjectName(QStringLiteral("remoteContentBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    // One line high however tall the pane: the page below takes the room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setForegroundRole(QPalette::ToolTipText);
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_text->setTextFormat(Qt::PlainText);
    m_loadButton->setObjectName(QStringLiteral("loadRemoteContent"));
    m_loadButton->setToolTip(QStringLiteral("Loads the pictures and other remote items of this message; "
                                            "the next message is blocked again."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_text);
    layout->addWidget(m_loadButton);
    // The stretch takes the spare width, keeping the label and button together at the left.
    layout->addStretch();
    connect(m_loadButton, &QPushButton::clicked, this, &RemoteContentBar::loadRequested);
    // An explicit hide also keeps the bar hidden when its parent is first shown.
    hide();
}

void RemoteContentBar::setBlockedCount(int count)
{
    m_text->setText(count == 1 ? QStringLiteral("Remote content blocked: 1 item.")
                               : QStringLiteral("Remote content blocked: %1 items.").arg(count));
    // At 0 the label still gets its "0 items" text, but the bar is hidden.
    setVisible(count > 0);
}

QString RemoteContentBar::text() const
{
    return m_text->text();
}
