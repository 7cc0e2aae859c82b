#include "instructionhelppage.h"

#include <mestra/thememanager.h>

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace plova {

InstructionHelpPage::InstructionHelpPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("instruction"), tr("Robot Instruction"),
                              parentWidget, parent)
{
    auto *outer = new QVBoxLayout(contentWgt());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *form = new QWidget(contentWgt());
    form->setObjectName(QStringLiteral("InstructionHelpPage"));
    form->resize(1248, 5970);
    outer->addWidget(form);
    auto *layout = new QVBoxLayout(form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= 3; ++i) {
        auto *picture = new QLabel(form);
        picture->setObjectName(QStringLiteral("lblB%1").arg(i));
        picture->setScaledContents(true);
        // The pictures' own size does not widen the page: they take its width.
        picture->setMinimumSize(1, 1);
        layout->addWidget(picture);
        m_brochures << picture;
    }
    setTitle(label());
    contentWgt()->installEventFilter(this);
}

InstructionHelpPage::~InstructionHelpPage() = default;

void InstructionHelpPage::showBrochures()
{
    if (m_decoded)
        return;
    m_decoded = true;
    for (int i = 0; i < m_brochures.size(); ++i) {
        m_brochures.at(i)->setPixmap(
            QPixmap(QStringLiteral(":/plova/images/help/brochure%1.png").arg(i + 1)));
    }
}

bool InstructionHelpPage::eventFilter(QObject *watched, QEvent *event)
{
    // Three pictures of 1230 x 1980 take a quarter of the station's start and some 29 MB to
    // decode: they are decoded when the page is first shown, which most runs never do.
    if (watched == contentWgt() && event->type() == QEvent::Show)
        showBrochures();
    if (watched == contentWgt() && event->type() == QEvent::Resize) {
        const int width = static_cast<QResizeEvent *>(event)->size().width();
        const QSize brochure = mestra::ThemeManager::getIconSize(QStringLiteral("brochure"));
        // Without a size of the theme the pictures keep theirs.
        if (width != m_lastWidth && brochure.width() > 0 && brochure.height() > 0) {
            m_lastWidth = width;
            const int height = int(qint64(brochure.height()) * width / brochure.width());
            for (QLabel *picture : qAsConst(m_brochures))
                picture->setFixedSize(width, height);
        }
    }
    return mestra::BaseSettingPage::eventFilter(watched, event);
}

void InstructionHelpPage::idle()
{
    // Nothing to load: the pictures are part of the program.
}

} // namespace plova
