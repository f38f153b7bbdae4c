/*
 * Lays a tab's panels out from the left and, on each resize, switches all their buttons between
 * labels and bare icons.
 */
#include "app/RibbonCategory.h"

#include "app/RibbonPanel.h"

#include <QHBoxLayout>
#include <QResizeEvent>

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
    // The stretch stays last: with two panels the count is 3, so the new panel goes in at 2.
    m_panels->insertWidget(m_panels->count() - 1, panel);
    m_panelList.append(panel);
    return panel;
}

void RibbonCategory::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Without labels the hint is narrower, so measuring then would bring them back too early.
    if (m_labelsShown)
        m_widthWithLabels = m_panels->sizeHint().width();  // every label in full
    showLabels(event->size().width() >= m_widthWithLabels);
}

void RibbonCategory::showLabels(bool shown)
{
    if (shown == m_labelsShown)
        return;
    m_labelsShown = shown;
    for (RibbonPanel* panel : m_panelList)
        panel->showLabels(shown);
}
