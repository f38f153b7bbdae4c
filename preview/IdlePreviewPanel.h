#pragma once

#include <QWidget>

class QLabel;

// The panel the preview pane shows while no message is: the program's icon,
// the maker's name, the product title and a line of advice. The labels keep
// their places whatever the pane's size.
class IdlePreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit IdlePreviewPanel(QWidget* parent = nullptr);

    void setTexts();
    QSize sizeHint() const override;  // the template's size

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void showIcon();
    void fitAdvice();

    QLabel* m_icon;
    QLabel* m_companyName;
    QLabel* m_productTitle;
    QLabel* m_advice;
};
