#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>

class QAction;
class QHBoxLayout;
class QToolButton;

// One group of ribbon buttons with its title underneath.
class RibbonPanel : public QFrame {
    Q_OBJECT
public:
    // `icon` becomes the panel's window icon: it stands for the panel when shown collapsed.
    RibbonPanel(const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    // A 32-pixel picture with the action's text under it; follows the action's state. The first
    // `accessKey` of the text is underlined, and Alt with it presses the button.
    QToolButton* addLargeButton(QAction* action, QChar accessKey);
    // Labels under the pictures, or the pictures alone (the names stay in the tooltips).
    void showLabels(bool shown);

private:
    QHBoxLayout* m_buttons;
    QList<QToolButton*> m_largeButtons;
};
