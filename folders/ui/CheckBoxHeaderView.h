#pragma once

#include <QHeaderView>
#include <QStyleOptionViewItem>

// A horizontal header that draws a three-state check box in its first
// section (0 none, 1 all, 2 some checked) and reports clicks on that box.
class CCheckBoxHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CCheckBoxHeaderView(QWidget* parent = nullptr);

    int CheckState() const { return m_checkState; }
    void SetCheckState(int state);  // redraws the header
    QRect CheckBoxRect() const;     // in the header's coordinates

signals:
    void checkBoxClicked();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStyleOptionViewItem RowCellOption(const QRect& sectionRect) const;
    QRect CheckBoxRectIn(const QRect& sectionRect) const;
    bool HitsCheckBox(const QPoint& position) const;

    int m_checkState = 0;
    bool m_pressedOnBox = false;
};
