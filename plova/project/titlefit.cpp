/*
 * Watches a header view and, one event-loop turn after any change to its sections, size,
 * visibility, font or style, checks whether every title still fits. Sections that stretch are
 * counted at their size hint and the others at their current size. When the sum exceeds the
 * header's width, the stretching sections become Interactive at their hint and the last section
 * stops stretching. When the room comes back, the Stretch modes and the last-section stretch
 * recorded from the page are restored. The modes are recorded whenever the section count changes
 * while the wide layout is in force.
 */
#include "titlefit.h"

#include <QEvent>
#include <QTimer>

namespace plova {

namespace {
const char *const FitProperty = "plova_title_fit";
} // namespace

void TitleFit::attach(QHeaderView *header)
{
    // The property marks the header, so a second attach installs no second filter.
    if (!header || header->property(FitProperty).toBool())
        return;
    header->setProperty(FitProperty, true);
    // The header is the object's QObject parent, so the fit is deleted with the header.
    new TitleFit(header);
}

TitleFit::TitleFit(QHeaderView *header)
    : QObject(header)
    , m_header(header)
{
    header->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this] { schedule(); });
    connect(header, &QHeaderView::sectionCountChanged, this, [this] { schedule(); });
    schedule();
}

bool TitleFit::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        schedule();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Once the turn's changes (rows, sizes, a new style) are all in.
void TitleFit::schedule()
{
    // m_fitting keeps the resizes that fit() makes itself from queuing another fit, and
    // m_scheduled folds all the signals of one turn into a single fit.
    if (m_scheduled || m_fitting)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        fit();
    });
}

bool TitleFit::stretches(int section) const
{
    // For a section past the recorded modes, value() yields Interactive (0), so that section
    // counts as stretching only as the last one.
    return m_modes.value(section) == QHeaderView::Stretch
           || (m_stretchLast && section == m_modes.size() - 1);
}

void TitleFit::fit()
{
    // A hidden or empty header gives nothing to measure; its Show event schedules the fit again.
    if (!m_header->isVisible() || m_header->count() == 0)
        return;
    // Modes are read only while wide, because the narrow layout has rewritten them.
    if (m_modes.size() != m_header->count() && !m_narrow) {
        // The page's own modes, while no fit has changed them.
        m_modes.clear();
        for (int section = 0; section < m_header->count(); ++section)
            m_modes << m_header->sectionResizeMode(section);
        m_stretchLast = m_header->stretchLastSection();
    }
    int need = 0;
    for (int section = 0; section < m_header->count(); ++section) {
        if (!m_header->isSectionHidden(section))
            need += stretches(section) ? m_header->sectionSizeHint(section)
                                       : m_header->sectionSize(section);
    }
    // Example: a fixed 80 px section plus a stretching one hinted at 200 px need 280 px, so a 250
    // px header is narrow.
    const bool narrow = need > m_header->width();
    // While wide, the header's own stretch sizes things; a narrow header is refitted every time so
    // the sections are reset to their hints.
    if (narrow == m_narrow && !narrow)
        return;
    m_fitting = true;
    m_narrow = narrow;
    for (int section = 0; section < m_header->count(); ++section) {
        if (!stretches(section))
            continue;
        if (narrow) {
            m_header->setSectionResizeMode(section, QHeaderView::Interactive);
            m_header->resizeSection(section, m_header->sectionSizeHint(section));
        } else if (m_modes.at(section) == QHeaderView::Stretch) {
            m_header->setSectionResizeMode(section, QHeaderView::Stretch);
        }
    }
    m_header->setStretchLastSection(!narrow && m_stretchLast);
    m_fitting = false;
}

} // namespace plova
