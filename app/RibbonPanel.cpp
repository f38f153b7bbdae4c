/*
 * Makes one titled group of large buttons, each driven by an action. The panel keeps its buttons
 * in a list so that showLabels, called by the category when its width changes, can switch them all
 * together.
 */
#include "app/RibbonPanel.h"

#include "app/AccessKeys.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLargeImage = 32;
constexpr int kLargeButtonMinWidth = 52;

}  // namespace

RibbonPanel::RibbonPanel(const QString& title, const QIcon& icon, QWidget* parent)
    : QFrame(parent)
    , m_buttons(new QHBoxLayout)
{
    setObjectName(QStringLiteral("RibbonPanel"));
    setWindowIcon(icon);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(2);

    auto* caption = new QLabel(title, this);
    caption->setObjectName(QStringLiteral("RibbonPanelTitle"));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 5, 2);
    layout->setSpacing(1);
    // The stretch factor gives extra height to the buttons, so the caption keeps to the bottom.
    layout->addLayout(m_buttons, 1);
    layout->addWidget(caption);
}

QToolButton* RibbonPanel::addLargeButton(QAction* action, QChar accessKey)
{
    // The button shows the action's icon text; menus keep the action's own text.
    action->setIconText(withAccessKey(action->iconText(), accessKey));
    auto* button = new QToolButton(this);
    // Text, icon, tooltip and enabled state now follow the action, and a click triggers it. The
    // access key sits in the action's icon text, so another button on the same action gets it too
    // unless it strips it, as RibbonBar::addTabRowButton does.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kLargeImage, kLargeImage));
    button->setAutoRaise(true);
    button->setMinimumWidth(kLargeButtonMinWidth);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setFocusPolicy(Qt::NoFocus);
    m_buttons->addWidget(button);
    m_largeButtons.append(button);
    return button;
}

void RibbonPanel::showLabels(bool shown)
{
    for (QToolButton* button : m_largeButtons) {
        button->setToolButtonStyle(shown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        // Without labels the 52-pixel minimum would keep the buttons wide and save little room; 0
        // lets them shrink to the icon.
        button->setMinimumWidth(shown ? kLargeButtonMinWidth : 0);
    }
}
