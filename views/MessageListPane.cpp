#include "views/MessageListPane.h"

#include "views/MessageFilterModel.h"
#include "views/MessageListView.h"
#include "views/QuickFilterBar.h"

#include <QVBoxLayout>

MessageListPane::MessageListPane(QWidget* parent)
    : QWidget(parent)
    , m_filterBar(new QuickFilterBar(this))
    , m_list(new MessageListView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_list);
    connect(m_filterBar, &QuickFilterBar::filterChanged, this, &MessageListPane::applyFilter);
    connect(m_filterBar, &QuickFilterBar::fieldFocused, m_list->filter(), &MessageFilterModel::foldAhead);
}

void MessageListPane::applyFilter()
{
    MessageFilterModel* filter = m_list->filter();
    filter->setQuery(m_filterBar->query());
    filter->setAttachmentsOnly(m_filterBar->attachmentsOnly());
    filter->setDateRange(m_filterBar->fromDate(), m_filterBar->toDate());
    if (!m_folderName.isEmpty())
        showFolderCaption(m_folderName);
}

void MessageListPane::setCaption(const QString& text)
{
    if (!text.isEmpty())
        m_caption = text;
    emit captionChanged(m_caption);
}

void MessageListPane::showFolderCaption(const QString& nodeText)
{
    m_folderName = nodeText;
    QString count = QString::number(m_list->numberOfRows());
    if (m_list->filter()->isFiltering())
        count += QStringLiteral(" of ") + QString::number(m_list->numberOfAllRows());
    setCaption(nodeText + QStringLiteral(" (Item Count = ") + count + u')');
}
