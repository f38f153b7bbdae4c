// Texts from messages, files and folders in the shell's own widgets: the caption
// bar and the message boxes show them as written, never as markup.
#include "app/CaptionBar.h"
#include "uibase/MessageBoxes.h"
#include "uibase/PlainToolTip.h"
#include "tests/support/ShownText.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(CaptionBar, FolderNameShowsAsWritten)
{
    CaptionBar bar;
    for (const QString& text : kMarkupTexts) {
        const QString caption = text + QStringLiteral(" (Item Count = 1)");
        bar.setText(caption);
        EXPECT_EQ(bar.text(), caption);
        EXPECT_EQ(textAsShown(bar.toolTip()), caption);
    }
}

// The label of the tooltip Qt shows for `tip`.
QSize shownToolTipSize(const QString& tip)
{
    QToolTip::showText(QPoint(10, 10), tip);
    QSize size;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            size = widget->size();
    }
    QToolTip::hideText();
    return size;
}

// A plain tooltip stays one line, as wide as its text; line breaks still break.
TEST(PlainToolTip, LooksLikeAPlainTooltip)
{
    for (const QString& text : {QStringLiteral("A subject of some length that a narrow tooltip would wrap into lines"),
                                QStringLiteral("first line\nsecond line")}) {
        SCOPED_TRACE(text.toStdString());
        const QSize plain = shownToolTipSize(text);
        const QSize escaped = shownToolTipSize(plainToolTip(text));
        ASSERT_FALSE(plain.isEmpty());
        EXPECT_NEAR(escaped.width(), plain.width(), 4);
        EXPECT_NEAR(escaped.height(), plain.height(), 4);
    }
    EXPECT_TRUE(plainToolTip(QString()).isEmpty());  // no tooltip at all
}

// Runs `answer` on the next message box as soon as it is shown.
void whenBoxShows(const std::function<void(QMessageBox&)>& answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*box);
        }
    });
    poll->start(10);
}

TEST(MessageBoxes, TextsShowAsWritten)
{
    for (const QString& text : kMarkupTexts) {
        SCOPED_TRACE(text.toStdString());
        const QString notice = QStringLiteral("EML Folder \"%1\" already added in the Tree.").arg(text);
        QString shown;
        whenBoxShows([&](QMessageBox& box) {
            shown = textAsShown(box.text(), box.textFormat());
            box.button(QMessageBox::Ok)->click();
        });
        messageBoxes().showNotice(nullptr, notice);
        EXPECT_EQ(shown, notice);

        shown.clear();
        whenBoxShows([&](QMessageBox& box) {
            shown = textAsShown(box.text(), box.textFormat());
            box.button(QMessageBox::Yes)->click();
        });
        EXPECT_TRUE(messageBoxes().askYesNo(nullptr, text, QStringLiteral("Confirmation")));
        EXPECT_EQ(shown, text);
    }
}

}  // namespace
