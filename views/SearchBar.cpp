/*
 * Collects a search query and turns clicks, Enter and Escape into signals; it neither searches nor
 * hides itself on a close request, which is left to whoever receives the signals. That receiver
 * reports back through setRunning and setCurrentFolder, which drive Stop and the folder label.
 * Each edit of the field re-parses the query to enable or disable Search, and the Enter key relies
 * on that same button state.
 */
#include "views/SearchBar.h"

#include "folders/MessageQuery.h"
#include "uibase/InputOutlines.h"
#include "uibase/PlainToolTip.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent)
    , m_scope(new QLabel(this))
    , m_field(new QLineEdit(this))
    , m_messageText(new QCheckBox(QStringLiteral("Message text"), this))
    , m_search(new QPushButton(QStringLiteral("Search"), this))
    , m_stop(new QPushButton(QStringLiteral("Stop"), this))
    , m_folder(new QLabel(this))
    , m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("SearchBar"));
    m_scope->setObjectName(QStringLiteral("SearchScope"));
    m_scope->setTextFormat(Qt::PlainText);
    m_field->setObjectName(QStringLiteral("SearchField"));
    m_field->setPlaceholderText(QStringLiteral("Search (Ctrl+Shift+F): words, \"a phrase\", from: to: subject: file: "
                                               "attachment:"));
    m_field->setClearButtonEnabled(true);
    m_field->setToolTip(QStringLiteral("Finds the messages whose From, To, Subject, attachment names or file name hold "
                                       "every word typed; case and accents are ignored"));
    m_field->installEventFilter(this);
    new InputOutlines(this, {m_field, m_messageText});
    m_messageText->setObjectName(QStringLiteral("SearchMessageText"));
    m_messageText->setToolTip(QStringLiteral("Also look for words without a prefix in the text of the messages "
                                             "(reads every message whole: slower)"));
    m_search->setObjectName(QStringLiteral("SearchButton"));
    m_stop->setObjectName(QStringLiteral("SearchStopButton"));
    m_folder->setObjectName(QStringLiteral("SearchFolder"));
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setMinimumWidth(0);
    // Ignored keeps the text's width out of the layout, so a long folder path can't widen the bar;
    // the label gets its share of the space and the text is elided to fit.
    m_folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_close->setObjectName(QStringLiteral("SearchCloseButton"));
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(QStringLiteral("Close the search bar"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(6);
    layout->addWidget(m_scope);
    layout->addWidget(m_field, 2);
    layout->addWidget(m_messageText);
    layout->addWidget(m_search);
    layout->addWidget(m_stop);
    layout->addWidget(m_folder, 3);
    layout->addWidget(m_close);

    connect(m_field, &QLineEdit::returnPressed, this, &SearchBar::requestSearch);
    connect(m_field, &QLineEdit::textChanged, this, &SearchBar::updateSearchButton);
    connect(m_search, &QPushButton::clicked, this, &SearchBar::requestSearch);
    connect(m_stop, &QPushButton::clicked, this, &SearchBar::stopRequested);
    connect(m_close, &QToolButton::clicked, this, &SearchBar::closeRequested);
    setRunning(false);
    // textChanged has not fired yet, so the state for the empty field is set by hand.
    updateSearchButton();
    // An explicit hide keeps the bar from appearing along with its parent; open() undoes it.
    hide();
}

void SearchBar::open(const QString& scope)
{
    setScope(scope);
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    // With the old query selected, typing replaces it at once.
    m_field->selectAll();
}

void SearchBar::setScope(const QString& scope)
{
    m_scope->setText(QStringLiteral("Search in %1:").arg(scope));
}

QString SearchBar::query() const
{
    return m_field->text();
}

void SearchBar::setQuery(const QString& text)
{
    // A changed text fires textChanged, so Search is updated here as well.
    m_field->setText(text);
}

bool SearchBar::searchesMessageText() const
{
    return m_messageText->isChecked();
}

void SearchBar::setSearchesMessageText(bool searches)
{
    m_messageText->setChecked(searches);
}

void SearchBar::setRunning(bool running)
{
    m_running = running;
    m_stop->setEnabled(running);
    // Only stopping clears the folder; a start leaves the label empty until setCurrentFolder is
    // called.
    if (!running)
        setCurrentFolder(QString());
}

void SearchBar::setCurrentFolder(const QString& folder)
{
    m_currentFolder = folder;
    showCurrentFolder();
}

// Elides from the stored name, not from the label's text, which may already have lost its middle;
// so the full name can return when the bar grows. The tooltip carries the unshortened text.
void SearchBar::showCurrentFolder()
{
    const QString text = m_currentFolder.isEmpty() ? QString() : QStringLiteral("Reading ") + m_currentFolder;
    m_folder->setText(m_folder->fontMetrics().elidedText(text, Qt::ElideMiddle, m_folder->width()));
    m_folder->setToolTip(plainToolTip(text));
}

void SearchBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showCurrentFolder();
}

// A query of only spaces would list every message of every folder: Search waits for a word.
void SearchBar::updateSearchButton()
{
    m_search->setEnabled(!MessageQuery::parse(m_field->text().toStdU16String()).isEmpty());
}

void SearchBar::requestSearch()
{
    // Enter arrives here even while the button is disabled, so this check holds back a query
    // without a word. A running search does not block a new request.
    if (m_search->isEnabled())
        emit searchRequested();
}

// Escape stops a running search, else closes the bar.
bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // m_running changes only in setRunning, so Escape keeps asking to stop until the owner
        // calls setRunning(false); the next Escape then asks to close.
        emit(m_running ? stopRequested() : closeRequested());
        // The key is consumed, so neither the field nor a parent widget acts on it too.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
