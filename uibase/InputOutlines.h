#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class QWidget;

// Keeps the frames of a bar's check boxes and text fields visible in every
// look: Fusion draws both in a darker shade of the window colour, which all
// but vanishes on a dark look and stays faint on a light one. Each input gets
// its owner's palette with a window colour whose shade stands out from the
// bar, again whenever either palette changes (a new look, or a style sheet
// that resets the input's palette).
class InputOutlines : public QObject {
    Q_OBJECT
public:
    InputOutlines(QWidget* owner, std::initializer_list<QWidget*> inputs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QWidget* m_owner;
    std::vector<QWidget*> m_inputs;
};
