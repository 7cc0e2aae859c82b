#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QPointer>

class QLabel;
class QPushButton;

namespace plova {

// The base of every monitor page, also of the 3-D view module's: a page with a title bar
// (hidden unless a subclass shows it), an optional maximise button and a content area in
// which the subclass builds its form.
class PLOVA_EXPORT BaseMonitorPage : public mestra::BasePage
{
    Q_OBJECT
public:
    BaseMonitorPage(const QString &name, const QString &label, QWidget *parentWidget,
                    QObject *parent = nullptr);
    ~BaseMonitorPage() override;

    QWidget *wgt() override;
    // Shows or hides the maximise button only.
    void enableMaximize(bool enable);

signals:
    void maxTiggered();

protected:
    void render() override;
    QWidget *contentWgt() const;
    QWidget *titleWgt() const;
    void setTitle(const QString &title);

private:
    QPointer<QWidget> m_form;
    QWidget *m_wgtTitle;
    QLabel *m_lblTitle;
    QPushButton *m_btnMax;
    QWidget *m_wgtContent;
};

} // namespace plova
