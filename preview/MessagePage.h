#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class AttachmentActions;
class AttachmentListView;
class MessageWebView;
class OpenedMessage;
class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class RemoteContentBar;

// The message page of the preview pane: subject, date, sender and recipients
// above the attachment names, and below them the area that shows the message
// page itself.
class MessagePage : public QWidget {
    Q_OBJECT
public:
    explicit MessagePage(QWidget* parent = nullptr);

    // Stores the header texts and the attachment names and shows the header; the details of
    // setHeaderDetails are those of the last message until it is called again.
    void setHeader(const QString& subject, const QString& from, const QString& to, const QString& date,
                   const QStringList& attachmentNames);
    // What only the message file tells: Cc and Reply-To (each shown in a line of its own under To
    // when not empty, with the next page) and every header field as plain text, which the
    // "Show all headers" button shows above the page.
    void setHeaderDetails(const QString& cc, const QString& replyTo, const QString& allHeaders);
    QToolButton* allHeadersButton() const { return m_allHeadersButton; }
    QPlainTextEdit* allHeadersView() const { return m_allHeadersView; }
    // The attachments the list shows and the commands act on: their clean names with sizes
    // and type icons. Null: the names of setHeader, with nothing to open or save.
    void setAttachments(std::shared_ptr<OpenedMessage> message);
    AttachmentActions* attachmentActions() const { return m_attachmentActions; }
    const std::shared_ptr<OpenedMessage>& openedMessage() const { return m_message; }
    // The "Back" link to the message that encloses the shown one, named in its tooltip; hidden when "".
    void setEnclosingSubject(const QString& subject);
    void showHeader(bool show);
    // Places the page area below the header (or near the top while the header is hidden).
    void layoutBrowser();
    // Shows the stored header texts and loads the page into the HTML view, which is created
    // on the first page: the page in the look (`lookPagePath`) when there is one, else the page
    // as written (`pagePath`). With `darkRendering` the look's page darkens an HTML body, and
    // the "Light background" button shows the page as written instead, for this page only.
    void showPage(const QString& pagePath, const QString& lookPagePath = QString(), bool darkRendering = false);
    // The stored header texts above "Loading..." while the page is being made. With
    // `sameMessage` the page coming is the one on show made anew (in another look): web
    // resources loaded for it stay loaded.
    void showLoading(bool sameMessage = false);
    // The stored header texts above a page that says why the message cannot be shown.
    void showNotice(const QString& text);
    // The stored header texts above an empty page in the look's colours (a message without text).
    void showEmptyPage();
    // Creates the HTML view ahead of the first page: starting the web engine takes a
    // noticeable moment, better spent at start-up than when a message is selected.
    void prepareBrowser();
    // The commands on the shown message (print, export), as small buttons at the header's top right.
    void setPageCommands(const QList<QAction*>& commands);

    QWidget* pageArea() const;
    MessageWebView* browser() const { return m_browser; }
    RemoteContentBar* remoteContentBar() const { return m_remoteBar; }
    QString pagePath() const { return m_pagePath; }  // the page as written
    QString shownPagePath() const;                    // the page the view shows ("" for none)
    QToolButton* lightBackgroundButton() const { return m_lightButton; }
    const QList<QToolButton*>& pageCommandButtons() const { return m_pageButtons; }
    QString notice() const { return m_notice; }  // "" unless a notice is shown
    bool isLoading() const;
    bool isHeaderHidden() const { return m_headerHidden; }
    bool hasBackLink() const { return m_hasBackLink; }
    QSize sizeHint() const override;  // the template's size
    // The zoom of the HTML view, kept for it until it exists.
    void setPreviewZoom(double factor);

signals:
    void backRequested();
    void previewZoomChanged(double factor);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintCanvas();  // the view's colour under the page
    void createControls();
    void createAttachmentCommands();
    QAction* newAttachmentCommand(const QString& text, const QString& icon, const QKeySequence& shortcut);
    void updateAttachmentCommands();
    void showAttachmentMenu(const QPoint& position);
    void placeAttachmentControls();
    void placeTopButtons(int right, int height);
    void showLightBackground();
    QLabel* newLabel(const QString& name, const QString& text, const QRect& rect);
    void fillAttachmentList();
    void showAttachmentList(bool show);
    void createBrowser();
    void showContent(const QString& pagePath, const QString& notice, bool loading,
                     const QString& lookPagePath = QString(), bool darkRendering = false);
    void fitCaptions();
    int detailRows() const;   // the Cc and Reply-To lines shown
    int headerBottom() const;  // where the page starts below the header
    void showFitted(QLabel* label, const QString& text);

    QLabel* m_subjectLabel = nullptr;
    QLabel* m_dateCaption = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_sentCaption = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLabel* m_toCaption = nullptr;
    QLabel* m_toLabel = nullptr;
    QLabel* m_ccCaption = nullptr;
    QLabel* m_ccLabel = nullptr;
    QLabel* m_replyToCaption = nullptr;
    QLabel* m_replyToLabel = nullptr;
    QToolButton* m_allHeadersButton = nullptr;
    QPlainTextEdit* m_allHeadersView = nullptr;
    QLabel* m_attachmentCaption = nullptr;
    AttachmentListView* m_attachments = nullptr;
    AttachmentActions* m_attachmentActions = nullptr;
    std::shared_ptr<OpenedMessage> m_message;
    QAction* m_openCommand = nullptr;
    QAction* m_saveCommand = nullptr;
    QAction* m_saveAllCommand = nullptr;
    QAction* m_copyCommand = nullptr;
    QList<QToolButton*> m_attachmentButtons;
    QToolButton* m_backButton = nullptr;
    QToolButton* m_lightButton = nullptr;
    QList<QToolButton*> m_pageButtons;
    int m_topButtonsLeft = 0;  // where the buttons at the top right begin
    bool m_hasBackLink = false;
    // The template's places of the header texts; a narrow page moves the date and attachment column left.
    QRect m_subjectRect;
    QRect m_dateCaptionRect;
    QRect m_dateLabelRect;
    QRect m_fromLabelRect;
    QRect m_toLabelRect;
    QRect m_ccLabelRect;  // the first line under To; Reply-To follows it
    int m_detailRowHeight = 0;
    int m_minSubjectWidth = 0;
    int m_columnShift = 0;          // how far that column stands left of its template place
    QRect m_attachmentCaptionRect;  // the template's place
    QRect m_attachmentListRect;     // the template's place, the list's smallest
    QFrame* m_pageArea = nullptr;
    MessageWebView* m_browser = nullptr;
    RemoteContentBar* m_remoteBar = nullptr;
    QLabel* m_loading = nullptr;

    QString m_subject;
    QString m_from;
    QString m_to;
    QString m_date;
    QString m_cc;
    QString m_replyTo;
    QString m_allHeaders;
    QStringList m_attachmentNames;
    // The header texts on show (the page's header changes with the page), in full.
    struct ShownHeader {
        QString subject, from, to, date, cc, replyTo;
    } m_shown;
    QString m_pagePath;
    QString m_lookPagePath;
    bool m_darkRendering = false;
    QString m_notice;
    bool m_headerHidden = true;
    bool m_layoutReady = false;
    double m_previewZoom = 1.0;
};
