#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class CRibbonPanel;
class QHBoxLayout;

// The page of one ribbon tab: its panels from left to right.
class CRibbonCategory : public QWidget {
    Q_OBJECT
public:
    explicit CRibbonCategory(QWidget* parent = nullptr);

    CRibbonPanel* AddPanel(const QString& title, const QIcon& icon);

private:
    QHBoxLayout* m_panels;
};
