#pragma once

#include "plovaglobal.h"

#include <QPushButton>

// A push button for names of any length in a fixed width: the text is cut at its end with
// an ellipsis where it would not fit beside the icon, the icon stays, and the tooltip holds
// the whole name. The elision follows every change of size, font and style.
class PLOVA_EXPORT ElidingButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ElidingButton(QWidget *parent = nullptr);
    ElidingButton(const QString &fullText, QWidget *parent);
    ~ElidingButton() override;

    // The whole name; text() is what fits.
    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_fullText;
};
