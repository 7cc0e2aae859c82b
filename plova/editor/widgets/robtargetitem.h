#pragma once

#include "editor/widgets/basecontentwidget.h"

#include <QHash>
#include <QStringList>

class CmbItem;
class DspnItem;
class QGroupBox;

// A Cartesian target of a motion: a robtarget variable or point chosen or typed by name,
// optionally wrapped in Offs (three offsets) or RelTool (six). The motion editor also asks it
// whether the name is a point that does not exist yet, and gives it fresh names.
class PLOVA_EXPORT RobtargetItem : public BaseContentWidget
{
    Q_OBJECT
public:
    RobtargetItem(const QString &label, bool horizontal, QWidget *parent = nullptr);

    void setValue(const QString &text) override;
    QString value() const override;
    bool check() override;
    void refresh() override;

    QString pointName() const;
    // The name is none of the listed points (exact, letter case counts).
    bool isNewPoint() const;
    void setPointName(const QString &name);

public slots:
    void ChangeOffset(int index);

private:
    struct Offset
    {
        QString key; // "offs" or "reltool"
        QGroupBox *group = nullptr;
        QStringList fields; // the template's fields after the name
        QHash<QString, DspnItem *> items;
    };

    void buildOffset(Offset *offset, const QString &key, const QString &title);
    bool loadOffset(const Offset &offset, const QString &text, QString *point);
    QString offsetValue(const Offset &offset, const QString &point) const;

    CmbItem *m_point;
    CmbItem *m_offset;
    Offset m_offs;
    Offset m_relTool;
};
