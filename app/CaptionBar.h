#pragma once

#include <QFrame>
#include <QString>

// A one-line bar above the item list showing the item view's caption, left-aligned.
class CaptionBar : public QFrame {
    Q_OBJECT
public:
    explicit CaptionBar(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // Replaces the text; when the old or the new text is empty the bar is redrawn at once.
    // The tooltip shows `toolTip`, or the whole text when that is empty.
    void setText(const QString& text, const QString& toolTip = QString());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
