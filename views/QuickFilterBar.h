#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <utility>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimer;

// The bar above the item list that narrows it: a field for words, "phrases"
// and prefixes (from:, to:, subject:, file:, attachment:), a "Has attachments"
// toggle and an optional date range. Typing is answered once the typed keys
// have been handled, so the list never holds up the field. Escape clears all.
class QuickFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit QuickFilterBar(QWidget* parent = nullptr);

    QString query() const;
    bool attachmentsOnly() const;
    QDate fromDate() const;  // null when open
    QDate toDate() const;
    void focusField();
    void clear();
    // Where a date picker without a date opens: the oldest (From) and the newest (To) listed
    // message's day; today when there is none.
    void setListedDates(std::function<std::pair<QDate, QDate>()> listedDates) { m_listedDates = std::move(listedDates); }

signals:
    void filterChanged();
    // The field got the focus: a query may follow.
    void fieldFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDate chosenDate(const QDateEdit* edit) const;
    QDateEdit* makeDateEdit();
    void openCalendarAtListedDates(QDateEdit* edit);

    QLineEdit* m_field;
    QCheckBox* m_attachments;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QTimer* m_typing;
    std::function<std::pair<QDate, QDate>()> m_listedDates;
};
