#include "uibase/InputOutlines.h"

#include "uibase/ColourBlend.h"

#include <QColor>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {

// How much of the text colour the frame takes, the rest being the bar's: the
// looks keep their text readable on the bar, and this share keeps the frame at
// 3:1 or more against it.
constexpr double kTextShare = 0.8;
// Fusion's frame is the window colour darkened by this factor.
constexpr int kFusionFrameShade = 140;

}  // namespace

InputOutlines::InputOutlines(QWidget* owner, std::initializer_list<QWidget*> inputs)
    : QObject(owner)
    , m_owner(owner)
    , m_inputs(inputs)
{
    owner->installEventFilter(this);
    for (QWidget* input : m_inputs)
        input->installEventFilter(this);
    apply();
}

bool InputOutlines::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        apply();
    return QObject::eventFilter(watched, event);
}

// Setting a palette an input already has changes nothing and sends no event, so this ends.
void InputOutlines::apply()
{
    QPalette palette = m_owner->palette();
    const QColor bar = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor frame = blend(bar, text, kTextShare);
    palette.setColor(QPalette::Window, frame.lighter(kFusionFrameShade));
    for (QWidget* input : m_inputs)
        input->setPalette(palette);
}
