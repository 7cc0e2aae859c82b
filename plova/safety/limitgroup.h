#pragma once

#include "frame/plovaglobal.h"

#include <QString>
#include <QVector>

class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QObject;
class QWidget;

namespace doral {
class ModuleObject;
}
namespace senk {
class EnableButton;
}

namespace plova {

// One monitored limit of a safety page: a group box with its switch ("Open" beside it) and a
// frame of number fields, one per joint or one for the whole arm, after the label "Params".
// Its node keys are a threshold and the switch "enable_" + threshold, below a prefix.
class PLOVA_EXPORT LimitGroup
{
public:
    struct Definition
    {
        const char *suffix;   // object names: grb<suffix>, btnEnable<suffix>, frame<suffix>,
                              // dspnJ<n><suffix>
        const char *key;      // the threshold's node key
        const char *title;    // translated in the form's context
        const char *note;     // an italic line under the title, or null
        int count;            // 7 (per joint) or 1
        const double *maxima; // the fields' maxima, count of them; the minimum is 0
        // Shown but never editable on the page: a save writes back what the node holds,
        // not the clamped display.
        bool locked;
    };

    // open and params: the form's "Open" beside the switch and "Params" before the fields.
    LimitGroup(const Definition &def, const char *context, const QString &open, const QString &params,
               QWidget *parent);

    QGroupBox *box() const { return m_box; }
    senk::EnableButton *button() const { return m_button; }
    QFrame *frame() const { return m_frame; }

    void load(const doral::ModuleObject *node, const QString &prefix) const;
    void save(doral::ModuleObject *node, const QString &prefix, QObject *changer) const;

private:
    QString switchKey(const QString &prefix) const;
    QString valueKey(const QString &prefix) const;
    void buildFields(const QString &params);

    Definition m_def;
    QGroupBox *m_box = nullptr;
    senk::EnableButton *m_button = nullptr;
    QFrame *m_frame = nullptr;
    QVector<QDoubleSpinBox *> m_fields;
};

} // namespace plova
