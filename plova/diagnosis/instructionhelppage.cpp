/*
 * Shows three brochure pictures stacked in a column that takes the page's width. The pictures are
 * drawn at run time from the translatable texts in Brochures, and drawing happens once, at the
 * first Show of the content widget while the page is not detached. Each width change of the
 * content widget then sets the pictures' height from the theme's "brochure" icon size, keeping its
 * aspect ratio. The labels scale their pictures to whatever size that gives them.
 */
#include "instructionhelppage.h"

#include <mestra/thememanager.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <iterator>

namespace plova {

namespace {

// Each brochure: a title and a subtitle on the dark band, then four cards of a heading and
// a line.
const char *const Brochures[][10] = {
    {
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "The robot arm"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Seven axes, made to work beside people"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Seven joints"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Reaches around obstacles in many poses."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Collision detection"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage",
                          "Stops when it meets a person or an obstacle."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Hand guiding"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Drag the arm to teach a point."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Safety functions"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage",
                          "Soft limits, virtual walls, safe areas, monitoring."),
    },
    {
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "The station"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Teach, run and watch the robot"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Connect"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage",
                          "Find the controller and connect in one step."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Jog and drag"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Move the arm joint by joint or in space."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Programs"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage",
                          "Write programs, build them, run them step by step."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Projects"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage",
                          "Keep the workspace in step with the controller."),
    },
    {
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Keeping it running"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Logs, settings and upgrades"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Logs"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage",
                          "The station log, the controller's alarms and their statistics."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Settings"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Robot, tools, work objects and safety."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Upgrade"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage",
                          "Upload packages, back up and restore the controller."),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "3-D view"),
        QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Watch the arm move in its cell."),
    },
};
// One footer, drawn at the foot of every brochure.
const char *const Footer =
    QT_TRANSLATE_NOOP("plova::InstructionHelpPage", "Seven-axis collaborative robot");

QString text(const char *source)
{
    // The context matches the one the QT_TRANSLATE_NOOP marks use, so each marked source text
    // finds its translation.
    return QCoreApplication::translate("plova::InstructionHelpPage", source);
}

QFont brochureFont(int pixels)
{
    // Chosen by family name; when that family is not installed, Qt falls back to another font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

// Text from its baseline at left, within right, in one line (a long one is cut with "…").
void drawLine(QPainter *painter, const QString &line, int left, int baseline, int right,
              int pixels, const QColor &colour)
{
    painter->setFont(brochureFont(pixels));
    painter->setPen(colour);
    const QFontMetrics metrics(painter->font());
    // The text is cut to the width between left and right: 1140 - 90 = 1050 px for the title
    // lines.
    painter->drawText(left, baseline, metrics.elidedText(line, Qt::ElideRight, right - left));
}

} // namespace

QPixmap InstructionHelpPage::drawBrochure(int index)
{
    // An index outside the table is clamped: -1 draws the first brochure and 5 draws the third.
    const char *const *brochure = Brochures[qBound(0, index, int(std::size(Brochures)) - 1)];
    // A fixed canvas; the labels scale it to their size.
    QPixmap picture(1230, 1980);
    picture.fill(QColor(QStringLiteral("#f4f6f9")));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The dark band, 420 px tall, holds the title at baseline 200 and the subtitle at 300.
    painter.fillRect(0, 0, 1230, 420, QColor(QStringLiteral("#14325c")));
    drawLine(&painter, text(brochure[0]), 90, 200, 1140, 84, Qt::white);
    drawLine(&painter, text(brochure[1]), 90, 300, 1140, 40,
             QColor(QStringLiteral("#9fc3ee")));
    int top = 560;
    // The cards start at tops 560, 880, 1200 and 1520, each 250 px tall with 70 px between them,
    // so the last one ends at 1770, above the footer baseline at 1920. Card n takes entries 2 + 2n
    // and 3 + 2n, so card 3 uses entries 8 and 9.
    for (int card = 0; card < 4; ++card, top += 320) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QStringLiteral("#1d64b8")));
        painter.drawRoundedRect(QRect(90, top, 1050, 250), 24, 24);
        drawLine(&painter, text(brochure[2 + 2 * card]), 130, top + 80, 1100, 46, Qt::white);
        drawLine(&painter, text(brochure[3 + 2 * card]), 130, top + 160, 1100, 34,
                 QColor(QStringLiteral("#dce8f7")));
    }
    drawLine(&painter, text(Footer), 90, 1920, 1140, 28, QColor(QStringLiteral("#7a7a7a")));
    return picture;
}

void InstructionHelpPage::drawBrochures()
{
    if (m_drawn)
        return;
    // The flag is set before drawing, so later Show events draw nothing again.
    m_drawn = true;
    for (int i = 0; i < m_brochures.size(); ++i)
        m_brochures.at(i)->setPixmap(drawBrochure(i));
}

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
    // The labels are named lblB1 to lblB3, and their list index matches the brochure index
    // drawBrochure takes.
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
    // The filter catches Show, to draw, and Resize, to size the pictures.
    contentWgt()->installEventFilter(this);
}

InstructionHelpPage::~InstructionHelpPage() = default;

bool InstructionHelpPage::eventFilter(QObject *watched, QEvent *event)
{
    // Drawn once the page shows: a station that never opens it draws nothing. Nor does a
    // detached page, shown only because the page before it in the stack went.
    if (watched == contentWgt() && event->type() == QEvent::Show && moduleState() != Detached)
        drawBrochures();
    if (watched == contentWgt() && event->type() == QEvent::Resize) {
        const int width = static_cast<QResizeEvent *>(event)->size().width();
        const QSize brochure = mestra::ThemeManager::getIconSize(QStringLiteral("brochure"));
        // Without a size of the theme the pictures keep theirs.
        if (width != m_lastWidth && brochure.width() > 0 && brochure.height() > 0) {
            // A repeated width is skipped, so only width changes reset the heights.
            m_lastWidth = width;
            // The height is computed in 64 bits before dividing. Example: a theme size of
            // 1230x1980 at a width of 1000 gives 1980000 / 1230 = 1609.
            const int height = int(qint64(brochure.height()) * width / brochure.width());
            // Only the height is fixed: a fixed width would keep the page as wide as it was
            // before the scroll bar came, and the bar would then hide the pictures' right edge.
            for (QLabel *picture : qAsConst(m_brochures))
                picture->setFixedHeight(height);
        }
    }
    // Every event goes on to the base class.
    return mestra::BaseSettingPage::eventFilter(watched, event);
}

void InstructionHelpPage::idle()
{
    // Nothing to load: the pictures are part of the program.
}

} // namespace plova
