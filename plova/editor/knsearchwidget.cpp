/*
 * Builds the floating search and replace bar and turns its clicks, and Enter in the search field,
 * into the searchTriggered and replaceTriggered overloads that carry a direction or an all flag;
 * the editor connected to them does the searching and replacing. The bar starts hidden with the
 * replace row folded, and toggleReplace halves or doubles its height as that row hides or shows,
 * then updates the fold icon to match.
 */
#include "knsearchwidget.h"

#include <mestra/widgethelpers.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

namespace {
// Theme icon group for the bar's buttons; the close button takes its icon from the "log" group
// instead.
const QString Group = QStringLiteral("project");
} // namespace

KNSearchWidget::KNSearchWidget(QWidget *parent)
    : QWidget(parent)
{
    // The widgets must exist before the connects below use their pointers.
    setupUi();
    // It floats over the text: its style sheet paints its background and frame.
    setAttribute(Qt::WA_StyledBackground);
    connect(m_btnForward, &QPushButton::clicked, this, [this] { search(true); });
    connect(m_btnBackward, &QPushButton::clicked, this, [this] { search(false); });
    connect(m_btnReplace, &QPushButton::clicked, this, [this] { replace(false); });
    connect(m_btnReplaceAll, &QPushButton::clicked, this, [this] { replace(true); });
    // Close only hides the bar, as it is not set to be deleted on close, so the editor can show it
    // again with its texts kept.
    connect(m_tbtClose, &QToolButton::clicked, this, &QWidget::close);
    connect(m_btnFold, &QPushButton::clicked, this, &KNSearchWidget::toggleReplace);
    // Enter in the search field searches on, as the forward button does.
    connect(m_edtSearch, &QLineEdit::returnPressed, m_btnForward, &QPushButton::click);

    hide();
    // adjustSize takes the height with the replace row still laid out, so halving it after hiding
    // the row gives the folded height, which toggleReplace doubles back; for example a sized
    // height of 60 becomes 30 folded and 60 again unfolded.
    adjustSize();
    m_wgtReplace->hide();
    resize(width(), height() / 2);
    refreshIcons();
}

void KNSearchWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KNSearchWidget"));
    setWindowTitle(QString());
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    m_btnFold = new QPushButton(this);
    m_btnFold->setObjectName(QStringLiteral("btnFold"));
    m_btnFold->setFlat(true);
    grid->addWidget(m_btnFold, 0, 0);

    auto *searchRow = new QHBoxLayout();
    searchRow->setObjectName(QStringLiteral("horizontalLayout"));
    searchRow->setSpacing(2);
    m_edtSearch = new QLineEdit(this);
    m_edtSearch->setObjectName(QStringLiteral("edtSearch"));
    m_btnBackward = new QPushButton(this);
    m_btnBackward->setObjectName(QStringLiteral("btnBackward"));
    mestra::setThemeIcon(m_btnBackward, Group, QStringLiteral("back"));
    m_btnForward = new QPushButton(this);
    m_btnForward->setObjectName(QStringLiteral("btnForward"));
    mestra::setThemeIcon(m_btnForward, Group, QStringLiteral("front"));
    searchRow->addWidget(m_edtSearch);
    searchRow->addWidget(m_btnBackward);
    searchRow->addWidget(m_btnForward);
    grid->addLayout(searchRow, 0, 1);

    m_tbtClose = new QToolButton(this);
    m_tbtClose->setObjectName(QStringLiteral("tbtClose"));
    mestra::setThemeIcon(m_tbtClose, QStringLiteral("log"), QStringLiteral("close"));
    grid->addWidget(m_tbtClose, 0, 2);

    m_wgtReplace = new QWidget(this);
    m_wgtReplace->setObjectName(QStringLiteral("wgtReplace"));
    auto *replaceRow = new QHBoxLayout(m_wgtReplace);
    replaceRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->setSpacing(2);
    m_edtReplace = new QLineEdit(m_wgtReplace);
    m_edtReplace->setObjectName(QStringLiteral("edtReplace"));
    m_btnReplace = new QPushButton(m_wgtReplace);
    m_btnReplace->setObjectName(QStringLiteral("btnReplace"));
    mestra::setThemeIcon(m_btnReplace, Group, QStringLiteral("replace"));
    m_btnReplaceAll = new QPushButton(m_wgtReplace);
    m_btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));
    mestra::setThemeIcon(m_btnReplaceAll, Group, QStringLiteral("replace_all"));
    replaceRow->addWidget(m_edtReplace);
    replaceRow->addWidget(m_btnReplace);
    replaceRow->addWidget(m_btnReplaceAll);
    grid->addWidget(m_wgtReplace, 1, 1);

    // The expanding spacer takes any extra height below the rows, so they stay at the top when the
    // bar is taller than they need.
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
}

void KNSearchWidget::refreshIcons()
{
    mestra::setThemeIcon(m_btnFold, Group,
                         m_wgtReplace->isHidden() ? QStringLiteral("down_arrow")
                                                  : QStringLiteral("up_arrow"));
}

void KNSearchWidget::search(bool forward)
{
    const QString expr = m_edtSearch->text();
    // An empty search text emits nothing, so the editor never gets an empty expression.
    if (!expr.isEmpty())
        emit searchTriggered(expr, forward);
}

void KNSearchWidget::replace(bool all)
{
    const QString expr = m_edtSearch->text();
    // Only the search text must be filled; an empty replacement text is passed on as it stands.
    if (!expr.isEmpty())
        emit replaceTriggered(expr, m_edtReplace->text(), all);
}

void KNSearchWidget::toggleReplace()
{
    if (m_wgtReplace->isHidden()) {
        resize(width(), height() * 2);
        m_wgtReplace->show();
    } else {
        resize(width(), height() / 2);
        m_wgtReplace->hide();
    }
    refreshIcons();
}
