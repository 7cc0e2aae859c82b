#pragma once

#include "frame/plovaglobal.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

// The search and replace bar that floats in the text editor's top right corner. It only
// collects the texts and says what the operator asked for; the editor searches, replaces and
// places the bar. The replace row folds away, and the bar then takes half its height.
class PLOVA_EXPORT KNSearchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KNSearchWidget(QWidget *parent = nullptr);

    // The fold button's icon for the replace row's state (render).
    void refreshIcons();

signals:
    void searchTriggered(QString expr, bool forward);
    void searchTriggered(QString expr);
    void replaceTriggered(QString old_expr, QString new_expr, bool replace_all);
    void replaceTriggered(QString old_expr, QString new_expr);

private:
    void setupUi();
    void search(bool forward);
    void replace(bool all);
    void toggleReplace();

    QPushButton *m_btnFold;
    QLineEdit *m_edtSearch;
    QPushButton *m_btnBackward;
    QPushButton *m_btnForward;
    QToolButton *m_tbtClose;
    QWidget *m_wgtReplace;
    QLineEdit *m_edtReplace;
    QPushButton *m_btnReplace;
    QPushButton *m_btnReplaceAll;
};
