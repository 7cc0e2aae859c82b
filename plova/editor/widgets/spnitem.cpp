/*
 * Reads a whole-number field's arguments into limits for a spin box and checks the entered number
 * against them. The constructor fixes the minimum, maximum and multiple once from the parts. Both
 * value and check commit any typed text first, so a number still being edited is the one that is
 * read or tested.
 */
#include "spnitem.h"

#include <mestra/textutils.h>
#include <senk/spin.h>

#include <QBoxLayout>

#include <limits>

namespace {
constexpr int Largest = std::numeric_limits<int>::max();

// A part read as a base-10 whole number; one that is none reads as 0.
int wholeNumber(const QString &text, bool *ok = nullptr)
{
    bool read = false;
    const int value = text.trimmed().toInt(&read, 10);
    if (ok)
        *ok = read;
    return read ? value : 0;
}
} // namespace

SpnItem::SpnItem(const QString &label, const QString &args, bool horizontal, QWidget *parent)
    : ValueItem(label, args, horizontal, parent)
    , m_spin(new senk::Spin(this))
{
    // An empty argument text would give one empty part, so it is treated as no parts and every
    // limit takes its default.
    const QStringList given = args.isEmpty() ? QStringList() : parts();
    bool firstIsNumber = false;
    m_minimum = given.size() > 0 ? wholeNumber(given.at(0), &firstIsNumber) : -Largest;
    m_maximum = given.size() > 1 ? wholeNumber(given.at(1)) : Largest;
    m_multiple = given.size() > 2 ? wholeNumber(given.at(2)) : 0;
    m_spin->setObjectName(QStringLiteral("spnValue"));
    m_spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spin->setSingleStep(8);
    m_spin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A first part that is not a number leaves the box open down to -Largest, while m_minimum,
    // which check uses, is then 0.
    m_spin->setRange(firstIsNumber ? m_minimum : -Largest, Largest);
    if (given.size() > 3)
        m_spin->setValue(wholeNumber(given.at(3)));
    box()->addWidget(m_spin);
}

void SpnItem::setValue(const QString &text)
{
    m_spin->setValue(wholeNumber(text));
}

QString SpnItem::value() const
{
    m_spin->interpretText();
    return QString::number(m_spin->value());
}

bool SpnItem::check()
{
    m_spin->interpretText();
    const int v = m_spin->value();
    // A multiple of 0 allows any step. With arguments "0,100,5", 35 passes and 37 fails, and the
    // range text reads "0 - 100, 5 * n".
    if (v >= m_minimum && v <= m_maximum && (m_multiple == 0 || v % m_multiple == 0))
        return true;
    QString range = QStringLiteral("%1 - %2").arg(m_minimum).arg(m_maximum);
    if (m_multiple != 0)
        range += QStringLiteral(", %1 * n").arg(m_multiple);
    report(QStringLiteral("error"),
           mestra::errorStr(mestra::ErrorInvalidValue, itemName(), QString(), range));
    return false;
}
