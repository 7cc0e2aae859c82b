#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QLabel;

namespace plova {

// "Robot Instruction": the three brochure pages of the product one below the other, as wide
// as the page and in the aspect of the theme's "brochure" size; the page scrolls.
class PLOVA_EXPORT InstructionHelpPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    InstructionHelpPage(QWidget *parentWidget, QObject *parent);
    ~InstructionHelpPage() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<QLabel *> brochures() const { return m_brochures; }

protected:
    void idle() override;

private:
    void showBrochures();

    QList<QLabel *> m_brochures;
    bool m_decoded = false;
    int m_lastWidth = 0;
};

} // namespace plova
