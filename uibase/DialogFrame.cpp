#include "uibase/DialogFrame.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Room beside the caption for the window manager's icon and close button.
constexpr int kTitleBarButtonsWidth = 96;

}  // namespace

Qt::WindowFlags dialogWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

void fitCaption(QMessageBox& box)
{
    // The title bar's font is the window manager's; the application's is the closest known.
    const int wanted = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) + kTitleBarButtonsWidth;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // QMessageBox sets its own size on showing; a spacer in its grid is what it keeps.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
