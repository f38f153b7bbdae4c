#include "views/MessageListPane.h"

#include "views/MessageListView.h"

#include <QVBoxLayout>

MessageListPane::MessageListPane(QWidget* parent)
    : QWidget(parent)
    , m_list(new MessageListView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list);
}

void MessageListPane::setCaption(const QString& text)
{
    if (!text.isEmpty())
        m_caption = text;
    emit captionChanged(m_caption);
}

void MessageListPane::showFolderCaption(const QString& nodeText)
{
    setCaption(nodeText + QStringLiteral(" (Item Count = ") + QString::number(m_list->numberOfRows()) + u')');
}
