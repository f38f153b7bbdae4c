#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class RibbonPanel;
class QHBoxLayout;
class QResizeEvent;

// The page of one ribbon tab: its panels from left to right. When the window is
// too narrow for every button's label, the buttons show their icons only (their
// names stay in the tooltips) rather than labels cut short or run together.
class RibbonCategory : public QWidget {
    Q_OBJECT
public:
    explicit RibbonCategory(QWidget* parent = nullptr);

    RibbonPanel* addPanel(const QString& title, const QIcon& icon);
    bool showsLabels() const { return m_labelsShown; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLabels(bool shown);

    QHBoxLayout* m_panels;
    QList<RibbonPanel*> m_panelList;
    bool m_labelsShown = true;
    int m_widthWithLabels = 0;  // measured while the labels show
};
