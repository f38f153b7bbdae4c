#pragma once

#include <QHeaderView>
#include <QStyleOptionViewItem>

// A horizontal header that draws a three-state check box in its first
// section (0 none, 1 all, 2 some checked) and reports clicks on that box.
class CheckBoxHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CheckBoxHeaderView(QWidget* parent = nullptr);

    int checkState() const { return m_checkState; }
    void setCheckState(int state);  // redraws the header
    QRect checkBoxRect() const;     // in the header's coordinates

signals:
    void checkBoxClicked();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStyleOptionViewItem rowCellOption(const QRect& sectionRect) const;
    QRect checkBoxRectIn(const QRect& sectionRect) const;
    bool hitsCheckBox(const QPoint& position) const;

    int m_checkState = 0;
    bool m_pressedOnBox = false;
};
