#pragma once

#include "plovaglobal.h"

#include <QPushButton>

// A push button for texts of any length: the text is cut at its end with an ellipsis where
// it would not fit beside the icon, the icon stays, and the tooltip holds the whole text,
// shown as text even where it looks like markup (a controller's alarm title, a project or
// frame name).
// The elision follows every change of size, font and style.
//
// It asks a layout for the room of the whole text (sizeHint) and needs no more than its icon
// and an ellipsis (minimumSizeHint), so its size policy and the style's least and greatest
// widths decide how much of the text shows: a fixed width, a width up to a bound, or what the
// row leaves over.
class PLOVA_EXPORT ElidingButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ElidingButton(QWidget *parent = nullptr);
    ElidingButton(const QString &fullText, QWidget *parent);
    ~ElidingButton() override;

    // The whole text, shown as it is ("&" marks no shortcut); text() is what fits, with each
    // "&" doubled. Set the text only through here: a text set with setText() would give way
    // to the whole one at the next change of size.
    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();
    // What the button takes to show text whole beside its icon.
    QSize sizeFor(const QString &text) const;

    QString m_fullText;
};
