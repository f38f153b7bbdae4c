#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class RibbonPanel;
class QHBoxLayout;

// The page of one ribbon tab: its panels from left to right.
class RibbonCategory : public QWidget {
    Q_OBJECT
public:
    explicit RibbonCategory(QWidget* parent = nullptr);

    RibbonPanel* addPanel(const QString& title, const QIcon& icon);

private:
    QHBoxLayout* m_panels;
};
