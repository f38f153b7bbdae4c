#pragma once

#include <QIconEngine>
#include <QString>

// Draws an icon from an SVG file at whatever size and device pixel ratio is
// asked for, so it stays crisp at 16 and 32 pixels and on high-density screens.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString& svgPath);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QPixmap render(const QSize& size, QIcon::Mode mode, qreal scale) const;

    QString m_svgPath;
};
