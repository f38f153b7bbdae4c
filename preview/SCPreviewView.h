#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>

class CDlgDefultPriview;
class CDlgItemPriview;
class QStackedWidget;

// The docking pane "Item Preview": the default panel while no message is
// shown, the message page (header, attachment names, HTML view) otherwise.
class CSCPreviewView : public QDockWidget {
    Q_OBJECT
public:
    explicit CSCPreviewView(QWidget* parent = nullptr);

    void ShowMessage(const QString& subject, const QString& from, const QString& to, const QString& date,
                     const QStringList& attachmentNames);
    // A non-empty path shows the message page and loads the file; an empty one the default panel.
    void ShowPage(const QString& pagePath);
    // The message page with "Loading..." where the page goes, until ShowPage or ShowNotice.
    void ShowLoading();
    // The message page with a page that says why the message cannot be shown.
    void ShowNotice(const QString& text);
    bool IsShowingDefault() const;

    CDlgItemPriview* ItemPage() const { return m_itemDialog; }
    CDlgDefultPriview* DefaultPanel() const { return m_defaultDialog; }

private:
    void ShowCurrentPanel();

    QStackedWidget* m_panels;
    CDlgItemPriview* m_itemDialog;
    CDlgDefultPriview* m_defaultDialog;
    bool m_bShowDefault = true;
};
