/*
 * Builds a fixed-size dialog from positions given in dialog units, which are converted to pixels
 * for the dialog font. Controls are placed through one routine that also files them under their
 * number, so that they can be looked up later.
 */
#include "DialogTemplate.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

CDialogTemplate::CDialogTemplate(QDialog* dialog, int width, int height)
    : m_dialog(dialog), m_units(DialogFont())
{
    // The same font is behind the unit conversion, so text and control sizes fit together.
    m_dialog->setFont(DialogFont());
    m_dialog->setFixedSize(m_units.X(width), m_units.Y(height));
}

QRect CDialogTemplate::Rect(int x, int y, int width, int height) const
{
    return m_units.Rect(x, y, width, height);
}

int CDialogTemplate::RightEdge(int x, int width) const
{
    const QRect rect = Rect(x, 0, width, 0);
    // QRect::right() would be one pixel less: x 10 and width 100 give 110 here, but 109 there.
    return rect.x() + rect.width();
}

QWidget* CDialogTemplate::Place(int id, QWidget* control, int x, int y, int width, int height)
{
    // Hands ownership to the dialog, so a caller may create the control without a parent.
    control->setParent(m_dialog);
    control->setGeometry(Rect(x, y, width, height));
    // A control with number 0 or below is placed but cannot be looked up; a repeated number
    // replaces the earlier entry.
    if (id > 0) {
        control->setObjectName(QStringLiteral("control%1").arg(id));
        m_controls[id] = control;
    }
    return control;
}

QPushButton* CDialogTemplate::AddButton(int id, const QString& text, int x, int y, int width, int height)
{
    // Like a dialog's push buttons elsewhere: a focused button takes the Enter key.
    auto* button = new QPushButton(text, m_dialog);
    button->setAutoDefault(true);
    Place(id, button, x, y, width, height);
    return button;
}

QLabel* CDialogTemplate::AddStatic(int id, int x, int y, int width, int height)
{
    auto* label = new QLabel(m_dialog);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    Place(id, label, x, y, width, height);
    return label;
}

QWidget* CDialogTemplate::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QPushButton* CDialogTemplate::Button(int id) const
{
    // Gives null both for an unknown number and for a control that is not a push button.
    return qobject_cast<QPushButton*>(Control(id));
}
