#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QLabel;
class QPixmap;

namespace plova {

// "Robot Instruction": the three brochure pages of the product one below the other, as wide
// as the page and in the aspect of the theme's "brochure" size; the page scrolls. The
// brochures are drawn when the page is first shown, with their texts in the station's
// language.
class PLOVA_EXPORT InstructionHelpPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    InstructionHelpPage(QWidget *parentWidget, QObject *parent);
    ~InstructionHelpPage() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<QLabel *> brochures() const { return m_brochures; }
    // Brochure index (0 to 2) drawn at the brochures' own size, 1230 x 1980.
    static QPixmap drawBrochure(int index);

protected:
    void idle() override;

private:
    void drawBrochures();

    QList<QLabel *> m_brochures;
    bool m_drawn = false;
    int m_lastWidth = 0;
};

} // namespace plova
