/*
 * Builds the ribbon from a row of buttons above a stack of category pages. The row keeps an order
 * that the insert positions rely on: the application button if there is one, the tabs, a stretch,
 * then the right-hand buttons. A button group ties tabs to pages, each tab's id being its page's
 * index in the stack. Menus of right-hand buttons are watched through an event filter, which
 * shifts them as they are shown.
 */
#include "app/RibbonBar.h"

#include "app/AccessKeys.h"
#include "app/RibbonCategory.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* makeTabRowButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, in the list for instance.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

RibbonBar::RibbonBar(QWidget* parent)
    : QFrame(parent)
    , m_tabs(new QButtonGroup(this))
    , m_categories(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("RibbonBar"));
    // The fixed vertical policy holds the bar at its hinted height, so spare window height goes to
    // its neighbours.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* tabRow = new QWidget(this);
    tabRow->setObjectName(QStringLiteral("RibbonTabRow"));
    m_tabRow = new QHBoxLayout(tabRow);
    m_tabRow->setContentsMargins(0, 2, 4, 0);
    m_tabRow->setSpacing(2);
    // Takes up the free width between the tabs and the right-hand buttons; tabs are inserted
    // before it, the others appended after it.
    m_tabRow->addStretch(1);

    m_categories->setObjectName(QStringLiteral("RibbonCategoryArea"));
    m_tabs->setExclusive(true);
    connect(m_tabs, &QButtonGroup::idClicked, m_categories, &QStackedWidget::setCurrentIndex);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabRow);
    layout->addWidget(m_categories);
}

QToolButton* RibbonBar::setApplicationButton(const QIcon& icon, const QString& toolTip, const QString& description,
                                              QMenu* mainMenu)
{
    // Made on the first call; later calls reuse the button and replace only its icon, texts and
    // menu.
    if (!m_appButton) {
        m_appButton = makeTabRowButton(this);
        m_appButton->setObjectName(QStringLiteral("RibbonAppButton"));
        m_appButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_appButton->setPopupMode(QToolButton::InstantPopup);
        m_appButton->setAutoRaise(false);
        m_tabRow->insertWidget(0, m_appButton);
    }
    m_appButton->setIcon(icon);
    m_appButton->setIconSize(QSize(16, 16));
    m_appButton->setToolTip(toolTip);
    m_appButton->setStatusTip(description);
    m_appButton->setMenu(mainMenu);
    return m_appButton;
}

RibbonCategory* RibbonBar::addCategory(const QString& name, QChar accessKey)
{
    auto* category = new RibbonCategory(m_categories);
    const int index = m_categories->addWidget(category);

    auto* tab = makeTabRowButton(this);
    tab->setObjectName(QStringLiteral("RibbonTab"));
    tab->setText(withAccessKey(name, accessKey));
    tab->setCheckable(true);
    // The id must equal the page's index, since the group's idClicked signal hands it straight to
    // setCurrentIndex.
    m_tabs->addButton(tab, index);
    // Counts the widgets left of the stretch: with the application button and two tabs the third
    // tab goes in at 3, without the button at 2.
    const int afterAppButtonAndTabs = (m_appButton ? 1 : 0) + m_tabCount;
    m_tabRow->insertWidget(afterAppButtonAndTabs, tab);
    ++m_tabCount;
    // The stack shows its first page by itself, so only the tab has to be marked to match.
    if (index == 0)
        tab->setChecked(true);
    return category;
}

QToolButton* RibbonBar::addTabRowButton(QAction* action)
{
    auto* button = makeTabRowButton(this);
    button->setDefaultAction(action);
    // A second button with the panel button's key would make Alt with it press neither.
    const auto dropAccessKey = [button, action] { button->setText(withoutAccessKey(action->iconText())); };
    dropAccessKey();
    // A change to the action makes the button take over its icon text again, access key included,
    // so the key is stripped after each change. With the button as context, the connection ends
    // when the button is destroyed.
    connect(action, &QAction::changed, button, dropAccessKey);
    m_tabRow->addWidget(button);
    return button;
}

QToolButton* RibbonBar::addTabRowMenuButton(const QString& text, QChar accessKey, QMenu* menu,
                                             const QString& toolTip, const QString& description)
{
    auto* button = makeTabRowButton(this);
    button->setText(withAccessKey(text, accessKey));
    button->setToolTip(toolTip);
    button->setStatusTip(description);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    // The filter finds the button to align with by its menu, so the entry and the event filter
    // belong together.
    m_rightAlignedMenus.insert(menu, button);
    menu->installEventFilter(this);
    m_tabRow->addWidget(button);
    return button;
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (QToolButton* button = m_rightAlignedMenus.value(menu)) {
            // Only x is changed, y stays where the popup put it: a button whose right edge is at
            // 900 and a menu 200 wide give x = 700. This waits for the Show event because the menu
            // has its final width by then.
            const QPoint buttonBottomRight = button->mapToGlobal(QPoint(button->width(), button->height()));
            menu->move(buttonBottomRight.x() - menu->width(), menu->y());
        }
    }
    return QFrame::eventFilter(watched, event);
}
