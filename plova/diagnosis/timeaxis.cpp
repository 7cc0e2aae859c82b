#include "timeaxis.h"

#include <mestra/thememanager.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>

#include <limits>

namespace plova {

const char *const TimeAxis::TimeFormat = "yyyy-MM-dd/HH:mm:ss";

TimeAxis::TimeAxis(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
    resize(TimeAxisNode::Width, m_headerHeight);
}

TimeAxis::~TimeAxis()
{
    // The nodes are child items and go with the axis.
    m_nodes.clear();
}

void TimeAxis::addNode(const TimeAxisRecord &record)
{
    auto *node = new TimeAxisNode(record, this);
    const QDateTime time = QDateTime::fromString(record.time, QLatin1String(TimeFormat));
    // A time that does not read stands below every other entry.
    const qint64 key =
        time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    // A multi-map places it before the nodes of the same key: walking down from the greatest
    // key, the first added comes first.
    m_nodes.insert(key, node);
    m_laidOut = false;
}

QList<TimeAxisNode *> TimeAxis::nodesInOrder() const
{
    QList<TimeAxisNode *> nodes;
    nodes.reserve(int(m_nodes.size()));
    for (auto it = m_nodes.end(); it != m_nodes.begin();)
        nodes.append(*--it);
    return nodes;
}

void TimeAxis::layoutNodes()
{
    qreal y = m_headerHeight;
    for (TimeAxisNode *node : nodesInOrder()) {
        node->setPos(0, y);
        y += node->size().height();
    }
    resize(size().width(), y);
    m_laidOut = true;
}

void TimeAxis::clearNodes()
{
    qDeleteAll(m_nodes);
    m_nodes.clear();
    resize(size().width(), m_headerHeight);
}

void TimeAxis::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    if (!m_laidOut)
        layoutNodes();
    const int w = int(size().width());
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont font = mestra::ThemeManager::getFont(QStringLiteral("h2"));
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    const int th = metrics.height();
    // The sides' names as the statistics page gives them.
    const QString hmi = QCoreApplication::translate("plova::StatisticsLogPage", "HMI");
    painter->drawText(int((w / 2 - tw / 2) - metrics.horizontalAdvance(hmi) - 100), th, hmi);
    painter->drawText(w / 2 + 100 + tw / 2, th,
                      QCoreApplication::translate("plova::StatisticsLogPage", "RC"));
}

} // namespace plova
