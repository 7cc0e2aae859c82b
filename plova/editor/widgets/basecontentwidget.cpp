/*
 * Defaults for parameter editors: setValue and refresh do nothing, and both checks pass,
 * check(bool) by calling check().
 */
#include "basecontentwidget.h"

BaseContentWidget::BaseContentWidget(QWidget *parent)
    : QWidget(parent)
{
}

void BaseContentWidget::setValue(const QString &)
{
}

bool BaseContentWidget::check()
{
    return true;
}

bool BaseContentWidget::check(bool)
{
    return check();
}

void BaseContentWidget::refresh()
{
}
