#include "app/RibbonCategory.h"

#include "app/RibbonPanel.h"

#include <QHBoxLayout>

RibbonCategory::RibbonCategory(QWidget* parent)
    : QWidget(parent)
    , m_panels(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("RibbonCategory"));
    m_panels->setContentsMargins(2, 2, 2, 2);
    m_panels->setSpacing(2);
    m_panels->addStretch(1);
}

RibbonPanel* RibbonCategory::addPanel(const QString& title, const QIcon& icon)
{
    auto* panel = new RibbonPanel(title, icon, this);
    m_panels->insertWidget(m_panels->count() - 1, panel);
    return panel;
}
