/*
 * Converts template coordinates to pixels through one DialogUnits and sizes the dialog and its
 * controls with them. The dialog gets the same font the units are measured from, so text and
 * rectangles scale together. Both add methods end in place(), which records positive ids in the
 * map that control() and button() search.
 */
#include "uibase/DialogTemplate.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

DialogTemplate::DialogTemplate(QDialog* dialog, int width, int height)
    : m_dialog(dialog), m_units(dialogFont())
{
    m_dialog->setFont(dialogFont());
    m_dialog->setFixedSize(m_units.X(width), m_units.Y(height));
}

QRect DialogTemplate::rect(int x, int y, int width, int height) const
{
    return m_units.rect(x, y, width, height);
}

int DialogTemplate::rightEdge(int x, int width) const
{
    const QRect area = rect(x, 0, width, 0);
    // QRect::right() would give one pixel less, x + width - 1, hence the sum.
    return area.x() + area.width();
}

QWidget* DialogTemplate::place(int id, QWidget* control, int x, int y, int width, int height)
{
    control->setParent(m_dialog);
    control->setGeometry(rect(x, y, width, height));
    // An id of 0 or less stays unregistered, so control() cannot find it; a repeated id replaces
    // the earlier entry.
    if (id > 0) {
        control->setObjectName(QStringLiteral("control%1").arg(id));
        m_controls[id] = control;
    }
    return control;
}

QPushButton* DialogTemplate::addButton(int id, const QString& text, int x, int y, int width, int height)
{
    // Like a dialog's push buttons elsewhere: a focused button takes the Enter key.
    auto* button = new QPushButton(text, m_dialog);
    button->setAutoDefault(true);
    place(id, button, x, y, width, height);
    return button;
}

QLabel* DialogTemplate::addStatic(int id, int x, int y, int width, int height)
{
    auto* label = new QLabel(m_dialog);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    place(id, label, x, y, width, height);
    return label;
}

QWidget* DialogTemplate::control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QPushButton* DialogTemplate::button(int id) const
{
    return qobject_cast<QPushButton*>(control(id));
}
