/*
 * Turns edits of the field, check box and dates into filterChanged. The signal carries no data: a
 * receiver calls query(), attachmentsOnly(), fromDate() and toDate(), which read the controls as
 * they stand. Text changes pass through the m_typing timer first, while the check box and the
 * dates raise the signal directly. An open date is kOpenEnd inside the edits and a null QDate
 * outside. One event filter serves the field and both calendars.
 */
#include "views/QuickFilterBar.h"

#include "uibase/InputOutlines.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// The lowest date of an edit stands for "no limit" and shows as "Any".
const QDate kOpenEnd(1900, 1, 1);

}  // namespace

QuickFilterBar::QuickFilterBar(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_attachments(new QCheckBox(QStringLiteral("Has attachments"), this))
    , m_from(makeDateEdit())
    , m_to(makeDateEdit())
    , m_typing(new QTimer(this))
{
    setObjectName(QStringLiteral("QuickFilterBar"));
    m_field->setObjectName(QStringLiteral("QuickFilterField"));
    m_field->setPlaceholderText(QStringLiteral("Filter (Ctrl+F): words, \"a phrase\", from: to: subject: file: attachment:"));
    m_field->setClearButtonEnabled(true);
    m_field->setToolTip(QStringLiteral("Shows the messages whose From, To, Subject, attachment names or file name "
                                       "hold every word typed; case and accents are ignored"));
    m_field->installEventFilter(this);
    new InputOutlines(this, {m_field, m_attachments, m_from, m_to});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(6);
    // Stretch 1 gives the field the spare width; the other controls have none.
    layout->addWidget(m_field, 1);
    layout->addWidget(m_attachments);
    layout->addWidget(new QLabel(QStringLiteral("From"), this));
    layout->addWidget(m_from);
    layout->addWidget(new QLabel(QStringLiteral("To"), this));
    layout->addWidget(m_to);

    // Keys typed in a burst are handled before the list filters once for all of them.
    m_typing->setSingleShot(true);
    m_typing->setInterval(0);
    connect(m_typing, &QTimer::timeout, this, &QuickFilterBar::filterChanged);
    // Each change restarts the single shot, so "abc" typed in one burst makes three starts but one
    // filterChanged.
    connect(m_field, &QLineEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    connect(m_attachments, &QCheckBox::toggled, this, &QuickFilterBar::filterChanged);
    connect(m_from, &QDateEdit::dateChanged, this, &QuickFilterBar::filterChanged);
    connect(m_to, &QDateEdit::dateChanged, this, &QuickFilterBar::filterChanged);
}

QDateEdit* QuickFilterBar::makeDateEdit()
{
    auto* edit = new QDateEdit(this);
    edit->setCalendarPopup(true);
    // The special text shows only while the date equals the minimum, so minimum and starting date
    // must both be kOpenEnd for the edit to read "Any".
    edit->setMinimumDate(kOpenEnd);
    edit->setSpecialValueText(QStringLiteral("Any"));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setDate(kOpenEnd);
    edit->calendarWidget()->installEventFilter(this);
    return edit;
}

// "Any" is the lowest date the edit takes, a century before any mail: its calendar opens at the
// listed messages instead.
void QuickFilterBar::openCalendarAtListedDates(QDateEdit* edit)
{
    if (edit->date() != kOpenEnd)
        return;
    // Stays null, and so gives way to today, without a callback or when the callback has no date
    // for this end.
    QDate shown;
    if (m_listedDates) {
        const auto [oldest, newest] = m_listedDates();
        shown = edit == m_from ? oldest : newest;
    }
    if (!shown.isValid())
        shown = QDate::currentDate();
    // Turns the page without selecting a day, so the edit stays at "Any" and no filterChanged
    // results.
    edit->calendarWidget()->setCurrentPage(shown.year(), shown.month());
}

QString QuickFilterBar::query() const
{
    return m_field->text();
}

bool QuickFilterBar::attachmentsOnly() const
{
    return m_attachments->isChecked();
}

QDate QuickFilterBar::chosenDate(const QDateEdit* edit) const
{
    // 1900-01-01 comes back as a null date, a later day as itself.
    return edit->date() == kOpenEnd ? QDate() : edit->date();
}

QDate QuickFilterBar::fromDate() const
{
    return chosenDate(m_from);
}

QDate QuickFilterBar::toDate() const
{
    return chosenDate(m_to);
}

void QuickFilterBar::focusField()
{
    m_field->setFocus(Qt::ShortcutFocusReason);
    // With the old query selected, the next key typed replaces it.
    m_field->selectAll();
}

void QuickFilterBar::clear()
{
    // Silences the controls, not the bar: the resets below would otherwise send several signals
    // instead of the single one at the end.
    const QSignalBlocker field(m_field);
    const QSignalBlocker attachments(m_attachments);
    const QSignalBlocker from(m_from);
    const QSignalBlocker to(m_to);
    m_field->clear();
    m_attachments->setChecked(false);
    m_from->setDate(kOpenEnd);
    m_to->setDate(kOpenEnd);
    // A key typed just before may have left a timeout pending, which would filter a second time.
    m_typing->stop();
    emit filterChanged();
}

bool QuickFilterBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        for (QDateEdit* edit : {m_from, m_to}) {
            if (edit && watched == edit->calendarWidget())
                openCalendarAtListedDates(edit);
        }
    }
    if (watched == m_field && event->type() == QEvent::FocusIn)
        emit fieldFocused();
    // The type test must precede the cast. Returning true keeps Escape from the field itself; the
    // focus and show events above still reach their widgets.
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
