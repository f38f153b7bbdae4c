#pragma once

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QString>

class RibbonCategory;
class QAction;
class QButtonGroup;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QToolButton;

// The frame's ribbon: a top row with the application button, the category
// tabs and, at the right, text-only elements; under it the selected
// category's panels of large buttons.
class RibbonBar : public QFrame {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* parent = nullptr);

    // The button at the top left corner that drops down the main menu.
    QToolButton* setApplicationButton(const QIcon& icon, const QString& toolTip, const QString& description,
                                      QMenu* mainMenu);
    // The category's tab opens it on a click or on Alt with `accessKey`.
    RibbonCategory* addCategory(const QString& name, QChar accessKey);
    // Text-only elements right of the category tabs, in the order added; without an access key,
    // since each repeats a panel's button that has one.
    QToolButton* addTabRowButton(QAction* action);
    // Drops `menu` down aligned to the button's right edge, also on Alt with `accessKey`.
    QToolButton* addTabRowMenuButton(const QString& text, QChar accessKey, QMenu* menu, const QString& toolTip,
                                     const QString& description);

    QToolButton* applicationButton() const { return m_appButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* m_tabRow;
    int m_tabCount = 0;
    QToolButton* m_appButton = nullptr;
    QButtonGroup* m_tabs;
    QStackedWidget* m_categories;
    QHash<QMenu*, QToolButton*> m_rightAlignedMenus;
};
