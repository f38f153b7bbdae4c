#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>

#include <memory>

class IdlePreviewPanel;
class OpenedMessage;
class MessagePage;
class QStackedWidget;

// The docking pane "Item Preview": the default panel while no message is
// shown, the message page (header, attachment names, HTML view) otherwise.
class PreviewPane : public QDockWidget {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);

    void showMessage(const QString& subject, const QString& from, const QString& to, const QString& date,
                     const QStringList& attachmentNames);
    // The shown message's attachments, to list with their sizes, open and save (null: none).
    void setAttachments(std::shared_ptr<OpenedMessage> message);
    // A non-empty path shows the message page and loads the file (or its page in the look, when
    // there is one: see MessagePage::showPage); an empty one the default panel, and lets go of
    // the last message's attachments.
    void showPage(const QString& pagePath, const QString& lookPagePath = QString(), bool darkRendering = false);
    // The message page with "Loading..." where the page goes, until showPage or showNotice
    // (`sameMessage`: see MessagePage::showLoading).
    void showLoading(bool sameMessage = false);
    // The message page with a page that says why the message cannot be shown.
    void showNotice(const QString& text);
    // The message page with an empty page, for a message without text.
    void showEmptyPage();
    bool isShowingDefault() const;

    MessagePage* itemPage() const { return m_itemDialog; }
    IdlePreviewPanel* defaultPanel() const { return m_defaultDialog; }

private:
    void showCurrentPanel();

    QStackedWidget* m_panels;
    MessagePage* m_itemDialog;
    IdlePreviewPanel* m_defaultDialog;
    bool m_showDefault = true;
};
