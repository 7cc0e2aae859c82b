#include "settingform.h"

#include <QPushButton>
#include <QVariant>

namespace plova {

QPushButton *operationButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("func", QStringLiteral("operation"));
    return button;
}

} // namespace plova
