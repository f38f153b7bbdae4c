#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class CWebBrowser2;
class QFrame;
class QLabel;
class QListWidget;

// The message page of the preview pane: subject, date, sender and recipients
// above the attachment names, and below them the area that shows the message
// page itself.
class CDlgItemPriview : public QWidget {
    Q_OBJECT
public:
    explicit CDlgItemPriview(QWidget* parent = nullptr);

    // Stores the header texts and the attachment names and shows the header.
    void SetHeader(const QString& subject, const QString& from, const QString& to, const QString& date,
                   const QStringList& attachmentNames);
    void ShowHeader(bool show);
    // Places the page area below the header (or near the top while the header is hidden).
    void LayoutBrowser();
    // Shows the stored header texts and loads `pagePath` into the HTML view,
    // which is created on the first page.
    void ShowPage(const QString& pagePath);
    // The stored header texts above "Loading..." while the page is being made.
    void ShowLoading();
    // The stored header texts above a page that says why the message cannot be shown.
    void ShowNotice(const QString& text);

    QWidget* PageArea() const;
    CWebBrowser2* Browser() const { return m_browser; }
    QString PagePath() const { return m_strPagePath; }
    QString Notice() const { return m_strNotice; }  // "" unless a notice is shown
    bool IsLoading() const;
    bool IsHeaderHidden() const { return m_bHeaderHidden; }
    QSize sizeHint() const override;  // the template's size

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    QLabel* NewLabel(const QString& name, const QString& text, const QRect& rect);
    void FillAttachmentList();
    void ShowAttachmentList(bool show);
    void CreateBrowser();
    void ShowContent(const QString& pagePath, const QString& notice, bool loading);
    void FitCaptions();

    QLabel* m_subject = nullptr;
    QLabel* m_dateCaption = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_sentCaption = nullptr;
    QLabel* m_from = nullptr;
    QLabel* m_toCaption = nullptr;
    QLabel* m_to = nullptr;
    QLabel* m_attachmentCaption = nullptr;
    QListWidget* m_attachments = nullptr;
    QRect m_attachmentCaptionRect;  // the template's place
    QFrame* m_pageArea = nullptr;
    CWebBrowser2* m_browser = nullptr;
    QLabel* m_loading = nullptr;

    QString m_strSubject;
    QString m_strFrom;
    QString m_strTo;
    QString m_strDate;
    QStringList m_attachmentNames;
    QString m_strPagePath;
    QString m_strNotice;
    bool m_bHeaderHidden = true;
    bool m_bLayoutReady = false;
};
