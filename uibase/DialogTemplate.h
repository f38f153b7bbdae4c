#pragma once

#include "uibase/DialogUnits.h"

#include <QRect>
#include <QString>

#include <map>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Lays out a dialog from its template: the dialog font, a fixed client size
// and every control's rectangle in dialog units. Controls are found again by
// their template id.
class DialogTemplate {
public:
    DialogTemplate(QDialog* dialog, int width, int height);

    QRect rect(int x, int y, int width, int height) const;
    // The x coordinate of the right edge of a template rectangle.
    int rightEdge(int x, int width) const;

    QWidget* place(int id, QWidget* control, int x, int y, int width, int height);
    QPushButton* addButton(int id, const QString& text, int x, int y, int width, int height);
    QLabel* addStatic(int id, int x, int y, int width, int height);

    QWidget* control(int id) const;
    QPushButton* button(int id) const;

private:
    QDialog* m_dialog;
    DialogUnits m_units;
    std::map<int, QWidget*> m_controls;
};
